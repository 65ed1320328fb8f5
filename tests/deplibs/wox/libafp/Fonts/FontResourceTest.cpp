#include "deplibs/wox/libafp/Fonts/ResCharacterSet.h"

#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

#include "deplibs/wox/libafp/Fonts/ResCodePage.h"
#include "tests/deplibs/wox/libafp/Written.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/AfpWalker.h"

namespace wox::afp {
namespace {

using test::dataOf, test::walkAfp, test::written;

constexpr size_t kFieldLimit = 32500;

std::string glyphName(int number) {
    return "g" + std::to_string(number);
}

/// A bitmap that differs from glyph to glyph and from byte to byte.
std::string patternOf(int number, size_t size) {
    std::string pattern(size, '\0');
    for (size_t at = 0; at < size; ++at) pattern[at] = static_cast<char>(number * 31 + at * 7 + at / 251);
    return pattern;
}

uint32_t bigEndian(const std::string& data, size_t at, size_t size) {
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i) value = value << 8 | static_cast<uint8_t>(data[at + i]);
    return value;
}

/// The eight-byte ids at the start of each group of the given length in the joined fields.
std::set<std::string> idsIn(const std::vector<std::string>& fields, size_t groupLength) {
    std::set<std::string> ids;
    for (const std::string& data : fields) {
        EXPECT_EQ(data.size() % groupLength, 0u);
        for (size_t at = 0; at + groupLength <= data.size(); at += groupLength) ids.insert(data.substr(at, 8));
    }
    return ids;
}

TEST(AfpCharacterSet, KeepsEveryBitmapWholeAcrossItsPatternFields) {
    ResCharacterSet characterSet("C0TEST00", ResCharacterSet::FontType::Raster);
    ResCodePage codePage("T1TEST00");
    characterSet.initialize();
    codePage.initialize();
    characterSet.addFontControl({});
    std::vector<std::string> patterns;
    for (int number = 0; number <= 256; ++number) {
        patterns.push_back(patternOf(number, number == 256 ? 70'000 : 200));
        const std::string name = glyphName(number);
        // The large glyph is taller than fixed metrics allow; its values are written all the same.
        const int16_t ascender = number == 256 ? 300 : 20;
        const _CharacterDetails details{.gcgid = name.c_str(), .increment = 100, .ascender = ascender};
        characterSet.addGlyph({&details, nullptr, nullptr, nullptr}, asBytes(patterns.back()), 40, 40);
        if (number < 256) codePage.addCodePoint(name.c_str(), 0, static_cast<uint8_t>(number));
    }

    const auto fields = walkAfp(written(&characterSet));
    std::string joined;
    for (const std::string& data : dataOf(fields, FieldId::FontPatterns)) {
        EXPECT_LE(data.size() + 8, kFieldLimit);
        joined += data;
    }
    const auto maps = dataOf(fields, FieldId::FontPatternsMap);
    ASSERT_EQ(maps.size(), 1u);
    ASSERT_EQ(maps[0].size(), 8 * patterns.size());
    for (size_t glyph = 0; glyph < patterns.size(); ++glyph) {
        const size_t offset = bigEndian(maps[0], 8 * glyph + 4, 4);
        ASSERT_LE(offset + patterns[glyph].size(), joined.size());
        EXPECT_EQ(joined.substr(offset, patterns[glyph].size()), patterns[glyph]) << "glyph " << glyph;
    }
    EXPECT_EQ(joined.size(), 256 * 200 + 70'000u);

    const auto indexes = dataOf(fields, FieldId::FontIndex);
    ASSERT_FALSE(indexes.empty());
    const std::string& lastIndex = indexes.back();
    const size_t lastGroup = lastIndex.size() - FNIRepeatingGroup::kLength;
    EXPECT_EQ(lastIndex.substr(lastGroup, 8), test::ebcdic("1000g256"));
    EXPECT_EQ(bigEndian(lastIndex, lastGroup + 10, 2), 300u);

    const auto indexed = idsIn(indexes, FNIRepeatingGroup::kLength);
    const auto coded = idsIn(dataOf(walkAfp(written(&codePage)), FieldId::CodePageIndex), 10);
    EXPECT_EQ(coded.size(), 256u);
    EXPECT_TRUE(std::includes(indexed.begin(), indexed.end(), coded.begin(), coded.end()));
    EXPECT_TRUE(coded.contains(test::ebcdic("1000g255")));
}

TEST(AfpCharacterSet, CountsItsPatternsAndNumbersTheIndexOfEachRotation) {
    ResCharacterSet characterSet("C0TEST00", ResCharacterSet::FontType::Raster);
    characterSet.initialize();
    characterSet.addFontControl({.xUnits = 240, .yUnits = 240, .boxWidth = 40, .boxHeight = 30});
    using Rotation = FNORepeatingGroup::CharacterRotation;
    for (Rotation rotation : {Rotation::None, Rotation::By90, Rotation::By180, Rotation::By270})
        characterSet.addFontOrientation({.rotation = rotation});
    const _CharacterDetails details{.gcgid = "A"};
    for (size_t size : {100, 50, 30}) {
        const bool first = size == 100;
        characterSet.addGlyph({&details, first ? &details : nullptr, nullptr, nullptr}, asBytes(std::string(size, 'x')),
                              8, 8);
    }
    const auto fields = walkAfp(written(&characterSet));

    EXPECT_THAT(dataOf(fields, FieldId::FontControl),
                testing::ElementsAre(test::hex("00 05 00 00 00 00 0960 0960 0027 001D 1A 1C 00 0000B4 16 08 0000 "
                                               "0000 0000")));
    const std::string map = dataOf(fields, FieldId::FontPatternsMap).at(0);
    for (size_t glyph = 0; glyph < 3; ++glyph)
        EXPECT_EQ(bigEndian(map, 8 * glyph + 4, 4), std::vector<uint32_t>({0, 100, 150})[glyph]);
    const std::string indexAt0 = dataOf(fields, FieldId::FontIndex).at(0);
    ASSERT_EQ(indexAt0.size(), 3 * FNIRepeatingGroup::kLength);
    for (size_t glyph = 0; glyph < 3; ++glyph) {
        EXPECT_EQ(indexAt0.substr(glyph * FNIRepeatingGroup::kLength, 8), test::ebcdic("2000000A"));
        EXPECT_EQ(bigEndian(indexAt0, glyph * FNIRepeatingGroup::kLength + 16, 2), glyph);
    }
    // One index field at 0 degrees and one at 90, so 180 and 270 come after both.
    const std::string orientation = dataOf(fields, FieldId::FontOrientation).at(0);
    ASSERT_EQ(orientation.size(), 4u * FNORepeatingGroup::kLength);
    for (size_t turns = 0; turns < 4; ++turns) {
        EXPECT_EQ(bigEndian(orientation, turns * FNORepeatingGroup::kLength + 12, 1), std::min<size_t>(turns, 2) << 5);
    }
}

TEST(AfpCharacterSet, SharesOnePatternWhenItsTypeSaysSo) {
    ResCharacterSet characterSet("C0TEST00", ResCharacterSet::FontType::SharedPattern);
    characterSet.initialize();
    const _CharacterDetails details{.gcgid = "a"};
    for (int glyph = 0; glyph < 2; ++glyph) characterSet.addGlyph({&details}, asBytes("xx"), 8, 8);
    const std::string index = dataOf(walkAfp(written(&characterSet)), FieldId::FontIndex).at(0);
    EXPECT_EQ(bigEndian(index, 16, 2), 0u);
    EXPECT_EQ(bigEndian(index, FNIRepeatingGroup::kLength + 16, 2), 0u);
}

TEST(AfpCharacterSet, GivesEveryGlyphAnIdOfEightCharacters) {
    const std::pair<const char*, std::string> cases[] = {
        {"A", "2000000A"},       {"ab", "100000ab"},       {"12", "00000012"},         {"Ab1", "30000Ab1"},
        {"ABCDEFG", "2ABCDEFG"}, {"EIGHTCHR", "EIGHTCHR"}, {"LONGERNAME", "LONGERNA"}, {"", ""},
        {nullptr, ""},
    };
    for (const auto& [name, id] : cases) EXPECT_EQ(ResCharacterSet::fillGlyphNameForGCGIDValidity(name), id);
}

}  // namespace
}  // namespace wox::afp
