// Image masks of a PDF, painted in the fill colour, through the outputs that draw them.

#include <gmock/gmock.h>

#include <cstdint>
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
};

/// Every coding of a mask, with and without an inverted decode; the fax code with both readings of its bits.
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
    return pdf.text();
}

/// Which samples show ink, read at their centres: on a page at 72 pixels to the inch, or in a picture of the mask
/// alone.
std::string inkedSamples(const GreyPage& page, bool wholePage) {
    std::string inked;
    for (int row = 0; row < kSamples; ++row) {
        for (int column = 0; column < kSamples; ++column) {
            const bool ink = wholePage ? page.isInk(81 + 18 * column, 81 + 18 * row)
                                       : page.isInk((2 * column + 1) * page.width() / (2 * kSamples),
                                                    (2 * row + 1) * page.height() / (2 * kSamples));
            inked += ink ? 'X' : '.';
        }
        inked += '\n';
    }
    return inked;
}

struct Road {
    const char* name;
    std::vector<std::string> options;
    enum class ReadBack { Pdf, Picture, Afp, HtmlPicture } readBack;
};

/// The samples as the output shows them.
std::string shownSamples(const Converter& converter, Road::ReadBack readBack) {
    switch (readBack) {
    case Road::ReadBack::Pdf: return inkedSamples(greyPdfPageOf(converter.onlyOutput()), true);
    case Road::ReadBack::Picture: return inkedSamples(greyPictureOf(converter.onlyOutput()), true);
    case Road::ReadBack::HtmlPicture:
        for (const std::string& file : converter.outputs()) {
            if (file.ends_with(".png")) return inkedSamples(greyPictureOf(converter.outputPath(file)), false);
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
    return inkedSamples(greyPdfPageOf(reader.onlyOutput()), true);
}

TEST(ImageMasksRoad, EveryCodingAndDecodeOfAMaskPaintsTheSamplesThatTheInputPaints) {
    const Road roads[] = {{"PDF", {"-PDF"}, Road::ReadBack::Pdf},
                          {"AFP, read back", {"-AFP"}, Road::ReadBack::Afp},
                          {"TIFF G4", {"-TIFF", "-G4", "-pr:72"}, Road::ReadBack::Picture},
                          {"HTML", {"-HTML"}, Road::ReadBack::HtmlPicture}};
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
            for (const Road& road : roads) {
                SCOPED_TRACE(road.name);
                Converter converter;
                const ProcessResult result = converter.convert(input, road.options, "input.pdf");
                ASSERT_EQ(result.status, 0) << result.out << result.err;
                EXPECT_EQ(shownSamples(converter, road.readBack), wanted);
            }
        }
    }
}

}  // namespace
}  // namespace test
