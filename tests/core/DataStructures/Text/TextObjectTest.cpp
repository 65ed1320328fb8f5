#include <array>
#include <stdexcept>
#include <vector>

#include "core/DataStructures/Content/woxCoordinateSystem.h"
#include "core/DataStructures/Fonts/Model/GlyphCollection.h"
#include "core/DataStructures/Resources/woxMapCodedFont.h"
#include "core/DataStructures/Text/woxTextEncoding.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxType3FontRepresentation.h"
#include "tests/core/DataStructures/Text/TextTest.h"
#include "tests/support/NullVisitor.h"
#include "tests/support/Paths.h"

namespace test {
namespace {

using namespace de::tarn::ips;
using TextObject = TextTest;
using TextBox = TextTest;

void expectBox(const _BBox* box, _BBox expected) {
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->min.x, expected.min.x, 0.01);
    EXPECT_NEAR(box->min.y, expected.min.y, 0.01);
    EXPECT_NEAR(box->max.x, expected.max.x, 0.01);
    EXPECT_NEAR(box->max.y, expected.max.y, 0.01);
}

class TextRecorder : public NullVisitor {
public:
    int writeTextObject(woxTextObject* text) override {
        seen.push_back(formatText("%s/%d in %d at %g+%g%s", text->getText(), text->getTextLen(),
                                  text->getFontSubsetId(), text->getAbsoluteXPos(), text->getIncludePos().x,
                                  text->isIAbsolute() ? " I" : ""));
        theCoordinateSystem().setNativePos(640, 700);
        if (seen.size() == failingCall) throw std::runtime_error("disk full");
        return 0;
    }

