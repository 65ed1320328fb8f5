// Image masks of a PDF, painted in the fill colour, and images shown through an explicit mask, through the outputs
// that draw them.

#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "deplibs/wox/common/woxText.h"
#include "tests/support/BilevelCodes.h"
#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"
#include "tests/support/Road.h"

namespace test {
namespace {

constexpr int kSamples = 8;

/// An 8 x 8 shape that differs from its inverse and from every turn of itself, a set bit for each of its samples.
const uint8_t kShape[kSamples] = {0xFF, 0x80, 0x80, 0xFC, 0x80, 0x80, 0x80, 0x81};

std::string rowsOf(bool inverse) {
    std::string rows;
    for (uint8_t row : kShape) rows += static_cast<char>(inverse ? ~row : row);
    return rows;
}

struct Mask {
    std::string name;
    std::string filter;  ///< The entries that say how the data are coded, under their names in an image dictionary.
    std::string data;
    bool inverted;  ///< With /Decode [1 0].
    /// JBIG2 data end where their segments say, which a reader of an image in the content cannot know.
    bool inContentToo = true;
    /// With a stream of JBIG2 globals in object 6, empty here, without which the data cannot be copied as they are.
    bool withGlobals = false;
};

/// Every coding of a mask, with and without an inverted decode; the fax code with both readings of its bits; JBIG2
/// data that only their bitmap can carry into the output.
std::vector<Mask> masks(const TempDir& dir) {
    const std::string g4 = groupFourOf(dir, kSamples, kSamples, rowsOf(false));
    const std::string fax = "/Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns 8 /Rows 8";
    std::vector<Mask> all;
    for (bool inverted : {false, true}) {
        const std::string decode = inverted ? " [1 0]" : " [0 1]";
        all.push_back({"rows" + decode, "", rowsOf(false), inverted});
        all.push_back({"Flate" + decode, "/Filter /FlateDecode", deflated(rowsOf(false)), inverted});
        all.push_back({"G4" + decode, fax + " >>", g4, inverted});
        all.push_back({"G4 BlackIs1" + decode, fax + " /BlackIs1 true >>", g4, inverted});
        all.push_back({"JBIG2" + decode, "/Filter /JBIG2Decode", jbig2Of(g4, kSamples, kSamples), inverted, false});
        all.push_back({"JBIG2 with globals" + decode, "/Filter /JBIG2Decode /DecodeParms << /JBIG2Globals 6 0 R >>",
                       jbig2Of(g4, kSamples, kSamples), inverted, false, true});
    }
    return all;
}

/// A letter page that paints the mask in dark blue two inches wide, an inch from the top left corner, as an image of
/// the resources or one written in the content.
std::string pageDrawing(const Mask& mask, bool inlineImage) {
    const std::string place = "q 0 0 0.4 rg 144 0 0 144 72 576 cm ";
    const std::string decode = mask.inverted ? " /Decode [1 0]" : "";
    if (inlineImage) {
        return PdfText::letterPage(
                   "", place + "BI /W 8 /H 8 /IM true " + mask.filter + decode + " ID " + mask.data + "\nEI Q")
            .text();
    }
    PdfText pdf = PdfText::letterPage("/XObject << /M0 5 0 R >>", place + "/M0 Do Q");
    pdf.addStream("/Type /XObject /Subtype /Image /Width 8 /Height 8 /ImageMask true " + mask.filter + decode,
                  mask.data);
    if (mask.withGlobals) pdf.addStream("", "");
    return pdf.text();
}

/// Which samples show ink, read at their centres: on a page at 72 pixels to the inch, of a mask two inches wide whose
/// left edge is `left` points from the page's, or in a picture of the mask alone.
std::string inkedSamples(const GreyPage& page, bool wholePage, int left = 72) {
    std::string inked;
    for (int row = 0; row < kSamples; ++row) {
        for (int column = 0; column < kSamples; ++column) {
            const bool ink = wholePage ? page.isInk(left + 9 + 18 * column, 81 + 18 * row)
                                       : page.isInk((2 * column + 1) * page.width() / (2 * kSamples),
                                                    (2 * row + 1) * page.height() / (2 * kSamples));
            inked += ink ? 'X' : '.';
        }
        inked += '\n';
    }
    return inked;
}

/// The samples as the output shows them.
std::string shownSamples(const Converter& converter, ReadBack readBack) {
    return inkedSamples(shownPage(converter, readBack), readBack != ReadBack::HtmlPicture);
}

const Road kRoads[] = {kPdfRoad, kAfpRoad, kTiffG4Road, {"HTML", {"-HTML"}, ReadBack::HtmlPicture}};

TEST(ImageMasksRoad, EveryCodingAndDecodeOfAMaskPaintsTheSamplesThatTheInputPaints) {
    TempDir dir;
    for (const Mask& mask : masks(dir)) {
        for (bool inlineImage : {false, true}) {
            if (inlineImage && !mask.inContentToo) continue;
            SCOPED_TRACE(mask.name + (inlineImage ? ", inline" : ", XObject"));
            const std::string input = pageDrawing(mask, inlineImage);
            writeFile(dir / "input.pdf", input);
            const std::string wanted = inkedSamples(greyPdfPageOf(dir / "input.pdf"), true);
            // The shape or its inverse, but neither blank nor solid.
            ASSERT_THAT(wanted, testing::AllOf(testing::HasSubstr("X"), testing::HasSubstr("."))) << wanted;
            for (const Road& road : kRoads) {
                SCOPED_TRACE(road.name);
                Converter converter;
                const ProcessResult result = convertOn(road, input, converter);
                ASSERT_EQ(result.status, 0) << result.out << result.err;
                EXPECT_EQ(shownSamples(converter, road.readBack), wanted);
            }
        }
    }
}

// Masks of one and the same coded data, read the other way round by their decode or by the fax code's reading of its
// bits, in a form as scanned pages hold them: each paints its own samples, none another's.
TEST(ImageMasksRoad, MasksThatShareTheirDataEachPaintTheSamplesOfTheirOwnDecode) {
    TempDir dir;
    const std::string g4 = groupFourOf(dir, kSamples, kSamples, rowsOf(false));
    const std::string fax =
        "/Type /XObject /Subtype /Image /Width 8 /Height 8 /ImageMask true /Filter /CCITTFaxDecode "
        "/DecodeParms << /K -1 /Columns 8 /Rows 8";
    const std::string readings[] = {" >>", " >> /Decode [1 0]", " /BlackIs1 true >>"};
    constexpr int kLefts[] = {36, 216, 396};
    std::string form;
    for (int i = 0; i < 3; ++i) form += formatText("q 144 0 0 144 %d 576 cm /M%d Do Q\n", kLefts[i], i);
    PdfText pdf = PdfText::letterPage("/XObject << /Fm 5 0 R >>", "0 0 0.4 rg /Fm Do");
    pdf.addStream(
        "/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /XObject << /M0 6 0 R /M1 7 0 R "
        "/M2 8 0 R >> >>",
        form);
    for (const std::string& reading : readings) pdf.addStream(fax + reading, g4);
    const std::string input = pdf.text();
    writeFile(dir / "input.pdf", input);
    const GreyPage drawn = greyPdfPageOf(dir / "input.pdf");
    std::string wanted;
    for (int left : kLefts) wanted += inkedSamples(drawn, true, left) + "\n";
    ASSERT_NE(inkedSamples(drawn, true, kLefts[0]), inkedSamples(drawn, true, kLefts[1]));
    for (const Road& road : kRoads) {
        if (road.readBack == ReadBack::HtmlPicture) continue;  // a picture of each mask, not one of the page
        SCOPED_TRACE(road.name);
        Converter converter;
        const ProcessResult result = convertOn(road, input, converter);
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        const GreyPage shown = shownPage(converter, road.readBack);
        std::string seen;
        for (int left : kLefts) seen += inkedSamples(shown, true, left) + "\n";
        EXPECT_EQ(seen, wanted);
    }
}

/// The forms in which a page paints the stencil of `kShape`.
enum class Stencil { XObject, Inline, InvertedXObject, Type3Glyph };

struct StencilForm {
    const char* name;
    Stencil stencil;
};

const StencilForm kStencils[] = {{"XObject", Stencil::XObject},
                                 {"inline", Stencil::Inline},
                                 {"XObject with /Decode [1 0]", Stencil::InvertedXObject},
                                 {"glyph of a Type 3 font", Stencil::Type3Glyph}};

/// A letter page that paints the stencil of `kShape` two inches wide, an inch from the top left corner, in the fill
/// colour that `fill` sets, over what `beneath` paints.
std::string stencilPage(Stencil stencil, const std::string& beneath, const std::string& fill) {
    const std::string content = beneath + " " + fill + " ";
    const std::string place = "q 144 0 0 144 72 576 cm ";
    switch (stencil) {
    case Stencil::Inline:
        return PdfText::letterPage("", content + place + "BI /W 8 /H 8 /IM true ID " + rowsOf(false) + "\nEI Q").text();
    case Stencil::Type3Glyph: {
        // A glyph of 100 units at a size of 144 covers the same two inches.
        PdfText pdf = PdfText::letterPage("/Font << /F1 5 0 R >>", content + "BT /F1 144 Tf 72 576 Td (A) Tj ET");
        pdf.add(
            "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 100 100] /FontMatrix [0.01 0 0 0.01 0 0] "
            "/CharProcs << /a 6 0 R >> /Encoding << /Type /Encoding /Differences [65 /a] >> /FirstChar 65 "
            "/LastChar 65 /Widths [100] /Resources << >> >>");
        pdf.addStream("",
                      "100 0 0 0 100 100 d1 q 100 0 0 100 0 0 cm BI /W 8 /H 8 /IM true ID " + rowsOf(false) + "\nEI Q");
        return pdf.text();
    }
    case Stencil::XObject:
    case Stencil::InvertedXObject: break;
    }
    const bool inverted = stencil == Stencil::InvertedXObject;
    PdfText pdf = PdfText::letterPage("/XObject << /M0 5 0 R >>", content + place + "/M0 Do Q");
    pdf.addStream(std::string("/Type /XObject /Subtype /Image /Width 8 /Height 8 /ImageMask true") +
                      (inverted ? " /Decode [1 0]" : ""),
                  rowsOf(inverted));
    return pdf.text();
}

// A stencil paints its samples in the fill colour, white too, and leaves the rest as they lie: a white one on a black
// page shows its shape in white, in AFP output too, read back as a page image or as PDF. HTML draws no fills, so it
// does not show the black beneath.
TEST(ImageMasksRoad, AStencilPaintsInItsFillColourWhiteOverBlackToo) {
    const Road roads[] = {kPdfRoad,
                          kAfpRoad,
                          {"AFP, read back as a page image", {"-AFP"}, ReadBack::AfpPng},
                          kTiffG4Road,
                          {"TIFF G4, drawn whole", {"-TIFF", "-G4", "-pr:72", "-nco"}, ReadBack::Picture},
                          kPngRoad,
                          {"PNG, drawn whole", {"-PNG", "-pr:72", "-nco"}, ReadBack::Picture}};
    TempDir dir;
    for (const StencilForm& form : kStencils) {
        SCOPED_TRACE(form.name);
        const std::string input = stencilPage(form.stencil, "0 g 0 0 612 792 re f", "1 g");
        writeFile(dir / "input.pdf", input);
        const std::string wanted = inkedSamples(greyPdfPageOf(dir / "input.pdf"), true);
        ASSERT_THAT(wanted, testing::StartsWith("XXXXXXXX\nX.......\n")) << wanted;
        for (const Road& road : roads) {
            SCOPED_TRACE(road.name);
            Converter converter;
            const ProcessResult result = convertOn(road, input, converter);
            // AFP output takes a glyph over a fill into an image of that part of the page, and says so.
            const bool takenIn = form.stencil == Stencil::Type3Glyph &&
                                 (road.readBack == ReadBack::AfpPng || road.readBack == ReadBack::Afp);
            ASSERT_EQ(result.status, takenIn ? 2 : 0) << result.out << result.err;
            EXPECT_EQ(shownSamples(converter, road.readBack), wanted);
        }
    }
}

// Two stencils over one square, the first painting its left half red and the second its right half blue: the second
// leaves the first's half as it lies, on every road that draws the two colours solid (bilevel pictures dither them).
TEST(ImageMasksRoad, AStencilOverAnotherLeavesTheSamplesThatItDoesNotPaint) {
    const std::string left(kSamples, static_cast<char>(0x0F)), right(kSamples, static_cast<char>(0xF0));
    PdfText pdf =
        PdfText::letterPage("/XObject << /M0 5 0 R /M1 6 0 R >>",
                            "q 1 0 0 rg 144 0 0 144 72 576 cm /M0 Do Q q 0 0 1 rg 144 0 0 144 72 576 cm /M1 Do Q");
    for (const std::string& rows : {left, right}) {
        pdf.addStream("/Type /XObject /Subtype /Image /Width 8 /Height 8 /ImageMask true", rows);
    }
    std::string everySample;
    for (int row = 0; row < kSamples; ++row) everySample += "XXXXXXXX\n";
    for (const Road& road :
         {kPdfRoad, kAfpRoad, Road{"AFP, read back as a page image", {"-AFP"}, ReadBack::AfpPng}, kPngRoad}) {
        SCOPED_TRACE(road.name);
        Converter converter;
        const ProcessResult result = convertOn(road, pdf.text(), converter);
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        EXPECT_EQ(shownSamples(converter, road.readBack), everySample);
    }
}

// In colour, the samples that a red stencil paints are red on page images, and those it leaves are the paper's white.
TEST(ImageMasksRoad, AStencilInColourKeepsItsColourOnPageImages) {
    const std::vector<std::string> outputs[] = {{"-PNG"}, {"-PNG", "-nco"}, {"-TIFF:LZW"}, {"-TIFF:LZW", "-nco"}};
    for (const StencilForm& form : kStencils) {
        for (const std::vector<std::string>& output : outputs) {
            SCOPED_TRACE(std::string(form.name) + ", " + testing::PrintToString(output));
            std::vector<std::string> options = output;
            options.insert(options.end(), {"-c", "-pr:72"});
            Converter converter;
            const ProcessResult result =
                converter.convert(stencilPage(form.stencil, "", "1 0 0 rg"), options, "input.pdf");
            ASSERT_EQ(result.status, 0) << result.out << result.err;
            const std::string page = converter.outputPath(converter.outputs().front()) + "[0]";
            // At the centres of the first sample, which is left, and of the second of the second row, which is painted.
            EXPECT_EQ(outputOf({"convert", page, "-format", "%[pixel:p{81,81}] %[pixel:p{99,99}]", "info:"}),
                      "srgb(255,255,255) srgb(255,0,0)");
        }
    }
}

struct MaskedImage {
    const char* name;
    std::string image;  ///< The entries of the image dictionary that say what its samples are, and the samples.
    std::string samples;
};

// An image with an explicit stencil mask shows only where the mask paints, whether the mask is finer than the image
// (a coarse colour field cut to the shape of fine lettering) or coarser, and whichever way its decode reads.
TEST(ImageMasksRoad, AnImageShowsOnlyWhereItsExplicitMaskPaints) {
    using namespace std::string_literals;
    // Blue, red and green so dark, and black, that page images show them black rather than dithered.
    const std::string field = "\x00\x00\x08\x08\x00\x00\x00\x08\x00\x00\x00\x00"s;
    const MaskedImage images[] = {
        {"RGB, coarser than the mask", "/Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8", field},
        {"indexed, coarser than the mask",
         "/Width 2 /Height 2 /ColorSpace [/Indexed /DeviceRGB 1 <000008080000>] /BitsPerComponent 8",
         "\x00\x01\x01\x00"s},
        {"grey, finer than the mask", "/Width 16 /Height 16 /ColorSpace /DeviceGray /BitsPerComponent 8",
         std::string(256, '\x04')},
    };
    TempDir dir;
    for (const MaskedImage& image : images) {
        for (bool inverted : {false, true}) {
            SCOPED_TRACE(std::string(image.name) + (inverted ? ", mask decode [1 0]" : ""));
            PdfText pdf = PdfText::letterPage("/XObject << /Im0 6 0 R >>", "q 144 0 0 144 72 576 cm /Im0 Do Q");
            pdf.addStream("/Type /XObject /Subtype /Image /Width 8 /Height 8 /ImageMask true" +
                              std::string(inverted ? " /Decode [1 0]" : ""),
                          rowsOf(false));
            pdf.addStream("/Type /XObject /Subtype /Image " + image.image + " /Mask 5 0 R", image.samples);
            const std::string input = pdf.text();
            writeFile(dir / "input.pdf", input);
            const std::string wanted = inkedSamples(greyPdfPageOf(dir / "input.pdf"), true);
            ASSERT_THAT(wanted, testing::AllOf(testing::HasSubstr("X"), testing::HasSubstr("."))) << wanted;
            for (const Road& road : kRoads) {
                SCOPED_TRACE(road.name);
                Converter converter;
                const ProcessResult result = convertOn(road, input, converter);
                // Nothing of the page is left out.
                ASSERT_EQ(result.status, 0) << result.out << result.err;
                EXPECT_EQ(shownSamples(converter, road.readBack), wanted);
            }
        }
    }
}

// The samples that an image's colour key names leave the paper, or what lies beneath, as they are; the rest of the
// image covers it. Both sample values are dark, so that an output that loses the key shows the image solid. Over
// paper the image is drawn once, itself; only where something lies beneath it does a picture of that part of the page
// take its place.
TEST(ImageMasksRoad, AnImageShowsOnlyWhereItsColourKeyLeavesItsSamples) {
    using namespace std::string_literals;
    const auto samplesOf = [](const std::string& painted, const std::string& keyed, int bits) {
        std::string samples;
        for (uint8_t row : kShape) {
            if (bits == 1) {
                samples += static_cast<char>(painted[0] ? row : static_cast<uint8_t>(~row));
                continue;
            }
            for (int bit = 7; bit >= 0; --bit) samples += (row >> bit) & 1 ? painted : keyed;
        }
        return samples;
    };
    const MaskedImage images[] = {
        {"grey", "/ColorSpace /DeviceGray /BitsPerComponent 8 /Mask [16 16]", samplesOf("\x04"s, "\x10"s, 8)},
        {"indexed", "/ColorSpace [/Indexed /DeviceRGB 1 <000008080000>] /BitsPerComponent 8 /Mask [1 1]",
         samplesOf("\x00"s, "\x01"s, 8)},
        {"indexed of one bit", "/ColorSpace [/Indexed /DeviceRGB 1 <000008080000>] /BitsPerComponent 1 /Mask [0 0]",
         samplesOf("\x01"s, "\x00"s, 1)},
        {"RGB, keyed by ranges", "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Mask [4 12 4 12 28 36]",
         samplesOf("\x00\x00\x08"s, "\x08\x08\x20"s, 8)},
    };
    TempDir dir;
    for (const MaskedImage& image : images) {
        for (bool inlineImage : {false, true}) {
            for (bool fillBeneath : {false, true}) {
                SCOPED_TRACE(std::string(image.name) + (inlineImage ? ", inline" : ", XObject") +
                             (fillBeneath ? ", over a black fill" : ""));
                // The fill covers the left half of the image.
                const std::string beneath = fillBeneath ? "0 g 72 576 72 144 re f " : "";
                std::string input;
                if (inlineImage) {
                    std::string entries = "/W 8 /H 8 " + std::string(image.image);
                    for (const auto& [name, abbreviation] : {std::pair{"/ColorSpace", "/CS"},
                                                             {"/BitsPerComponent", "/BPC"},
                                                             {"/DeviceGray", "/G"},
                                                             {"/DeviceRGB", "/RGB"},
                                                             {"/Indexed", "/I"}}) {
                        const size_t at = entries.find(name);
                        if (at != std::string::npos) entries.replace(at, std::string_view(name).size(), abbreviation);
                    }
                    input = PdfText::letterPage("", beneath + "q 144 0 0 144 72 576 cm BI " + entries + " ID " +
                                                        image.samples + "\nEI Q")
                                .text();
                } else {
                    PdfText pdf =
                        PdfText::letterPage("/XObject << /Im0 5 0 R >>", beneath + "q 144 0 0 144 72 576 cm /Im0 Do Q");
                    pdf.addStream("/Type /XObject /Subtype /Image /Width 8 /Height 8 " + std::string(image.image),
                                  image.samples);
                    input = pdf.text();
                }
                writeFile(dir / "input.pdf", input);
                const std::string wanted = inkedSamples(greyPdfPageOf(dir / "input.pdf"), true);
                ASSERT_THAT(wanted, testing::AllOf(testing::HasSubstr("X"), testing::HasSubstr("."))) << wanted;
                for (const Road& road : kRoads) {
                    // HTML draws no fills, and shows a picture of the image alone.
                    if (fillBeneath && road.readBack == ReadBack::HtmlPicture) continue;
                    SCOPED_TRACE(road.name);
                    Converter converter;
                    const ProcessResult result = convertOn(road, input, converter);
                    ASSERT_EQ(result.status, 0) << result.out << result.err;
                    EXPECT_EQ(shownSamples(converter, road.readBack), wanted);
                    if (road.readBack == ReadBack::Pdf && !fillBeneath) {
                        EXPECT_EQ(imagesDrawnIn(converter.onlyOutput()), 1);
                    }
                }
            }
        }
    }
}

// A one-bit image has black and white of its own: the fill colour, here white over white paper, is not its ink,
// whether it is drawn as it stands or composited with a mask over what lies beneath it.
TEST(ImageMasksRoad, AOneBitImageInksInItsOwnColourNotTheFillColour) {
    std::string opacities;
    for (uint8_t row : kShape) {
        for (int bit = 7; bit >= 0; --bit) opacities += static_cast<char>((row >> bit) & 1 ? 255 : 0);
    }
    const std::string mask = "/Type /XObject /Subtype /Image /Width 8 /Height 8 ";
    struct Case {
        const char* name;
        std::string image;  ///< Entries of the image dictionary beyond its size and space, and its samples.
        std::string samples;
        std::string mask;  ///< The mask's dictionary and samples, where it has one.
        std::string maskSamples;
    };
    const Case cases[] = {
        {"alone", "", rowsOf(false), "", ""},
        {"with a soft mask", " /SMask 5 0 R", std::string(8, '\0'),
         mask + "/ColorSpace /DeviceGray /BitsPerComponent 8", opacities},
        {"with an explicit mask", " /Mask 5 0 R", std::string(8, '\0'), mask + "/ImageMask true", rowsOf(true)},
    };
    // HTML leaves area fills out, so there the white fill colour is only set, and nothing lies beneath the image.
    const auto pageOf = [](const Case& c, bool fillBeneath) {
        const std::string content =
            std::string(fillBeneath ? "1 1 1 rg 0 0 612 792 re f" : "1 1 1 rg") + " q 144 0 0 144 72 576 cm /Im0 Do Q";
        PdfText pdf =
            PdfText::letterPage(c.mask.empty() ? "/XObject << /Im0 5 0 R >>" : "/XObject << /Im0 6 0 R >>", content);
        if (!c.mask.empty()) pdf.addStream(c.mask, c.maskSamples);
        pdf.addStream(
            "/Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceGray /BitsPerComponent 1" + c.image,
            c.samples);
        return pdf.text();
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir / "input.pdf", pageOf(c, true));
        const std::string wanted = inkedSamples(greyPdfPageOf(dir / "input.pdf"), true);
        ASSERT_THAT(wanted, testing::AllOf(testing::HasSubstr("X"), testing::HasSubstr("."))) << wanted;
        for (const Road& road : kRoads) {
            SCOPED_TRACE(road.name);
            const std::string input = pageOf(c, road.readBack != ReadBack::HtmlPicture);
            Converter converter;
            const ProcessResult result = convertOn(road, input, converter);
            ASSERT_EQ(result.status, 0) << result.out << result.err;
            EXPECT_EQ(shownSamples(converter, road.readBack), wanted);
        }
    }
}

}  // namespace
}  // namespace test
