// Images of a PDF whose rows do not end on a byte, through the outputs that draw them: the bits that fill the last
// byte of a row are no samples, and the image shows its own samples across the whole of its area.

#include <gmock/gmock.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/BilevelCodes.h"
#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"

namespace test {
namespace {

/// A width that leaves pad bits at one, two and four bits a sample.
constexpr int kWidth = 13;
constexpr int kHeight = 5;
/// Each sample is drawn as a square of this many points, an inch from the top left corner of the page.
constexpr int kSide = 10;
constexpr int kCorner = 72;

/// Diagonal stripes and a black last column, so that a column squeezed or shifted by a fraction of the width shows.
bool isBlack(int x, int y) {
    return x == kWidth - 1 || (x + 2 * y) % 4 == 0;
}

/// The samples, by rows, as '#' for black and '.' for white; the first `cut` columns, off the page, as white.
std::string picture(int cut = 0) {
    std::string shown;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) shown += x >= cut && isBlack(x, y) ? '#' : '.';
        shown += '\n';
    }
    return shown;
}

/// Rows of samples of `bits` each, padded to whole bytes: 0 for black and the highest value for white, or, with
/// `setForBlack`, a set bit for black as a PBM file has it.
std::string rowsOf(int bits, bool setForBlack = false) {
    std::string rows;
    const int white = (1 << bits) - 1;
    for (int y = 0; y < kHeight; ++y) {
        std::string row((kWidth * bits + 7) / 8, '\0');
        for (int x = 0; x < kWidth; ++x) {
            const int sample = isBlack(x, y) == setForBlack ? white : 0;
            const int bit = x * bits;
            row[bit / 8] = static_cast<char>(row[bit / 8] | sample << (8 - bits - bit % 8));
        }
        rows += row;
    }
    return rows;
}

struct Coding {
    std::string name;
    int bits;
    std::string filter;  ///< The entries that say how the data are coded, under their names in an image dictionary.
    std::string data;
    /// JBIG2 data end where their segments say, which a reader of an image in the content cannot know.
    bool inContentToo = true;
};

std::vector<Coding> codings(const TempDir& dir) {
    const std::string g4 = groupFourOf(dir, kWidth, kHeight, rowsOf(1, true));
    const std::string fax = "/Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns " + std::to_string(kWidth) +
                            " /Rows " + std::to_string(kHeight) + " >>";
    std::vector<Coding> all;
    for (int bits : {1, 2, 4}) {
        const std::string depth = std::to_string(bits) + " bit";
        all.push_back({depth + " rows", bits, "", rowsOf(bits)});
        all.push_back({depth + " Flate", bits, "/Filter /FlateDecode", deflated(rowsOf(bits))});
    }
    all.push_back({"1 bit G4", 1, fax, g4});
    all.push_back({"1 bit JBIG2", 1, "/Filter /JBIG2Decode", jbig2Of(g4, kWidth, kHeight), false});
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
std::string pageDrawing(const Coding& coding, Kind kind, bool inlineImage, int left = kCorner) {
    const std::string place = "q 0 0 0.4 rg " + std::to_string(kSide * kWidth) + " 0 0 " +
                              std::to_string(kSide * kHeight) + " " + std::to_string(left) + " " +
                              std::to_string(792 - kCorner - kSide * kHeight) + " cm ";
    const std::string size =
        " " + std::to_string(kWidth) + " /" + (inlineImage ? "H " : "Height ") + std::to_string(kHeight);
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
                      std::string(kWidth * kHeight, '\xFF'));
    }
    return pdf.text();
}

/// The samples as a page shows them, read at their centres: on a page at 72 pixels to the inch, where the image's
/// left edge is at `left`, or in a picture of the image alone.
std::string shownSamples(const GreyPage& page, bool wholePage, int left = kCorner) {
    std::string shown;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool ink = wholePage ? page.isInk(left + kSide * x + kSide / 2, kCorner + kSide * y + kSide / 2)
                                       : page.isInk((2 * x + 1) * page.width() / (2 * kWidth),
                                                    (2 * y + 1) * page.height() / (2 * kHeight));
            shown += ink ? '#' : '.';
        }
        shown += '\n';
    }
    return shown;
}

struct Road {
    const char* name;
    std::vector<std::string> options;
    enum class ReadBack { Pdf, Picture, Afp, HtmlPicture } readBack;
    /// Lines of the ini file's settings section.
    const char* settings = "";
};

