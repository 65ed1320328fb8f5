#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <zlib.h>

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

/// The bytes of a number, least significant first.
std::string little(uint32_t value, int bytes) {
    std::string text;
    for (int i = 0; i < bytes; ++i) text += static_cast<char>(value >> (8 * i) & 0xFF);
    return text;
}

/// The bytes of a number, most significant first.
std::string big(uint32_t value, int bytes) {
    std::string text = little(value, bytes);
    std::reverse(text.begin(), text.end());
    return text;
}

std::string pngChunk(const std::string& type, const std::string& data) {
    const std::string typed = type + data;
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    return big(static_cast<uint32_t>(data.size()), 4) + typed + big(static_cast<uint32_t>(crc), 4);
}

/// A TIFF page of one strip whose directory claims the size given, compressed as given, with ten bytes of data.
std::string tiffClaiming(uint32_t width, uint32_t height, uint16_t compression) {
    const std::vector<std::pair<uint16_t, uint32_t>> entries = {{256, width},       {257, height}, {258, 1},
                                                                {259, compression}, {262, 0},      {273, 8},
                                                                {277, 1},           {278, height}, {279, 10}};
    std::string file = "II*" + std::string(1, '\0') + little(18, 4) + std::string(10, '\0') + little(entries.size(), 2);
    for (const auto& [tag, value] : entries) {
        // Widths and heights as LONG, the rest as SHORT.
        const bool isLong = tag == 256 || tag == 257 || tag == 273 || tag == 278 || tag == 279;
        file += little(tag, 2) + little(isLong ? 4 : 3, 2) + little(1, 4) + little(value, 4);
    }
    return file + little(0, 4);
}

/// An uncompressed one-bit TIFF of the pages given by width and height, each of one strip of at most 512 bytes.
std::string tiffOfPages(const std::vector<std::pair<uint32_t, uint32_t>>& pages) {
    std::string file = "II*" + std::string(1, '\0') + little(0, 4);
    size_t next = 4;  // where the offset of the next directory goes
    for (const auto& [width, height] : pages) {
        const uint32_t bytes = std::min<uint32_t>((width + 7) / 8 * height, 512);
        const auto strip = static_cast<uint32_t>(file.size());
        file += std::string(bytes, '\xF0');
        file.replace(next, 4, little(static_cast<uint32_t>(file.size()), 4));
        const std::vector<std::pair<uint16_t, uint32_t>> entries = {{256, width}, {257, height}, {258, 1},
                                                                    {259, 1},     {262, 0},      {273, strip},
                                                                    {277, 1},     {278, height}, {279, bytes}};
        file += little(static_cast<uint32_t>(entries.size()), 2);
        for (const auto& [tag, value] : entries) {
            const bool isLong = tag == 256 || tag == 257 || tag == 273 || tag == 278 || tag == 279;
            file += little(tag, 2) + little(isLong ? 4 : 3, 2) + little(1, 4) + little(value, 4);
        }
        next = file.size();
        file += little(0, 4);
    }
    return file;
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

// The script answers each page in turn: 0 appends, 5 drops the page and ends the document; 8, which is no answer,
// ends the run.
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
    const test::ProcessResult refused = converter.run({"-PDF", "-DOC_COLD", "-sp:" + script, "-sa:0,5,8,0", four});
    EXPECT_EQ(refused.status, 168) << refused.out << refused.err;
    EXPECT_THAT(refused.err, testing::HasSubstr("skarvel returned 8"));
    for (const std::string& name : converter.outputs()) std::filesystem::remove(converter.outputPath(name));

    const test::ProcessResult result = converter.run({"-PDF", "-DOC_COLD", "-sp:" + script, "-sa:0,5,0,0", four});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    std::vector<int> pages;
    for (const std::string& name : converter.outputs()) {
        pages.push_back(std::stoi(test::outputOf({"qpdf", "--show-npages", converter.outputPath(name)})));
    }
    EXPECT_EQ(pages, (std::vector<int>{1, 2}));
}

