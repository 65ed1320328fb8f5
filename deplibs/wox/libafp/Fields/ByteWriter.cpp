#include "deplibs/wox/libafp/Fields/ByteWriter.h"

#include <string>

#include "deplibs/wox/libafp/General/DataPool.h"

namespace wox::afp {

ByteWriter& ByteWriter::bytes(woxByteSpan data) {
    appendBytes(bytes_, data);
    return *this;
}

ByteWriter& ByteWriter::fill(size_t count, uint8_t byte) {
    bytes_.resize(size() + count, byte);
    return *this;
}

ByteWriter& ByteWriter::text(std::string_view ascii) {
    std::string translated(ascii);
    if (!ascii.empty()) translationTable().asciiToEBCDIC(translated.data(), static_cast<int>(translated.size()));
    return bytes(asBytes(translated));
}

ByteWriter& ByteWriter::text(std::string_view ascii, size_t width) {
    ascii = ascii.substr(0, width);
    return text(ascii).fill(width - ascii.size());
}

ByteWriter& ByteWriter::name(const char* ascii) {
    constexpr uint8_t kEbcdicBlank = 0x40;
    if (!ascii) return fill(kNameLength, kEbcdicBlank);
    std::string padded(ascii);
    padded.resize(kNameLength, ' ');
    return text(padded);
}

ByteWriter& ByteWriter::orientation(uint16_t rotation) {
    constexpr int kMinuteBits = 7;  // the low bits of the code count minutes of arc
    for (int degrees : {90, 180, 270}) {
        if (rotation == degrees || rotation == degrees << kMinuteBits) return u16(degrees << kMinuteBits);
    }
    return u16(0);
}

}  // namespace wox::afp
