#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgFileIOStream.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"
#include "tests/deplibs/wox/libimage/ImageLibraryTest.h"
#include "tests/deplibs/wox/libioca/IocaSamples.h"
#include "tests/support/Paths.h"
#include "tests/support/Process.h"

using test::imageErrorOf;
using test::outputOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using enum WOXIMG_ENCODETYPE;

namespace {

using Options = std::vector<std::string>;

const Options kBilevel = {"-monochrome", "-define", "quantum:polarity=min-is-white", "-compress", "Group4"};
const Options kPalette = {"-colors", "40", "-depth", "8", "-type", "Palette"};
const Options kColor = {"-type", "TrueColor"};

class ImageProcessor : public test::ImageLibraryTest {
protected:
    /// A picture whose rows do not end on a byte.
    std::string picture(const std::string& name, const Options& options) {
        Options command = {"convert", "rose:", "-resize", "13x9!", "-depth", "8"};
        command.insert(command.end(), options.begin(), options.end());
        command.push_back(dir / name);
        outputOf(command);
        return dir / name;
    }

    static std::string rgbOfFile(const std::string& path) {
        return outputOf({"convert", path, "-depth", "8", "rgb:-"});
    }

    static std::string rgbOf(const _woxImgDIB& dib) {
        if (dib.bitCount() == 24) return std::string(asText(dib.pixels()));
        std::string rgb;
        woxBytes row(dib.width() * 3);
        for (int y = 0; y < dib.height(); ++y) {
            woxImgDIBUtils::changeDataAsRGB(dib.row(y).data(), dib.bitCount(), dib.width(), dib.palette(), row.data());
            rgb += asText(row);
        }
        return rgb;
    }
};

TEST_F(ImageProcessor, SettingsLastUntilTheLibraryIsFinalized) {
    woxImgProcessor::setProducer("Print shop");
    woxImgProcessor::setProducer(nullptr);
    woxImgProcessor::initializeLibrary();
    EXPECT_STREQ(woxImgProcessor().getParameterAsString(WOXIMG_PARAM::Producer), "Print shop");

    woxImgProcessor::setTempPath("/no/such/directory");
    EXPECT_STREQ(woxImgProcessor::getTempPath(), woxImgUtils::getSystemTempPath().get());
    woxImgProcessor::setTempPath(('"' + dir.path() + '"').c_str());
    EXPECT_EQ(woxImgProcessor::getTempPath(), dir.path() + '/');

    woxImgProcessor::finalizeLibrary();
    EXPECT_STREQ(woxImgProcessor::getProducer(), "Tarn Image Library V1.14");
    EXPECT_EQ(woxImgProcessor::getLogger(), nullptr);
    EXPECT_EQ(woxImgProcessor::getTempPath(), nullptr);
}

TEST_F(ImageProcessor, ParametersAreItsOwnAndBounded) {
    woxImgProcessor::setGlobalParameter(WOXIMG_PARAM::JpegQuality, 90);
    woxImgProcessor processor;
    EXPECT_EQ(processor.getParameterAsInt(WOXIMG_PARAM::JpegQuality), 50);

    processor.setParameter(WOXIMG_PARAM::Title, std::string(2000, 'x').c_str());
    EXPECT_EQ(processor.getParameterAsString(WOXIMG_PARAM::Title), std::string(1023, 'x'));
    EXPECT_EQ(imageErrorOf([&] { processor.setParameter(WOXIMG_PARAM{51}, 1); }),
              "TIL013: Invalid compression parameter id: 51");
}

TEST_F(ImageProcessor, RefusesWhatItCannotDo) {
    woxImgProcessor empty;
    const woxBytes text = {'h', 'i'};
    EXPECT_THAT(imageErrorOf([] { woxImgProcessor(""); }), StartsWith("TIL008"));
    EXPECT_THAT(imageErrorOf([] { woxImgProcessor{woxByteSpan()}; }), StartsWith("TIL012"));
    EXPECT_THAT(imageErrorOf([&] { woxImgProcessor{text}; }), StartsWith("TIL009"));
    EXPECT_THAT(imageErrorOf([&] { empty.createEncoder(Dib, nullptr); }), StartsWith("TIL009"));
    EXPECT_THAT(imageErrorOf([&] { empty.setPageNumber(1); }), StartsWith("TIL024"));
    EXPECT_EQ(empty.getUniqueColorsCount(1), woxImgProcessor::kNoDecoder);

    woxImgProcessor lzw(picture("lzw.tif", {"-compress", "LZW"}).c_str());
    EXPECT_EQ(imageErrorOf([&] { lzw.encode(IocaTiffLzw); }), "TIL050: IOCA TIFF LZW compression is not supported");
    EXPECT_EQ(imageErrorOf([&] { lzw.encode((dir / "o.oly").c_str(), AfpOverlay); }),
              "TIL022: Compression LZW is not supported for AFP Output");
}

TEST_F(ImageProcessor, DetectsAndDecodesEveryFileType) {
    using Type = WOXIMG_IMGTYPE;
    const std::pair<std::string, Type> formats[] = {
        {"a.tif", Type::Tiff}, {"a.png", Type::Png}, {"a.gif", Type::Gif}, {"a.bmp", Type::Bmp}, {"a.pcx", Type::Pcx}};
    for (const auto& [name, type] : formats) {
        for (const Options& options : {Options{"-monochrome"}, kPalette, kColor}) {
            SCOPED_TRACE(name + ' ' + options.back());
            const std::string path = picture(name, options);
            woxImgProcessor processor(path.c_str());
            EXPECT_EQ(processor.getType(), type);
            EXPECT_TRUE(rgbOf(*processor.getDIBData()) == rgbOfFile(path));
        }
    }
}

TEST_F(ImageProcessor, WritesPagesToAStreamAndReadsThemBack) {
    const std::string path = dir / "pages.tif";
    std::vector<std::string> pages;
    woxImgFileIOStream stream(path.c_str(), WOXIMG_SRM_OPRN_TYPE::Write);
    woxImgProcessor writer(&stream, TiffLzw);
    _woxImgInfo info;
    for (const char* angle : {"0", "90", "180"}) {
        woxImgProcessor source(picture("page.tif", {"-rotate", angle}).c_str());
        pages.push_back(rgbOfFile(dir / "page.tif"));
        info = woxImgUtils::getImgInfo(source.getDIBData()->header());
        if (pages.size() == 1) writer.initialize(&info);
        writer.pageInitialize(&info);
        writer.encode(source.getDIBData()->block());
        writer.pageFinalize();
    }
    writer.finalize();

    woxImgProcessor walker(path.c_str());
    std::vector<std::string> walked;
    for (bool more = walker.readFirst(); more; more = walker.readNext()) walked.push_back(rgbOf(*walker.getDIBData()));
    EXPECT_TRUE(walked == pages);

    woxImgProcessor reader(path.c_str());
    reader.skipPage(2);
    reader.readPageInfo();
    _woxImgDIB* last = nullptr;
    reader.readPage(last);
    EXPECT_TRUE(rgbOf(*last) == pages[2]);
    EXPECT_FALSE(reader.hasMorePages());
}

TEST_F(ImageProcessor, EncodesFilesThatAnotherProgramReads) {
    const std::tuple<Options, WOXIMG_ENCODETYPE, std::string> cases[] = {{kColor, TiffUncompressed, "TIFF None"},
                                                                         {kColor, TiffLzw, "TIFF LZW"},
                                                                         {kColor, TiffPackBits, "TIFF RLE"},
                                                                         {kColor, Bmp, "BMP"},
                                                                         {kColor, Png, "PNG"},
                                                                         {kBilevel, TiffG4, "TIFF Group4"}};
    for (const auto& [options, type, format] : cases) {
        SCOPED_TRACE(format);
        const std::string source = picture("source.tif", options);
        woxImgProcessor processor(source.c_str());
        processor.setParameter(WOXIMG_PARAM::SwapRgbToBgr, type == Bmp || type == Png ? 1 : 0);
        processor.encode((dir / "out").c_str(), type);
        EXPECT_THAT(outputOf({"identify", "-format", "%m %C", dir / "out"}), StartsWith(format));
        EXPECT_TRUE(rgbOfFile(dir / "out") == rgbOfFile(source));
    }
}

TEST_F(ImageProcessor, AFullDiskFailsTheEncodeAndNothingElse) {
    woxImgProcessor processor(picture("a.tif", kBilevel).c_str());
    for (const WOXIMG_ENCODETYPE type : {TiffG4, Bmp, Dib, CcittG4, Ioca, AfpOverlay, Png, Flate}) {
        EXPECT_NE(imageErrorOf([&] { processor.encode("/dev/full", type); }), "")
            << woxImgUtils::getEncodeTypeName(type);
    }
    EXPECT_EQ(woxImgProcessor::getLogger(), &log);
    EXPECT_EQ(woxImgUtils::getImageType(processor.encode(TiffG4)), WOXIMG_IMGTYPE::Tiff);
}

TEST_F(ImageProcessor, ADamagedImageDoesNotAffectTheNext) {
    const std::string tiff = test::readFile(picture("a.tif", kColor));
    std::string jpeg = test::readFile(picture("a.jpg", kColor));
    jpeg.replace(jpeg.find("\xFF\xC0") + 2, 2, "\x00\x03", 2);

    EXPECT_THAT(imageErrorOf([&] { woxImgProcessor(asBytes(tiff).first(60)).decode(); }), StartsWith("TIL020"));
    EXPECT_THAT(imageErrorOf([&] { woxImgProcessor(asBytes(jpeg)).decode(); }), StartsWith("TIL044"));
    EXPECT_TRUE(rgbOf(*woxImgProcessor(asBytes(tiff)).getDIBData()) == rgbOfFile(dir / "a.tif"));
}

TEST_F(ImageProcessor, TellsOfEveryPictureThatItKeepsOnlyInPart) {
    static std::vector<std::string> told;
    told.clear();
    woxImgProcessor::setPartialImageHandler([](const char* warning) { told.emplace_back(warning); });
    const test::ioca::Picture picture = test::ioca::rings(80, 100);
    for (const bool ignoreErrors : {false, true}) {
        for (const std::string& data : {test::ioca::strip(picture), test::ioca::damagedG4(picture, 40)}) {
            woxImgProcessor processor(asBytes(test::ioca::image(picture, zioca::Compression::G4, data)));
            processor.setParameter(WOXIMG_PARAM::IgnoreDecompressionError, int{ignoreErrors});
            imageErrorOf([&] { processor.getDIBData(); });
        }
    }
    woxImgProcessor::setPartialImageHandler(nullptr);
    EXPECT_THAT(told, ElementsAre(HasSubstr("Image Height=100, Rows decoded=40")));
}

TEST_F(ImageProcessor, EveryEncodeIsFlippedAndResizedAlike) {
    woxImgProcessor processor(picture("a.tif", kColor).c_str());
    const std::string flipped = rgbOfFile(picture("flipped.tif", {"-flip"}));
    processor.setParameter(WOXIMG_PARAM::FlipImage, 1);
    for (int run = 0; run < 2; ++run) EXPECT_TRUE(rgbOf(_woxImgDIB(processor.encode(Dib))) == flipped);

    processor.setParameter(WOXIMG_PARAM::ResizeWidth, 100);
    processor.setParameter(WOXIMG_PARAM::ColorSpace, WOXIMG_COLORSPACE::GrayScale);
    std::optional<_woxImgInfo> info;
    processor.encode(info, Flate);
    ASSERT_TRUE(info);
    EXPECT_EQ(std::tie(info->width, info->height, info->bitsPerPixel), std::tuple(100, 9, 8));
    EXPECT_EQ(info->compression, WOXIMG_COMPRESSION::AdobeDeflate);
}

TEST_F(ImageProcessor, ChoosesTheSmallestEncoding) {
    woxImgProcessor processor(picture("a.tif", kBilevel).c_str());
    const woxBytes g4 = processor.encode(CcittG4);
    const woxBytes flate = processor.encode(Flate);

    WOXIMG_ENCODETYPE types[] = {Dib, CcittG4, Flate, CcittG4, Png};
    const woxImgEncoding best = processor.encode(types);
    EXPECT_EQ(best.type, flate.size() < g4.size() ? Flate : CcittG4);
    EXPECT_EQ(best.data, best.type == Flate ? flate : g4);
    EXPECT_THAT(types, ElementsAre(Dib, CcittG4, Flate, None, Png));

    WOXIMG_ENCODETYPE unsuitable[] = {Png, Jpeg};
    EXPECT_EQ(processor.encode(unsuitable).type, None);
}

TEST_F(ImageProcessor, ChoosesAsAWholeSearchDoesWhenItGivesUpLosingEncodingsEarly) {
    constexpr int kWidth = 600;
    constexpr int kHeight = 200;
    std::mt19937 random(5);
    std::uniform_int_distribution<int> runLength(1, 30);
    std::vector<std::vector<bool>> stripes(kHeight, std::vector<bool>(kWidth));
    for (std::vector<bool>& row : stripes) {
        bool black = false;
        for (int x = 0; x < kWidth; black = !black) {
            for (int end = std::min(kWidth, x + runLength(random)); x < end; ++x) row[x] = black;
        }
    }
    const auto shapes = [](int x, int y) { return (x - 300) * (x - 300) + (y - 100) * (y - 100) < 80 * 80 || x < 90; };
    const auto checks = [](int x, int y) { return (x + y) % 2 == 1; };
    const auto striped = [&](int x, int y) -> bool { return stripes[y][x]; };
    using Types = std::vector<WOXIMG_ENCODETYPE>;
    const Types kAll = {CcittG3, CcittG4, Flate};
    // Each entry wins somewhere, and the source's own data is kept or beaten; a logged search encodes every entry
    // whole.
    const struct {
        const char* name;
        std::function<bool(int, int)> black;
        Types types;
        WOXIMG_ENCODETYPE winner;
    } kCases[] = {
        {"shapes", shapes, kAll, CcittG4},
        {"checks", checks, kAll, Flate},
        {"stripes", striped, kAll, Flate},
        {"stripes", striped, {CcittG3, CcittG4}, CcittG3},
        {"stripes", striped, {CcittG4, CcittG3}, CcittG3},
    };
    for (const auto& [name, black, types, winner] : kCases) {
        std::string pixels = "P1\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n";
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) pixels += black(x, y) ? "1 " : "0 ";
            pixels += '\n';
        }
        Options command = {"convert", dir.write(std::string(name) + ".pbm", pixels)};
        command.insert(command.end(), kBilevel.begin(), kBilevel.end());
        command.push_back(dir / (std::string(name) + ".tif"));
        outputOf(command);
        woxImgProcessor processor(command.back().c_str());
        processor.setParameter(WOXIMG_PARAM::ColorSpace, WOXIMG_COLORSPACE::BlackWhite);

