#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "deplibs/wox/libfont/Parser/woxTTFCMapParser.h"
#include "deplibs/wox/libfont/Parser/woxTTFParser.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/PoolTest.h"

namespace test {
namespace {

using testing::HasSubstr;

const std::string kFonts = "/usr/share/fonts/truetype/";
const std::string kNimbusOpenType = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";

class TrueType : public PoolTest {
protected:
    std::unique_ptr<woxTTFRepresentation> parse(const std::string& path, bool widths = true) {
        woxTTFParser parser;
        parser.setLogStream(&theLog());
        parser.setParseWidth(widths);
        std::unique_ptr<woxFontRepresentation> font = parser.parse(path.c_str());
        return std::unique_ptr<woxTTFRepresentation>(static_cast<woxTTFRepresentation*>(font.release()));
    }
};

/// The advances of codes 0 to 255 through the Apple Roman map, in thousandths of an em, as FreeType reads them.
std::vector<int16_t> freeTypeWidths(const std::string& path, std::string& postScriptName) {
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    EXPECT_EQ(FT_New_Face(library, path.c_str(), 0, &face), 0);
    EXPECT_EQ(FT_Select_Charmap(face, FT_ENCODING_APPLE_ROMAN), 0);
    postScriptName = FT_Get_Postscript_Name(face);
    std::vector<int16_t> widths;
    for (FT_ULong code = 0; code < 256; ++code) {
        FT_Fixed advance = 0;
        FT_Get_Advance(face, FT_Get_Char_Index(face, code), FT_LOAD_NO_SCALE, &advance);
        widths.push_back(static_cast<int16_t>(std::floor(0.5 + advance * 1000.0 / face->units_per_EM)));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return widths;
}

TEST_F(TrueType, GivesTheNamesAndTheWidthsThatFreeTypeReads) {
    for (const char* file : {"dejavu/DejaVuSans.ttf", "dejavu/DejaVuSerif-Bold.ttf", "dejavu/DejaVuSansMono.ttf",
                             "liberation/LiberationSans-Regular.ttf", "liberation/LiberationSerif-Italic.ttf",
                             "liberation/LiberationMono-Bold.ttf"}) {
        SCOPED_TRACE(file);
        const std::string path = kFonts + file;
        std::string postScriptName;
        const std::vector<int16_t> expected = freeTypeWidths(path, postScriptName);
        const auto font = parse(path);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->getPSFontName(), postScriptName);
        EXPECT_EQ(font->getFirstUsedChar(), 0);
        EXPECT_EQ(font->getLastUsedChar(), 255);
        EXPECT_EQ(font->getUsedCharWidthArray(), expected);
        EXPECT_EQ(font->isBold(), std::string(file).find("Bold") != std::string::npos);
        EXPECT_EQ(font->isItalic(), std::string(file).find("Italic") != std::string::npos);
    }
}

TEST_F(TrueType, ReadsTheMetricTablesOfEveryVersion) {
    const auto dejaVu = parse(kFonts + "dejavu/DejaVuSans.ttf");
    EXPECT_STREQ(dejaVu->getWinFontName(), "DejaVu Sans");
    EXPECT_EQ(dejaVu->getUsedCharWidthArray()['A'], 684);
    EXPECT_EQ(dejaVu->getHeadTable()->unitsPerEm, 2048);
    ASSERT_TRUE(dejaVu->getPostTable());
    EXPECT_TRUE(dejaVu->getPostTable()->glyphNames.empty());

    const auto liberation = parse(kFonts + "liberation/LiberationSans-Regular.ttf");
    EXPECT_EQ(liberation->getOS2Table()->version, 3);
    EXPECT_EQ(liberation->getOS2Table()->sCapHeight, 1409);
    EXPECT_STREQ(liberation->getWinFontName(), "Liberation Sans");
    EXPECT_TRUE(liberation->isFixedPitch() == false);
}

TEST_F(TrueType, ReadsAnOpenTypeFontWithoutWidthsAndRefusesWidthsWithoutGlyphLocations) {
    const auto font = parse(kNimbusOpenType, false);
    ASSERT_TRUE(font);
    EXPECT_STREQ(font->getPSFontName(), "NimbusSans-Regular");
    EXPECT_FALSE(font->getHheaTable());
    EXPECT_TRUE(font->getUsedCharWidthArray().empty());
    EXPECT_THAT(messageThrownBy([&] { parse(kNimbusOpenType); }), HasSubstr("Reason: Table loca not found"));
}

TEST_F(TrueType, RaisesAnErrorForACutFileWhereverItEnds) {
    const std::string whole = readFile(kFonts + "dejavu/DejaVuSans.ttf");
    for (const size_t length : {size_t{10}, size_t{200}, whole.size() / 2, whole.size() - 100}) {
        SCOPED_TRACE(length);
        const std::string path = dir.write("cut.ttf", whole.substr(0, length));
        EXPECT_THAT(messageThrownBy([&] { parse(path); }), HasSubstr("E120: Error while parsing True Type font file"));
    }
    // Within the table directory, of 20 records: the reason tells a cut header from records that are not all there.
    for (const auto& [length, reason] : {std::pair<size_t, const char*>{10, "The data end before the file says"},
                                         {12 + 16 * 19, "A count of 20 is more than the file holds"}}) {
        SCOPED_TRACE(length);
        const std::string path = dir.write("cut.ttf", whole.substr(0, length));
        EXPECT_THAT(messageThrownBy([&] { parse(path); }), HasSubstr(reason));
    }
}

TEST_F(TrueType, RaisesAnErrorForZeroUnitsPerEm) {
    std::string font = readFile(kFonts + "dejavu/DejaVuSans.ttf");
    // Find the head table through the directory and clear its unitsPerEm.
    const auto u32 = [&](size_t at) { return loadBigEndian<uint32_t>(reinterpret_cast<const uint8_t*>(&font[at])); };
    const size_t tables = loadBigEndian<uint16_t>(reinterpret_cast<const uint8_t*>(&font[4]));
    for (size_t i = 0; i < tables; ++i) {
        if (font.compare(12 + 16 * i, 4, "head") == 0) font.replace(u32(12 + 16 * i + 8) + 18, 2, hex("0000"));
    }
    const std::string path = dir.write("zero.ttf", font);
    EXPECT_THAT(messageThrownBy([&] { parse(path); }), HasSubstr("units per em"));
    EXPECT_TRUE(parse(path, false));
}

// PDF subsets of some producers hold the 78 bytes of OS/2 version 0 under the number of a later version.
TEST_F(TrueType, ReadsAnOS2TableShorterThanItsVersionAsFarAsItGoes) {
    std::string font = readFile(kFonts + "liberation/LiberationSans-Bold.ttf");
    const size_t tables = loadBigEndian<uint16_t>(reinterpret_cast<const uint8_t*>(&font[4]));
    size_t entry = 0;
    for (size_t i = 0; i < tables; ++i) {
        if (font.compare(12 + 16 * i, 4, "OS/2") == 0) entry = 12 + 16 * i;
    }
    ASSERT_NE(entry, 0U);
    for (const int length : {78, 86, 95, 96}) {
        SCOPED_TRACE(length);
        font.replace(entry + 12, 4, u32(length));
        const auto parsed = parse(dir.write("short.ttf", font));
        ASSERT_TRUE(parsed && parsed->getOS2Table());
        const tt_os2__table& os2 = *parsed->getOS2Table();
        EXPECT_EQ(os2.version, 3);
        EXPECT_EQ(os2.usWeightClass, 700);
        EXPECT_NE(os2.usWinAscent, 0);
        EXPECT_EQ(os2.ulCodePageRange1 != 0, length >= 86);
        EXPECT_EQ(os2.sCapHeight != 0, length >= 96);
        EXPECT_TRUE(parsed->isBold());
    }
}

/// The font without the named tables, as producers of PDF embed their subsets.
std::string withoutTables(const std::string& font, std::initializer_list<std::string_view> dropped) {
    const auto at = [&](size_t offset, int size) {
        uint32_t value = 0;
        for (int i = 0; i < size; ++i) value = value << 8 | static_cast<uint8_t>(font[offset + i]);
        return value;
    };
    std::vector<size_t> kept;
    for (size_t i = 0; i < at(4, 2); ++i) {
        if (std::ranges::find(dropped, std::string_view(font).substr(12 + 16 * i, 4)) == dropped.end())
            kept.push_back(i);
    }
    std::string directory = font.substr(0, 4) + u16(static_cast<int64_t>(kept.size())) + std::string(6, '\0');
    std::string tables;
    for (const size_t i : kept) {
        const size_t entry = 12 + 16 * i;
        const size_t offset = 12 + 16 * kept.size() + tables.size();
        directory += font.substr(entry, 8) + u32(static_cast<int64_t>(offset)) + font.substr(entry + 12, 4);
        tables += font.substr(at(entry + 8, 4), at(entry + 12, 4));
        tables.resize((tables.size() + 3) / 4 * 4, '\0');
    }
    return directory + tables;
}

TEST_F(TrueType, ReadsAProgramOfAPDFWithoutTheTablesThatOnlySystemsNeed) {
    const std::string whole = kFonts + "liberation/LiberationSans-BoldItalic.ttf";
    const std::string subset = withoutTables(readFile(whole), {"OS/2", "post", "name"});
    EXPECT_THAT(messageThrownBy([&] { parse(dir.write("subset.ttf", subset)); }),
                HasSubstr("Reason: Table OS/2 not found"));

    woxTTFParser parser;
    parser.setLogStream(&theLog());
    parser.setEmbeddedInPDF(true);
    const std::unique_ptr<woxTTFRepresentation> font = parser.parseFont(asBytes(subset));
    ASSERT_TRUE(font);
    EXPECT_FALSE(font->getOS2Table());
    EXPECT_FALSE(font->getPostTable());
    EXPECT_FALSE(font->getPSFontName());
    // The style comes from the font header, and the widths are those of the whole font.
    EXPECT_TRUE(font->isBold());
    EXPECT_TRUE(font->isItalic());
    EXPECT_EQ(font->getUsedCharWidthArray(), parse(whole)->getUsedCharWidthArray());
}

/// A font that holds nothing but a character map.
class CharacterMap : public PoolTest {
protected:
    uint16_t lookUp(const std::string& subtable, long code, uint16_t platform = 3, uint16_t encoding = 1) {
        const std::string cmap = hex("0000 0001") + hex("0003 0001 0000000C") + subtable;
        bytes_ = std::string(12, '\0') + cmap;
        directory_.tables = {{{'c', 'm', 'a', 'p', 0}, 0, 12, static_cast<uint32_t>(cmap.size())}};
        const woxTTFReader font(asBytes(bytes_), "map");
        const woxTTFCMapParser parser(font, &directory_, &theLog());
        const std::unique_ptr<tt_cmap> map = parser.cmapRead(platform, encoding);
        return map ? parser.cmapLookup(map.get(), code) : 0xFFFF;
    }

