#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "deplibs/wox/libfont/Parser/woxAFPFontParser.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/AfpFontBuilder.h"
#include "tests/support/PoolTest.h"

namespace test {
namespace {

using enum WOX_FONTLIB_ORIENTATION;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

const std::string kCMapDescriptor = hex("01 00 00 01 0001 0002");
const std::string kPFBDescriptor = hex("06");

std::string patterns(std::string_view data) {
    return field(FieldId::FontPatterns, data);
}

const woxAFPCharMetrics& characterOf(const woxAFPFontRepresentation& font, const char* gcgid) {
    const woxCharMetrics* character = font.getFontMetrics()->getCharMetrics(gcgid);
    if (!character) throw std::runtime_error("no such character");
    return dynamic_cast<const woxAFPCharMetrics&>(*character);
}

class CharacterSetParser : public PoolTest {
protected:
    std::unique_ptr<woxAFPFontRepresentation> parse(const std::string& bytes, woxIOStream* dumper = nullptr) {
        return parse(parser, bytes, dumper);
    }

    static std::unique_ptr<woxAFPFontRepresentation> parse(woxAFPFontParser& reader, const std::string& bytes,
                                                           woxIOStream* dumper = nullptr) {
        woxIOStream stream;
        stream.open(asBytes(bytes));
        stream.setSegmentDumper(dumper);
        reader.setName("C0TEST00");
        reader.setLogStream(&theLog());
        return reader.parseCharacterSet(&stream);
    }

    std::unique_ptr<woxAFPFontRepresentation> parseFields(const std::string& fields) {
        return parse(enclosed(FieldId::BeginFont, "C0TEST00", fields));
    }

    void expectSourceGlyphs(const std::string& bytes) {
        const auto font = parse(bytes);
        for (const FontCharacter& source : raster.characters) {
            const woxFontGlyph& glyph = *characterOf(*font, source.gcgid.c_str()).getFontGlyph();
            EXPECT_EQ(glyph.getWidth(), source.width());
            EXPECT_EQ(glyph.getHeight(), source.height());
            EXPECT_THAT(std::string(asText(glyph.getData())), StartsWith(source.bitmap()));
        }
    }