/// The share of the first page that is dark, as other programs draw it: an AFP output is read back by the program.
double inkOf(const std::string& output) {
    std::string image = output;
    test::TempDir drawn;
    if (output.ends_with(".afp")) {
        test::Converter back;
        if (back.run({"-PDF", "-q", output}).status != 0) return -1;
        image = back.onlyOutput();
        test::outputOf({"pdftoppm", "-r", "50", "-gray", "-f", "1", "-l", "1", image, drawn / "page"});
        image = drawn / "page-1.pgm";
    } else if (output.ends_with(".pdf")) {
        test::outputOf({"pdftoppm", "-r", "50", "-gray", "-f", "1", "-l", "1", image, drawn / "page"});
        image = drawn / "page-1.pgm";
    } else {
        image += "[0]";
    }
    const std::string light = test::outputOf(
        {"convert", image, "-colorspace", "Gray", "-resize", "40x40!", "-format", "%[fx:mean]", "info:"});
    return 1 - std::stod(light);
}

/// The first page of an output as 8-bit RGB samples of the given size, drawn on white; AFP is read back first.
std::string pictureOf(const std::string& output, const std::string& size) {
    std::string image = output;
    test::TempDir drawn;
    test::Converter back;
    if (output.ends_with(".afp")) {
        if (back.run({"-PDF", "-c", "-q", output}).status != 0) return {};
        image = back.onlyOutput();
    }
    if (image.ends_with(".pdf")) {
        test::outputOf({"pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-png", image, drawn / "page"});
        image = drawn / "page-1.png";
    }
    return test::outputOf({"convert", image + "[0]", "-background", "white", "-alpha", "remove", "-alpha", "off",
                           "-colorspace", "sRGB", "-type", "TrueColor", "-resize", size + "!", "-depth", "8", "rgb:-"});
}

/// The mean difference of two pictures' samples, from 0 to 255; the most when they differ in size.
double meanDifference(const std::string& a, const std::string& b) {
    if (a.size() != b.size() || a.empty()) return 255;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::abs(static_cast<uint8_t>(a[i]) - static_cast<uint8_t>(b[i]));
    return sum / static_cast<double>(a.size());
}

/// The page image of each road that draws pictures in colour, by road: PDF, AFP read back, and PNG.
std::vector<std::pair<std::string, std::string>> picturesOnEveryRoad(const std::string& input,
                                                                     const std::string& size) {
    std::vector<std::pair<std::string, std::string>> pictures;
    for (const char* road : {"-PDF", "-AFP", "-PNG"}) {
        test::Converter run;
        const test::ProcessResult result = run.run({road, "-c", input});
        std::string picture = result.out + result.err;
        const std::vector<std::string> outputs = run.outputs();
        const auto page =
            std::ranges::find_if(outputs, [](const std::string& name) { return !name.ends_with(".rgp"); });
        if (result.status == 0 && page != outputs.end()) picture = pictureOf(run.outputPath(*page), size);
        pictures.emplace_back(road, picture);
    }
    return pictures;
}

TEST_F(RasterInput, ATiffOfJpegTilesKeepsItsPictureOnEveryOutput) {
    // Tiles of 32 pixels over 80 by 48: the last column and row of tiles stand out beyond the page.
    const std::string picture = make({"convert", "-size", "80x48", "gradient:red-blue", "-fill", "yellow", "-draw",
                                      "circle 40,24 40,8", "-type", "TrueColor", "-depth", "8", "-density", "72",
                                      "-units", "PixelsPerInch", "-compress", "none", work / "picture.tif"});
    const std::string tiled = make({"tiffcp", "-c", "jpeg", "-t", "-w", "32", "-l", "32", picture, work / "tiled.tif"});
    const std::string expected = pictureOf(picture, "80x48");
    // AFP output codes the picture again, which costs it some of its detail.
    for (const auto& [road, drawn] : picturesOnEveryRoad(tiled, "80x48")) {
        EXPECT_LT(meanDifference(drawn, expected), 16) << road;
    }
}

