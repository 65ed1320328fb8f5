#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Converter.h"

namespace {

/// Whether two images hold the same pixels, as ImageMagick sees them without alpha.
bool samePixels(const std::string& a, const std::string& b) {
    const auto pixels = [](const std::string& image) {
        return test::outputOf({"convert", image, "-alpha", "off", "-depth", "8", "rgb:-"});
    };
    return pixels(a) == pixels(b);
}

/// The images of a PDF, one file for each, in page order.
std::vector<std::string> imagesOf(const test::TempDir& dir, const std::string& pdf) {
    test::outputOf({"pdfimages", "-png", pdf, dir / "img"});
    std::vector<std::string> images;
    for (const std::string& name : test::filesIn(dir.path())) {
        if (name.starts_with("img-")) images.push_back(dir / name);
    }
    return images;
}

class RasterInput : public ::testing::Test {
protected:
    std::string make(const std::vector<std::string>& command) {
        test::outputOf(command);
        return command.back();
    }

    test::Converter converter;
    test::TempDir work;
};

TEST_F(RasterInput, AThreePageTiffOfG4StripsAndTilesKeepsEveryPixel) {
    const std::string bilevel =
        make({"convert", "-size", "64x48", "xc:white", "-fill", "black", "-draw", "circle 32,24 32,4", "-density",
              "200", "-units", "PixelsPerInch", "-monochrome", "-compress", "group4", work / "g4.tif"});
    const std::string colour = make({"convert", "-size", "64x48", "gradient:red-blue", "-depth", "8", "-density", "100",
                                     "-units", "PixelsPerInch", work / "colour.png"});
    make({"convert", colour, "-type", "TrueColor", "-compress", "lzw", "-define", "tiff:rows-per-strip=8",
          work / "lzw.tif"});
    make({"convert", colour, "-type", "TrueColor", "-compress", "none", "-define", "tiff:tile-geometry=16x16",
          work / "tiled.tif"});
    const std::string three =
        make({"tiffcp", work / "g4.tif", work / "lzw.tif", work / "tiled.tif", work / "three.tif"});

    ASSERT_EQ(converter.run({"-PDF", "-c", three}).status, 0);
    const std::string pdf = converter.onlyOutput();
    EXPECT_THAT(test::outputOf({"pdfinfo", pdf}), ::testing::ContainsRegex("Pages: +3"));
    const std::vector<std::string> images = imagesOf(work, pdf);
    ASSERT_EQ(images.size(), 3U);
    EXPECT_TRUE(samePixels(images[0], bilevel));
    EXPECT_TRUE(samePixels(images[1], colour));
    EXPECT_TRUE(samePixels(images[2], colour));
}

TEST_F(RasterInput, EachImageFormatBecomesAPageWithItsPixels) {
    const std::string source = make({"convert", "-size", "64x48", "gradient:red-blue", "-depth", "8", "-density", "100",
                                     "-units", "PixelsPerInch", work / "source.png"});
    for (const char* format : {"png", "gif", "bmp", "pcx", "jpg"}) {
        SCOPED_TRACE(format);
        const std::string input = make({"convert", source, work / (std::string("input.") + format)});
        ASSERT_EQ(converter.run({"-PDF", "-c", input}).status, 0);
        const std::string pdf = converter.outputPath("input.pdf");
        EXPECT_THAT(test::outputOf({"pdfinfo", pdf}), ::testing::ContainsRegex("Pages: +1"));

        test::TempDir pages;
        const std::vector<std::string> images = imagesOf(pages, pdf);
        ASSERT_EQ(images.size(), 1U);
        // JPEG data goes into the PDF as it is, so it decodes to what the file itself decodes to.
        EXPECT_TRUE(samePixels(images[0], input));
    }
}

TEST_F(RasterInput, StartingPageLeavesOutTheFirstPagesAndEndsCleanly) {
    for (const char* colour : {"red", "green", "blue"}) {
        make({"convert", "-size", "16x16", std::string("xc:") + colour, "-depth", "8", "-type", "TrueColor",
              work / (std::string(colour) + ".tif")});
    }
    const std::string three =
        make({"tiffcp", work / "red.tif", work / "green.tif", work / "blue.tif", work / "three.tif"});
    const test::ProcessResult result = converter.run({"-PDF", "-c", "-pp:2-", three});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const std::string pdf = converter.onlyOutput();
    EXPECT_THAT(test::outputOf({"pdfinfo", pdf}), ::testing::ContainsRegex("Pages: +2"));
    const std::vector<std::string> images = imagesOf(work, pdf);
    ASSERT_EQ(images.size(), 2U);
    EXPECT_TRUE(samePixels(images[0], work / "green.tif"));
    EXPECT_TRUE(samePixels(images[1], work / "blue.tif"));
}

// The script answers each page in turn: 0 appends, 5 drops the page and ends the document, 8 appends.
TEST_F(RasterInput, ThePageScriptEndsDocumentsWithoutWritingADroppedPage) {
    for (const char* colour : {"red", "green", "blue", "white"}) {
        make({"convert", "-size", "16x16", std::string("xc:") + colour, "-depth", "8", "-type", "TrueColor",
              work / (std::string(colour) + ".tif")});
    }
    const std::string four = make(
        {"tiffcp", work / "red.tif", work / "green.tif", work / "blue.tif", work / "white.tif", work / "four.tif"});
    const std::string script = work.write("answers.pm", R"(
BEGIN { zul::Config->bootstrap; zul::Kernel->bootstrap; zul::Document->bootstrap; zul::Page->bootstrap; }
my @answers;
sub initialize { @answers = split /,/, $_[0]->getScriptArgs(); return 0; }
sub initializeDoc { return 0; }
sub initializePage { return 0; }
sub skarvel { return shift @answers // 0; }
sub finalizePage { return 0; }
sub finalizeDoc { return 0; }
sub finalize { return 0; }
)");
    const test::ProcessResult result = converter.run({"-PDF", "-DOC_COLD", "-sp:" + script, "-sa:0,5,8,0", four});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    std::vector<int> pages;
    for (const std::string& name : converter.outputs()) {
        pages.push_back(std::stoi(test::outputOf({"qpdf", "--show-npages", converter.outputPath(name)})));
    }
    EXPECT_EQ(pages, (std::vector<int>{1, 2}));
}

}  // namespace
