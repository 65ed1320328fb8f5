#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "core/Base/woxIni.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPFontRepresentation.h"
#include "deplibs/wox/libfont/DataStructures/woxFontUtils.h"
#include "deplibs/wox/libfont/DataStructures/woxGlyphStrip.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/PoolTest.h"

namespace test {
namespace {

using enum WOX_FONTLIB_ORIENTATION;
using Representation = PoolTest;

TEST_F(Representation, TakesAttributesFromAConventionalName) {
    const struct {
        const char* name;
        const char* styled;
        int height;
        bool outline = false;
        bool light = false;
    } cases[] = {{"C0H20000", "Helvetica", 100},
                 {"C0N500B0", "Times-New-Roman-BoldItalic", 120},
                 {"C0T07580", "Sonoran-Serif-Bold", 80},
                 {"C0BP3010", "BARCODE", -1, false, true},
                 {"C0B200z0", "BookMaster", 360},
                 {"C0840090", "BoldFace", 90},
                 {"CZH200", "Helvetica", -1, true},
                 {"C0S0CR10", "", -1},
                 {"C0H2", "", -1},
                 {"DEFAULT", "", -1},
                 {"", "", -1}};
    for (const auto& c : cases) {
        woxAFPFontRepresentation font;
        woxIPSFontRepresentation::fillAttrUsingName(&font, c.name);
        EXPECT_EQ(std::tuple(font.getNameWithStyle(), font.getHeight(), font.isOutlineFont(), font.isLight()),
                  std::tuple(c.styled, c.height, c.outline, c.light))
            << c.name;
    }
}

TEST_F(Representation, SetsAndClearsBoldByAWeightWord) {
    woxAFPFontRepresentation font;
    font.setBold("semibold");
    font.setBold(nullptr);
    EXPECT_TRUE(font.isBold());
    font.setBold("Demibold");
    EXPECT_FALSE(font.isBold());
}

TEST_F(Representation, GivesWidthsOnlyForARangeThatItHolds) {
    woxAFPFontRepresentation font;
    font.setFirstUsedChar(65);
    font.setLastUsedChar(68);
    font.setUsedCharWidthArray({10, 20, 30});
    EXPECT_THAT(font.getWidthArray(66, 67), testing::ElementsAre(20, 30));
    for (const auto& [first, last] : {std::pair(64, 66), {66, 69}, {67, 66}, {66, 68}}) {
        EXPECT_TRUE(font.getWidthArray(first, last).empty());
    }
}

TEST_F(Representation, IsFoundInThePoolByItsUniqueId) {
    auto font = std::make_unique<woxPDFFontRepresentation>();
    font->setUniqueId("Font1");
    const woxFontRepresentation* added = font.get();
    woxGlobalDSPool::getSingleton()->addFontRep(std::move(font));
    EXPECT_EQ(woxGlobalDSPool::getSingleton()->getFontRep("FONT1"), added);
    EXPECT_EQ(woxGlobalDSPool::getSingleton()->getFontRep("Font2"), nullptr);
}

TEST_F(Representation, LaysGlyphsIntoBandsAndClipsThem) {
    auto metrics = std::make_unique<woxAFPFontMetrics>();
    metrics->setMaximumXBoundary(33);
    metrics->setMaximumYBoundary(2);
    metrics->setCharMetricsCount(3);
    for (size_t slot = 0; slot < 3; ++slot) metrics->setCharMetricsAt(slot, std::make_unique<woxAFPCharMetrics>());
    woxFontGlyph small(9, 2);
    small.setData({1, 2, 3, 4});
    woxFontGlyph oversized(80, 3);
    oversized.setData(woxBytes(30, 0xFF));
    const auto& characters = metrics->getCharMetricsArr();
    characters[0]->setFontGlyph(&small);
    characters[2]->setFontGlyph(&oversized);

    woxAFPFontRepresentation font;
    font.setName("C0/STRIP");
    font.setFontMetrics(std::move(metrics));
    const std::string directory = dir / "";
    font.createBMP({.wanted = true, .directory = directory.c_str()});

    EXPECT_TRUE(font.hasGlyphStrip());
    EXPECT_EQ(characters[1]->getBMPIndex(), 1);
    const std::string dib = readFile(dir / "C0_STRIP.dib");
    EXPECT_EQ(dib.substr(0, 16), hex("28000000 40000000 06000000 0100 0100"));
    EXPECT_EQ(dib.substr(40), hex("FFFFFFFF 00000000 0102000000000000 0304000000000000") + std::string(16, '\0') +
                                  std::string(16, '\xFF'));

    font.getFontMetrics()->setMaximumXBoundary(65536);
    font.getFontMetrics()->setMaximumYBoundary(65536);
    EXPECT_FALSE(woxGlyphStrip::draw(*font.getFontMetrics()));
}

TEST(Metrics, TheFirstRotationGivenStandsInForZeroDegrees) {
    woxAFPCharMetrics character;
    character.setWidth(Deg90, 500);
    character.setWidth(Deg180, 600);
    EXPECT_EQ(character.getWidth(Deg0), 500);
    character.setWidth(Deg0, 400);
    EXPECT_EQ(character.getWidth(Deg90), 500);
    EXPECT_EQ(character.getWidth(None), 400);
}

TEST(Metrics, LookUpsAndGlyphLinksFollowLaterChanges) {
    woxFontMetrics metrics;
    metrics.setCharMetricsCount(3);
    for (const size_t slot : {1, 2}) {
        metrics.setCharMetricsAt(slot, std::make_unique<woxType3CharMetrics>());
        metrics.getCharMetricsArr()[slot]->setId("A");
    }
    woxCharMetrics* first = metrics.getCharMetricsArr()[1].get();
    EXPECT_EQ(metrics.getCharMetrics("A"), first);
    EXPECT_EQ(metrics.getCharMetrics("a"), nullptr);

    first->setId("B");
    EXPECT_EQ(metrics.getCharMetrics("A"), metrics.getCharMetricsArr()[2].get());
    first->setGlyphIndex(7);
    EXPECT_EQ(metrics.getCharMetrics(7), first);

    metrics.setFontGlyphCount(1);
    metrics.setFontGlyphAt(0, std::make_unique<woxFontGlyph>());
    first->setFontGlyph(metrics.getFontGlyph(0));
    metrics.deleteFontGlyphArr();
    EXPECT_EQ(first->getFontGlyph(), nullptr);
}

}  // namespace
}  // namespace test
