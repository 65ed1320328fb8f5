#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "deplibs/wox/libfont/Builder/woxFontConverter.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPFontRepresentation.h"
#include "deplibs/wox/libfont/DataStructures/woxType3FontRepresentation.h"
#include "tests/support/PoolTest.h"

namespace test {
namespace {

using testing::HasSubstr;
using enum WOX_FONTLIB_ORIENTATION;

/// A raster font at 240 pels per inch, 12 points, with characters of 8 x 10 pels and an increment of 24.
class RasterFont : public PoolTest {
protected:
    RasterFont() {
        font.setCharacterSetName("C0H200B0");
        font.setShapeResolution(240);
        font.setHeight(120);
        auto metrics = std::make_unique<woxAFPFontMetrics>();
        metrics->setMaxAscender(Deg0, 9);
        metrics->setMaxDescender(Deg0, 3);
        metrics->setCharacterIncrement(Deg0, 24);
        metrics->setASpace(Deg0, 0);
        woxFontMetrics::GlyphArray glyphs;
        woxFontMetrics::CharMetricsArray characters;
        for (const auto& [gcgid, ascender, descender] : {std::tuple{"LA010000", 10, 0},
                                                         {"LB010000", 10, 0},
                                                         {"LC010000", 10, 0},
                                                         {"LF010000", 10, 0},
                                                         {"SP010000", 0, 0},
                                                         {"SP100000", 0, 9},
                                                         {"XX 01/]", 10, 0}}) {
            auto glyph = std::make_unique<woxFontGlyph>(8, 10);
            glyph->setData(woxBytes(10, 0xFF));
            auto character = std::make_unique<woxAFPCharMetrics>();
            character->setId(gcgid);
            character->setWidth(Deg0, 24);
            character->setASpace(Deg0, 1);
            character->setCSpace(Deg0, 1);
            character->setAscender(Deg0, static_cast<int16_t>(ascender));
            character->setDescender(Deg0, static_cast<int16_t>(descender));
            character->setBaselineOffset(Deg0, static_cast<int16_t>(ascender));
            character->setFontGlyph(glyph.get());
            glyphs.push_back(std::move(glyph));
            characters.push_back(std::move(character));
        }
        metrics->setFontGlyphArr(std::move(glyphs));
        metrics->setCharMetricsArr(std::move(characters));
        font.setFontMetrics(std::move(metrics));
        const char* used[][2] = {{"LA010000", "65"}, {"LB010000", "66"}, {"LC010000", "67"}, {"LF010000", "70"},
                                 {"SP100000", "95"}, {"XX 01/]", "96"},  {"SP010000", "64"}};
        for (const auto& [gcgid, code] : used) ids[static_cast<size_t>(std::stoi(code))] = gcgid;
        font.setUsedCharIdArray(ids);
        font.setUsedCharCount(7);
        font.setFirstUsedChar(64);
        font.setLastUsedChar(96);
        font.setSpaceCharCodePoint(64);
        font.setSpaceCharGCGID("SP010000");
    }

    std::unique_ptr<woxType3FontRepresentation> build() {
        woxFontConverter converter;
        converter.setLogStream(&theLog());
        std::unique_ptr<woxRepresentation> built = converter.convert(&font, WOX_RT_TYPE3);
        return std::unique_ptr<woxType3FontRepresentation>(static_cast<woxType3FontRepresentation*>(built.release()));
    }

    std::string procedureOf(const woxType3FontRepresentation& type3, const std::string& name) {
        for (const auto& info : type3.getCharInfoArr()) {
            if (info->glyphName == name) return std::string(asText(info->procedure));
        }
        return {};
    }

