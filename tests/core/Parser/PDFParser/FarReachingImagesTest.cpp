// Images placed by matrices that reach far beyond the page, or beyond what any int holds: each converts at once on
// every road, and page images show of them what the PDF shows.
#include <gmock/gmock.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/core/Parser/PDFParser/PdfPageFile.h"
#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"

namespace {

using test::PdfPageFile;

/// 2 x 2 grey pixels, black at the top left and the bottom right.
const std::string kChecker("\x00\xff\xff\x00", 4);
const std::string kImage =
    "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8";

/// A number of `digits` digits, as a file may write one: "1" and zeros.
std::string huge(int digits) {
    return "1" + std::string(digits - 1, '0');
}

std::string shared(const std::string& matrices) {
    PdfPageFile file;
    file.addStream(kImage, kChecker);
    return file.text("/XObject << /Im1 5 0 R >>", "q " + matrices + " /Im1 Do Q");
}

std::string softMasked(const std::string& matrices) {
    PdfPageFile file;
    file.addStream(kImage, std::string("\xff\x80\x80\xff", 4));
    file.addStream(kImage + " /SMask 5 0 R", kChecker);
    return file.text("/XObject << /Im1 6 0 R >>", "q " + matrices + " /Im1 Do Q");
}

std::string inlined(const std::string& matrices) {
    return PdfPageFile().text("", "q " + matrices + " BI /W 2 /H 2 /CS /G /BPC 8 ID " + kChecker + " EI Q");
}

struct Placement {
    const char* name;
    std::string (*page)(const std::string&);
    std::string matrices;
};

const std::vector<Placement>& placements() {
    const std::string e30 = huge(31), half = "5" + std::string(29, '0'), e200 = huge(201);
    static const std::vector<Placement> all = {
        {"ScaledBeyondInt", shared, e30 + " 0 0 " + e30 + " -" + half + " -" + half + " cm"},
        {"MirroredBeyondInt", shared, "-" + e30 + " 0 0 " + e30 + " " + half + " -" + half + " cm"},
        {"InlineBeyondInt", inlined, e30 + " 0 0 " + e30 + " -" + half + " -" + half + " cm"},
        {"SoftMaskedBeyondInt", softMasked, e30 + " 0 0 " + e30 + " -" + half + " -" + half + " cm"},
        {"TurnedBeyondInt", shared, e30 + " " + e30 + " -" + e30 + " " + e30 + " 100 -" + e30 + " cm"},
        // The product of the two is infinite, and the differences of infinities are not numbers.
        {"Infinite", shared, e200 + " 0 0 " + e200 + " 0 0 cm " + e200 + " 0 0 " + e200 + " 0 0 cm"},
        {"SoftMaskedInfinite", softMasked, e200 + " 0 0 " + e200 + " 0 0 cm " + e200 + " 0 0 " + e200 + " 0 0 cm"},
    };
    return all;
}

TEST(FarReachingImages, ConvertAtOnceOnEveryRoad) {
    const test::Converter converter;
    for (const Placement& placement : placements()) {
        for (const std::vector<std::string>& road : std::vector<std::vector<std::string>>{
                 {"-PDF"}, {"-AFP"}, {"-TIFF", "-G4"}, {"-PNG", "-c"}, {"-TIFF", "-nco"}}) {
            SCOPED_TRACE(std::string(placement.name) + " " + road.front());
            const auto start = std::chrono::steady_clock::now();
            const test::ProcessResult result = converter.convert(placement.page(placement.matrices), road, "far.pdf");
            EXPECT_LT(std::chrono::steady_clock::now() - start, test::runTimeBound(std::chrono::seconds(10)));
            EXPECT_EQ(result.status, 0) << result.out << result.err;
        }
    }
}

bool isBlack(const test::GreyPage& page) {
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (!page.isInk(x, y)) return false;
        }
    }
    return true;
}

// 20,000 points wide, with its black top-left pixel over the whole page: the resampling copy visited each of its
// 4.4 billion pixels on a page image, while the PDF road was done at once.
TEST(FarReachingImages, ShowThePixelThatCoversThePageOnPageImages) {
    const std::string page = shared("20000 0 0 20000 -5000 -15000 cm");
    EXPECT_TRUE(isBlack(test::greyPdfPageOf(test::Converter().dir.write("far.pdf", page))));
    for (const std::vector<std::string>& road :
         std::vector<std::vector<std::string>>{{"-TIFF", "-G4"}, {"-PNG"}, {"-PNG", "-c"}, {"-PDF"}}) {
        SCOPED_TRACE(road.back());
        const test::Converter converter;
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(converter.convert(page, road, "far.pdf").status, 0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, test::runTimeBound(std::chrono::seconds(10)));
        const std::string output = converter.onlyOutput();
        EXPECT_TRUE(isBlack(road.front() == "-PDF" ? test::greyPdfPageOf(output) : test::greyPictureOf(output)));
    }
}

}  // namespace
