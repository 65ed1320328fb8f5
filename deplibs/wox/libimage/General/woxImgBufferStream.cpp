#include "deplibs/wox/libimage/General/woxImgBufferStream.h"

#include <algorithm>

int woxImgBufferStream::readByte() {
    return hasNext(1) ? data_[offset_++] : -1;
}

int woxImgBufferStream::readShort() {
    const int high = readByte();
    const int low = readByte();
    return low < 0 ? -1 : high << 8 | low;
}

long woxImgBufferStream::readBytes(std::span<uint8_t> buffer) {
    if (!hasNext(buffer.size())) return -1;
    std::ranges::copy(data_.subspan(offset_, buffer.size()), buffer.begin());
    return skipBytes(buffer.size());
}

long woxImgBufferStream::skipBytes(unsigned long count) {
    if (!hasNext(count)) return -1;
    offset_ += count;
    return static_cast<long>(count);
}
