#include "core/Base/woxColor.h"

#include <gtest/gtest.h>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "tests/support/PoolTest.h"

using enum woxColorSpace;

TEST(Color, ConvertsBetweenSpaces) {
    EXPECT_EQ(woxColor::CMYK2RGB(0x00000000), kWhiteRGB);
    EXPECT_EQ(woxColor::CMYK2RGB(0xFF000000), 0xFFFF00u);
    EXPECT_EQ(woxColor::CMYK2RGB(woxCMYK{0, 128, 255, 51}), (woxRGB{204, 102, 0}));
    EXPECT_EQ(woxColor::CMYK2GS(0x00000000), 255);
    EXPECT_EQ(woxColor::CMYK2GS(0xFF000000), 179);
    EXPECT_EQ(woxColor::CMYK2GS(0xFFFFFFFF), 0);
    EXPECT_EQ(woxColor::RGB2GS(0x00FF00), 150);
    EXPECT_EQ(woxColor::RGB2GS(kWhiteRGB), 255);
    EXPECT_EQ(woxColor::HIGHLIGHT2RGB(0x0000FF, 50), 0x7F7FFFu);
    for (const uint8_t coverage : {0, 100, 150}) EXPECT_EQ(woxColor::HIGHLIGHT2RGB(0x123456, coverage), 0x123456u);
}

TEST(Color, ClampsCIELabToTheGamut) {
    EXPECT_DOUBLE_EQ(woxColor::CIELAB2XYZ(100, 0, 0).z, 108.883);
    EXPECT_EQ(woxColor::CIELAB2GS(50, 0, 0), 118);
    const woxRGB vivid = woxColor::CIELAB2RGB(50, 127, 0);
    EXPECT_EQ(vivid.red, 255);
    EXPECT_EQ(vivid.green, 0);
}

TEST(Color, MatchesExactlyOrWithinTolerance) {
    woxColor color;
    color.setRGB(5, 250, 128);
    EXPECT_EQ(color.getRGB(), 0x80FA0500);
    EXPECT_FALSE(color.doesRGBMatch(5, 250, 128, false));
    color.setColorSpace(RGB);
    color.evaluateToleranceRange(10);
    EXPECT_TRUE(color.doesRGBMatch(5, 250, 128, false));
    EXPECT_TRUE(color.doesRGBMatch(0, 255, 138, true));
    EXPECT_FALSE(color.doesRGBMatch(0, 255, 138, false));
    EXPECT_FALSE(color.doesRGBMatch(5, 239, 128, true));
    EXPECT_TRUE(color.doesCMYKMatch(255, 0, 120, 0, false));

    color.setColorSpace(CMYK);
    color.setCMYK(10, 20, 30, 40);
    color.evaluateToleranceRange(1);
    EXPECT_TRUE(color.doesCMYKMatch(11, 20, 30, 39, true));
    EXPECT_FALSE(color.doesCMYKMatch(11, 20, 30, 40, false));
}

/// The look-ups read the settings they are given, which are not the pool's unless a test says so.
class NamedColors : public test::PoolTest {
protected:
    /// -1 when the value is no named colour, 99 when it is one without a standard name.
    long ocaValueOf(unsigned long value, woxColorSpace space = RGB) const {
        unsigned long ocaValue = 99;
        return woxUtils::doesAFPSOCAColorExist(settings, value, space, &ocaValue) ? static_cast<long>(ocaValue) : -1;
    }

    woxIni settings;
};

TEST_F(NamedColors, OCAValuesFollowTheConfiguration) {
    settings.addAFPColorEntry("Red,1,2,3");
    settings.addAFPColorEntry("Default,4,5,6");
    settings.addAFPColorEntry("Magenta,7,8,9");
    const std::pair<unsigned long, unsigned long> cases[] = {
        {0x0002, 0x030201}, {0xFF02, 0x030201}, {0x0003, 0xFF00FF}, {0x000E, 0x20A0C4}, {0x0007, 0xFFFFFF},
        {0xFF08, 0xFFFFFF}, {0xFF07, 0x060504}, {0x0011, 0x060504}, {0xFF09, 0x060504},
    };
    for (const auto& [oca, rgb] : cases) EXPECT_EQ(woxUtils::toRGB(settings, SOCA, oca), rgb) << oca;
    EXPECT_EQ(woxUtils::toRGB(settings, CMYK, 0x0002), 0x0002u);
}

TEST_F(NamedColors, RGBValuesFindTheirOCAValue) {
    settings.addAFPColorEntry("House,1,2,3");
    EXPECT_EQ(ocaValueOf(0xFF00FF), woxOCAColor::Magenta);
    EXPECT_EQ(ocaValueOf(kWhiteRGB), woxOCAColor::White);
    EXPECT_EQ(ocaValueOf(0x030201), 99);
    EXPECT_EQ(ocaValueOf(0x030202), -1);
    EXPECT_EQ(ocaValueOf(0, CMYK), -1);
    settings.setAFPColorList({});
    EXPECT_EQ(ocaValueOf(kWhiteRGB), woxOCAColor::White);
}

TEST_F(NamedColors, TheTableGivesTheMatchingOrTheNearestColor) {
    double distance = -1;
    EXPECT_EQ(woxUtils::getNearestSOCAColorFromRGB(nullptr, {}, &distance), nullptr);
    // The pool's settings hold the colours of the ini file.
    woxIni& configured = theIni();
    configured.processAFPColors();
    woxColor* const* table = configured.getAFPColorTable();

    EXPECT_EQ(woxUtils::getNearestSOCAColorFromRGB(table, {30, 30, 30}, &distance), table[woxColor::kGraySlot]);
    EXPECT_EQ(distance, -1);
    EXPECT_EQ(woxUtils::getNearestSOCAColorFromRGB(table, {10, 10, 10}, &distance), table[woxOCAColor::Default]);
    EXPECT_NEAR(distance, 17.32, 0.01);
    EXPECT_EQ(woxUtils::getNearestSOCAColorFromCMYK(table, {250, 250, 0, 80}, &distance)->getSpotColorValue(),
              woxOCAColor::DarkBlue);
    EXPECT_TRUE(woxUtils::isSOCAColor(configured, CMYK, 0xFF000000, false));
    EXPECT_FALSE(woxUtils::isSOCAColor(configured, RGB, 0x0000FE, true));
}
