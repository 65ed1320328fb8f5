#include "deplibs/wox/libafp/Fonts/ResCharacterSet.h"

#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

#include "deplibs/wox/libafp/Fonts/CodePageFields.h"
#include "deplibs/wox/libafp/Fonts/ResCodePage.h"
#include "deplibs/wox/libafp/Triplets/NameTriplets.h"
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

// Identifiers and layouts are spelt out rather than taken from the library's vocabulary, so that a wrong one shows.
TEST(FontFields, HaveTheirExactBytes) {
    using test::ebcdic, test::hex, test::name;
    using Rotation = FNORepeatingGroup::CharacterRotation;
    const auto upright = make<FNORepeatingGroup>(FNORepeatingGroup::Metrics{-1, 2, 3, 4, 0x01, 5, 6, 7, 8, -9});
    const auto turned = make<FNORepeatingGroup>(FNORepeatingGroup::Metrics{.rotation = Rotation::By90});
    const auto orientation = make<FontOrientation>();
    orientation->addRepeatingGroup(turned);
    orientation->addRepeatingGroup(upright);
    orientation->setFNINumber(Rotation::None, 2);
    const auto position = make<FontPosition>();
    position->addRepeatingGroup(make<FNPRepeatingGroup>(FNPRepeatingGroup::Metrics{1, 2, 3, -4, 5, -6}));
    const auto index = make<FontIndex>();
    const _CharacterDetails glyph{"100space", -1, 2, -3, 4, 300, -5, 6};
    for (int group = 0; group < 3; ++group) index->addRepeatingGroup(make<FNIRepeatingGroup>(glyph, 7));
    const auto map = make<FontPatternsMap>();
    map->addRepeatingGroup(make<FNMRepeatingGroup>(0, 0, 0x102));
    map->addRepeatingGroup(make<FNMRepeatingGroup>(16, 8, 0));
    const auto patterns = make<FontPatterns>();
    patterns->addData(asBytes("ab"));
    patterns->addData(asBytes("c"));
    FontDescriptor::Design design;
    design.vertical = {1, 2, 3};
    design.horizontal = {4, 5, 6};
    design.generalClass = 7;
    design.flags = 0x0809;
    design.gcsgid = 0x0A0B;
    design.fgid = 0x0C0D;

    const std::string longName(10, 'N');
    const std::string fnoGroup = hex("0000 0000 FFFF 0002 0003 0004 41 00 0005 0000 0006 0007 0008 FFF7");
    const std::string fniGroup = ebcdic("100space") + hex("0004 012C FFFB 0000 0007 FFFF 0002 FFFD 0000 0006");
    const std::pair<Ref<Writable>, std::string> cases[] = {
        {make<BeginFont>("C0H20000"), hex("5A 0010 D3A889 000000 C3F0C8F2F0F0F0F0")},
        {make<BeginFont>(longName.c_str()), hex("5A 0010 D3A889 000000") + name("NNNNNNNN")},
        {make<BeginFont>(nullptr), hex("5A 0008 D3A889 000000")},
        {make<EndFont>("ABCDE"), hex("5A 0010 D3A989 000000") + name("ABCDE")},
        {make<EndFont>(nullptr), hex("5A 0008 D3A989 000000")},
        {make<FontDescriptor>(), hex("5A 0058 D3A689 000000") + std::string(32, '\0') + hex("05 05") +
                                     std::string(12 + 3 + 15 + 2 + 10 + 4, '\0')},
        {make<FontDescriptor>("Helvetica", design),
         hex("5A 0058 D3A689 000000") + ebcdic("Helvetica" + std::string(23, ' ')) +
             hex("05 05 0001 0002 0003 0004 0005 0006 07 00 00") + std::string(15, '\0') + hex("0809") +
             std::string(10, '\0') + hex("0A0B 0C0D")},
        {orientation, hex("5A 003C D3AE89 000000") + fnoGroup +
                          hex("0000 2D00 0000 0000 0000 0000 00 00 0000 0000 0000 0000 0000 0000")},
        {position, hex("5A 001E D3AC89 000000 0000 0001 0002 0003 FFFC 00000000000000 0005 00 FFFA")},
        {index, hex("5A 005C D38C89 000000") + fniGroup + fniGroup + fniGroup},
        {map, hex("5A 0018 D3A289 000000 FFFF FFFF 00000102 000F 0007 00000000")},
        {patterns, hex("5A 000B D3EE89 000000") + "abc"},
    };
    for (const auto& [field, expected] : cases) EXPECT_EQ(written(field), expected);
    EXPECT_EQ(index->getTotalLength(), 92);
    EXPECT_EQ(index->getTotalRepeatingGroupLength(), 84);
    EXPECT_EQ(written(index, WriteMode::Plain), written(index).substr(1));
}

TEST(CodePageFields, HaveTheirExactBytes) {
    using test::ebcdic, test::hex, test::name;
    const std::string description(40, 'd');
    const auto descriptor =
        make<CodePageDescriptor>(description.c_str(), 0, 500, CodePageDescriptor::EncodingScheme::SingleByteEBCDIC);
    descriptor->setNumOfGraphCharAssigned(95);
    const auto index = make<CodePageIndex>();
    for (const auto& [glyph, codePoint] : {std::pair{"12", 0xF2}, {"A", 0xC1}, {"a", 0xC1}}) {
        index->addCodePoint(glyph, 0, codePoint);
    }
    const auto begin = make<BeginCodePage>(nullptr);
    begin->addTriplet(make<CGCSGIDTriplet>(0, 500, 0));

    const std::pair<Ref<Writable>, std::string> cases[] = {
        {make<BeginCodePage>("T1V10500"), hex("5A 0010 D3A887 000000") + name("T1V10500")},
        {begin, hex("5A 000E D3A887 000000 0601 FFFF 01F4")},
        {make<EndCodePage>(), hex("5A 0010 D3A987 000000") + name("")},
        {descriptor,
         hex("5A 0034 D3A687 000000") + ebcdic(description.substr(0, 32)) + hex("0008 0000005F 0000 01F4 6100")},
        {make<CodePageDescriptor>("short", 1, 2, CodePageDescriptor::EncodingScheme::None),
         hex("5A 0034 D3A687 000000") + ebcdic("short") + std::string(27, '\0') + hex("0008 00000000 0001 0002 0000")},
        {make<CodePageControl>("space", CodePageControl::Details{1, 2, 0x40, 3}),
         hex("5A 0015 D3A787 000000 F1F0F0A297818385 01 0A 02 40 03")},
        {make<CodePageControl>("SP010000", CodePageControl::Details{}),
         hex("5A 0015 D3A787 000000") + ebcdic("SP010000") + hex("00 0A 00 00 00")},
        {make<CodePageControl>(), hex("5A 0015 D3A787 000000") + name("") + hex("00 0A 00 00 00")},
        {index, hex("5A 0026 D38C87 000000") + ebcdic("00000012") + hex("00 F2") + ebcdic("2000000A") + hex("00 C1") +
                    ebcdic("1000000a") + hex("00 C1")},
    };
    for (const auto& [field, expected] : cases) EXPECT_EQ(written(field), expected);
    EXPECT_EQ(index->getNumberOfCodePoints(), 3);
}

}  // namespace
}  // namespace wox::afp