        const auto search = [&](WOXIMG_LOGLEVEL level) {
            log.setLogLevel(level);
            Types list = types;
            return processor.encode(list);
        };
        const woxImgEncoding quiet = search(WOXIMG_LOGLEVEL::Error);
        const woxImgEncoding logged = search(WOXIMG_LOGLEVEL::Info);
        EXPECT_EQ(quiet.type, winner) << name;
        EXPECT_EQ(quiet.type, logged.type) << name;
        EXPECT_TRUE(quiet.data == logged.data) << name;
    }
}

TEST_F(ImageProcessor, KeepsTheSourceDataOnlyWhenNothingIsToChange) {
    woxImgProcessor processor(picture("a.tif", kBilevel).c_str());
    processor.setParameter(WOXIMG_PARAM::ColorSpace, WOXIMG_COLORSPACE::BlackWhite);
    log.setLogLevel(WOXIMG_LOGLEVEL::Info);
    WOXIMG_ENCODETYPE types[] = {CcittG4};

    const woxImgEncoding kept = processor.encode(types);
    EXPECT_EQ(kept.data, processor.getEncodedData());
    EXPECT_TRUE(kept.fromSource);
    EXPECT_THAT(std::exchange(log.text, {}), HasSubstr("same as input image"));

    processor.setParameter(WOXIMG_PARAM::FlipImage, 1);
    const woxImgEncoding flipped = processor.encode(types);
    EXPECT_EQ(flipped.data, processor.encode(CcittG4));
    EXPECT_FALSE(flipped.fromSource);
    EXPECT_THAT(log.text, Not(HasSubstr("same as input image")));
}

