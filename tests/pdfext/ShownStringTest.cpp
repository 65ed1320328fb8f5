#include <GfxState.h>
#include <OutputDev.h>
#include <PDFDoc.h>
#include <SplashOutputDev.h>
#include <gmock/gmock.h>
#include <goo/GooString.h>
#include <splash/SplashTypes.h>

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "pdfext/woxShownString.h"
#include "pdfext/woxSplashOutputDevBase.h"
#include "pdfext/woxXPDFParams.h"
#include "tests/pdfext/PdfDocs.h"

namespace {

class ShownStrings : public ::testing::Test {
protected:
    ShownStrings() { woxXPDFParams::create(nullptr, "/"); }
    ~ShownStrings() override { woxXPDFParams::destroy(); }
};

/// Where each string started and what was recorded of it.
struct Shown {
    double x = 0;
    double y = 0;
    woxShownString text;
};

/// Draws whole strings and records each of them, as the page device does.
class RecordingDevice : public OutputDev {
public:
    bool upsideDown() override { return false; }
    bool useDrawChar() override { return false; }
    bool interpretType3Chars() override { return false; }
    void drawString(GfxState* state, const GooString* string) override {
        Shown& shown = strings.emplace_back();
        shown.x = state->getCurX();
        shown.y = state->getCurY();
        shown.text.record(state, string);
    }
    std::vector<Shown> strings;
};

/// A page with the fonts given as /F1, /F2 ... and the content.
std::string pageWith(const std::vector<std::string>& fonts, const std::string& content) {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    std::string resources;
    for (size_t i = 0; i < fonts.size(); ++i) {
        resources += " /F" + std::to_string(i + 1) + " " + std::to_string(5 + i) + " 0 R";
    }
    pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 200] /Contents 4 0 R /Resources << /Font <<" + resources +
            " >> >> >>");
    pdf.addStream("", content);
    for (const std::string& font : fonts) pdf.add(font);
    return pdf.text();
}

/// A simple font whose codes 9 to 90 are 100 units wide, except space (250) and "B" (600).
std::string simpleFont(const std::string& encoding) {
    std::string widths;
    for (int code = 9; code <= 90; ++code) {
        widths += code == 32 ? " 250" : code == 66 ? " 600" : " 100";
    }
    return "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 9 /LastChar 90 /Widths [" + widths +
           "] /Encoding " + encoding + " >>";
}

const std::string kIdentityFont =
    "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Identity-H /DescendantFonts [ << /Type /Font "
    "/Subtype /CIDFontType2 /BaseFont /Sans /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 "
    ">> /DW 1000 /W [1 [500 700] 32 [300]] >> ] >>";

std::vector<Shown> showPage(const std::string& text) {
    const std::unique_ptr<PDFDoc> doc = test::openPdf(text);
    EXPECT_TRUE(doc->isOk());
    RecordingDevice device;
    doc->displayPage(&device, 1, 72, 72, 0, true, false, false);
    return std::move(device.strings);
}

double sumOf(const double* values, int count) {
    double sum = 0;
    for (int i = 0; i < count; ++i) sum += values[i];
    return sum;
}

TEST_F(ShownStrings, RecordCodesUnicodeAndSpacedAdvancesOfAnEightBitFont) {
    const std::vector<Shown> shown = showPage(
        pageWith({simpleFont("/WinAnsiEncoding")}, "BT /F1 10 Tf 2 Tc 3 Tw 50 Tz 100 100 Td (A B\xE9) Tj (C) Tj ET"));
    ASSERT_EQ(shown.size(), 2U);
    const woxShownString& text = shown[0].text;
    ASSERT_EQ(text.getCodePointsCount(), 4);
    EXPECT_EQ(text.bytes(), "A B\xE9");
    EXPECT_THAT(std::vector<uint32_t>(text.getCodePoints(), text.getCodePoints() + 4),
                ::testing::ElementsAre(0x41, 0x20, 0x42, 0xE9));
    EXPECT_THAT(std::vector<uint32_t>(text.getCharIDs(), text.getCharIDs() + 4),
                ::testing::ElementsAre(0x41, 0x20, 0x42, 0xE9));
    EXPECT_THAT(std::vector<uint32_t>(text.getUnicodes(), text.getUnicodes() + 4),
                ::testing::ElementsAre(0x41, 0x20, 0x42, 0xE9));
    // Glyph advance plus character spacing (and word spacing for the space), at half the width.
    EXPECT_DOUBLE_EQ(text.getWidths()[0], (1.0 + 2) * 0.5);
    EXPECT_DOUBLE_EQ(text.getWidths()[1], (2.5 + 2 + 3) * 0.5);
    EXPECT_DOUBLE_EQ(text.getWidths()[2], (6.0 + 2) * 0.5);
    EXPECT_DOUBLE_EQ(text.getHeights()[1], 0);
    EXPECT_NEAR(sumOf(text.getWidths(), 4), shown[1].x - shown[0].x, 1e-9);
}

