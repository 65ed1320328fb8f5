// Images of a PDF drawn under a mirroring matrix, through the outputs that draw them.

#include <gmock/gmock.h>

#include <algorithm>
#include <string>

#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"
#include "tests/support/Road.h"

namespace test {
namespace {

/// A letter page that draws a grey image of 4 x 4 samples, black only in its first sample, two inches wide under
/// the matrix given.
std::string pageDrawing(const std::string& matrix) {
    std::string samples(16, '\xff');
    samples[0] = '\0';
    PdfText pdf = PdfText::letterPage("/XObject << /Im0 5 0 R >>", "q " + matrix + " cm /Im0 Do Q");
    pdf.addStream("/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceGray /BitsPerComponent 8",
                  samples);
    return pdf.text();
}

/// Which of the 16 samples show ink, read at their centres on a page at 72 pixels to the inch.
std::string inkedSamples(const GreyPage& page) {
    std::string inked;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) inked += page.isInk(90 + 36 * column, 306 + 36 * row) ? 'X' : '.';
    }
    return inked;
}

TEST(MirroredImagesRoad, EveryOutputShowsTheImageTurnedOverAsTheInputDrawsIt) {
    const char* const matrices[] = {
        "144 0 0 -144 72 504",    // upside down
        "-144 0 0 144 216 360",   // left to right
        "-144 0 0 -144 216 504",  // both, a half turn
    };
    const Road roads[] = {{"PDF", {"-PDF", "-c"}, ReadBack::Pdf},
                          {"PNG", {"-PNG", "-c", "-pr:72"}, ReadBack::Picture},
                          kTiffG4Road,
                          {"TIFF G4 no coded output", {"-TIFF", "-G4", "-nco", "-pr:72"}, ReadBack::Picture}};
    for (const char* matrix : matrices) {
        SCOPED_TRACE(matrix);
        Converter source;
        const std::string input = pageDrawing(matrix);
        writeFile(source.dir / "input.pdf", input);
        const GreyPage wanted = greyPdfPageOf(source.dir / "input.pdf");
        const std::string wantedSamples = inkedSamples(wanted);
        ASSERT_EQ(std::count(wantedSamples.begin(), wantedSamples.end(), 'X'), 1) << wantedSamples;
        for (const Road& road : roads) {
            SCOPED_TRACE(road.name);
            Converter converter;
            const ProcessResult result = convertOn(road, input, converter);
            ASSERT_EQ(result.status, 0) << result.out << result.err;
            EXPECT_EQ(inkedSamples(shownPage(converter, road.readBack)), wantedSamples);
        }
    }
}

}  // namespace
}  // namespace test