TEST_F(ImageProcessor, PassesFaxDataToIocaUnlessItMustBeAligned) {
    woxImgProcessor processor(picture("a.tif", kBilevel).c_str());
    std::optional<_woxImgInfo> info;
    const woxBytes ioca = processor.encode(info, Ioca);
    EXPECT_NE(asText(ioca).find(asText(processor.getEncodedData())), std::string_view::npos);
    EXPECT_FALSE(info);

    processor.setParameter(WOXIMG_PARAM::ByteAlignData, 1);
    processor.encode(info, Ioca);
    EXPECT_TRUE(info);
}

TEST_F(ImageProcessor, CountsColorsButNotPadding) {
    const woxImgDIBPtr dib = woxImgDIBUtils::createDIB(13, 1, 1, 300, 300, {}, WOXIMG_PHOTOMETRIC::BlackIsZero);
    for (int x = 0; x < 13; ++x) woxImgDIBUtils::setPixelIndex(dib.get(), x, 0, 1);
    EXPECT_EQ(woxImgProcessor(dib->block()).getUniqueColorsCount(woxImgProcessor::kNoColorLimit), 1);

    for (const char* name : {"a.tif", "a.png"}) {
        const std::string path = picture(name, kColor);
        woxImgProcessor processor(path.c_str());
        EXPECT_LE(processor.getUniqueColorsCount(4), 13) << name;
        EXPECT_EQ(processor.getUniqueColorsCount(1000), std::stoi(outputOf({"identify", "-format", "%k", path})));
        EXPECT_TRUE(rgbOf(*processor.getDIBData()) == rgbOfFile(path)) << name;
    }
}

