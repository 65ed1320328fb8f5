// Text of a PDF in a Type 3 font whose glyphs paint images, as bitmap fonts are written, through the outputs that
// draw it.

#include <gmock/gmock.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"

namespace test {
namespace {

constexpr int kSamples = 16;

/// Three shapes of 16 x 16 samples, a set bit for each sample of ink: a corner, a ring and a slant.
std::string shapeOf(int glyph, bool inkIsZero) {
    std::string rows;
    for (int y = 0; y < kSamples; ++y) {
        uint16_t row = 0;
        for (int x = 0; x < kSamples; ++x) {
            const int distance = (x - 8) * (x - 8) + (y - 8) * (y - 8);
            const bool ink = glyph == 0 ? x < 4 || y < 4 : glyph == 1 ? distance > 12 && distance < 40 : x - y <= 1;
            row = static_cast<uint16_t>(row << 1 | ((ink != inkIsZero) ? 1 : 0));
        }
        rows += static_cast<char>(row >> 8);
        rows += static_cast<char>(row);
    }
    return rows;
}

/// How a glyph procedure paints its shape, in glyph space units of a hundredth of the em, over 80 units square.
enum class Painting { InlineMaskInverted, InlineMask, InlineMaskAfterD0, MaskXObject, BilevelImageXObject };

struct Font {
    const char* name;
    Painting painting;
    /// Some producers give a box of zeros.
    const char* box = "0 0 100 100";
};

/// The procedure of each glyph, and the images that the procedures draw.
struct Procedures {
    std::vector<std::string> streams;
    std::vector<std::string> images;
};

Procedures proceduresOf(Painting painting) {
    Procedures made;
    const std::string place = "q 80 0 0 80 0 0 cm ";
    for (int glyph = 0; glyph < 3; ++glyph) {
        const std::string image = "/G" + std::to_string(glyph) + " Do Q";
        switch (painting) {
        case Painting::InlineMaskInverted:
            made.streams.push_back("100 0 0 0 80 80 d1\n" + place +
                                   "BI\n/W 16\n/H 16\n/IM true\n/BPC 1\n/D [1 0]\nID " + shapeOf(glyph, false) +
                                   "\nEI\nQ");
            break;
        case Painting::InlineMask:
            made.streams.push_back("100 0 0 0 80 80 d1 " + place + "BI /W 16 /H 16 /IM true ID " +
                                   shapeOf(glyph, true) + "\nEI Q");
            break;
        case Painting::InlineMaskAfterD0:
            made.streams.push_back("100 0 d0 " + place + "BI /W 16 /H 16 /IM true /D [1 0] ID " +
                                   shapeOf(glyph, false) + "\nEI Q");
            break;
        case Painting::MaskXObject:
            made.streams.push_back("100 0 0 0 80 80 d1 " + place + image);
            made.images.push_back(
                pdfStream("/Type /XObject /Subtype /Image /Width 16 /Height 16 /ImageMask true /Decode [1 0]",
                          shapeOf(glyph, false)));
            break;
        case Painting::BilevelImageXObject:
            made.streams.push_back("100 0 d0 " + place + image);
            made.images.push_back(
                pdfStream("/Type /XObject /Subtype /Image /Width 16 /Height 16 /ColorSpace /DeviceGray "
                          "/BitsPerComponent 1",
                          shapeOf(glyph, true)));
            break;
        }
    }
    return made;
}

/// A letter page that shows "ABCABC" at 48 points in the font, left to right from (72, 600), or mirrored, right to
/// left from (400, 600).
std::string pageShowing(const Font& font, bool mirrored) {
    const Procedures procedures = proceduresOf(font.painting);
    PdfText pdf = PdfText::letterPage("/Font << /" + std::string(font.name) + " 5 0 R >>",
                                      "BT /" + std::string(font.name) + " 48 Tf " +
                                          (mirrored ? "-100 Tz 400 600 Td" : "72 600 Td") + " (ABCABC) Tj ET");
    const int firstProcedure = 6, firstImage = firstProcedure + 3;
    std::string images;
    for (size_t i = 0; i < procedures.images.size(); ++i) {
        images += "/G" + std::to_string(i) + " " + std::to_string(firstImage + static_cast<int>(i)) + " 0 R ";
    }
    pdf.add("<< /Type /Font /Subtype /Type3 /FontMatrix [0.01 0 0 0.01 0 0] /FontBBox [" + std::string(font.box) +
            "] /FirstChar 65 /LastChar 67 /Widths [100 100 100] /Encoding << /Type /Encoding /Differences [65 /a65 "
            "/a66 /a67] >> /CharProcs << /a65 6 0 R /a66 7 0 R /a67 8 0 R >> /Resources << /XObject << " +
            images + ">> >> >>");
    for (const std::string& procedure : procedures.streams) pdf.add(pdfStream("", procedure));
    for (const std::string& image : procedures.images) pdf.add(image);
    return pdf.text();
}

struct Road {
    const char* name;
    std::vector<std::string> options;
    enum class ReadBack { Pdf, Picture, Afp } readBack;
    /// AFP output draws the text as an image and says that its words are gone.
    int status;
};

GreyPage drawnPage(const Converter& converter, const Road& road) {
    if (road.readBack == Road::ReadBack::Pdf) return greyPdfPageOf(converter.onlyOutput());
    if (road.readBack == Road::ReadBack::Picture) return greyPictureOf(converter.onlyOutput());
    std::vector<std::string> arguments = {"-PDF", converter.outputPath("input.afp")};
    const std::string resources = converter.outputPath("input.rgp");
    if (std::filesystem::exists(resources)) arguments.insert(arguments.begin(), "-rf:" + resources);
    Converter reader;
    const ProcessResult read = reader.run(arguments);
    if (read.status != 0) throw std::runtime_error("the AFP output does not read back: " + read.out + read.err);
    return greyPdfPageOf(reader.onlyOutput());
}

/// The F1 score of the ink of a page against the ink wanted, each pixel matched by ink within a pixel of it on the
/// other page: 1 for the same look, far less for lost or misplaced glyphs.
double inkScore(const GreyPage& drawn, const GreyPage& wanted) {
    const auto share = [](const GreyPage& from, const GreyPage& to) {
        long ink = 0, matched = 0;
        for (int y = 0; y < from.height(); ++y) {
            for (int x = 0; x < from.width(); ++x) {
                if (!from.isInk(x, y)) continue;
                ++ink;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy) {
                    for (int dx = -1; dx <= 1 && !near; ++dx) near = to.isInk(x + dx, y + dy);
                }
                matched += near ? 1 : 0;
            }
        }
        return ink == 0 ? 0.0 : static_cast<double>(matched) / static_cast<double>(ink);
    };
    const double recall = share(wanted, drawn), precision = share(drawn, wanted);
    return recall + precision > 0 ? 2 * recall * precision / (recall + precision) : 0;
}

TEST(Type3ImageGlyphsRoad, EveryGlyphOfTheRunIsDrawnWhereTheInputDrawsIt) {
    const Font fonts[] = {
        {"F1", Painting::InlineMaskInverted},  {"F1", Painting::InlineMask},
        {"F1", Painting::InlineMaskAfterD0},   {"F1", Painting::MaskXObject},
        {"F1", Painting::BilevelImageXObject}, {"F1", Painting::InlineMaskInverted, "0 0 0 0"},
    };
    const Road roads[] = {{"PDF", {"-PDF"}, Road::ReadBack::Pdf, 0},
                          {"AFP, read back", {"-AFP"}, Road::ReadBack::Afp, 2},
                          {"TIFF G4", {"-TIFF", "-G4", "-pr:72"}, Road::ReadBack::Picture, 0}};
    for (const Font& font : fonts) {
        for (bool mirrored : {false, true}) {
            SCOPED_TRACE(std::string(font.name) + " painting " + std::to_string(static_cast<int>(font.painting)) +
                         " in [" + font.box + "]" + (mirrored ? ", mirrored" : ""));
            Converter source;
            const std::string input = pageShowing(font, mirrored);
            writeFile(source.dir / "input.pdf", input);
            const GreyPage wanted = greyPdfPageOf(source.dir / "input.pdf");
            // Six glyphs of about five squares of eight pixels each way.
            ASSERT_GT(inkedSquares(wanted).size(), 60u);
            for (const Road& road : roads) {
                SCOPED_TRACE(road.name);
                Converter converter;
                const ProcessResult result = converter.convert(input, road.options, "input.pdf");
                ASSERT_EQ(result.status, road.status) << result.out << result.err;
                // A run that loses glyphs, or draws them elsewhere or in another font, scores 0.6 or less.
                EXPECT_GE(inkScore(drawnPage(converter, road), wanted), 0.9);
            }
        }
    }
}

// A font named as an AFP character set and code page joined, whose glyph units are its bitmaps' pels, as a
// conversion from AFP writes it: AFP output and page images build the character set from its glyphs, and no output
// stands another font in for it where the resources hold no such character set.
TEST(Type3ImageGlyphsRoad, AFontNamedAsAnAFPCharacterSetShowsItsOwnGlyphs) {
    PdfText pdf = PdfText::letterPage("/Font << /C0H200A0_T1V10500 5 0 R >>",
                                      "BT /C0H200A0_T1V10500 1 Tf 72 600 Td (ABCABC) Tj ET");
    pdf.add(
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 20 16] /FontMatrix [2.4 0 0 2.4 0 0] /CharProcs << /a65 6 "
        "0 R /a66 7 0 R /a67 8 0 R >> /Encoding << /Type /Encoding /Differences [65 /a65 /a66 /a67] >> "
        "/FirstChar 65 /LastChar 67 /Widths [20 20 20] /Resources << >> >>");
    for (int glyph = 0; glyph < 3; ++glyph) {
        pdf.add(pdfStream("", "20 0 0 0 16 16 d1 q 16 0 0 16 0 0 cm BI /IM true /W 16 /H 16 /D [1 0] ID " +
                                  shapeOf(glyph, false) + "\nEI Q"));
    }
    const std::string input = pdf.text();
    Converter source;
    writeFile(source.dir / "input.pdf", input);
    const GreyPage wanted = greyPdfPageOf(source.dir / "input.pdf");
    ASSERT_GT(inkedSquares(wanted).size(), 60u);
    const Road roads[] = {{"PDF", {"-PDF"}, Road::ReadBack::Pdf, 0},
                          {"AFP, read back", {"-AFP"}, Road::ReadBack::Afp, 0},
                          {"TIFF G4", {"-TIFF", "-G4", "-pr:72"}, Road::ReadBack::Picture, 0}};
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        Converter converter;
        const ProcessResult result = converter.convert(input, road.options, "input.pdf");
        ASSERT_EQ(result.status, road.status) << result.out << result.err;
        EXPECT_GE(inkScore(drawnPage(converter, road), wanted), 0.9);
    }
}

