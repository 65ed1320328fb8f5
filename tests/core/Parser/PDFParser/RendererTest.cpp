#include <gmock/gmock.h>

#include <filesystem>
#include <string>

#include "core/Base/woxIni.h"
#include "core/Parser/PDFParser/woxPDFRenderer.h"
#include "tests/support/PoolTest.h"
#include "tests/support/Process.h"

namespace {

uint32_t bigEndian(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

/// The header chunks of a PNG file, read without a library.
struct PNGHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    int bitDepth = 0;
    int colorType = -1;
    uint32_t pixelsPerMetre = 0;
    std::string transparent;  ///< the bytes of tRNS

    explicit PNGHeader(const std::string& path) {
        const std::string png = test::readFile(path);
        for (size_t at = 8; at + 8 <= png.size();) {
            const uint32_t length = bigEndian(png, at);
            const std::string type = png.substr(at + 4, 4);
            const size_t data = at + 8;
            if (type == "IHDR") {
                width = bigEndian(png, data);
                height = bigEndian(png, data + 4);
                bitDepth = static_cast<uint8_t>(png[data + 8]);
                colorType = static_cast<uint8_t>(png[data + 9]);
            } else if (type == "pHYs") {
                pixelsPerMetre = bigEndian(png, data);
            } else if (type == "tRNS") {
                transparent = png.substr(data, length);
            }
            at = data + length + 4;
        }
    }
};

class Renderer : public test::PoolTest {
protected:
    /// Pages of red, green and blue, 100 points square.
    std::string threePages() {
        const std::string path = dir / "three.pdf";
        test::outputOf({"gs", "-q", "-o", path, "-sDEVICE=pdfwrite", "-g1000x1000", "-r720", "-c",
                        "[[1 0 0] [0 1 0] [0 0 1]] {aload pop setrgbcolor 10 10 80 80 rectfill showpage} forall"});
        return path;
    }

