#include "core/DataStructures/Metadata/Comment.h"

#include <cstdint>

#include "core/Base/woxUtils.h"
#include "core/DataStructures/Script/woxScriptReferences.h"

namespace de::tarn::ips::metainfo {

Comment::~Comment() {
    woxScriptReferences::leave(this);
}

void Comment::setValue(const char* text) {
    value_ = orEmpty(text);
    if (!value_.empty()) length_ = static_cast<long>(value_.size());
}

void Comment::setEBCDICValue(const unsigned char* bytes, long length) {
    ebcdicValue_ = bytes && length > 0 ? woxBytes(bytes, bytes + length) : woxBytes();
    if (!ebcdicValue_.empty()) length_ = length;
}

void Comment::setValueAll(const char* text) {
    setValue(text);
    if (!value_.empty()) ebcdicValue_ = woxUtils::asciiToEBCDIC(value_.c_str());
}

void Comment::setEBCDICValueAll(const unsigned char* bytes, long length) {
    setEBCDICValue(bytes, length);
    if (!ebcdicValue_.empty()) value_ = woxUtils::XlateData(ebcdicValue_);
}

woxByteSpan Comment::upToLength(woxByteSpan form) const {
    return clampedSpan(form, 0, length_ > 0 ? static_cast<uint64_t>(length_) : 0);
}

void Comment::setParent(woxDocument* document) {
    document_ = document;
    parentType_ = ParentType::Document;
}

void Comment::setParent(woxPage* page) {
    page_ = page;
    parentType_ = ParentType::Page;
}

void Comment::getParent(woxDocument** document) const {
    if (document) *document = parentType_ == ParentType::Document ? document_ : nullptr;
}

void Comment::getParent(woxPage** page) const {
    if (page) *page = parentType_ == ParentType::Page ? page_ : nullptr;
}

}  // namespace de::tarn::ips::metainfo
