#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>

#include "core/Base/woxUtils.h"
#include "tests/support/Process.h"

namespace {

using namespace std::literals;

std::string allBytes() {
    std::string bytes(256, '\0');
    std::iota(bytes.begin(), bytes.end(), 0);
    return bytes;
}

TEST(Ebcdic, ReadsCodePage500WithBlanksForControls) {
    std::string expected = test::outputOf({"iconv", "-f", "IBM500", "-t", "ISO-8859-1"}, allBytes());
    std::fill_n(expected.begin(), 0x40, ' ');
    expected[0x27] = '\xB7';
    expected[0xB3] = '\0';
    expected[0xFF] = ' ';
    EXPECT_EQ(woxUtils::XlateData(asBytes(allBytes())), expected);
    EXPECT_EQ(woxUtils::toAsciiChar('\0'), '\0');
}

TEST(Ebcdic, WritesCodePage1047ForAscii) {
    std::string expected = test::outputOf({"iconv", "-f", "ISO-8859-1", "-t", "IBM1047"}, allBytes());
    std::fill(expected.begin() + 0x80, expected.end(), '\xFF');
    expected['\n'] = '\x15';

    std::string text = allBytes();
    EXPECT_EQ(woxUtils::reverseXlateData(text.data(), 256), 256);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(woxUtils::XlateData(woxUtils::asciiToEBCDIC("a!")), "a]");
}

using Converted = std::pair<int, std::string>;

Converted convert(decltype(woxUtils::translateUCS2toCP1252)* translate, std::string_view source, size_t room = 8) {
    char text[9] = {};
    const int result = translate(asBytes(source), {text, room});
    return {result, text};
}

TEST(DoubleByteText, IsReadBigEndianAndFailsWithTheReason) {
    for (const auto translate : {woxUtils::translateUTF16BEtoCP1252, woxUtils::translateUCS2toCP1252}) {
        EXPECT_EQ(convert(translate, "\0A\x01\0"sv), Converted(-EILSEQ, "A"));
        EXPECT_EQ(convert(translate, "\0A\0"sv), Converted(-EINVAL, "A"));
        EXPECT_EQ(convert(translate, "\0A\0B"sv, 1), Converted(-E2BIG, "A"));
        EXPECT_EQ(convert(translate, "\0A"sv, 0), Converted(-1, ""));
        EXPECT_EQ(woxUtils::closeEncodingConverters(), 0);
        EXPECT_EQ(convert(translate, "\0A\0\xE9\x20\xAC"sv), Converted(0, "A\xE9\x80"));
    }
    EXPECT_EQ(convert(woxUtils::translateUCS2toCP1252, "\xFE\xFF\0A"sv), Converted(0, "A"));
}

TEST(Latin1Text, BecomesUtf8) {
    EXPECT_EQ(woxUtils::asciiToUTF8("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(woxUtils::asciiToUTF8("\xFFxy", 2), "\xC3\xBFx");
}

}  // namespace
