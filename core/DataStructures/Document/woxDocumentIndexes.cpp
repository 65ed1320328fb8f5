#include <utility>

#include "core/Base/woxGlobalDSPool.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Index/woxGlobalAFPIndex.h"

namespace {

woxGlobalAFPIndex& theIndexes() {
    return *woxGlobalDSPool::getSingleton()->getGlobalAFPIndex();
}

}  // namespace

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
