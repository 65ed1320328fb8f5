// Marks seen through the soft mask of a graphics state, through the outputs that draw them.

#include <gmock/gmock.h>

#include <string>

#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"
#include "tests/support/Road.h"

namespace test {
namespace {

/// A letter page that fills itself black through a luminosity mask. The mask's group paints a white bar and a
/// white triangle in its box; the rest of its box, and all outside it, is the black of its backdrop, so that the
/// fill shows only as the bar and the triangle. The fill is drawn as it stands, or inside a transparency group.
std::string maskedFill(bool inGroup) {
    const std::string resources =
        "/ExtGState << /Masked << /Type /ExtGState /SMask << /Type /Mask /S /Luminosity /BC [0] /G 5 0 R >> >> >> "
        "/XObject << /Fill 6 0 R >>";
    PdfText pdf = PdfText::letterPage(resources, inGroup ? "/Masked gs /Fill Do" : "/Masked gs 0 g 0 0 612 792 re f");
    pdf.addStream(
        "/Type /XObject /Subtype /Form /BBox [72 288 372 648] "
        "/Group << /Type /Group /S /Transparency /CS /DeviceGray >>",
        "1 g 100 560 240 60 re f 100 320 m 340 320 l 100 520 l f");
    pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Group << /Type /Group /S /Transparency >>",
                  "0 g 0 0 612 792 re f");
    return pdf.text();
}

/// The first page of the output as a grey page at 72 pixels to the inch.
GreyPage pageShown(const Converter& converter, ReadBack readBack) {
    if (readBack != ReadBack::HtmlPicture) return shownPage(converter, readBack);
    // The fill covers the page, so the picture of its place is the page.
    return GreyPage(outputOf({"convert", htmlPictureOf(converter), "-strip", "-resize", "612x792!", "-colorspace",
                              "Gray", "-depth", "8", "pgm:-"}));
}

const Road kRoads[] = {kPdfRoad, kAfpRoad, kTiffG4Road, kPngRoad, {"HTML", {"-HTML"}, ReadBack::HtmlPicture}};

TEST(SoftMaskRoad, AFillSeenThroughALuminosityMaskShowsOnlyWhereTheMaskIsLight) {
    TempDir dir;
    for (bool inGroup : {false, true}) {
        SCOPED_TRACE(inGroup ? "in a group" : "as it stands");
        const std::string input = maskedFill(inGroup);
        writeFile(dir / "input.pdf", input);
        const GreyPage wanted = greyPdfPageOf(dir / "input.pdf");
        // The bar and the triangle alone: neither a blank page nor a black one.
        ASSERT_TRUE(wanted.isInk(220, 200));
        ASSERT_FALSE(wanted.isInk(20, 20));
        ASSERT_FALSE(wanted.isInk(400, 200));
        ASSERT_FALSE(wanted.isInk(330, 450));
        for (const Road& road : kRoads) {
            SCOPED_TRACE(road.name);
            Converter converter;
            const ProcessResult result = convertOn(road, input, converter);
            ASSERT_EQ(result.status, 0) << result.out << result.err;
            const GreyPage shown = pageShown(converter, road.readBack);
            EXPECT_GE(inkScore(shown, wanted), 0.95);
        }
    }
}

}  // namespace
}  // namespace test
