#include "tests/support/AfpBuilder.h"

#include <iconv.h>

#include <stdexcept>

namespace test {

std::string hex(std::string_view digits) {
    std::string bytes, pair;
    for (char digit : digits) {
        if (digit == ' ') continue;
        pair += digit;
        if (pair.size() < 2) continue;
        bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
        pair.clear();
    }
    if (!pair.empty()) throw std::invalid_argument("odd number of hexadecimal digits");
    return bytes;
}

std::string number(int64_t value, int size) {
    std::string bytes;
    while (size-- > 0) bytes += static_cast<char>(value >> 8 * size);
    return bytes;
}

std::string ebcdic(std::string_view text) {
    std::string source(text), result(text.size(), '\0');
    char *in = source.data(), *out = result.data();
    size_t inLeft = source.size(), outLeft = result.size();
    const iconv_t converter = iconv_open("IBM500", "ISO-8859-1");
    iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    return result;
}

std::string name(std::string_view text) {
    std::string padded(text);
    padded.resize(8, ' ');
    return ebcdic(padded);
}

}  // namespace test