    std::vector<std::string> seen;
    size_t failingCall = 0;
};

TEST_F(TextObject, WritesChunksOneAfterAnotherAndIsUnchangedAfterwards) {
    const std::string_view readText("\x41\0\x42\x43\x50\x51", 6);
    const auto text = run(readText, "abc");
    text->setIAbsolute(true);
    text->setIncludePos(9, 9);
    text->setTextChunks({{{}, "ab", 1}, {{}, "c", 2}});

    TextRecorder visitor;
    text->write(&visitor);
    visitor.failingCall = 4;
    EXPECT_THROW(text->write(&visitor), std::runtime_error);
    text->setTextChunks({});
    text->write(&visitor);

    EXPECT_EQ(visitor.seen,
              (std::vector<std::string>{"ab/2 in 1 at 500+9 I", "c/1 in 2 at 640+0", "ab/2 in 1 at 500+9 I",
                                        "c/1 in 2 at 640+0", "abc/6 in -1 at 500+9 I"}));
    EXPECT_EQ(asText(text->getOrgBytes()), readText);
}

TEST_F(TextObject, FixesOnlyAbsolutePositionsAndCutsThemTo16Bits) {
    theCoordinateSystem().setNativeAxisOrgin(woxCoordinateSystem::nativeAxisOrigin::TopLeft);
    woxTextObject text{theIni()};
    text.setAbsolutePos(70000.7f, 20.9f);
    text.fixAbsPosition(theCoordinateSystem());
    EXPECT_EQ(text.getAbsoluteXPos(), 70000.7f);

    text.setIAbsolute(true);
    text.fixAbsPosition(theCoordinateSystem());
    EXPECT_EQ(text.getAbsolutePos(), (_woxFloatPoint{4464, 20}));

    text.setIAxisRot(270);
    text.setBAxisRot(0);
    text.fixAbsPosition(theCoordinateSystem());
    EXPECT_TRUE(text.isBAbsolute() && !text.isIAbsolute());
}

TEST_F(TextObject, KnowsSpacesByItsEncoding) {
    const auto text = pdfRun("    ");
    EXPECT_FALSE(text->isBlank());
    pdfFont.setEncoding("winansi");
    EXPECT_TRUE(text->isBlank());
    text->setTextLen(1000);
    EXPECT_EQ(text->getSpaceCount(), 4);

    pdfFont.setEncoding("Identity-H");
    text->setUnicodeText(std::vector{32, 65});
    EXPECT_FALSE(text->isBlank());
    EXPECT_EQ(text->getSpaceCount(), 1);
}

TEST_F(TextObject, GivesBackItsReferenceToAScriptsFont) {
    pdfFont.setSFResource(true);
    pdfFont.setReferenceCount(2);
    pdfRun("a").reset();
    EXPECT_EQ(pdfFont.getReferenceCount(), 1);
}

TEST_F(TextBox, TurnsWithTheRun) {
    const std::pair<float, _BBox> cases[] = {
        {0, {{500, 670}, {600, 710}}},           {360, {{500, 670}, {600, 710}}},
        {90.7f, {{470, 600}, {510, 700}}},       {180, {{400, 690}, {500, 730}}},
        {270, {{490, 700}, {530, 800}}},         {30, {{480, 615.36f}, {586.60f, 700}}},
        {150, {{393.40f, 650}, {500, 734.64f}}}, {210, {{413.40f, 700}, {520, 784.64f}}},
        {330, {{500, 665.36f}, {606.60f, 750}}}, {-5, {}},
    };
    const _BBox extent{{0, -30}, {100, 10}};
    for (const auto& [rotation, expected] : cases) {
        SCOPED_TRACE(rotation);
        _BBox box;
        woxTextObject::evaluateBBox(500, 700, 100, 40, rotation, &extent, &box.min, &box.max);
        expectBox(&box, expected);
    }
}

TEST_F(TextBox, OfBlanksFollowsTheSpaceIncrement) {
    pdfFont.setEncoding("WinAnsi");
    const auto blanks = pdfRun("    ");
    blanks->setVariableSpaceIncrement(5);
    expectBox(blanks->getBBox(), {{500, 666.67f}, {520, 700}});
    expectBox(pdfRun("")->getBBox(), {{500, 700}, {500, 700}});
    EXPECT_EQ(woxTextObject(theIni()).getBBox(), nullptr);
}

TEST_F(TextBox, IsMeasuredAtTheResolutionOfTheSettingsTheRunWasMadeWith) {
    woxIni own;
    own.setIPSPageResolution(480);
    pdfFont.setEncoding("WinAnsi");
    const auto blanks = pdfRun("    ", own);
    blanks->setVariableSpaceIncrement(5);
    expectBox(blanks->getBBox(), {{500, 633.33f}, {520, 700}});
}

TEST_F(TextBox, ComesFromTheMappedCharacterSetAndThePDFWidths) {
    EXPECT_EQ(pdfRun("AB")->getBBox(), nullptr);

    theIni().setIPSPageResolution(480);
    pdfFont.setPhysicalFileName(100, nullptr, "C0H20000", "T1V10500", nullptr, "C0H20000", "T1V10500", &codePage,
                                characterSet, {});
    expectBox(pdfRun("A B?")->getBBox(), {{500, 690}, {578, 700}});

    FontHeader::Widths widths(256);
    widths['A'] = _WidthExcept{'A', 'A', 3};
    pdfResource().setHeader(std::make_unique<FontHeader>());
    pdfResource().getHeader()->setFontType(FONT_TYPE::Type1);
    pdfResource().getHeader()->setWidthExcept(widths);
    const auto text = pdfRun("A BA");
    text->setVariableSpaceIncrement(5);
    text->setHScaleFactor(2);
    text->setInterCharacterIncrement(1);
    expectBox(text->getBBox(), {{500, 690}, {500 + (30 + 5 + 0 + 30) * 2 + 3, 700}});
}

// The increments of the character set's metrics move the position on by the character increment after each glyph
// already: the box reaches as far, not one increment less than twice as far.
TEST_F(TextBox, OfALetterSpacedRunInACharacterSetCountsItsIncrementOnce) {
    pdfFont.setPhysicalFileName(100, nullptr, "C0H20000", "T1V10500", nullptr, "C0H20000", "T1V10500", &codePage,
                                characterSet, {});
    const auto text = pdfRun("ABA");
    text->setInterCharacterIncrement(4);
    expectBox(text->getBBox(), {{500, 695}, {500 + 12 + 20 + 12 + 3 * 4, 700}});
}

// SVI X'FFFF' of presentation text leaves the space to the font: its width, not 65,535 units.
TEST_F(TextBox, TakesTheFontsSpaceWhereThePresentationTextLeavesItToTheFont) {
    theIni().setIPSPageResolution(480);
    pdfFont.setPhysicalFileName(100, nullptr, "C0H20000", "T1V10500", nullptr, "C0H20000", "T1V10500", &codePage,
                                characterSet, {});
    FontHeader::Widths widths(256);
    widths['A'] = _WidthExcept{'A', 'A', 3};
    widths[' '] = _WidthExcept{' ', ' ', 2};
    pdfResource().setHeader(std::make_unique<FontHeader>());
    pdfResource().getHeader()->setFontType(FONT_TYPE::Type1);
    pdfResource().getHeader()->setWidthExcept(widths);
    const auto text = pdfRun("A A");
    text->setVariableSpaceIncrement(woxTextObject::kIncrementNotSet);
    const _BBox* box = text->getBBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->min.x, 500);
    EXPECT_FLOAT_EQ(box->max.x, 500 + 30 + 20 + 30);
}