TEST_F(ShownStrings, RecordTwoByteCodesAndTheirCIDsUnderATurnedTextMatrix) {
    const std::vector<Shown> shown =
        showPage(pageWith({kIdentityFont}, "BT /F1 10 Tf 1 Tc 5 Tw 0 1 -1 0 300 50 Tm <000100020020> Tj (x) Tj ET"));
    ASSERT_EQ(shown.size(), 2U);
    const woxShownString& text = shown[0].text;
    ASSERT_EQ(text.getCodePointsCount(), 3);
    EXPECT_THAT(std::vector<uint32_t>(text.getCodePoints(), text.getCodePoints() + 3),
                ::testing::ElementsAre(0x0001, 0x0002, 0x0020));
    EXPECT_THAT(std::vector<uint32_t>(text.getCharIDs(), text.getCharIDs() + 3), ::testing::ElementsAre(1, 2, 32));
    // Turned by 90 degrees: the advance runs up the page. Two-byte codes get no word spacing.
    EXPECT_NEAR(text.getWidths()[0], 0, 1e-9);
    EXPECT_NEAR(text.getHeights()[0], 5.0 + 1, 1e-9);
    EXPECT_NEAR(text.getHeights()[2], 3.0 + 1, 1e-9);
    EXPECT_NEAR(sumOf(text.getHeights(), 3), shown[1].y - shown[0].y, 1e-9);
    EXPECT_NEAR(sumOf(text.getWidths(), 3), shown[1].x - shown[0].x, 1e-9);
}

TEST_F(ShownStrings, RecordEveryCharacterOfALongString) {
    const std::string letters(2000, 'B');
    const std::vector<Shown> shown = showPage(
        pageWith({simpleFont("/WinAnsiEncoding")}, "BT /F1 1 Tf 0.5 Tc 0 0 Td (" + letters + ") Tj (C) Tj ET"));
    ASSERT_EQ(shown.size(), 2U);
    ASSERT_EQ(shown[0].text.getCodePointsCount(), 2000);
    EXPECT_NEAR(sumOf(shown[0].text.getWidths(), 2000), shown[1].x - shown[0].x, 1e-6);
    EXPECT_NEAR(shown[1].x - shown[0].x, 2000 * (0.6 + 0.5), 1e-6);
}

TEST_F(ShownStrings, RecordNothingForAnEmptyString) {
    const std::vector<Shown> shown = showPage(pageWith({simpleFont("/WinAnsiEncoding")}, "BT /F1 10 Tf () Tj ET"));
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].text.getCodePointsCount(), 0);
    EXPECT_EQ(shown[0].text.getWidths(), nullptr);
}

/// What a record holds, to compare one made anew with one used for string after string.
struct Recorded {
    std::string bytes;
    int count = 0;
    std::vector<uint32_t> codePoints, charIDs, unicodes, sequence;
    std::vector<double> widths, heights;
    bool operator==(const Recorded&) const = default;
};

Recorded contentsOf(const woxShownString& text) {
    const auto values = [&text](const auto* array) {
        using Value = std::remove_cvref_t<decltype(*array)>;
        return array ? std::vector<Value>(array, array + text.getCodePointsCount()) : std::vector<Value>();
    };
    return {text.bytes(),
            text.getCodePointsCount(),
            values(text.getCodePoints()),
            values(text.getCharIDs()),
            values(text.getUnicodes()),
            text.getUnicodeSequence(),
            values(text.getWidths()),
            values(text.getHeights())};
}

/// Records every string into one record, as the page device does.
class ReRecordingDevice : public RecordingDevice {
public:
    void drawString(GfxState* state, const GooString* string) override {
        kept_.record(state, string);
        contents.push_back(contentsOf(kept_));
    }
    std::vector<Recorded> contents;

private:
    woxShownString kept_;
};

TEST_F(ShownStrings, RecordAgainHoldsOnlyTheNewString) {
    const std::string page = pageWith({simpleFont("/WinAnsiEncoding"), kIdentityFont},
                                      "BT /F1 10 Tf 2 Tc 100 100 Td (AB CDEFG) Tj (B) Tj /F2 8 Tf <00010020> Tj "
                                      "() Tj /F1 9 Tf (xy) Tj ET");
    const std::vector<Shown> anew = showPage(page);
    const std::unique_ptr<PDFDoc> doc = test::openPdf(page);
    ReRecordingDevice device;
    doc->displayPage(&device, 1, 72, 72, 0, true, false, false);
    ASSERT_EQ(device.contents.size(), anew.size());
    for (size_t i = 0; i < anew.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(device.contents[i], contentsOf(anew[i].text));
    }
    EXPECT_EQ(device.contents[3].count, 0);
}