// The code page that a Type 3 font of a form gets is named after the form and the font, "T11008.A" for form 1008:
// no code page file of an AFP id stands behind it.
TEST(Type3ImageGlyphsRoad, AFontDrawnInAFormOfAFourDigitNumberIsLookedUpInNoCodePageFile) {
    const std::string glyph =
        pdfStream("", "100 0 0 0 80 80 d1 q 80 0 0 80 0 0 cm BI /W 16 /H 16 /IM true /D [1 0] ID " + shapeOf(0, false) +
                          "\nEI Q");
    PdfText pdf = PdfText::letterPage("/XObject << /X1 1008 0 R >>", "/X1 Do");
    pdf.add(
        "<< /Type /Font /Subtype /Type3 /FontMatrix [0.01 0 0 0.01 0 0] /FontBBox [0 0 100 100] /FirstChar 65 "
        "/LastChar 65 /Widths [100] /Encoding << /Type /Encoding /Differences [65 /a65] >> /CharProcs << /a65 6 0 "
        "R >> /Resources << >> >>");
    pdf.add(glyph);
    while (pdf.next() < 1008) pdf.add("null");
    pdf.add(pdfStream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /Font << /T 5 0 R >> >>",
                      "BT /T 48 Tf 72 600 Td (AAA) Tj ET"));
    for (const char* output : {"-PDF", "-AFP"}) {
        SCOPED_TRACE(output);
        Converter converter;
        const ProcessResult result = converter.convert(pdf.text(), {output}, "input.pdf");
        EXPECT_THAT(result.err, testing::Not(testing::HasSubstr("Unable to load codepage"))) << result.err;
        EXPECT_THAT(result.out, testing::Not(testing::HasSubstr("Unable to load codepage"))) << result.out;
    }
}

}  // namespace
}  // namespace test