TEST_F(TextBox, OfAType3RunComesFromTheFontsBox) {
    pdfFont.setFontType(FONT_TYPE::Type3);
    pdfFont.setMappedCodePage(&codePage);
    expectBox(pdfRun("ab")->getBBox(), {{500, 700}, {500, 700}});

    pdfFont.setIPFontRepresentation(std::make_unique<woxType3FontRepresentation>());
    pdfFont.getIPFontRepresentation()->setFontMetrics(std::make_unique<woxType3FontMetrics>());
    const auto text = pdfRun("ab");
    text->setCTM(woxTextObject::Matrix{2, 0, 0, -2, 0, 0});
    text->setTextMatrix(woxTextObject::Matrix{1, 0, 0, 1, 0, 0});
    text->setFontMatrix(woxTextObject::Matrix{0.5, 0, 0, 0.5, 0, 0});
    text->setFontBBox(woxTextObject::FontBox{0, -1, 3, 4});
    text->setFontSize(10);
    // Without metrics each glyph advances by the box's width: two boxes of 30 by 50 pixels side by side, with a
    // margin of two pixels around them.
    expectBox(text->getBBox(), {{498, 658}, {562, 712}});
}

// A Type 3 font has no em of its own. One drawn in pels, which its matrix scales by a small factor, is drawn on the
// em that the reach of its glyphs tells, whichever way the run turns or its matrix slants; one drawn on an em of a
// unit of text space keeps the size that the page gives it, and a run in another font keeps its own height.
TEST_F(TextObject, GivesAType3RunTheEmThatItsGlyphsAreDrawnOn) {
    pdfFont.setFontType(FONT_TYPE::Type3);
    pdfFont.setIPFontRepresentation(std::make_unique<woxType3FontRepresentation>());
    pdfFont.getIPFontRepresentation()->setFontMetrics(std::make_unique<woxType3FontMetrics>());
    woxFontMetrics& metrics = *pdfFont.getIPFontRepresentation()->getFontMetrics();
    const auto giveGlyphs = [&metrics](const std::vector<std::array<double, 6>>& boxes) {
        metrics.setCharMetricsCount(0);
        metrics.setCharMetricsCount(boxes.size());
        for (size_t slot = 0; slot < boxes.size(); ++slot) {
            auto character = std::make_unique<woxType3CharMetrics>();
            character->setCharmetrics(boxes[slot]);
            metrics.setCharMetricsAt(slot, std::move(character));
        }
    };
    // At 120 points, in pels of 240 to the inch on a page turned upside down, as PDF input turns it.
    const auto heightOf = [this](const woxTextObject::Matrix& fontMatrix, const woxTextObject::FontBox& box,
                                 const woxTextObject::Matrix& textMatrix) {
        const auto text = pdfRun("ab");
        text->setUnitsPerInch(240);
        text->setCurrentFontHeight(1200);
        text->setFontSize(120);
        text->setCTM(woxTextObject::Matrix{240.0 / 72, 0, 0, -240.0 / 72, 0, 0});
        text->setTextMatrix(textMatrix);
        text->setFontMatrix(fontMatrix);
        text->setFontBBox(box);
        return text->getDrawnFontHeight();
    };
    constexpr woxTextObject::Matrix kUpright = {1, 0, 0, 1, 72, 700}, kTurned = {0, 1, -1, 0, 200, 480};
    constexpr woxTextObject::Matrix kPels = {0.0042, 0, 0, 0.0042, 0, 0};

    // Glyphs in pels: one from the baseline to 29 above it, one from 9 below it to 21 above, and a blank. From the
    // foot of a descender to the top of a capital, 38 pels of 0.0042 at 120 points are 19.15 points.
    giveGlyphs({{25, 0, 1, 0, 24, 29}, {21, 0, 1, -9, 20, 21}, {11, 0, 0, 0, 0, 0}});
    const struct {
        const char* what;
        woxTextObject::Matrix fontMatrix;
        woxTextObject::FontBox box;
        woxTextObject::Matrix textMatrix;
        int height;
    } cases[] = {
        {"pels", kPels, {0, 0, 0, 0}, kUpright, 167},
        {"pels, turned", kPels, {0, 0, 0, 0}, kTurned, 167},
        {"pels, slanted", {0.0042, 0, 0.0015, 0.0042, 0, 0}, {0, 0, 0, 0}, kUpright, 167},
        {"pels, upside down", {0.0042, 0, 0, -0.0042, 0, 0}, {0, 0, 0, 0}, kUpright, 167},
        // The glyphs' own boxes tell more than a font box of a thousand units, which some producers give every font.
        {"pels, in a font box of a thousand units", kPels, {0, 0, 1000, 1000}, kUpright, 167},
        {"an em of 38 units", {1.0 / 38, 0, 0, -1.0 / 38, 0, 0}, {0, 0, 1000, 1000}, kTurned, 1200},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        EXPECT_EQ(heightOf(each.fontMatrix, each.box, each.textMatrix), each.height);
    }
    // Glyphs that give themselves no box reach as far as the font's box.
    giveGlyphs({{25, 0, 0, 0, 0, 0}});
    EXPECT_EQ(heightOf(kPels, {0, -20, 30, 56}, kUpright), 333);
    EXPECT_EQ(heightOf({0.001, 0, 0, 0.001, 0, 0}, {-166, -225, 1000, 931}, kUpright), 1200);

    pdfFont.setFontType(FONT_TYPE::Type1);
    const auto other = pdfRun("ab");
    other->setFontMatrix(kPels);
    EXPECT_EQ(other->getDrawnFontHeight(), 100);
}

