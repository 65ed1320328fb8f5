// Images that a PDF asks to be smoothed where they are enlarged, as a ramp of a few samples drawn large needs.

#include <gmock/gmock.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"

namespace test {
namespace {

using namespace std::string_literals;

/// Six samples from black to white, in two rows: a strip of one row is drawn as a gradient, whatever it asks.
const std::string kRamp = "\x00\x00\x00\x33\x33\x33\x66\x66\x66\x99\x99\x99\xCC\xCC\xCC\xFF\xFF\xFF"s;
const std::string kRows = kRamp + kRamp;

struct Drawn {
    const char* name;
    std::string pdf;
    bool smoothed;
};

std::string withImage(const std::string& dict, const std::string& data, const std::string& softMask = "") {
    PdfText pdf = PdfText::letterPage("/XObject << /I0 5 0 R >>", "q 432 0 0 72 72 576 cm /I0 Do Q");
    pdf.addStream("/Type /XObject /Subtype /Image " + dict, data);
    if (!softMask.empty()) pdf.addStream(softMask, std::string(12, '\xFF'));
    return pdf.text();
}

std::vector<Drawn> drawings() {
    const std::string ramp = "/Width 6 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8";
    const std::string opaque =
        "/Type /XObject /Subtype /Image /Width 6 /Height 2 /ColorSpace /DeviceGray "
        "/BitsPerComponent 8";
    return {
        {"an image", withImage(ramp + " /Interpolate true", kRows), true},
        {"an image in the content",
         PdfText::letterPage("", "q 432 0 0 72 72 576 cm BI /W 6 /H 2 /CS /RGB /BPC 8 /I true ID " + kRows + "\nEI Q")
             .text(),
         true},
        {"a stencil", withImage("/Width 6 /Height 2 /ImageMask true /Interpolate true", "\x55\xAA"), true},
        {"an image with a soft mask", withImage(ramp + " /Interpolate true /SMask 6 0 R", kRows, opaque), true},
        {"an image that does not ask", withImage(ramp, kRows), false},
        {"an image that asks for none", withImage(ramp + " /Interpolate false", kRows), false},
    };
}

/// The interpolation column of the first image that `pdfimages` lists.
std::string interpolationOf(const std::string& pdf) {
    std::istringstream listing(outputOf({"pdfimages", "-list", pdf}));
    std::string line;
    for (int skipped = 0; skipped < 3 && std::getline(listing, line);) ++skipped;
    std::istringstream fields(line);
    std::string field;
    for (int column = 0; column < 10 && fields >> field;) ++column;
    return field;
}

TEST(InterpolatedImagesRoad, PDFOutputAsksForTheSmoothingThatTheInputAsksFor) {
    for (const Drawn& drawn : drawings()) {
        SCOPED_TRACE(drawn.name);
        const Converter converter;
        const ProcessResult result = converter.convert(drawn.pdf, {"-PDF", "-c"}, "input.pdf");
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        EXPECT_EQ(interpolationOf(converter.onlyOutput()), drawn.smoothed ? "yes" : "no");
    }
}

// PDF/A forbids it, so that every reader shows the same.
TEST(InterpolatedImagesRoad, PDFAOutputLeavesTheSmoothingOut) {
    const Converter converter;
    const ProcessResult result = converter.convert(drawings().front().pdf, {"-PDFA", "-c"}, "input.pdf");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(interpolationOf(converter.onlyOutput()), "no");
    EXPECT_EQ(pdfA1bFindings(converter.onlyOutput()), "");
}

}  // namespace
}  // namespace test