TEST(ShownString, CopiesTakeTheBytesAndClearingKeepsTheCount) {
    woxShownString text("AB");
    const uint32_t codes[] = {0x41, 0x42};
    const double widths[] = {1, 2};
    text.setCodePoints(codes, 2);
    text.setWidths(widths, 2);
    text.setHeights(nullptr, 2);
    EXPECT_EQ(text.getCodePointsCount(), 2);
    EXPECT_EQ(text.getHeights(), nullptr);

    const woxShownString copy(text);
    EXPECT_EQ(copy.bytes(), "AB");
    EXPECT_EQ(copy.getCodePointsCount(), 0);
    EXPECT_EQ(copy.getCodePoints(), nullptr);

    text.setWidths(widths, 0);
    EXPECT_EQ(text.getWidths(), nullptr);
    text.setCodePoints(nullptr, 0);
    EXPECT_EQ(text.getCodePointsCount(), 2);
    text.clear();
    EXPECT_EQ(text.getCodePoints(), nullptr);
    EXPECT_EQ(text.getLength(), 0);
    EXPECT_EQ(text.getCodePointsCount(), 2);
}

TEST(ShownString, IsUnicodeOnlyAfterTheBigEndianMark) {
    EXPECT_TRUE(woxShownString("\xFE\xFF").isUnicode());
    EXPECT_FALSE(woxShownString("\xFE").isUnicode());
    EXPECT_FALSE(woxShownString("\xFF\xFE\x00\x41").isUnicode());
}

/// Notes where each character was drawn.
class CharacterDevice : public woxSplashOutputDevBase {
public:
    CharacterDevice() : woxSplashOutputDevBase(splashModeRGB8, 4, false, nullptr) {}
    void drawChar(GfxState* state, double x, double y, double dx, double dy, double originX, double originY,
                  CharCode code, int nBytes, const Unicode* u, int uLen) override {
        positions.push_back(x);
        woxSplashOutputDevBase::drawChar(state, x, y, dx, dy, originX, originY, code, nBytes, u, uLen);
    }
    std::vector<double> positions;
};

std::vector<double> drawnPositions(const std::string& text) {
    const std::unique_ptr<PDFDoc> doc = test::openPdf(text);
    CharacterDevice device;
    device.startDoc(doc.get());
    doc->displayPage(&device, 1, 72, 72, 0, true, false, false);
    EXPECT_FALSE(device.failure().failed());
    return device.positions;
}

TEST_F(ShownStrings, AdvanceWhitespaceLikeTheSpaceUnlessTheEncodingIsCustom) {
    const std::string content = "BT /F1 10 Tf 1 Tc 4 Tw 100 100 Td (A\tB C) Tj ET";
    // Tab: the space's 2.5 plus character and word spacing, where the library gives its own 1.0 plus spacing.
    const std::vector<double> standard = drawnPositions(pageWith({simpleFont("/WinAnsiEncoding")}, content));
    ASSERT_EQ(standard.size(), 5U);
    EXPECT_NEAR(standard[2] - standard[1], 2.5 + 1 + 4, 1e-6);
    EXPECT_NEAR(standard[4] - standard[3], 2.5 + 1 + 4, 1e-6);
    // A custom encoding makes tab and space ordinary characters; the byte 32 keeps its word spacing, as every reader
    // spaces words (columns set with word spacing in such a font ran into each other).
    const std::vector<double> custom =
        drawnPositions(pageWith({simpleFont("<< /BaseEncoding /WinAnsiEncoding /Differences [66 /B] >>")}, content));
    ASSERT_EQ(custom.size(), 5U);
    EXPECT_NEAR(custom[2] - custom[1], 1.0 + 1, 1e-6);
    EXPECT_NEAR(custom[4] - custom[3], 2.5 + 1 + 4, 1e-6);
}

// Fonts that number their glyphs from 1, as LibreOffice subsets them, put letters and spaces on the codes of tab and
// line feed and name them in /ToUnicode: those advance as the glyphs they are, where the advance of byte 32 (another
// letter in such a font) would tear words apart.
TEST_F(ShownStrings, AdvanceAControlCodeThatTheFontMapsToALetterAsThatLetter) {
    const std::string cmap =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Letters def "
        "1 begincodespacerange <00> <FF> endcodespacerange 2 beginbfchar <09> <006E> <0A> <0020> endbfchar "
        "endcmap CMapName currentdict /CMap defineresource pop end end";
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 200] /Contents 4 0 R /Resources << /Font << /F1 5 0 R "
        ">> >> >>");
    pdf.addStream("", "BT /F1 10 Tf 1 Tc 4 Tw 100 100 Td (A\tB\nC) Tj ET");
    // A TrueType font without /Encoding, whose codes are its own.
    std::string font = simpleFont("/WinAnsiEncoding");
    font.replace(font.find("/Type1"), 6, "/TrueType");
    font.replace(font.find("/Encoding /WinAnsiEncoding"), 26, "/ToUnicode 6 0 R");
    pdf.add(font);
    pdf.addStream("", cmap);
    const std::vector<double> positions = drawnPositions(pdf.text());
    ASSERT_EQ(positions.size(), 5U);
    // The tab, a letter "n", and the line feed, a space, take their own 1.0 and character spacing.
    EXPECT_NEAR(positions[2] - positions[1], 1.0 + 1, 1e-6);
    EXPECT_NEAR(positions[4] - positions[3], 1.0 + 1, 1e-6);
}

}  // namespace