// Logos and icons keep a colour, often black, under their transparent parts. A page has nothing beneath its image
// but the paper, so those parts are white on every output.
TEST_F(RasterInput, WhatTransparencyLetsThroughIsThePaperOnEveryOutput) {
    const std::string logo = make({"convert", "-size", "48x32", "xc:black", "-fill", "red", "-draw",
                                   "circle 24,16 24,4", "-fill", "blue", "-draw", "rectangle 2,2 9,29", "-transparent",
                                   "black", "-density", "72", "-units", "PixelsPerInch", work / "logo.png"});
    const std::string rgba = make({"convert", logo, "-depth", "8", "-compress", "lzw", work / "rgba.tif"});
    const std::pair<const char*, std::vector<std::string>> kinds[] = {
        {"PNG of a palette with a clear entry", {"PNG8:" + work / "palette.png"}},
        {"PNG of a palette with translucent entries",
         {"-channel", "A", "-blur", "0x1", "+channel", "-type", "PaletteAlpha", work / "translucent.png"}},
        {"PNG of RGB and alpha", {"PNG32:" + work / "rgba.png"}},
        {"PNG of RGB with a clear colour", {"-define", "png:color-type=2", work / "keyed.png"}},
        {"PNG of grey and alpha", {"-colorspace", "Gray", "-define", "png:color-type=4", work / "grey.png"}},
        {"GIF with a clear index", {work / "logo.gif"}},
        {"BMP of 32 bits with alpha", {work / "logo.bmp"}},
        {"TIFF of 16-bit RGB and alpha", {"-depth", "16", work / "rgba16.tif"}},
        {"TIFF of premultiplied alpha", {"-define", "tiff:alpha=associated", work / "associated.tif"}},
        {"TIFF of RGB and alpha in tiles", {}},
    };
    for (const auto& [kind, options] : kinds) {
        SCOPED_TRACE(kind);
        std::string input;
        if (options.empty()) {
            input = make({"tiffcp", "-c", "lzw", "-t", "-w", "16", "-l", "16", rgba, work / "tiles.tif"});
        } else {
            std::vector<std::string> command = {"convert", logo};
            command.insert(command.end(), options.begin(), options.end());
            input = make(command);
            if (const size_t prefix = input.find(':'); prefix != std::string::npos) input = input.substr(prefix + 1);
        }
        // Black under the clear parts differs by some 150; AFP output codes so small a picture again with some loss.
        const std::string expected = pictureOf(input, "48x32");
        for (const auto& [road, drawn] : picturesOnEveryRoad(input, "48x32")) {
            EXPECT_LT(meanDifference(drawn, expected), 32) << road;
        }
    }
}

// Such a JPEG, as Photoshop writes it, stores its inks inverted and says so in its Adobe marker.
TEST_F(RasterInput, ACmykJpegOfAdobesKindKeepsItsColoursOnEveryOutput) {
    const std::string cmyk = make({"convert",        "-size", "48x32",    "xc:white",
                                   "-fill",          "red",   "-draw",    "circle 24,16 24,4",
                                   "-fill",          "blue",  "-draw",    "rectangle 2,2 9,29",
                                   "-density",       "72",    "-units",   "PixelsPerInch",
                                   "-colorspace",    "CMYK",  "-quality", "95",
                                   work / "cmyk.jpg"});
    ASSERT_THAT(test::readFile(cmyk), ::testing::HasSubstr("Adobe"));
    const std::string expected = pictureOf(cmyk, "48x32");
    for (const auto& [road, drawn] : picturesOnEveryRoad(cmyk, "48x32")) {
        EXPECT_LT(meanDifference(drawn, expected), 32) << road;
    }
    test::Converter bilevel;
    ASSERT_EQ(bilevel.run({"-TIFF", "-G4", cmyk}).status, 0);
    EXPECT_NEAR(
        inkOf(bilevel.onlyOutput()),
        1 - std::stod(test::outputOf({"convert", cmyk, "-colorspace", "Gray", "-format", "%[fx:mean]", "info:"})),
        0.15);
}

// Kinds that scanners and archives write. The page is dark on its left half.
TEST_F(RasterInput, TiffsOfScannersKeepTheirInkOnEveryOutput) {
    const std::string half =
        make({"convert", "-size", "200x100", "xc:white", "-fill", "black", "-draw", "rectangle 0,0 99,99", "-density",
              "100", "-units", "PixelsPerInch", work / "half.png"});
    const std::string g4 = make({"convert", half, "-monochrome", "-compress", "group4", work / "g4.tif"});
    const std::string grey16 =
        make({"convert", half, "-colorspace", "Gray", "-depth", "16", "-compress", "lzw", work / "grey16.tif"});
    const struct {
        const char* kind;
        std::string file;
    } tiffs[] = {
        {"G4 stored least significant bit first",
         make({"tiffcp", "-f", "lsb2msb", "-c", "g4", g4, work / "g4lsb.tif"})},
        {"grey of 16 bits", grey16},
        {"grey of 16 bits in one strip", make({"tiffcp", "-r", "1000", grey16, work / "grey16strip.tif"})},
        {"RGB of 16 bits with a predictor",
         make({"tiffcp", "-c", "lzw:2",
               make({"convert", half, "-type", "TrueColor", "-depth", "16", work / "rgb16.tif"}),
               work / "rgb16lzw.tif"})},
    };
    for (const auto& [kind, file] : tiffs) {
        for (const std::vector<std::string>& road : {std::vector<std::string>{"-PDF"}, {"-AFP"}, {"-TIFF", "-G4"}}) {
            SCOPED_TRACE(std::string(kind) + " to " + road.front());
            test::Converter run;
            std::vector<std::string> arguments = road;
            arguments.push_back(file);
            const test::ProcessResult result = run.run(arguments);
            ASSERT_EQ(result.status, 0) << result.out << result.err;
            const std::vector<std::string> outputs = run.outputs();
            const auto page =
                std::ranges::find_if(outputs, [](const std::string& name) { return !name.ends_with(".rgp"); });
            ASSERT_NE(page, outputs.end());
            EXPECT_NEAR(inkOf(run.outputPath(*page)), 0.5, 0.05);
        }
    }
}

