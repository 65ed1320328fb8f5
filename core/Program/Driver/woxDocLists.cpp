#include "core/Program/Driver/woxDocLists.h"

#include <cstdlib>
#include <new>
#include <utility>

#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxPage.h"
#include "core/DataStructures/Document/woxUserData.h"
#include "core/DataStructures/Index/woxGlobalAFPIndex.h"

namespace {

template <typename Node>
void freeNodes(Node* head) {
    while (head) std::free(std::exchange(head, head->next));
}

/// Chains nodes from the C allocator.
template <typename Node>
class CListBuilder {
public:
    void append(const Node& values) {
        auto* node = static_cast<Node*>(std::malloc(sizeof(Node)));
        if (!node) throw std::bad_alloc();
        *node = values;
        if (tail_) {
            tail_->next = node;
        } else {
            head_.reset(node);
        }
        tail_ = node;
    }

    woxCList<Node> finish() { return std::move(head_); }

private:
    woxCList<Node> head_;
    Node* tail_ = nullptr;
};

/// The records of the C interface have no `const`, but their readers change nothing.
template <typename T>
T* forC(const T* data) {
    return const_cast<T*>(data);
}

void appendAttributes(CListBuilder<_zul_AttributeKeyValue>& list, const woxIndexEntryList* entries) {
    for (const woxPagePageGroupIndex* entry : elementsOf(entries)) {
        for (const woxAttributeElement* attribute : elementsOf(entry->getAttributeList())) {
            list.append({forC(attribute->getAttributeName()), forC(attribute->getAttributeValue()), nullptr});
        }
    }
}

}  // namespace

void woxFreeCList::operator()(_zul_AttributeKeyValue* head) const {
    freeNodes(head);
}

void woxFreeCList::operator()(_zul_UserDataElement* head) const {
    freeNodes(head);
}

woxCList<_zul_AttributeKeyValue> createCIndexList(const woxDocument& document) {
    CListBuilder<_zul_AttributeKeyValue> list;
    appendAttributes(list, document.getIndexList());
    for (const woxPage* page : document.getPlacedPages()) appendAttributes(list, page->getIndexList());
    return list.finish();
}

woxCList<_zul_UserDataElement> createCUserDataList(const woxDocument& document) {
    CListBuilder<_zul_UserDataElement> list;
    for (const woxUserData* record : elementsOf(document.getUserDataList())) {
        list.append({forC(record->getId()), forC(record->getData()), record->bytes().size(), nullptr});
    }
    return list.finish();
}
