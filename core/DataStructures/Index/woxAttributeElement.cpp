#include "core/DataStructures/Index/woxAttributeElement.h"

#include <cstddef>

#include "core/DataStructures/Index/woxPagePageGroupIndex.h"
#include "core/DataStructures/Script/woxScriptReferences.h"

namespace {

std::string copyOf(const char* bytes, long length) {
    return bytes && length > 0 ? std::string(bytes, static_cast<size_t>(length)) : std::string();
}

}  // namespace

woxAttributeElement::~woxAttributeElement() {
    woxScriptReferences::leave(this);
}

woxAttributeElement::woxAttributeElement(const woxAttributeElement& other)
    : ebcdicName_(other.ebcdicName_), ebcdicValue_(other.ebcdicValue_) {
    *this = other;
}

woxAttributeElement& woxAttributeElement::operator=(const woxAttributeElement& other) {
    setAttributeName(other.getAttributeName());
    setAttributeValue(other.getAttributeValue());
    tleName_ = other.tleName_;
    indexedObjectName_ = other.indexedObjectName_;
    sequenceNumber_ = other.sequenceNumber_;
    levelNumber_ = other.levelNumber_;
    indexedObjectType_ = other.indexedObjectType_;
    return *this;
}

void woxAttributeElement::setAttributeName(const char* name) {
    name_ = name;
    if (parent_) parent_->forgetAttributeKeys();
}

void woxAttributeElement::setAttributeValue(const char* value) {
    value_ = value;
    if (parent_) parent_->forgetAttributeKeys();
}

const char* woxAttributeElement::getIndexedObjectName() const {
    return indexedObjectName_.orElse(parent_ ? parent_->getIndexedObjectName() : nullptr);
}

void woxAttributeElement::setEBCDICName(const char* bytes, long length) {
    ebcdicName_ = copyOf(bytes, length);
}

void woxAttributeElement::setEBCDICValue(const char* bytes, long length) {
    ebcdicValue_ = copyOf(bytes, length);
}