TEST_F(RasterInput, AResolutionInCentimetresGivesThePageItsSize) {
    // 39.37 dots per centimetre are 100 per inch: the page is one inch by two.
    const std::string input = make({"convert", "-size", "100x200", "xc:white", "-units", "PixelsPerCentimeter",
                                    "-density", "39.37", "-compress", "lzw", work / "metric.tif"});
    ASSERT_EQ(converter.run({"-PDF", input}).status, 0);
    EXPECT_THAT(test::outputOf({"pdfinfo", converter.onlyOutput()}),
                ::testing::ContainsRegex("Page size: +72 x 144 pts"));
}

TEST_F(RasterInput, AFaxWhoseRowsStandFurtherApartKeepsItsSizeOnEveryOutput) {
    // 200 by 100 dots to the inch: an inch square, dark on its left half; in strips of G4 and in tiles.
    const std::string half =
        make({"convert", "-size", "200x100", "xc:white", "-fill", "black", "-draw", "rectangle 0,0 99,99", "-units",
              "PixelsPerInch", "-density", "200x100", work / "half.png"});
    const std::string files[] = {
        make({"convert", half, "-monochrome", "-compress", "group4", work / "fax.tif"}),
        make({"convert", half, "-type", "TrueColor", "-define", "tiff:tile-geometry=32x32", "-compress", "lzw",
              work / "tiled.tif"}),
    };
    const auto inches = [](const std::string& output) {
        std::string pdf = output;
        test::Converter back;
        if (output.ends_with(".tif")) {
            return test::outputOf({"identify", "-format", "%[fx:w/resolution.x]x%[fx:h/resolution.y]", output + "[0]"});
        }
        if (output.ends_with(".afp")) {
            back.run({"-PDF", "-q", output});
            pdf = back.onlyOutput();
        }
        return test::outputOf({"sh", "-c", "pdfinfo \"$0\" | sed -n 's/^Page size: *//p'", pdf});
    };
    const std::pair<std::vector<std::string>, const char*> roads[] = {
        {{"-PDF"}, "72 x 72 pts\n"}, {{"-AFP"}, "72 x 72 pts\n"}, {{"-TIFF", "-G4"}, "1x1"}};
    for (const std::string& file : files) {
        for (const auto& [road, size] : roads) {
            SCOPED_TRACE(file + " to " + road.front());
            test::Converter run;
            std::vector<std::string> arguments = road;
            arguments.push_back(file);
            ASSERT_EQ(run.run(arguments).status, 0);
            const std::vector<std::string> outputs = run.outputs();
            const auto page =
                std::ranges::find_if(outputs, [](const std::string& name) { return !name.ends_with(".rgp"); });
            ASSERT_NE(page, outputs.end());
            EXPECT_EQ(inches(run.outputPath(*page)), size);
            EXPECT_NEAR(inkOf(run.outputPath(*page)), 0.5, 0.05);
        }
    }
}