std::string shownBy(const Converter& converter, Road::ReadBack readBack, int left = kCorner) {
    switch (readBack) {
    case Road::ReadBack::Pdf: return shownSamples(greyPdfPageOf(converter.onlyOutput()), true, left);
    case Road::ReadBack::Picture: return shownSamples(greyPictureOf(converter.onlyOutput()), true, left);
    case Road::ReadBack::HtmlPicture:
        for (const std::string& file : converter.outputs()) {
            if (file.ends_with(".png")) return shownSamples(greyPictureOf(converter.outputPath(file)), false);
        }
        throw std::runtime_error("the HTML page has no picture");
    case Road::ReadBack::Afp: break;
    }
    std::vector<std::string> arguments = {"-PDF", converter.outputPath("input.afp")};
    const std::string resources = converter.outputPath("input.rgp");
    if (std::filesystem::exists(resources)) arguments.insert(arguments.begin(), "-rf:" + resources);
    Converter reader;
    const ProcessResult read = reader.run(arguments);
    if (read.status != 0) throw std::runtime_error("the AFP output does not read back: " + read.out + read.err);
    return shownSamples(greyPdfPageOf(reader.onlyOutput()), true, left);
}

const Road kRoads[] = {{"PDF", {"-PDF"}, Road::ReadBack::Pdf},
                       {"PDF by fixed rules", {"-PDF"}, Road::ReadBack::Pdf, "ImageProcessFlags=off"},
                       {"AFP, read back", {"-AFP"}, Road::ReadBack::Afp},
                       {"TIFF G4", {"-TIFF", "-G4", "-pr:72"}, Road::ReadBack::Picture},
                       {"HTML", {"-HTML"}, Road::ReadBack::HtmlPicture}};

ProcessResult convertOn(const Road& road, const std::string& input, const Converter& converter) {
    std::vector<std::string> options = road.options;
    if (*road.settings) {
        options.push_back("-if:" + converter.dir.write("run.ini", std::string("[Settings]\n") + road.settings));
    }
    return converter.convert(input, options, "input.pdf");
}

TEST(OddWidthImagesRoad, EveryDepthCodingAndKindShowsItsSamplesWhereTheInputShowsThem) {
    TempDir dir;
    for (const Coding& coding : codings(dir)) {
        for (Kind kind : {Kind::Image, Kind::Stencil, Kind::SoftMasked}) {
            if (kind == Kind::Stencil && coding.bits != 1) continue;
            for (bool inlineImage : {false, true}) {
                if (inlineImage && (!coding.inContentToo || kind == Kind::SoftMasked)) continue;
                SCOPED_TRACE(coding.name + nameOf(kind) + (inlineImage ? ", inline" : ", XObject"));
                const std::string input = pageDrawing(coding, kind, inlineImage);
                writeFile(dir / "input.pdf", input);
                ASSERT_EQ(shownSamples(greyPdfPageOf(dir / "input.pdf"), true), picture());
                for (const Road& road : kRoads) {
                    SCOPED_TRACE(road.name);
                    const Converter converter;
                    const ProcessResult result = convertOn(road, input, converter);
                    ASSERT_EQ(result.status, 0) << result.out << result.err;
                    EXPECT_EQ(shownBy(converter, road.readBack), picture());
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
    for (int bits : {1, 4}) {
        for (bool inlineImage : {false, true}) {
            SCOPED_TRACE(std::to_string(bits) + (inlineImage ? " bits, inline" : " bits, XObject"));
            const std::string input = pageDrawing({"rows", bits, "", rowsOf(bits)}, Kind::Image, inlineImage, kLeft);
            TempDir dir;
            writeFile(dir / "input.pdf", input);
            ASSERT_EQ(shownSamples(greyPdfPageOf(dir / "input.pdf"), true, kLeft), picture(kCut));
            for (const Road& road : kRoads) {
                // A picture file of the image alone does not show where the page cuts it.
                if (road.readBack == Road::ReadBack::HtmlPicture) continue;
                SCOPED_TRACE(road.name);
                const Converter converter;
                const ProcessResult result = convertOn(road, input, converter);
                ASSERT_EQ(result.status, 0) << result.out << result.err;
                EXPECT_EQ(shownBy(converter, road.readBack, kLeft), picture(kCut));
            }
        }
    }
}

}  // namespace
}  // namespace test
