#include "core/DataStructures/Text/woxPresentationControlSequence.h"

#include <algorithm>

void woxPresentationControlSequence::appendData(woxByteSpan bytes) {
    const size_t count = std::min(bytes.size(), data_.size() - dataLength_);
    std::copy_n(bytes.begin(), count, data_.begin() + dataLength_);
    dataLength_ = static_cast<uint8_t>(dataLength_ + count);
}

woxByteSpan woxPresentationControlSequence::getBytes(int count) {
    const woxByteSpan bytes = woxByteSpan(data_).subspan(cursor_, std::clamp<int>(count, 0, getAvailableBytesLength()));
    cursor_ = static_cast<uint8_t>(cursor_ + bytes.size());
    return bytes;
}