// A few bytes of a header can claim an image of gigabytes. Its bitmap would pass the 256 MiB that one image may take,
// so the reader refuses it from the header, before it spends memory or time, on every reader of image files.
TEST_F(RasterInput, AnImageWhoseHeaderClaimsTooMuchIsRefusedBeforeItIsRead) {
    constexpr uint32_t kSide = 100'000;
    // PNG: one-bit grey, and as many bytes of data as compression could make the rows from.
    const std::string png = "\x89PNG\r\n\x1a\n" +
                            pngChunk("IHDR", big(kSide, 4) + big(kSide, 4) + std::string("\x01\x00\x00\x00\x00", 5)) +
                            pngChunk("IDAT", std::string(1'250'000, '\x5A')) + pngChunk("IEND", "");
    const std::string gif = "GIF89a" + little(60'000, 2) + little(60'000, 2) + std::string("\x80\x00\x00", 3) +
                            std::string(6, '\xFF') + "," + little(0, 4) + little(60'000, 2) + little(60'000, 2) +
                            std::string("\x00\x02\x02\x44\x01\x00;", 7);
    const std::string bmp = "BM" + little(14 + 40 + 8 + 64, 4) + little(0, 4) + little(14 + 40 + 8, 4) + little(40, 4) +
                            little(kSide, 4) + little(kSide, 4) + little(1, 2) + little(1, 2) + std::string(24, '\0') +
                            std::string(8 + 64, '\0');
    const std::string pcx = std::string("\x0A\x05\x01\x01", 4) + little(0, 4) + little(59'999, 2) + little(59'999, 2) +
                            little(300, 2) + little(300, 2) + std::string(49, '\0') + std::string("\x01", 1) +
                            little(7'500, 2) + little(1, 2) + std::string(58, '\0') + std::string(20, '\0');
    const std::string jpeg = std::string("\xFF\xD8\xFF\xC0\x00\x11\x08", 7) + big(60'000, 2) + big(60'000, 2) +
                             std::string("\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00", 10) +
                             std::string("\xFF\xDA\x00\x0C\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 14) +
                             std::string(64, '\0') + "\xFF\xD9";
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"bomb.png", png},
        {"bomb.gif", gif},
        {"bomb.bmp", bmp},
        {"bomb.pcx", pcx},
        {"bomb.jpg", jpeg},
        {"uncompressed.tif", tiffClaiming(kSide, kSide, 1)},
        // Compressed data goes to the outputs undecoded, so nothing decodes it before they draw.
        {"g4.tif", tiffClaiming(kSide, kSide, 4)},
    };
    for (const auto& [name, file] : cases) {
        for (const char* road : {"-c", "-AFP"}) {
            SCOPED_TRACE(std::string(name) + " " + road);
            const test::Converter fresh;
            const auto started = std::chrono::steady_clock::now();
            const test::ProcessResult result = fresh.convert(file, {road}, name);
            EXPECT_LT(std::chrono::steady_clock::now() - started, test::runTimeBound(std::chrono::seconds(1)));
            EXPECT_EQ(result.status, 256 - 13) << result.out << result.err;
            EXPECT_THAT(result.out + result.err, ::testing::HasSubstr("TIL021"));
            EXPECT_LT(result.peakKilobytes, test::peakBoundKilobytes(64 * 1024));
            EXPECT_THAT(fresh.outputs(), ::testing::IsEmpty());
        }
    }
}

// One page of a multi-page file that claims too much is refused from its own directory, as a file of one page is.
TEST_F(RasterInput, APageOfAMultiPageTiffThatClaimsTooMuchIsRefusedBeforeItIsRead) {
    const std::string tiff = tiffOfPages({{64, 64}, {100'000, 100'000}, {64, 64}});
    for (const char* road : {"-c", "-AFP", "-TIFF", "-PNG"}) {
        SCOPED_TRACE(road);
        const test::Converter fresh;
        const auto started = std::chrono::steady_clock::now();
        const test::ProcessResult result = fresh.convert(tiff, {road}, "pages.tif");
        EXPECT_LT(std::chrono::steady_clock::now() - started, test::runTimeBound(std::chrono::seconds(1)));
        EXPECT_EQ(result.status, 256 - 13) << result.out << result.err;
        EXPECT_THAT(result.out + result.err, ::testing::HasSubstr("TIL021"));
        EXPECT_LT(result.peakKilobytes, test::peakBoundKilobytes(64 * 1024));
    }
}

// HTML output writes the pictures of the pages it has made before the page that ends the run.
TEST_F(RasterInput, AMultiPageTiffThatEndsAtAPageThatClaimsTooMuchLeavesNoPicturesOfHtmlOutput) {
    const test::ProcessResult result =
        converter.convert(tiffOfPages({{64, 64}, {64, 64}, {100'000, 100'000}}), {"-of:HTML"}, "multi.tif");
    EXPECT_EQ(result.status, 256 - 13) << result.out << result.err;
    EXPECT_THAT(converter.outputs(), ::testing::IsEmpty());
}

}  // namespace
