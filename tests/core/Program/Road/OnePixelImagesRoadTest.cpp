// Images of one pixel stretched over an area, as producers draw rules and marks, through the outputs: each paints
// its area only where its one sample paints.

#include <gmock/gmock.h>

#include <string>

#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"
#include "tests/support/Road.h"

namespace test {
namespace {

/// A letter page with a black bar across its foot and a grey one across its head, and an image of one pixel of the
/// kind given, stretched over a square that overlaps the grey bar, whose one sample is `sample`.
std::string pageWithOnePixel(const std::string& kind, char sample) {
    PdfText pdf = PdfText::letterPage("/XObject << /Im0 5 0 R >>",
                                      "0 g 72 72 468 36 re f 0.4 g 72 600 468 36 re f "
                                      "q 0 g 144 0 0 144 200 540 cm /Im0 Do Q");
    pdf.addStream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 1 " + kind,
                  std::string(1, sample));
    return pdf.text();
}

// A stencil paints where its sample is 0, or 1 under an inverted decode; a bilevel image paints black or white.
TEST(OnePixelImagesRoad, AnImageOfOnePixelPaintsItsAreaOnlyAsItsSampleDoes) {
    const struct {
        const char* name;
        std::string input;
        bool inked;  ///< The square shows black.
    } cases[] = {
        {"stencil, sample 1", pageWithOnePixel("/ImageMask true", '\xff'), false},
        {"stencil, sample 0", pageWithOnePixel("/ImageMask true", '\x00'), true},
        {"stencil inverted, sample 1", pageWithOnePixel("/ImageMask true /Decode [1 0]", '\xff'), true},
        {"stencil inverted, sample 0", pageWithOnePixel("/ImageMask true /Decode [1 0]", '\x00'), false},
        {"grey, white", pageWithOnePixel("/ColorSpace /DeviceGray", '\xff'), false},
        {"grey, black", pageWithOnePixel("/ColorSpace /DeviceGray", '\x00'), true},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir / "input.pdf", c.input);
        const GreyPage wanted = greyPdfPageOf(dir / "input.pdf");
        ASSERT_EQ(wanted.isInk(272, 792 - 560), c.inked);  // inside the square, below the grey bar
        for (const Road& road : {kPdfRoad, kAfpRoad, kTiffG4Road}) {
            SCOPED_TRACE(road.name);
            Converter converter;
            const ProcessResult result = convertOn(road, c.input, converter);
            ASSERT_EQ(result.status, 0) << result.out << result.err;
            const GreyPage shown = shownPage(converter, road.readBack);
            EXPECT_EQ(shown.isInk(272, 792 - 560), c.inked);
            EXPECT_GE(inkScore(shown, wanted), 0.95);
        }
    }
}

}  // namespace
}  // namespace test
