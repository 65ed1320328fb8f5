// One-bit pictures of a PDF, which show the colours of their own colour space: unlike stencils, they take nothing of
// the fill colour in force where they are drawn.

#include <gmock/gmock.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"

namespace test {
namespace {

/// Sixteen samples by eight, black in the left half of each byte.
const std::string kRows(16, '\x0F');
/// Where the picture is drawn, in points from the top left: an inch in, two inches by one.
constexpr int kLeft = 72, kTop = 72;

std::string underRed(bool inlineImage) {
    const std::string place = "q 1 0 0 rg 144 0 0 72 72 648 cm ";
    if (inlineImage) {
        return PdfText::letterPage("", place + "BI /W 16 /H 8 /CS /G /BPC 1 ID " + kRows + "\nEI Q").text();
    }
    PdfText pdf = PdfText::letterPage("/XObject << /I0 5 0 R >>", place + "/I0 Do Q");
    pdf.addStream("/Type /XObject /Subtype /Image /Width 16 /Height 8 /ColorSpace /DeviceGray /BitsPerComponent 1",
                  kRows);
    return pdf.text();
}

/// Red, green and blue of one pixel of a PDF's first page, drawn at 72 pixels to the inch.
std::array<int, 3> colourAt(const std::string& pdf, int x, int y) {
    const std::string ppm = outputOf({"pdftoppm", "-r", "72", "-singlefile", "-x", std::to_string(x), "-y",
                                      std::to_string(y), "-W", "1", "-H", "1", pdf});
    const auto byte = [&](size_t fromEnd) { return static_cast<int>(static_cast<uint8_t>(ppm[ppm.size() - fromEnd])); };
    return {byte(3), byte(2), byte(1)};
}

/// The PDF that a road gives, read back where it wrote AFP.
std::string pdfOf(const Converter& converter, const Converter& reader, bool afp) {
    if (!afp) return converter.onlyOutput();
    std::vector<std::string> arguments = {"-PDF", "-c", converter.outputPath("input.afp")};
    // Only a shared image goes to the resources.
    const std::string resources = converter.outputPath("input.rgp");
    if (std::filesystem::exists(resources)) arguments.insert(arguments.begin(), "-rf:" + resources);
    const ProcessResult read = reader.run(arguments);
    EXPECT_EQ(read.status, 0) << read.out << read.err;
    return reader.onlyOutput();
}

TEST(BilevelPicturesRoad, AOneBitPictureShowsItsBlackWhateverTheFillColour) {
    for (bool inlineImage : {false, true}) {
        for (bool afp : {false, true}) {
            SCOPED_TRACE(std::string(inlineImage ? "inline" : "XObject") + (afp ? ", AFP read back" : ", PDF"));
            const Converter converter, reader;
            const ProcessResult result =
                converter.convert(underRed(inlineImage), {afp ? "-AFP" : "-PDF", "-c"}, "input.pdf");
            ASSERT_EQ(result.status, 0) << result.out << result.err;
            // The middle of the first black sample and of the first white one, each nine points wide.
            const std::string pdf = pdfOf(converter, reader, afp);
            EXPECT_THAT(colourAt(pdf, kLeft + 4, kTop + 36), testing::Each(testing::Lt(60)));
            EXPECT_THAT(colourAt(pdf, kLeft + 40, kTop + 36), testing::Each(testing::Gt(200)));
        }
    }
}

// Two colours of a table, neither of them black or white, in the picture's own samples.
TEST(BilevelPicturesRoad, AOneBitPictureOfAColourTableShowsItsColoursInColourOutput) {
    PdfText pdf = PdfText::letterPage("/XObject << /I0 5 0 R >>", "q 144 0 0 72 72 648 cm /I0 Do Q");
    pdf.addStream(
        "/Type /XObject /Subtype /Image /Width 16 /Height 8 /BitsPerComponent 1 "
        "/ColorSpace [/Indexed /DeviceRGB 1 <0000C0 FF8000>]",
        kRows);
    for (const char* settings : {"", "ImageProcessFlags=off"}) {
        SCOPED_TRACE(*settings ? "by fixed rules" : "by the best compression");
        const Converter converter;
        std::vector<std::string> options = {"-PDF", "-c"};
        if (*settings)
            options.push_back("-if:" + converter.dir.write("run.ini", std::string("[Settings]\n") + settings));
        const ProcessResult result = converter.convert(pdf.text(), options, "input.pdf");
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        // Samples of 0 are blue, samples of 1 orange.
        const auto near = [](int red, int green, int blue) {
            return testing::ElementsAre(testing::AllOf(testing::Ge(red - 30), testing::Le(red + 30)),
                                        testing::AllOf(testing::Ge(green - 30), testing::Le(green + 30)),
                                        testing::AllOf(testing::Ge(blue - 30), testing::Le(blue + 30)));
        };
        EXPECT_THAT(colourAt(converter.onlyOutput(), kLeft + 4, kTop + 36), near(0, 0, 192));
        EXPECT_THAT(colourAt(converter.onlyOutput(), kLeft + 40, kTop + 36), near(255, 128, 0));
    }
}

// A soft-masked picture over another object is drawn by the renderer in a block of its own, which must not take the
// picture for a drawing in the fill colour: here white, which would leave the page blank.
TEST(BilevelPicturesRoad, AOneBitPictureWithASoftMaskOverAFillIsDrawnInItsOwnColour) {
    PdfText pdf =
        PdfText::letterPage("/XObject << /I0 5 0 R >>", "1 1 1 rg 0 0 612 792 re f q 144 0 0 72 72 648 cm /I0 Do Q");
    pdf.addStream(
        "/Type /XObject /Subtype /Image /Width 16 /Height 8 /ColorSpace /DeviceGray /BitsPerComponent 1 "
        "/SMask 6 0 R",
        std::string(16, '\0'));
    std::string mask;
    for (int y = 0; y < 8; ++y) mask += std::string(8, '\xFF') + std::string(8, '\0');
    pdf.addStream("/Type /XObject /Subtype /Image /Width 16 /Height 8 /ColorSpace /DeviceGray /BitsPerComponent 8",
                  mask);
    const TempDir dir;
    writeFile(dir / "input.pdf", pdf.text());
    const GreyPage wanted = greyPdfPageOf(dir / "input.pdf");
    ASSERT_TRUE(wanted.isInk(kLeft + 36, kTop + 36));

    const Converter converter;
    const ProcessResult result = converter.convert(pdf.text(), {"-PDF"}, "input.pdf");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_GE(inkScore(greyPdfPageOf(converter.onlyOutput()), wanted), 0.95);
}

}  // namespace
}  // namespace test
