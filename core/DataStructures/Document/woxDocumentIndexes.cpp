#include <cstdlib>
#include <new>
#include <utility>

#include "core/Base/woxGlobalDSPool.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxPage.h"
#include "core/DataStructures/Document/woxUserData.h"
#include "core/DataStructures/Index/woxGlobalAFPIndex.h"

namespace {

woxGlobalAFPIndex& theIndexes() {
    return *woxGlobalDSPool::getSingleton()->getGlobalAFPIndex();
}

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

int woxDocument::addIndex(const char* name, const char* value) {
    if (!name) return -1;
    auto attribute = std::make_unique<woxAttributeElement>();
    attribute->setAttributeName(name);
    attribute->setAttributeValue(value);
    return addIndex(std::move(attribute));
}

int woxDocument::addIndex(std::unique_ptr<woxAttributeElement> attribute) {
    if (!attribute) return -1;
    woxPagePageGroupIndex* entry = theIndexes().getAFPIndex(getDocName(), ObjectType::PageGroup);
    if (!entry) {
        entry = theIndexes().addAFPIndex(std::make_unique<woxPagePageGroupIndex>(getDocName(), ObjectType::PageGroup));
    }
    return entry->addAttribute(std::move(attribute), false);
}

const woxIndexEntryList* woxDocument::getIndexList() const {
    return theIndexes().getDocIndexList();
}

woxAttributeElement* woxDocument::getFirstIndex() {
    return firstAttributeFrom(indexWalk_.first(getIndexList()));
}

woxAttributeElement* woxDocument::getNextIndex() {
    const auto* node = indexWalk_.current();
    if (!node || !getIndexList()) return nullptr;
    if (woxAttributeElement* attribute = node->getInfo()->getNextAttributeElement()) return attribute;
    return firstAttributeFrom(indexWalk_.next(getIndexList()));
}

woxAttributeElement* woxDocument::firstAttributeFrom(woxPagePageGroupIndex* entry) {
    // A script may have removed all the attributes of an entry.
    for (; entry; entry = indexWalk_.next(getIndexList())) {
        if (woxAttributeElement* attribute = entry->getFirstAttributeElement()) return attribute;
    }
    return nullptr;
}

woxCList<_zul_AttributeKeyValue> woxDocument::createCIndexList() const {
    CListBuilder<_zul_AttributeKeyValue> list;
    appendAttributes(list, getIndexList());
    for (const woxPage* page : getPlacedPages()) appendAttributes(list, page->getIndexList());
    return list.finish();
}

woxCList<_zul_UserDataElement> woxDocument::createCUserDataList() const {
    CListBuilder<_zul_UserDataElement> list;
    for (const woxUserData* record : elementsOf(userData_.get())) {
        list.append({forC(record->getId()), forC(record->getData()), record->bytes().size(), nullptr});
    }
    return list.finish();
}
