#include "core/DataStructures/Document/woxNOP.h"

#include <algorithm>
#include <utility>

#include "core/DataStructures/Script/woxScriptReferences.h"

woxNOP::woxNOP(const char* text) : value_(text), length_(static_cast<long>(value_.view().size())) {}

woxNOP::~woxNOP() {
    woxScriptReferences::leave(this);
}

woxByteSpan woxNOP::ebcdicBytes() const {
    return woxByteSpan(ebcdicValue_).first(std::clamp(length_, 0L, static_cast<long>(ebcdicValue_.size())));
}

void woxNOP::setEBCDICValue(woxBytes bytes) {
    ebcdicValue_ = std::move(bytes);
    if (!ebcdicValue_.empty()) length_ = static_cast<long>(ebcdicValue_.size());
}

int woxNOP::append(std::unique_ptr<woxNOPList>& list, std::unique_ptr<woxNOP> record, ParentType parentType,
                   void* parent) {
    if (!record) return -1;
    record->parentType_ = parentType;
    record->parent_ = parent;
    record->previousNode_ = list ? list->getLast() : nullptr;
    woxNOP* added = addToOwningList(list, std::move(record));
    added->currentNode_ = list->getLast();
    return 0;
}

bool woxNOP::remove(woxNOPList* list, Node* previous, Node* node) {
    if (!list || !node || node != (previous ? previous->getNextNodePtr() : list->getFirst())) return false;
    const Node* following = node->getNextNodePtr();
    if (following && following->getInfo()) following->getInfo()->previousNode_ = previous;
    list->remove(previous, node);
    return true;
}
