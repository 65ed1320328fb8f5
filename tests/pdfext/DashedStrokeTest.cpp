#include <PDFDoc.h>
#include <SplashOutputDev.h>
#include <gmock/gmock.h>
#include <splash/SplashBitmap.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pdfext/woxSplashOutputDevBase.h"
#include "pdfext/woxXPDFParams.h"
#include "tests/pdfext/PdfDocs.h"

namespace {

class DashedStrokes : public ::testing::Test {
protected:
    DashedStrokes() { woxXPDFParams::create(nullptr, "/"); }
    ~DashedStrokes() override { woxXPDFParams::destroy(); }
};

std::string pageDrawing(const std::string& content) {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents 4 0 R /Resources << /ExtGState << /Half << /CA "
        "0.5 >> >> >> >>");
    pdf.addStream("", content);
    return pdf.text();
}

/// The RGB rows of the page as the device draws it at 100 dpi on white paper.
std::vector<uint8_t> rendered(SplashOutputDev& device, const std::string& content) {
    const std::unique_ptr<PDFDoc> doc = test::openPdf(pageDrawing(content));
    device.startDoc(doc.get());
    doc->displayPage(&device, 1, 100, 100, 0, true, false, false);
    SplashBitmap& bitmap = *device.getBitmap();
    const uint8_t* data = bitmap.getDataPtr();
    return {data, data + static_cast<size_t>(bitmap.getRowSize()) * bitmap.getHeight()};
}

SplashColor white = {255, 255, 255};

std::vector<uint8_t> byTheLibrary(const std::string& content) {
    SplashOutputDev device(splashModeRGB8, 4, false, white);
    return rendered(device, content);
}

std::vector<uint8_t> byOurDevice(const std::string& content) {
    woxSplashOutputDevBase device(splashModeRGB8, 4, false, white);
    return rendered(device, content);
}

bool hasInk(const std::vector<uint8_t>& pixels) {
    for (const uint8_t value : pixels) {
        if (value < 128) return true;
    }
    return false;
}

TEST_F(DashedStrokes, ShowTheDashesOfPathsBeyondThePageWhereTheLibraryDoes) {
    // Far enough beyond the page that we cut them, near enough that the library dashes them whole in no time. The
    // odd offsets keep dash ends off the sample grid, where the library's rounding alone decides.
    const char* drawings[] = {
        "[3 2] 0 d -20000.37 -20000.37 m 20000.37 20000.37 l S",
        "0 0 1 RG 4 w [7] 3 d 300.3 -10000 m 300.3 10000 l S",
        "q 0.866 0.5 -0.5 0.866 200 50 cm 2 w 1 J [10.1 4 2 4] 5 d -10000 0 m 10000 200 l S Q",
        "8 w 50 M [20.3 6] 0 d -5000 100 m 300 -40 l 390 290 l 10000 250 l -3000 4000 l S",
        "3 w [9.1 3] 1 d -3000 100 m -1000 400 1000 -100 3000 200 c S",
        "6 w 2 J 1 j [15.2 5] 0 d -5000 -5000 m 10000 -5000 l 10000 10000 l -5000 10000 l h -200 40 10000 200 re S",
        "100 60 200 180 re W n 10 w [13.1 7] 2 d -8000 -8000 m 8000 8000 l S -8000 150.2 m 8000 150.2 l S",
        "/Half gs 20 w [30.3 10] 0 d -8000 -8000 m 8000 8000 l S -8000 8000 m 8000 -8000 l S",
    };
    for (const char* drawing : drawings) {
        SCOPED_TRACE(drawing);
        const std::vector<uint8_t> ours = byOurDevice(drawing);
        EXPECT_TRUE(hasInk(ours));
        EXPECT_TRUE(ours == byTheLibrary(drawing));
    }
}

TEST_F(DashedStrokes, ALineFarBeyondThePageCostsNoMoreThanItsPartOnThePage) {
    // The library alone takes seconds and hundreds of megabytes for the first line, and hours for the second.
    const auto started = std::chrono::steady_clock::now();
    const std::vector<uint8_t> coarse = byOurDevice("[3 2] 0 d -300000000.37 150.3 m 300000000.37 150.3 l S");
    const std::vector<uint8_t> fine = byOurDevice("[0.001 0.001] 0 d -3000000 -3000000 m 3000000 3000000 l S");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));

    // The same pattern from a whole number of periods nearer.
    EXPECT_TRUE(coarse == byTheLibrary("[3 2] 0 d -20000.37 150.3 m 20000.37 150.3 l S"));
    // Dashes finer than a pixel show as the line they make up.
    EXPECT_TRUE(fine == byTheLibrary("-20000 -20000 m 20000 20000 l S"));
}

TEST_F(DashedStrokes, ASegmentTooLongToMeasureIsLeftOutInsteadOfDashedForever) {
    const std::string huge = "1" + std::string(308, '0');
    EXPECT_FALSE(hasInk(byOurDevice("[3 2] 0 d -" + huge + " 150 m " + huge + " 150 l S")));
}

}  // namespace