    /// The colour in the middle of the square and on the paper.
    std::string colors(const std::string& png) {
        return test::outputOf({"identify", "-format", "%[pixel:p{50,50}] %[pixel:p{2,2}]", png});
    }
};

TEST_F(Renderer, WritesTheWantedPageAtTheResolutionInEachFormat) {
    const std::string pdf = threePages();
    struct Case {
        int bitsPerPixel;
        long page;
        uint16_t resolution;
        uint32_t size;
        int bitDepth;
        int colorType;
        uint32_t pixelsPerMetre;
        const char* colors;
    };
    const Case cases[] = {
        {24, 1, 72, 100, 8, 2, 2835, "srgb(255,0,0) srgb(255,255,255)"},
        {32, 3, 96, 133, 8, 2, 3780, "srgb(0,0,255) srgb(255,255,255)"},
        {8, 2, 240, 333, 8, 0, 9449, "gray(150) gray(255)"},
        // One bit draws the blue with a halftone screen, whose dots may fall anywhere.
        {1, 3, 300, 417, 1, 0, 11811, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitsPerPixel);
        woxPDFRenderer renderer(theIni());
        renderer.setBitsPerPixel(c.bitsPerPixel);
        ASSERT_EQ(renderer.open(pdf.c_str()), 0) << renderer.getErrorMessage();
        EXPECT_EQ(renderer.getPageCount(), 3);
        const std::string png = dir / "page.png";
        ASSERT_EQ(renderer.renderPageAsPNG(c.page, png.c_str(), c.resolution), 0) << renderer.getErrorMessage();
        const PNGHeader header(png);
        EXPECT_EQ(header.width, c.size);
        EXPECT_EQ(header.height, c.size);
        EXPECT_EQ(header.bitDepth, c.bitDepth);
        EXPECT_EQ(header.colorType, c.colorType);
        EXPECT_EQ(header.pixelsPerMetre, c.pixelsPerMetre);
        if (c.colors) {
            EXPECT_EQ(colors(png), c.colors);
        }
        EXPECT_EQ(renderer.close(), 0);
        EXPECT_EQ(renderer.getPageCount(), -2);
    }
}

TEST_F(Renderer, MarksThePaperTransparent) {
    const std::string pdf = threePages();
    struct Case {
        int bitsPerPixel;
        std::string transparent;
        const char* colors;
    };
    const Case cases[] = {
        {24, std::string("\0\xFE\0\xFE\0\xFE", 6), "srgba(255,0,0,1) srgba(0,0,0,0)"},
        {8, std::string("\0\xFE", 2), "graya(77,1) graya(0,0)"},
        {1, std::string("\0\x01", 2), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitsPerPixel);
        woxPDFRenderer renderer(theIni());
        renderer.setTransparentBackground(true);
        renderer.setBitsPerPixel(c.bitsPerPixel);
        ASSERT_EQ(renderer.open(pdf.c_str()), 0);
        const std::string png = dir / "page.png";
        ASSERT_EQ(renderer.renderPageAsPNG(1, png.c_str(), 72), 0);
        EXPECT_EQ(PNGHeader(png).transparent, c.transparent);
        if (c.colors) {
            EXPECT_EQ(colors(png), c.colors);
        }
    }
}

TEST_F(Renderer, FillsThePageToItsEdges) {
    const std::string pdf = dir / "full.pdf";
    test::outputOf({"gs", "-q", "-o", pdf, "-sDEVICE=pdfwrite", "-g720x720", "-c", "0 0 1 setrgbcolor clippath fill"});
    woxPDFRenderer renderer(theIni());
    ASSERT_EQ(renderer.open(pdf.c_str()), 0);
    const std::string png = dir / "page.png";
    ASSERT_EQ(renderer.renderPageAsPNG(1, png.c_str(), 72), 0);
    EXPECT_EQ(test::outputOf({"identify", "-format", "%w %[pixel:p{0,0}] %[pixel:p{71,71}]", png}),
              "72 srgb(0,0,255) srgb(0,0,255)");
}

TEST_F(Renderer, AnswersBadRequestsWithTheirCodes) {
    const std::string pdf = threePages();
    const std::string png = dir / "page.png";
    woxPDFRenderer renderer(theIni());
    EXPECT_EQ(renderer.renderPageAsPNG(1, png.c_str(), 72), -1);
    EXPECT_EQ(renderer.open(""), -2);
    EXPECT_EQ(renderer.renderPageAsPNG(1, png.c_str(), 72), -2);
    ASSERT_EQ(renderer.open(pdf.c_str()), 0);
    EXPECT_EQ(renderer.renderPageAsPNG(0, png.c_str(), 72), -3);
    EXPECT_EQ(renderer.renderPageAsPNG(4, png.c_str(), 72), -3);
    EXPECT_EQ(renderer.renderPageAsPNG(1, "", 72), -4);
    const std::string nowhere = dir / "missing/page.png";
    EXPECT_EQ(renderer.renderPageAsPNG(2, nowhere.c_str(), 72), -6);
    EXPECT_EQ(renderer.getErrorMessage(), "Unable to save PDF page 2 as PNG in file " + nowhere);
}

TEST_F(Renderer, FailsToOpenWhatIsNoReadablePDF) {
    const std::string text = dir / "text.pdf";
    test::writeFile(text, "This is no PDF.\n");
    const std::string encrypted = dir / "locked.pdf";
    test::outputOf({"qpdf", "--encrypt", "u", "o", "256", "--", threePages(), encrypted});
    for (const std::string& path : {std::string(dir / "none.pdf"), text, encrypted}) {
        SCOPED_TRACE(path);
        woxPDFRenderer renderer(theIni());
        EXPECT_EQ(renderer.open(path.c_str()), -4);
        EXPECT_STRNE(renderer.getErrorMessage(), "");
    }
}

TEST_F(Renderer, OpensABuffer) {
    const std::string pdf = test::readFile(threePages());
    woxPDFRenderer renderer(theIni());
    EXPECT_EQ(renderer.open(nullptr, 0), -2);
    ASSERT_EQ(renderer.open(reinterpret_cast<const unsigned char*>(pdf.data()), pdf.size()), 0);
    EXPECT_EQ(renderer.getPageCount(), 3);
    const std::string png = dir / "page.png";
    ASSERT_EQ(renderer.renderPageAsPNG(2, png.c_str(), 72), 0);
    EXPECT_EQ(colors(png), "srgb(0,255,0) srgb(255,255,255)");
}

}  // namespace
