#include "deplibs/wox/libimage/Decoder/woxImgTIFFStream.h"

#include "deplibs/wox/libimage/General/woxImgTIFFHeader.h"

long woxImgTIFFStream::readBytes(std::span<uint8_t> buffer) {
    const size_t count = readBehindTIFFHeader(header_, data_, offset_, buffer);
    offset_ += count;
    return static_cast<long>(count);
}
