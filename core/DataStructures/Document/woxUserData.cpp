#include "core/DataStructures/Document/woxUserData.h"

#include <algorithm>

#include "core/DataStructures/Script/woxScriptReferences.h"

woxUserData::~woxUserData() {
    woxScriptReferences::leave(this);
}

woxByteSpan woxUserData::bytes() const {
    return woxByteSpan(data_).first(std::min(length_, data_.size()));
}

void woxUserData::setData(const unsigned char* bytes, unsigned long length) {
    data_ = bytes ? woxBytes(bytes, bytes + length) : woxBytes();
    if (!data_.empty()) length_ = length;
}
