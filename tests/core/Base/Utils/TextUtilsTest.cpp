#include <gmock/gmock.h>
#include <sys/timeb.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Base/woxUtils.h"
#include "core/Program/SDK/skarvel.h"

namespace {

using testing::ElementsAre;

TEST(TextUtils, CutsSubstrings) {
    const char* text = "abcdef";
    EXPECT_FALSE(woxUtils::subString(text, 0));
    EXPECT_EQ(woxUtils::subString(text, 0, 0), "a");
    EXPECT_EQ(woxUtils::subString(text, 6), "");
    EXPECT_EQ(woxUtils::subString(text, text + 4, nullptr), "ef");
    EXPECT_FALSE(woxUtils::subString(text, text, text + 6));
    EXPECT_TRUE(woxUtils::isSubString("AB", text));
    EXPECT_TRUE(woxUtils::isSubString("", text));
    EXPECT_FALSE(woxUtils::isSubString(text, "ab"));
}

TEST(TextUtils, StoresAValueWithoutOnePairOfQuotes) {
    woxNullableText field = R"(""a text too long to be stored inline"")";
    woxUtils::setMutator(field, field.get());
    EXPECT_EQ(field, R"("a text too long to be stored inline")");

    for (const auto& [value, stored] : {std::pair{"\"a", "a"}, {"\"", ""}, {"", ""}, {nullptr, nullptr}}) {
        woxUtils::setMutator(field, value);
        EXPECT_STREQ(field.get(), stored);
    }
}

TEST(TextUtils, TellsALanguageTagFromOtherText) {
    const struct {
        const char* text;
        bool tag;
    } cases[] = {
        {"en", true},
        {"de-AT", true},
        {"zh-Hant-TW", true},
        {"es-419", true},
        {"sl-rozaj-biske", true},
        {"de-CH-1901", true},
        {"zh-yue-HK", true},
        {"en-a-bbb-x-a-ccc", true},
        {"x-private", true},
        {"i-klingon", true},
        {"EN-us", true},
        {"xx_bad!", false},
        {"en_US", false},
        {"", false},
        {"e", false},
        {"en-", false},
        {"-en", false},
        {"en--US", false},
        {"en-a", false},
        {"en-x", false},
        {"toolonglanguage", false},
        {"en-US-a-", false},
        {"1en", false},
        {"en US", false},
        {"de-\xC3\xA4", false},
    };
    for (const auto& [text, tag] : cases) EXPECT_EQ(woxUtils::isLanguageTag(text), tag) << text;
}

TEST(NumberUtils, RecognisesNumbersLeniently) {
    for (const char* text : {"12", "-0.25", "-", "."}) EXPECT_TRUE(woxUtils::isInt(text)) << text;
    for (const char* text : {"1.2.3", "+1", "1e3", "", "1 ", "--1"}) EXPECT_FALSE(woxUtils::isInt(text)) << text;
}

TEST(NumberUtils, RoundsAnExactHalfDown) {
    constexpr std::pair<double, double> kCases[] = {{2.5, 2},   {2.51, 3}, {-2.5, -3}, {-2.49, -2}, {0.5, 0},
                                                    {-0.5, -1}, {1, 1},    {-1, -1},   {0, 0}};
    for (const auto& [value, rounded] : kCases) EXPECT_EQ(woxUtils::round(value), rounded) << value;
}

TEST(NumberUtils, MeasuresTimeAcrossASecond) {
    EXPECT_EQ(woxUtils::getTimeDifference({10, 900, 0, 0}, {12, 100, 0, 0}), 1200);
}

TEST(NumberUtils, ConvertsHexadecimal) {
    EXPECT_EQ(woxUtils::strToHex("1f2G4"), 0xF204);
    EXPECT_EQ(woxUtils::hexToInt("FFFFfffe"), -2);

    const woxBytes bytes = {0x01, 0x23, 0xAB, 0xCD, 0xEF};
    EXPECT_EQ(woxUtils::bin2hex(bytes, true), "0123ABCD-EF");
    EXPECT_EQ(woxUtils::bin2hex(clampedSpan(bytes, 0, 4), true), "0123ABCD");
    EXPECT_EQ(woxUtils::hex2bin("0 123abCD-EF7"), bytes);
}

TEST(NumberUtils, CopiesARunOfBitsAndLeavesTheRest) {
    unsigned char byte = 0b0101'0101;
    woxUtils::copyBits(&byte, 0, 0b0000'1101, 5, 3);
    EXPECT_EQ(byte, 0b1011'0101);
    woxUtils::copyBits(&byte, 6, 0b1011'1111, 0, 2);
    EXPECT_EQ(byte, 0b1011'0110);
    woxUtils::clearBits(&byte, 0, 9);
    woxUtils::clearBits(&byte, 2, 4);
    EXPECT_EQ(byte, 0b1000'0010);
}

using NameChain = woxHandle<_zul_NameElement, woxUtils::deleteFilenameList>;

std::vector<std::string> namesIn(const char* text) {
    const NameChain chain(woxUtils::getFilenameList(text));
    std::vector<std::string> names;
    for (const _zul_NameElement* record = chain.get(); record; record = record->next) names.push_back(record->name);
    return names;
}

TEST(NameLists, ReadsQuotedAndEmptyNames) {
    EXPECT_THAT(namesIn("a,, b,"), ElementsAre("a", "", " b", ""));
    EXPECT_THAT(namesIn("a\r\nb,c"), ElementsAre("a"));
    EXPECT_THAT(namesIn("x\"a,\n\"\"b\"y,\"\""), ElementsAre("xa,\"by", ""));
    EXPECT_THROW(namesIn(""), char*);
}

TEST(NameLists, JoinsTheLeadingNamesThatFit) {
    const NameChain chain(woxUtils::getFilenameList("ab,cd,e"));
    for (const auto& [limit, joined] : {std::pair{7, "ab,cd,e"}, {6, "ab,cd"}, {4, "ab"}, {1, ""}, {-1, ""}}) {
        EXPECT_EQ(woxUtils::getFilenameAsString(chain.get(), limit), joined);
    }
}

}  // namespace