    std::vector<woxNullableText> ids = std::vector<woxNullableText>(256);
    woxAFPFontRepresentation font;
};

TEST_F(RasterFont, GivesWidthsInThousandthsOfAnEmAndAnEncodingOfRuns) {
    const auto type3 = build();
    EXPECT_STREQ(type3->getEncodeStream(),
                 " 64 /WOXSPACE /LA010000 /LB010000 /LC010000 70 /LF010000 95 /SP100000 "
                 "/XX#2001#2F#5D");
    const std::vector<int16_t>& widths = type3->getUsedCharWidthArray();
    ASSERT_EQ(widths.size(), 33u);
    EXPECT_EQ(widths[65 - 64], 600);
    EXPECT_EQ(widths[68 - 64], 0);
    EXPECT_EQ(type3->getCharInfoCount(), 7);
    EXPECT_FALSE(procedureOf(*type3, "XX#2001#2F#5D").empty());
}

TEST_F(RasterFont, PaintsEachPatternAsAnImageMaskOnTheBaseline) {
    const auto type3 = build();
    const std::string a = procedureOf(*type3, "LA010000");
    EXPECT_THAT(a, testing::StartsWith("600 0 25.000000 -0.000000 225.000000 250.000000 d1\nq\n"
                                       "200.000000 0 0 250.000000 25.000000 0.000000 cm\n"
                                       "BI\n/BPC 1\n/IM true\n/D [1 0]\n/W 8\n/H 10\nID "));
    EXPECT_THAT(a, testing::EndsWith(std::string(10, '\xFF') + "EI\nQ"));
    // An underscore hangs from the baseline: its ascender stays 0.
    EXPECT_THAT(procedureOf(*type3, "SP100000"), HasSubstr(" 0 0 250.000000 25.000000 -250.000000 cm\n"));
}

TEST_F(RasterFont, LetsAnUnderscoreOfRelativeMetricsHangWithinOnePelOfItsImage) {
    // In thousandths of the em, one pel of this font is 25 units high and the image 250.
    font.setRelativeMetricUnitBase(true);
    static_cast<woxAFPCharMetrics*>(font.getFontMetrics()->getCharMetrics("SP100000"))->setDescender(Deg0, 230);
    EXPECT_THAT(procedureOf(*build(), "SP100000"), HasSubstr(" 0 0 250.000000 1.000000 -250.000000 cm\n"));
}

TEST_F(RasterFont, RaisesATooSmallASpaceToTheFontsAndAZeroBSpaceToTheCSpace) {
    // One pel is 25 units. "LA" has an A-space of -5 pels below the font's -2; "LB" an image no pel wide.
    auto& metrics = static_cast<woxAFPFontMetrics&>(*font.getFontMetrics());
    metrics.setASpace(Deg0, -2);
    static_cast<woxAFPCharMetrics*>(font.getFontMetrics()->getCharMetrics("LA010000"))->setASpace(Deg0, -5);
    font.getFontMetrics()->getFontGlyph(1)->setWidth(0);
    const auto type3 = build();
    EXPECT_THAT(procedureOf(*type3, "LA010000"), testing::StartsWith("600 0 -50.000000 -0.000000 150.000000 "));
    EXPECT_THAT(procedureOf(*type3, "LB010000"), testing::StartsWith("600 0 25.000000 -0.000000 50.000000 "));

    // Where the font gives every character its A-space, the character's own is not used; no C-space leaves 1 unit.
    metrics.setUniformASpace(Deg0, true);
    static_cast<woxAFPCharMetrics*>(font.getFontMetrics()->getCharMetrics("LB010000"))->setCSpace(Deg0, 0);
    EXPECT_THAT(procedureOf(*build(), "LB010000"), testing::StartsWith("600 0 -50.000000 -0.000000 -25.000000 "));
}

TEST_F(RasterFont, RefusesAShortPatternAndAMissingCharacter) {
    ids[66] = "NO000000";
    font.setSpaceCharGCGID(nullptr);
    EXPECT_THAT(messageThrownBy([&] { build(); }), HasSubstr("Metrics not found for character (GCCID=NO000000)"));
    ids[66] = "LB010000";
    font.getFontMetrics()->getFontGlyph(0)->setDataLen(9);
    EXPECT_THAT(messageThrownBy([&] { build(); }),
                HasSubstr("Pattern data length (9) for GCCID LA010000 is less than expected data length (10)"));
}

TEST_F(RasterFont, HoldsAWidthBeyondSixteenBitsAtTheLargestItCan) {
    // One pel per inch at a tenth of a point: 24 pels are 17,280,000 thousandths of an em.
    font.setShapeResolution(1);
    font.setHeight(1);
    const auto type3 = build();
    EXPECT_EQ(type3->getUsedCharWidthArray()[65 - 64], INT16_MAX);
    EXPECT_THAT(procedureOf(*type3, "LA010000"), testing::StartsWith("32767 0 "));
}

TEST_F(RasterFont, RefusesAFontWithoutASize) {
    for (const int height : {0, -1}) {
        font.setHeight(height);
        EXPECT_THAT(messageThrownBy([&] { build(); }), HasSubstr("Invalid font height"));
    }
}

}  // namespace
}  // namespace test