TEST_F(ImageProcessor, DemotesOnlyToALowerKnownDepth) {
    woxImgProcessor processor(picture("a.tif", kColor).c_str());
    for (const int depth : {1, 4, 8}) EXPECT_EQ(processor.bitDemote(depth, WOXIMG_DITHER::Bayer)->bitCount(), depth);
    for (const int depth : {0, 2, 24}) EXPECT_EQ(processor.bitDemote(depth, WOXIMG_DITHER::Bayer), nullptr);

    processor.setParameter(WOXIMG_PARAM::SkipGrayscaleForDither, 1);
    EXPECT_THAT(imageErrorOf([&] { processor.bitDemote(1, WOXIMG_DITHER::Bayer); }), StartsWith("TIL034"));
}

TEST_F(ImageProcessor, CodesAPageOfColouredIndexesToFaxAsItsTwinOfGreyLevels) {
    // A rendered page holds palette indexes; each row is made grey as the fax coding dithers it. The twin holds the
    // grey levels of the same colours under the grey ramp. Rows of 45 pixels end inside a byte and a block of 16.
    constexpr int kWidth = 45, kHeight = 23;
    std::mt19937 random(7);
    woxImgPalette colors(256);
    for (_woxRGBQuad& color : colors) {
        color = {static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), 0};
    }
    const woxImgDIBPtr indexed =
        woxImgDIBUtils::createDIB(kWidth, kHeight, 8, 200, 200, colors, WOXIMG_PHOTOMETRIC::Palette);
    indexed->setPalette(colors);
    const woxImgDIBPtr grays = woxImgDIBUtils::createDIB(
        kWidth, kHeight, 8, 200, 200, woxImgDIBUtils::getGrayColorTable(256, true), WOXIMG_PHOTOMETRIC::BlackIsZero);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Runs of one index, as blank paper gives, between single pixels.
            const auto index = static_cast<uint8_t>(x < 20 ? y : random());
            indexed->row(y)[x] = index;
            grays->row(y)[x] = woxImgUtils::rgb2gs(colors[index].red, colors[index].green, colors[index].blue);
        }
    }
    const auto coded = [&](const _woxImgDIB& page, int method, WOXIMG_ENCODETYPE type) {
        const std::string path = dir / "page.tif";
        {
            woxImgFileIOStream stream(path.c_str(), WOXIMG_SRM_OPRN_TYPE::Write);
            woxImgProcessor processor(&stream, type);
            processor.setParameter(WOXIMG_PARAM::ColorSpace, WOXIMG_COLORSPACE::GrayScale);
            processor.setParameter(WOXIMG_PARAM::Photometric, WOXIMG_PHOTOMETRIC::BlackIsZero);
            processor.setParameter(WOXIMG_PARAM::DitherMethod, method);
            processor.pageInitialize(nullptr);
            processor.encode(&page);
            processor.pageFinalize();
            processor.finalize();
        }
        return rgbOfFile(path);
    };
    for (const WOXIMG_ENCODETYPE type : {TiffG4, TiffG3_1D}) {
        for (const int method : {0, 1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << woxImgUtils::getEncodeTypeName(type) << " dither " << method);
            const std::string twin = coded(*grays, method, type);
            EXPECT_TRUE(coded(*indexed, method, type) == twin);
            ASSERT_EQ(twin.size(), size_t{3} * kWidth * kHeight);
            EXPECT_NE(twin.find('\0'), std::string::npos);
            EXPECT_NE(twin.find('\xFF'), std::string::npos);
        }
    }
}

