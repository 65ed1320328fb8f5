// Images of a PDF whose rows do not end on a byte, through the outputs that draw them: the bits that fill the last
// byte of a row are no samples, and the image shows its own samples across the whole of its area.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/support/BilevelCodes.h"
#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"
#include "tests/support/Road.h"

namespace test {
namespace {

constexpr int kHeight = 5;
/// Each sample is drawn as a square of this many points, an inch from the top left corner of the page.
constexpr int kSide = 10;
constexpr int kCorner = 72;

/// The samples of an image: diagonal stripes and a black last column, so that a column squeezed or shifted by a
/// fraction of the width shows.
struct Shape {
    int width;

    bool isBlack(int x, int y) const { return x == width - 1 || (x + 2 * y) % 4 == 0; }

    /// By rows, as '#' for black and '.' for white; the first `cut` columns, off the page, as white.
    std::string shown(int cut = 0) const {
        std::string shown;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < width; ++x) shown += x >= cut && isBlack(x, y) ? '#' : '.';
            shown += '\n';
        }
        return shown;
    }

    /// Rows of samples of `bits` each, padded to whole bytes: 0 for black and the highest value for white, or, with
    /// `setForBlack`, a set bit for black as a PBM file has it.
    std::string rowsOf(int bits, bool setForBlack = false) const {
        std::string rows;
        const int white = (1 << bits) - 1;
        for (int y = 0; y < kHeight; ++y) {
            std::string row((width * bits + 7) / 8, '\0');
            for (int x = 0; x < width; ++x) {
                const int sample = isBlack(x, y) == setForBlack ? white : 0;
                const int bit = x * bits;
                row[bit / 8] = static_cast<char>(row[bit / 8] | sample << (8 - bits - bit % 8));
            }
            rows += row;
        }
        return rows;
    }
};

/// Widths that leave pad bits at one, two and four bits a sample, and at one and two as a bar code of the PDF
/// readers' tests has them.
constexpr Shape kShapes[] = {{13}, {46}};

struct Coding {
    std::string name;
    int bits;
    std::string filter;  ///< The entries that say how the data are coded, under their names in an image dictionary.
    std::string data;
    /// JBIG2 data end where their segments say, which a reader of an image in the content cannot know.
    bool inContentToo = true;
};

std::vector<Coding> codings(const TempDir& dir, const Shape& shape) {
    const std::string g4 = groupFourOf(dir, shape.width, kHeight, shape.rowsOf(1, true));
    const std::string fax = "/Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns " + std::to_string(shape.width) +
                            " /Rows " + std::to_string(kHeight) + " >>";
    std::vector<Coding> all;
    for (int bits : {1, 2, 4}) {
        const std::string depth = std::to_string(bits) + " bit";
        all.push_back({depth + " rows", bits, "", shape.rowsOf(bits)});
        all.push_back({depth + " Flate", bits, "/Filter /FlateDecode", deflated(shape.rowsOf(bits))});
    }
    all.push_back({"1 bit G4", 1, fax, g4});
    all.push_back({"1 bit JBIG2", 1, "/Filter /JBIG2Decode", jbig2Of(g4, shape.width, kHeight), false});
    return all;
}

enum class Kind { Image, Stencil, SoftMasked };

const char* nameOf(Kind kind) {
    switch (kind) {
    case Kind::Image: return " image";
    case Kind::Stencil: return " stencil";
    case Kind::SoftMasked: return " image with an opaque soft mask";
    }
    return "";
}

/// A letter page that draws the image, in dark blue where it is a stencil, as an image of the resources or one
/// written in the content, with its left edge at `left` points.
std::string pageDrawing(const Shape& shape, const Coding& coding, Kind kind, bool inlineImage, int left = kCorner) {
    const std::string place = "q 0 0 0.4 rg " + std::to_string(kSide * shape.width) + " 0 0 " +
                              std::to_string(kSide * kHeight) + " " + std::to_string(left) + " " +
                              std::to_string(792 - kCorner - kSide * kHeight) + " cm ";
    const std::string size =
        " " + std::to_string(shape.width) + " /" + (inlineImage ? "H " : "Height ") + std::to_string(kHeight);
    const std::string bits = std::to_string(coding.bits) + " ";
    const std::string samples = kind == Kind::Stencil ? (inlineImage ? " /IM true " : " /ImageMask true ")
                                : inlineImage         ? " /CS /G /BPC " + bits
                                                      : " /ColorSpace /DeviceGray /BitsPerComponent " + bits;
    if (inlineImage) {
        return PdfText::letterPage("",
                                   place + "BI /W" + size + samples + coding.filter + " ID " + coding.data + "\nEI Q")
            .text();
    }
    PdfText pdf = PdfText::letterPage("/XObject << /I0 5 0 R >>", place + "/I0 Do Q");
    const std::string softMask = kind == Kind::SoftMasked ? "/SMask 6 0 R " : "";
    pdf.addStream("/Type /XObject /Subtype /Image /Width" + size + samples + softMask + coding.filter, coding.data);
    if (kind == Kind::SoftMasked) {
        pdf.addStream("/Type /XObject /Subtype /Image /Width" + size + " /ColorSpace /DeviceGray /BitsPerComponent 8",
                      std::string(static_cast<size_t>(shape.width) * kHeight, '\xFF'));
    }
    return pdf.text();
}