// The font keeps what it measured, for the runs that repeat.
TEST_F(TextBox, OfARunMeasuredWithTheFontFileIsThatOfItsOwnCharactersInThatFile) {
    const auto useFile = [&](const char* face) {
        auto glyphs = std::make_unique<FileGlyphCollection>();
        glyphs->setFilename(programPath(std::string("extfont/") + face).c_str());
        pdfResource().setGlyphCollection(std::move(glyphs));
    };
    const auto widthOf = [&](std::string_view text) {
        const auto made = pdfRun(std::string(text).c_str());
        made->setUnicodeText(std::vector<int>(text.begin(), text.end()));
        made->setUnitsPerInch(240);
        const _BBox* box = made->getBBox();
        return box ? box->max.x - box->min.x : -1;
    };
    useFile("LiberationSans-Regular.ttf");
    const float narrow = widthOf("ilil");
    EXPECT_GT(narrow, 0);
    EXPECT_GT(widthOf("WWWW"), 2 * narrow);
    EXPECT_EQ(widthOf("ilil"), narrow);
    // Each character of a fixed-pitch face is as wide as a W.
    useFile("LiberationMono-Regular.ttf");
    EXPECT_GT(widthOf("ilil"), 2 * narrow);
}

TEST_F(TextBox, ARunToBeRasterisedNeedsAFontFile) {
    const auto text = pdfRun("ab");
    text->setRasterize(true);
    EXPECT_EQ(
        messageThrownBy([&] { text->getBBox(); }),
        "E232: Error while finding text width for Font:null Text:ab Reason:Fontfile needed for text rasterization "
        "not found.");
}

}  // namespace
}  // namespace test

namespace test {
namespace {

TEST(TextEncoding, DecodesUTF16AndUCS2TextToItsCharacters) {
    using namespace std::string_view_literals;
    struct Case {
        uint16_t scheme;
        std::string_view bytes;
        std::u32string characters;
    };
    const Case cases[] = {
        {0x7200, "\x00\x41\x04\x1C\x03\x95"sv, U"A\u041C\u0395"},  // Latin, Cyrillic, Greek
        {0x7200, "\xD8\x3D\xDE\x00\x00\x41"sv, U"\U0001F600A"},    // a surrogate pair
        {0x7200, "\xDC\x00\x00\x41"sv, U"\uFFFDA"},                // a lone low surrogate
        {0x8200, "\x00\xE9\x00\x41"sv, U"\u00E9A"},                // UCS-2
        {0x6100, "\x00\x41"sv, U""},                               // single-byte text is none of these
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        woxMapCodedFont mapping;
        mapping.setEncodingSchemeForUserData(c.scheme);
        EXPECT_EQ(woxTextEncoding(&mapping, nullptr).decodeUnicode(asBytes(c.bytes)), c.characters);
    }
}

TEST(TextEncoding, StandsInForCharactersWithoutCodeByTheSettingsItIsGiven) {
    woxIni own;
    own.setCodePageDefaultCharacter("?");
    std::string text("A\0B", 3);
    woxTextEncoding::standInForCharactersWithoutCode(text, own);
    EXPECT_EQ(text, "A?B");
}

}  // namespace
}  // namespace test