/// A bitmap of `bits` per pixel, of random rows under a random palette up to 8 bits.
woxImgDIBPtr randomBitmap(int bits, std::mt19937& random) {
    constexpr int kWidth = 45, kHeight = 23;
    woxImgPalette colors(bits <= 8 ? size_t{1} << bits : 0);
    for (_woxRGBQuad& color : colors) {
        color = {static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), 0};
    }
    woxImgDIBPtr dib = woxImgDIBUtils::createDIB(kWidth, kHeight, bits, 200, 200, colors, WOXIMG_PHOTOMETRIC::Palette);
    dib->setPalette(colors);
    for (uint8_t& byte : dib->pixels()) byte = static_cast<uint8_t>(random());
    return dib;
}

// A bitmap in memory turns grey where it lies, without a decoded copy, and must come out as the copy would.
TEST_F(ImageProcessor, TurnsABitmapInMemoryGreyAsItsDecodedCopy) {
    std::mt19937 random(11);
    for (const int bits : {24, 32, 48}) {
        SCOPED_TRACE(bits);
        const woxImgDIBPtr dib = randomBitmap(bits, random);
        woxImgProcessor decoded(dib->block());
        const woxImgDIBPtr fromCopy = woxImgProcessor::convertToGrayscale(decoded.getDIBData(), nullptr);
        woxImgProcessor inMemory(dib->block());
        const woxImgDIBPtr inPlace = inMemory.convertToGrayscale();
        ASSERT_TRUE(fromCopy && inPlace);
        EXPECT_TRUE(std::ranges::equal(inPlace->block(), fromCopy->block()));
    }
}