/// The samples as a page shows them, read at their centres: on a page at 72 pixels to the inch, where the image's
/// left edge is at `left`, or in a picture of the image alone.
std::string shownSamples(const GreyPage& page, const Shape& shape, bool wholePage, int left = kCorner) {
    std::string shown;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < shape.width; ++x) {
            const bool ink = wholePage ? page.isInk(left + kSide * x + kSide / 2, kCorner + kSide * y + kSide / 2)
                                       : page.isInk((2 * x + 1) * page.width() / (2 * shape.width),
                                                    (2 * y + 1) * page.height() / (2 * kHeight));
            shown += ink ? '#' : '.';
        }
        shown += '\n';
    }
    return shown;
}

std::string shownBy(const Converter& converter, ReadBack readBack, const Shape& shape, int left = kCorner) {
    return shownSamples(shownPage(converter, readBack), shape, readBack != ReadBack::HtmlPicture, left);
}

const Road kRoads[] = {kPdfRoad, {"PDF by fixed rules", {"-PDF"}, ReadBack::Pdf, 0, "ImageProcessFlags=off"},
                       kAfpRoad, kTiffG4Road,
                       kPngRoad, {"HTML", {"-HTML"}, ReadBack::HtmlPicture}};

TEST(OddWidthImagesRoad, EveryWidthDepthCodingAndKindShowsItsSamplesWhereTheInputShowsThem) {
    TempDir dir;
    for (const Shape& shape : kShapes) {
        for (const Coding& coding : codings(dir, shape)) {
            for (Kind kind : {Kind::Image, Kind::Stencil, Kind::SoftMasked}) {
                if (kind == Kind::Stencil && coding.bits != 1) continue;
                for (bool inlineImage : {false, true}) {
                    if (inlineImage && (!coding.inContentToo || kind == Kind::SoftMasked)) continue;
                    SCOPED_TRACE(std::to_string(shape.width) + " wide, " + coding.name + nameOf(kind) +
                                 (inlineImage ? ", inline" : ", XObject"));
                    const std::string input = pageDrawing(shape, coding, kind, inlineImage);
                    writeFile(dir / "input.pdf", input);
                    ASSERT_EQ(shownSamples(greyPdfPageOf(dir / "input.pdf"), shape, true), shape.shown());
                    for (const Road& road : kRoads) {
                        SCOPED_TRACE(road.name);
                        const Converter converter;
                        const ProcessResult result = convertOn(road, input, converter);
                        ASSERT_EQ(result.status, 0) << result.out << result.err;
                        EXPECT_EQ(shownBy(converter, road.readBack, shape), shape.shown());
                    }
                }
            }
        }
    }
}

// The part of an image left of the page is cut off before the outputs see it: what remains keeps its own width.
TEST(OddWidthImagesRoad, AnImageCutAtTheLeftEdgeOfThePageShowsTheRestOfItsSamplesInPlace) {
    // Two samples off the page leave eleven, which end inside a byte at one bit a sample and at four.
    constexpr int kCut = 2;
    constexpr int kLeft = -kCut * kSide;
    const Shape& shape = kShapes[0];
    for (int bits : {1, 4}) {
        for (bool inlineImage : {false, true}) {
            SCOPED_TRACE(std::to_string(bits) + (inlineImage ? " bits, inline" : " bits, XObject"));
            const std::string input =
                pageDrawing(shape, {"rows", bits, "", shape.rowsOf(bits)}, Kind::Image, inlineImage, kLeft);
            TempDir dir;
            writeFile(dir / "input.pdf", input);
            ASSERT_EQ(shownSamples(greyPdfPageOf(dir / "input.pdf"), shape, true, kLeft), shape.shown(kCut));
            for (const Road& road : kRoads) {
                // A picture file of the image alone does not show where the page cuts it.
                if (road.readBack == ReadBack::HtmlPicture) continue;
                SCOPED_TRACE(road.name);
                const Converter converter;
                const ProcessResult result = convertOn(road, input, converter);
                ASSERT_EQ(result.status, 0) << result.out << result.err;
                EXPECT_EQ(shownBy(converter, road.readBack, shape, kLeft), shape.shown(kCut));
            }
        }
    }
}

}  // namespace
}  // namespace test