    woxAFPFontParser parser{woxFontDumps{}};
    AfpFontBuilder raster = AfpFontBuilder::raster(
        "C0ALIAS0",
        {{"LA020000", 12, {"#.......#", ".#######.", "#...#...#"}},
         {"LB020000",
          20,
          {"################", "#..............#", "#.#.#.#.#.#.#.#.", "...............#", "##............##"}},
         {"SP110000", 4, {"#"}}});
    AfpFontBuilder outline = AfpFontBuilder::type1(
        "CZTEST", {{.gcgid = "LA020000", .increment = 667, .psName = "A"}, {.gcgid = "SP010000", .psName = "space"}},
        "program");
};

TEST_F(CharacterSetParser, ReadsNamesStyleAndMetricsOfEachRotation) {
    raster.weightClass = 7;
    raster.designFlags = 0x8800;
    raster.rotations = {90, 0};
    raster.spaceIncrement = 6;
    const auto font = parse(raster.build());

    EXPECT_STREQ(font->getCharacterSetName(), "C0TEST00");
    EXPECT_STREQ(font->getAliasName(), "C0ALIAS0");
    EXPECT_EQ(font->getNameWithStyle(), "TEST-SANS-BoldItalicStrikeOver");
    EXPECT_STREQ(font->getFontWeight(), "Bold");
    EXPECT_STREQ(font->getFGIDName(), "2304");
    EXPECT_EQ(font->getHeight(), 100);
    EXPECT_FALSE(font->isOutlineFont());

    const woxAFPFontMetrics& metrics = *font->getAFPFontMetrics();
    EXPECT_THAT(metrics.getOrnSequence(), testing::ElementsAre(Deg90, Deg0, None, None));
    EXPECT_EQ(metrics.getCharacterIncrement(Deg90), 20);
    EXPECT_EQ(metrics.getSpaceCharacterIncrement(), 6);
    EXPECT_EQ(metrics.getMaxAscender(Deg90), 5);
    EXPECT_EQ(metrics.getUnderscorePosition(), 2);

    const woxAFPCharMetrics& b = characterOf(*font, "LB020000");
    EXPECT_EQ(std::tuple(b.getASpace(), b.getBSpace(), b.getCSpace(), b.getBaselineOffset()), std::tuple(1, 16, 3, 5));
    EXPECT_EQ(b.getWidth(Deg90), 20);
    EXPECT_EQ(b.getWidth(Deg180), woxMetrics::kUnsetUnsigned);
    EXPECT_EQ(console.take(), "");
}

TEST_F(CharacterSetParser, DerivesResolutionsAndAMissingSize) {
    const struct {
        int metricX, metricY, shape, font, metric, shapeResolution, size;
    } cases[] = {{2400, 2400, 0, 240, 240, 0, 162},
                 {3000, 2400, 0, 0, 0, 0, 0},
                 {1000, 1000, 0, 0, 1000, 0, 0},
                 {1000, 1000, 3000, 300, 1000, 300, 129},
                 // Units count per ten inches at any resolution, such as that of a bitmap font from PDF.
                 {1440, 1200, 0, 0, 144, 0, 0},
                 {340, 340, 340, 34, 34, 34, 1143}};
    for (const auto& c : cases) {
        std::string control = raster.control();
        control.replace(6, 8, u16(c.metricX) + u16(c.metricY) + u16(9) + u16(53));
        control.replace(24, 4, u16(c.shape) + u16(c.shape));
        const auto font = parseFields(field(FieldId::FontControl, control));
        EXPECT_EQ(std::tuple(font->getFontResolution(), font->getMetricResolution(), font->getShapeResolution(),
                             font->getNominalVerticalSize()),
                  std::tuple(c.font, c.metric, c.shapeResolution, c.size))
            << c.metricX << " " << c.shape;
    }
}

TEST_F(CharacterSetParser, StepsThroughIndexGroupsOfAnyLength) {
    for (const size_t length : {12, 28, 32}) {
        std::string groups;
        for (size_t i = 0; i < 2; ++i) groups += (raster.index().substr(28 * i, 28) + u32(0)).substr(0, length);
        const auto font = parseFields(field(FieldId::FontControl, raster.control().replace(15, 1, u8(length))) +
                                      field(FieldId::FontIndex, groups));
        const woxAFPCharMetrics& b = characterOf(*font, "LB020000");
        EXPECT_EQ(b.getWidth(), 20);
        EXPECT_EQ(b.getBSpace(), length == 12 ? 0 : 16);
    }
}

TEST_F(CharacterSetParser, JoinsPatternsWhereverTheFieldsAreCut) {
    for (const int alignment : {1, 4, 8}) {
        raster.alignment = alignment;
        const std::string data = raster.rasterData();
        for (size_t cut = 1; cut < data.size(); ++cut) {
            SCOPED_TRACE(testing::Message() << "alignment " << alignment << ", cut " << cut);
            expectSourceGlyphs(raster.buildWith(patterns(data.substr(0, cut)) + patterns(data.substr(cut))));
            raster.patternFieldSize = cut;
            expectSourceGlyphs(raster.build());
        }
    }
    EXPECT_EQ(console.take(), "");
}

TEST_F(CharacterSetParser, RefusesAPatternThatIsShorterThanItsBox) {
    std::string bytes = raster.build();
    bytes.replace(bytes.find(raster.patternsMap()) + 20, 4, u32(14));
    EXPECT_EQ(messageThrownBy([&] { parse(bytes); }),
              "W093: Insufficient Font Pattern data for GCGID LB020000 for resource C0TEST00. Available Bytes: (8) "
              "Required Bytes: (10).");
    expectSourceGlyphs(raster.build());
}

TEST_F(CharacterSetParser, TakesTheFontBoxFromAPatternMapWithAnOddByte) {
    const auto font = parseFields(field(FieldId::FontControl, raster.control().replace(10, 4, u32(0))) +
                                  field(FieldId::FontPatternsMap, raster.patternsMap() + "x"));
    EXPECT_EQ(font->getFontMetrics()->getFontGlyphCount(), 3);
    EXPECT_EQ(font->getFontMetrics()->getMaximumXBoundary(), 16);
    EXPECT_THAT(console.take(), HasSubstr("mismatch (FNC: W=<1> H=<1>, FNP: W=<16> H=<5>)"));
}

TEST_F(CharacterSetParser, CollectsAType1ProgramAndItsNames) {
    const std::string pfb = readFile("/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb");
    outline.objects = {AfpFontBuilder::outlineObject("Nimbus", pfb)};
    const std::string object = outline.patternFields();
    outline.patternFieldSize = 20;  // cuts the name map too
    const auto font = parse(outline.buildWith(object));

    EXPECT_TRUE(asText(font->getData()) == pfb);
    EXPECT_TRUE(font->isOutlineFont() && font->isRelativeMetricUnitBase());
    EXPECT_STREQ(characterOf(*font, "LA020000").getPSName(), "A");
    EXPECT_STREQ(characterOf(*font, "SP010000").getPSName(), "space");
    EXPECT_EQ(console.take(), "");
}

TEST_F(CharacterSetParser, DropsOutlineObjectsWithDamagedHeaders) {
    const std::string good = AfpFontBuilder::outlineObject("F", "program");
    for (const std::string& damaged : {hex("00000005 00000000 0002 41"), hex("00000020 00000000 0001 41"),
                                       hex("00000020 00000000 0009 41"), hex("000000")}) {
        EXPECT_EQ(asText(parse(outline.buildWith(patterns(damaged) + patterns(good)))->getData()), "program");
    }
    const std::string headerAlone = patterns(good.substr(0, 11)) + patterns("program and padding");
    EXPECT_EQ(asText(parse(outline.buildWith(headerAlone))->getData()), "program");
    EXPECT_EQ(parse(outline.buildWith(patterns(hex("FFFFFFFF 00000000 0002 41"))))->getDataLen(), 0u);
}

TEST_F(CharacterSetParser, MapsTheCodePointsOfARearrangedFont) {
    const std::string description =
        "%ADOStartRearrangedFont\r\n/Mixed\r\n[\r\n/Template\r\n/FontA\r\n/FontB\r\n] beginrearrangedfont\r\n"
        "1 usefont\r\n2 beginbfrange\r\n<4141> <4142> 65\r\n<41FE> <4200> 300\r\nendbfrange\r\n"
        "2 usefont\r\n2 beginbfrange\r\n<5000> <5100> 0\r\n<4243> <4243> 65\r\nendbfrange\r\nendrearrangedfont\r\n";
    const auto font =
        parse(AfpFontBuilder::cidKeyed("CZCID", outline.characters,
                                       {AfpFontBuilder::outlineObject("Mixed", description, kCMapDescriptor),
                                        AfpFontBuilder::outlineObject("fonta", "a", kPFBDescriptor),
                                        AfpFontBuilder::outlineObject("FontB", "b", kPFBDescriptor)})
                  .build());
    ASSERT_TRUE(font->isValidCIDFontData());
    const woxAFPCIDFontData& cid = *font->getCIDFontData();

    const struct {
        uint16_t codePoint;
        int code;
        const char* program;
    } cases[] = {{0x4141, 65, "a"}, {0x4142, 66, "a"}, {0x4243, 65, "b"}, {0x41FF, 45, "a"}, {0x4200, 46, "a"}};
    for (const auto& c : cases) {
        const _dbcp2sbcp mapped = cid.mapCodePoint(c.codePoint).value();
        ASSERT_TRUE(mapped.entity);
        EXPECT_EQ(mapped.singleByteCode, c.code);
        EXPECT_EQ(asText(mapped.entity->data), c.program);
        EXPECT_EQ(cid.getFontRangeCollection(mapped.rangeNumber)->getDoubleByteCodePoint(mapped.singleByteCode),
                  c.codePoint);
    }
    EXPECT_EQ(cid.mapCodePoint(0x50, 0x00)->rangeNumber, 0) << "a range of 257 code points is refused";
}

TEST_F(CharacterSetParser, DumpsOutlineObjectsInsideTheTemporaryDirectory) {
    const auto cid =
        AfpFontBuilder::cidKeyed("CZCID", {}, {AfpFontBuilder::outlineObject("../a|b", "cmap", kCMapDescriptor)});
    const std::string directory = dir / "";
    woxAFPFontParser quiet({.wanted = false, .directory = directory.c_str()});
    parse(quiet, cid.build());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    woxAFPFontParser dumping({.wanted = true, .directory = directory.c_str()});
    EXPECT_FALSE(parse(dumping, cid.build())->isValidCIDFontData());
    EXPECT_EQ(readFile(dir / "C0TEST00_.._a_b.cmap"), "cmap");
}

TEST_F(CharacterSetParser, ReadsOnBehindGarbageAndDumpsEveryField) {
    const std::string nopWithExtension = hex("5A 000D D3EEEE 80 0007 04 010203 C1");
    const std::string garbage = hex("5A 0010 00 11 22 33");
    woxIOStream dumper;
    dumper.open((dir / "dump").c_str(), true, theIni());
    const auto font =
        parse(raster.buildWith(nopWithExtension + field(0xD30101) + garbage + raster.patternFields()), &dumper);
    dumper.close();

    EXPECT_EQ(font->getFontMetrics()->getFontGlyph(0)->getDataLen(), 6);
    EXPECT_EQ(readFile(dir / "dump"), raster.buildWith(nopWithExtension + raster.patternFields()));
}

TEST_F(CharacterSetParser, GivesNoFontForInputThatIsNoneOrIsCutShort) {
    EXPECT_FALSE(parse(field(FieldId::BeginPage)));
    EXPECT_EQ(console.take(), "Warning! Unexpected SFType ID : 0xa8af\n");

    const std::string bytes = raster.build();
    EXPECT_THAT(messageThrownBy([&] { parse(bytes.substr(0, bytes.size() - 17)); }), StartsWith("I199"));
    EXPECT_THAT(messageThrownBy([&] { parse(raster.buildWith(hex("5A") + std::string(5000, 'x'))); }),
                StartsWith("E076"));
}

TEST_F(CharacterSetParser, LogsFieldsAndBitmapsOnRequest) {
    raster.rotations = {0, 90};
    std::string bytes = raster.build();
    const std::string index = field(FieldId::FontIndex, raster.index());
    bytes.erase(bytes.find(index), index.size());
    startLog("1,5");
    parse(bytes);

    const std::string log = finishLog();
    for (const char* line :
         {"BFN Begin Font C0ALIAS0", "Weight Class (0x5): Medium (normal)",
          "Font Units per Unit Base Y-value ( 0x960 ) = 240 Pel Fixed",
          "Warning! Font Orientation missing for 180\xB0 rotation",
          "LA020000       12         3          0       0       1       9       2           12         3 D",
          ".\xDB\xDB\xDB\xDB\xDB\xDB\xDB.", "Warning! Character metrics missing for 90\xB0 rotation"}) {
        EXPECT_THAT(log, HasSubstr(line));
    }
    EXPECT_THAT(log, Not(HasSubstr("Illegal")));
}

TEST_F(CharacterSetParser, DamagedInputGivesAFontOrACatalogueMessage) {
    std::mt19937 random(1);
    startLog("ALL");
    for (const std::string& intact : {raster.build(), outline.build()}) {
        for (int round = 0; round < 1000; ++round) {
            std::string bytes = intact;
            for (int i = 0; i < 4; ++i) bytes[random() % bytes.size()] = static_cast<char>(random() % 3 ? random() : 0);
            EXPECT_NO_THROW(messageThrownBy([&] { parse(bytes); }));
        }
    }
}

}  // namespace
}  // namespace test
