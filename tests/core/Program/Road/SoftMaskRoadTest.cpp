// Marks seen through the soft mask of a graphics state, through the outputs that draw them.

#include <gmock/gmock.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"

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

struct Road {
    const char* name;
    std::vector<std::string> options;
    enum class ReadBack { Pdf, Picture, Afp, HtmlPicture } readBack;
};

/// The first page of the output as a grey page at 72 pixels to the inch.
GreyPage shownPage(const Converter& converter, Road::ReadBack readBack) {
    if (readBack == Road::ReadBack::Pdf) return greyPdfPageOf(converter.onlyOutput());
    if (readBack == Road::ReadBack::Picture) return greyPictureOf(converter.onlyOutput());
    if (readBack == Road::ReadBack::HtmlPicture) {
        // The fill covers the page, so the picture of its place is the page.
        for (const std::string& file : converter.outputs()) {
            if (!file.ends_with(".png")) continue;
            return GreyPage(outputOf({"convert", converter.outputPath(file), "-strip", "-resize", "612x792!",
                                      "-colorspace", "Gray", "-depth", "8", "pgm:-"}));
        }
        throw std::runtime_error("the HTML page has no picture");
    }
    std::vector<std::string> arguments = {"-PDF", converter.outputPath("input.afp")};
    const std::string resources = converter.outputPath("input.rgp");
    if (std::filesystem::exists(resources)) arguments.insert(arguments.begin(), "-rf:" + resources);
    Converter reader;
    const ProcessResult read = reader.run(arguments);
    if (read.status != 0) throw std::runtime_error("the AFP output does not read back: " + read.out + read.err);
    return greyPdfPageOf(reader.onlyOutput());
}

const Road kRoads[] = {{"PDF", {"-PDF"}, Road::ReadBack::Pdf},
                       {"AFP, read back", {"-AFP"}, Road::ReadBack::Afp},
                       {"TIFF G4", {"-TIFF", "-G4", "-pr:72"}, Road::ReadBack::Picture},
                       {"PNG", {"-PNG", "-pr:72"}, Road::ReadBack::Picture},
                       {"HTML", {"-HTML"}, Road::ReadBack::HtmlPicture}};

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
            const ProcessResult result = converter.convert(input, road.options, "input.pdf");
            ASSERT_EQ(result.status, 0) << result.out << result.err;
            const GreyPage shown = shownPage(converter, road.readBack);
            EXPECT_GE(inkScore(shown, wanted), 0.95);
        }
    }
}

}  // namespace
}  // namespace test