    std::string bytes_;
    sfnt_table_directory directory_{};
};

TEST_F(CharacterMap, LooksCodesUpInEveryFormat) {
    std::string format0 = hex("0000 0106 0000") + std::string(256, '\0');
    format0[6 + 'A'] = 7;
    // Two segments: 0x41-0x43 by delta 3, 0x100-0x101 through the glyph id array; and the closing 0xFFFF.
    const std::string format4 = hex("0004 002C 0000 0006 0004 0001 0002") + hex("0043 0101 FFFF") + hex("0000") +
                                hex("0041 0100 FFFF") + hex("0003 0000 0001") + hex("0000 0004 0000") +
                                hex("0009 000A");
    const std::string format6 = hex("0006 000E 0000 0030 0003 0011 0012 0013");
    const std::string format12 = hex("000C 0000 00000028 00000000 00000002") + hex("00000041 00000042 00000005") +
                                 hex("00010000 00010010 00000020");
    const struct {
        const std::string* subtable;
        long code;
        uint16_t glyph;
    } cases[] = {
        {&format0, 'A', 7},      {&format0, 'B', 0},      {&format4, 0x41, 0x44}, {&format4, 0x43, 0x46},
        {&format4, 0x44, 0},     {&format4, 0x101, 0x0A}, {&format4, 0x10000, 0}, {&format6, 0x31, 0x12},
        {&format6, 0x33, 0},     {&format6, 0x2F, 0},     {&format12, 0x42, 6},   {&format12, 0x10005, 0x25},
        {&format12, 0x10011, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(lookUp(*c.subtable, c.code), c.glyph);
    }
}

TEST_F(CharacterMap, RefusesMissingAndUnknownSubtablesAndCountsBeyondTheFile) {
    const std::string format6 = hex("0006 000E 0000 0030 0003 0011 0012 0013");
    EXPECT_EQ(lookUp(format6, 0x30, 1, 0), 0xFFFF);
    EXPECT_EQ(lookUp(hex("000C 0001 00000010 00000000 00000000"), 0x30), 0xFFFF);
    EXPECT_EQ(lookUp(hex("000E 0000 00000010 00000000"), 0x30), 0xFFFF);
    EXPECT_THAT(messageThrownBy([&] { lookUp(hex("000C 0000 00000010 00000000 7FFFFFFF"), 0x30); }), HasSubstr("E120"));
    // A format 6 array cut short of its count, as some producers write it, gives the glyphs it holds and none beyond.
    const std::string shortFormat6 = hex("0006 000E 0000 0030 0100 0011");
    EXPECT_EQ(lookUp(shortFormat6, 0x30), 0x11);
    EXPECT_EQ(lookUp(shortFormat6, 0x31), 0);
}

}  // namespace
}  // namespace test
