#include "deplibs/wox/libimage/General/woxImgBufferIOStream.h"

#include <algorithm>
#include <iterator>
#include <utility>

int woxImgBufferIOStream::open() {
    takeData();
    buffer_.reserve(initialCapacity_);
    return 1;
}

int woxImgBufferIOStream::readByte() {
    return offset_ < buffer_.size() ? buffer_[offset_++] : -1;
}

long woxImgBufferIOStream::readBytes(std::span<uint8_t> buffer) {
    if (offset_ >= buffer_.size()) return -1;
    const woxByteSpan bytes = clampedSpan(buffer_, offset_, buffer.size());
    std::ranges::copy(bytes, buffer.begin());
    offset_ += bytes.size();
    return std::ssize(bytes);
}

int woxImgBufferIOStream::skipBytes(unsigned long count) {
    offset_ += count;
    return 1;
}

long woxImgBufferIOStream::writeBytes(woxByteSpan bytes) {
    if (offset_ > buffer_.size()) buffer_.resize(offset_);
    const size_t overwritten = std::min(bytes.size(), buffer_.size() - offset_);
    std::ranges::copy(bytes.first(overwritten), buffer_.data() + offset_);
    appendBytes(buffer_, bytes.subspan(overwritten));
    offset_ += bytes.size();
    dataLength_ = buffer_.size();
    return std::ssize(bytes);
}

int woxImgBufferIOStream::writeByte(uint8_t byte) {
    return static_cast<int>(writeBytes({&byte, 1}));
}

woxBytes woxImgBufferIOStream::takeData() {
    offset_ = 0;
    dataLength_ = 0;
    return std::exchange(buffer_, {});
}