// A page that is not needed afterwards is written as its indexes under their greys without a copy of it; the file
// must be the one that the copy gives.
TEST_F(ImageProcessor, EncodesAPageInPlaceAsItEncodesACopy) {
    std::mt19937 random(13);
    const auto coded = [&](_woxImgDIB& page, WOXIMG_ENCODETYPE type, bool inPlace) {
        const std::string path = dir / "page.out";
        {
            woxImgFileIOStream stream(path.c_str(), WOXIMG_SRM_OPRN_TYPE::Write);
            woxImgProcessor processor(&stream, type);
            processor.setParameter(WOXIMG_PARAM::ColorSpace, WOXIMG_COLORSPACE::GrayScale);
            processor.setParameter(WOXIMG_PARAM::FillDataWithGrayscaleValue, 0);
            processor.pageInitialize(nullptr);
            inPlace ? processor.encodeInPlace(page) : processor.encode(&page);
            processor.pageFinalize();
            processor.finalize();
        }
        return test::readFile(path);
    };
    for (const WOXIMG_ENCODETYPE type : {Png, TiffLzw, TiffPackBits, TiffUncompressed, TiffG4}) {
        SCOPED_TRACE(woxImgUtils::getEncodeTypeName(type));
        const woxImgDIBPtr page = randomBitmap(8, random);
        const _woxImgDIB before = *page;
        const std::string fromCopy = coded(*page, type, false);
        EXPECT_TRUE(std::ranges::equal(page->block(), before.block()));
        EXPECT_TRUE(coded(*page, type, true) == fromCopy);
        EXPECT_TRUE(std::ranges::equal(page->pixels(), before.pixels()));
    }
}

}  // namespace
