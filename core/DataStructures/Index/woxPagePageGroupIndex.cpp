#include "core/DataStructures/Index/woxPagePageGroupIndex.h"

#include <initializer_list>

namespace {

/// Equal exactly for attributes of the same name and value, a missing text being different from an empty one.
std::string keyOf(const woxAttributeElement& attribute) {
    std::string key;
    for (const char* text : {attribute.getAttributeName(), attribute.getAttributeValue()}) {
        if (text) key.append("=").append(text);
        key.push_back('\0');
    }
    return key;
}

}  // namespace

void woxPagePageGroupIndex::setIndexElement(std::unique_ptr<woxIndexElement> element) {
    if (!element && !element_) return;
    element_ = std::move(element);

    const woxIndexElement none;
    const woxIndexElement& source = element_ ? *element_ : none;
    name_ = source.getIndexedObjectName();
    type_ = source.getIndexedObjectType();
    byteOffset_ = source.getObjectByteOffset();
}

int woxPagePageGroupIndex::addAttribute(std::unique_ptr<woxAttributeElement> attribute, bool unique) {
    if (!attribute) return -1;
    if (!attributes_) attributes_ = std::make_unique<woxAttributeList>(true);
    if (unique && doesAttributeExist(attribute.get())) return 0;

    attribute->setParent(this);
    attribute->setIndexedObjectType(type_);
    if (attributeKeys_) attributeKeys_->insert(keyOf(*attribute));
    attributes_->add(std::move(attribute));
    if (onFirstAttribute_) std::exchange(onFirstAttribute_, nullptr)();
    return 0;
}

int woxPagePageGroupIndex::addAttribute(const char* name, const char* value) {
    if (!name) return -1;
    auto attribute = std::make_unique<woxAttributeElement>();
    attribute->setAttributeName(name);
    attribute->setAttributeValue(orEmpty(value));
    attribute->setIndexedObjectName(name_.get());
    return addAttribute(std::move(attribute), false);
}

bool woxPagePageGroupIndex::doesAttributeExist(const woxAttributeElement* attribute) const {
    if (!attribute || !attributes_) return false;
    if (!attributeKeys_) {
        attributeKeys_ = std::make_unique<std::unordered_set<std::string>>();
        for (const woxAttributeElement* held : *attributes_) attributeKeys_->insert(keyOf(*held));
    }
    return attributeKeys_->contains(keyOf(*attribute));
}

woxAttributeElement* woxPagePageGroupIndex::getFirstAttributeElement() {
    return moveCursor(nullptr, attributes_ ? attributes_->getFirst() : nullptr);
}

woxAttributeElement* woxPagePageGroupIndex::getNextAttributeElement() {
    return cursor_ ? moveCursor(cursor_, cursor_->getNextNodePtr()) : getFirstAttributeElement();
}

woxAttributeElement* woxPagePageGroupIndex::moveCursor(woxAttributeElement::Node* previous,
                                                       woxAttributeElement::Node* node) {
    cursor_ = node;
    if (!node) return nullptr;
    woxAttributeElement* attribute = node->getInfo();
    attribute->setPreviousNode(previous);
    attribute->setCurrentNode(node);
    return attribute;
}

void woxPagePageGroupIndex::remove(woxAttributeElement::Node* previous, woxAttributeElement::Node* node) {
    if (!node || !attributes_) return;
    if (node == cursor_) cursor_ = previous;
    if (const auto* following = node->getNextNodePtr()) following->getInfo()->setPreviousNode(previous);
    attributes_->remove(previous, node);
    forgetAttributeKeys();
}
