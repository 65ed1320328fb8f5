#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <string>
#include <utility>

#include "core/Base/woxUtils.h"

namespace {

int translateToCP1252(iconv_t& converter, const char* codeSet, woxByteSpan source, std::span<char> destination) {
    if (!converter) {
        const iconv_t opened = iconv_open("CP1252", codeSet);
        if (opened == reinterpret_cast<iconv_t>(-1)) return -1;
        converter = opened;
    }

    // iconv only reads its input, although it takes it as changeable.
    char* in = const_cast<char*>(asText(source).data());
    size_t inLeft = source.size();
    char* out = destination.data();
    size_t outLeft = destination.size();
    return iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) ? -errno : 0;
}

int closeConverter(iconv_t& converter) {
    return converter ? iconv_close(std::exchange(converter, nullptr)) : 0;
}

}  // namespace

int woxUtils::translateUTF16BEtoCP1252(woxByteSpan source, std::span<char> destination) {
    if (source.empty() || destination.empty()) return -1;
    return translateToCP1252(iconvUTF16BEtoCP1252, "UTF-16BE", source, destination);
}

int woxUtils::translateUCS2toCP1252(woxByteSpan source, std::span<char> destination) {
    if (source.empty() || destination.empty()) return -1;
    // The C library's plain "UCS-2" has the host's byte order, and its "UCS-2BE" refuses a byte-order mark.
    if (asText(source).starts_with("\xFE\xFF")) source = source.subspan(2);
    return translateToCP1252(iconvUCS2toCP1252, "UCS-2BE", source, destination);
}

int woxUtils::closeEncodingConverters() {
    const int first = closeConverter(iconvUTF16BEtoCP1252);
    const int second = closeConverter(iconvUCS2toCP1252);
    return first != 0 ? first : second;
}

woxNullableText woxUtils::asciiToUTF8(const char* text, int length) {
    if (!text || length < 0) return {};

    std::string utf8;
    for (const uint8_t byte : asBytes({text, length == 0 ? std::strlen(text) : length})) {
        if (byte < 0x80) {
            utf8 += static_cast<char>(byte);
        } else {
            utf8 += static_cast<char>(0xC0 | byte >> 6);
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}
