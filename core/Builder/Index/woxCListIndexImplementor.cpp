#include "core/Builder/Index/woxCListIndexImplementor.h"

#include <string_view>

void woxCListIndexImplementor::writeIndex(const char* /*outputFileName*/) {
    for (const CollectedIndex& index : indexes()) writeAttrs(index.attributes.get());
}

void woxCListIndexImplementor::writeAttrs(const woxAttributeList* attributes) {
    if (!attributes) return;
    for (const auto* attribute : *attributes) addIndex(attribute->getAttributeName(), attribute->getAttributeValue());
}

_woxIndexList* woxCListIndexImplementor::buildIndex(const char* name, const char* value) {
    auto node = std::make_unique<_woxIndexList>();
    std::string_view(orEmpty(name)).copy(node->name, sizeof node->name - 1);
    std::string_view(orEmpty(value)).copy(node->value, sizeof node->value - 1);

    _woxIndexList* const added = node.release();
    if (tail_) {
        tail_->next = added;
    } else {
        head_.reset(added);
    }
    return tail_ = added;
}

std::unique_ptr<woxDocumentIndex> woxCListIndexImplementor::getIndex() {
    auto index = std::make_unique<woxCListIndex>();
    index->setIndexList(head_.release());
    tail_ = nullptr;
    return index;
}
