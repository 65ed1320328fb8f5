// The white of a one-bit image of a PDF on page images: paint that covers what lies beneath, as the input draws it.

#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"

namespace test {
namespace {

constexpr int kSamples = 8;

/// An 8 x 8 shape that differs from its inverse and from every turn of itself, a set bit for each white sample.
const uint8_t kShape[kSamples] = {0xFF, 0x80, 0x80, 0xFC, 0x80, 0x80, 0x80, 0x81};

/// A letter page filled dark blue, with a grey image of one bit two inches wide an inch from the top left corner, or
/// a stencil of the same shape in black.
std::string imageOverBlue(bool stencil) {
    std::string rows;
    for (uint8_t row : kShape) rows += static_cast<char>(row);
    PdfText pdf = PdfText::letterPage("/XObject << /Im0 5 0 R >>",
                                      "0 0 0.5 rg 0 0 612 792 re f 0 g q 144 0 0 144 72 576 cm /Im0 Do Q");
    pdf.addStream(std::string("/Type /XObject /Subtype /Image /Width 8 /Height 8 ") +
                      (stencil ? "/ImageMask true" : "/ColorSpace /DeviceGray /BitsPerComponent 1"),
                  rows);
    return pdf.text();
}

/// Whether most of the square of 9 by 9 pixels about the point is ink, which a dither of the blue does not change.
bool mostlyInk(const GreyPage& page, int x, int y) {
    int ink = 0;
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) ink += page.isInk(x + dx, y + dy) ? 1 : 0;
    }
    return 2 * ink > 81;
}

/// Which samples show ink, read about their centres on a page at 72 pixels to the inch.
std::string inkedSamples(const GreyPage& page) {
    std::string inked;
    for (int row = 0; row < kSamples; ++row) {
        for (int column = 0; column < kSamples; ++column)
            inked += mostlyInk(page, 81 + 18 * column, 81 + 18 * row) ? 'X' : '.';
        inked += '\n';
    }
    return inked;
}

// An image paints every sample, white ones too; a stencil only its set ones, the blue showing through the rest.
TEST(OneBitImagesRoad, PageImagesShowTheWhiteOfAnImageAsPaperAndTheBlueAroundAStencil) {
    const std::vector<std::vector<std::string>> roads = {{"-TIFF", "-G4", "-pr:72"}, {"-PNG", "-pr:72"}};
    TempDir dir;
    for (bool stencil : {false, true}) {
        SCOPED_TRACE(stencil ? "stencil" : "image");
        const std::string input = imageOverBlue(stencil);
        writeFile(dir / "input.pdf", input);
        const std::string wanted = inkedSamples(greyPdfPageOf(dir / "input.pdf"));
        // The image is white where the shape's bits are set and black where they are not; the stencil is black
        // or blue everywhere.
        ASSERT_THAT(wanted, testing::StartsWith(stencil ? "XXXXXXXX\nXXXXXXXX\n" : "........\n.XXXXXXX\n")) << wanted;
        for (const std::vector<std::string>& road : roads) {
            SCOPED_TRACE(road.front());
            Converter converter;
            const ProcessResult result = converter.convert(input, road, "input.pdf");
            ASSERT_EQ(result.status, 0) << result.out << result.err;
            const GreyPage shown = greyPictureOf(converter.onlyOutput());
            EXPECT_EQ(inkedSamples(shown), wanted);
            // The blue beside the image.
            EXPECT_TRUE(mostlyInk(shown, 300, 150));
        }
    }
}

}  // namespace
}  // namespace test
