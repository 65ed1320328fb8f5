#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
#include <cstddef>

// From the sanitizer's runtime, whose headers the compiler need not ship.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "deplibs/wox/libimage/Encoder/woxImgCCITTEncoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgJPEGEncoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgTIFFEncoder.h"
#include "deplibs/wox/libimage/General/woxImgFileIOStream.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"
#include "tests/deplibs/wox/libimage/ImageLibraryTest.h"
#include "tests/deplibs/wox/libimage/Tiff/TiffFixture.h"

namespace {

using enum WOXIMG_ENCODETYPE;

class TiffEncoder : public TiffFixture {
protected:
    /// The file of what `feed` gives an encoder.
    std::string written(WOXIMG_ENCODETYPE type, auto feed, std::string path = {}) {
        if (path.empty()) path = newPath();
        woxImgFileIOStream stream(path.c_str(), WOXIMG_SRM_OPRN_TYPE::Write);
        woxImgTIFFEncoder encoder(&stream);
        encoder.setEncodeType(type);
        encoder.pageInitialize(&parameters, nullptr);
        feed(encoder);
        encoder.finalize();
        return path;
    }

    std::string encoded(WOXIMG_ENCODETYPE type, const Words& sources, const std::string& path = {}) {
        const auto feed = [&](woxImgEncoder& encoder) {
            for (const std::string& source : sources) {
                woxImgTIFFDecoder decoder(source.c_str());
                encoder.encode(&decoder);
            }
        };
        return written(type, feed, path);
    }

    static std::string tiffinfo(const std::string& file) {
        const test::ProcessResult result = test::run({"tiffinfo", "-D", "-s", file});
        EXPECT_EQ(result.status, 0) << result.err;
        return result.out;
    }
};

using CcittEncoder = TiffFixture;

/// Rows of an image, black when it is bilevel, of which only the first `goodRows` can be read; the next read gives
/// `status`. Its pixels have 1, 8 (grey) or 24 (RGB) bits.
class CutDecoder final : public woxImgDecoder {
public:
    CutDecoder(int width, int height, int goodRows, woxImgRowStatus status, int bits = 1)
        : goodRows_(goodRows), status_(status), bits_(bits) {
        info_.emplace();
        info_->width = width;
        info_->height = height;
        info_->bitsPerPixel = bits;
        info_->samplesPerPixel = bits == 24 ? 3 : 1;
        info_->bitsPerSample = bits / info_->samplesPerPixel;
        if (bits == 24) info_->photometric = WOXIMG_PHOTOMETRIC::Rgb;
        setName("cut");
    }

    woxImgDecoderKind getType() const override { return woxImgDecoderKind::RawData; }
    const char* getTypeString() const override { return "cut"; }
    void readHeader() override {}
    void chkDecodable() override {}
    void decode(const woxImgParams*) override {}
    woxImgRowStatus readNextLine(std::span<uint8_t> row) override {
        if (rowsRead_ == goodRows_) return status_;
        std::ranges::fill(row, 0xFF);
        ++rowsRead_;
        return woxImgRowStatus::Delivered;
    }
    size_t getScanLineSize() override { return bytesPerRow(info_->width, bits_); }
    int getDecodeBPS() override { return bits_; }
    woxBytes getEncodedData() override { return {}; }
    _woxImgBandData getEncodedBandData() override { return {}; }
    int getPageCount() override { return 1; }
    bool doesPageExist(int page) override { return page == 0; }
    woxBytes getEncodedTileData(int) override { return {}; }
    void decodeTileImage(const woxImgParams*, int) override {}

private:
    int goodRows_;
    woxImgRowStatus status_;
    int bits_;
    int rowsRead_ = 0;
};

TEST_F(TiffEncoder, WritesPagesThatOthersReadBack) {
    const Words bilevel = {picture(kBilevel), picture(kBilevel, "200x9"),
                           picture(kBilevel + Words{"-define", "quantum:polarity=min-is-white"})};
    const Words mixed = {picture(kRgb, "300x200"), picture(kGray), picture(kCmyk), bilevel[0]};
    const std::tuple<WOXIMG_ENCODETYPE, Words, const char*> cases[] = {
        {TiffUncompressed, mixed, "None"},
        {TiffG3_1D, bilevel, "CCITT Group 3"},
        {TiffG3_2D, bilevel, "2-d encoding"},
        {TiffG4, bilevel, "CCITT Group 4"},
        {TiffLzw, mixed, "LZW"},
        {TiffPackBits, mixed, "PackBits"},
        {TiffJpeg, {mixed[0], mixed[1], mixed[0]}, "JPEG"},
    };
    parameters.set(WOXIMG_PARAM::JpegQuality, 95);
    for (const auto& [type, sources, compression] : cases) {
        SCOPED_TRACE(compression);
        const std::string file = encoded(type, sources);
        EXPECT_THAT(tiffinfo(file), HasSubstr(compression));
        std::string expected;
        for (const std::string& source : sources) expected += rgbOf(source);
        EXPECT_LE(meanDifference(rgbOf(file), expected), type == TiffJpeg ? 2 : 0);
    }
}

TEST_F(TiffEncoder, KeepsThePalette) {
    for (const Words& kind : {kPalette, kPalette4}) {
        const std::string source = picture(kind);
        const std::string file = encoded(TiffLzw, {source});
        EXPECT_TRUE(rgbOf(*decoded(file)) == rgbOf(source));
        // A colour map holds each byte times 256, which ImageMagick may round down by one.
        EXPECT_LE(meanDifference(rgbOf(file), rgbOf(source)), 1);
    }
}

TEST_F(TiffEncoder, KeepsTheColoursOfATwoColourPalette) {
    const std::string source = picture({"-colors", "2", "-type", "Palette"});
    for (const WOXIMG_ENCODETYPE type : {TiffUncompressed, TiffLzw, TiffPackBits}) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_LE(meanDifference(rgbOf(encoded(type, {source})), rgbOf(source)), 1);
    }
    // Fax codings hold black and white only.
    EXPECT_THAT(tiffinfo(encoded(TiffG4, {source})), HasSubstr("min-is-white"));
}

TEST_F(TiffEncoder, EncodesABitmapWithBothResolutions) {
    const std::string source = picture(kBilevel + Words{"-units", "PixelsPerInch", "-density", "204x98"});
    const std::string file = written(TiffG4, [&](woxImgEncoder& encoder) { encoder.encode(decoded(source).get()); });
    EXPECT_THAT(tiffinfo(file), HasSubstr("Resolution: 204, 98 pixels/inch"));
    EXPECT_TRUE(rgbOf(file) == rgbOf(source));
}

TEST_F(TiffEncoder, CodesGroup4PagesInEitherFillOrder) {
    const std::string source = picture(kBilevel, "300x41");
    for (const auto& [option, order] : {std::pair("msb2lsb", "msb-to-lsb"), {"lsb2msb", "lsb-to-msb"}}) {
        SCOPED_TRACE(order);
        const std::string file = encoded(TiffG4, {tiffcp(source, {"-f", option})});
        EXPECT_THAT(tiffinfo(file), HasSubstr(std::string("FillOrder: ") + order));
        EXPECT_TRUE(rgbOf(file) == rgbOf(source));
    }
}

TEST_F(TiffEncoder, ReducesGrayForTheFaxCodings) {
    const std::string source = picture(kGray);
    parameters.set(WOXIMG_PARAM::Photometric, WOXIMG_PHOTOMETRIC::BlackIsZero);
    const Words average = {"-scale", "1x1!"};
    EXPECT_LT(meanDifference(rgbOf(encoded(TiffG4, {source}), average), rgbOf(source, average)), 10);

    parameters.set(WOXIMG_PARAM::DitherMethod, 0);
    EXPECT_TRUE(rgbOf(encoded(TiffG4, {source})) == rgbOf(source, {"-threshold", "50%"}));
}

TEST_F(TiffEncoder, ReducesABitmapOfGreyLevelsAsTheSameLevelsInColour) {
    // A rendered page is such a bitmap: 8 bits whose palette is the grey ramp, coded from its rows as they stand.
    const woxImgDIBPtr gray = decoded(picture(kGray));
    ASSERT_EQ(gray->bitCount(), 8);
    ASSERT_TRUE(std::ranges::equal(gray->palette(), woxImgDIBUtils::getGrayColorTable(256, true)));
    const woxImgDIBPtr rgb =
        woxImgDIBUtils::createDIB(gray->width(), gray->height(), 24, 240, 240, {}, WOXIMG_PHOTOMETRIC::Rgb);
    for (int y = 0; y < gray->height(); ++y) {
        for (int x = 0; x < gray->width(); ++x) std::fill_n(&rgb->row(y)[3 * x], 3, gray->row(y)[x]);
    }
    // Whatever the parameter says, grey levels made or found read black first.
    parameters.set(WOXIMG_PARAM::Photometric, WOXIMG_PHOTOMETRIC::WhiteIsZero);
    for (const int method : {0, 1, 2, 3}) {
        SCOPED_TRACE(method);
        parameters.set(WOXIMG_PARAM::DitherMethod, method);
        const auto coded = [&](const _woxImgDIB& source) {
            return rgbOf(written(TiffG4, [&](woxImgEncoder& encoder) { encoder.encode(&source); }));
        };
        EXPECT_TRUE(coded(*gray) == coded(*rgb));
    }
}

TEST_F(TiffEncoder, ReducesColourForTheFaxCodings) {
    // Parameter 16 says how the levels of a grey source read; here the levels are made from the colours.
    parameters.set(WOXIMG_PARAM::Photometric, WOXIMG_PHOTOMETRIC::Palette);
    parameters.set(WOXIMG_PARAM::DitherMethod, 0);
    for (const Words& kind : {kPalette4, kPalette, kRgb, kCmyk}) {
        const std::string source = picture(kind);
        const std::string file = encoded(TiffG4, {source});
        EXPECT_THAT(tiffinfo(file), HasSubstr("CCITT Group 4"));
        // ImageMagick weighs the colours a little differently, which moves a few pixels across the threshold.
        EXPECT_LT(meanDifference(rgbOf(file), rgbOf(source, {"-colorspace", "Gray", "-threshold", "50%"})), 20);
    }
}

TEST_F(TiffEncoder, FillsALargerPageWithWhite) {
    parameters.set(WOXIMG_PARAM::OutputWidth, 70);
    parameters.set(WOXIMG_PARAM::OutputHeight, 33);
    for (const Words& kind : {kBilevel, kGray, kRgb}) {
        const std::string source = picture(kind);
        EXPECT_TRUE(rgbOf(encoded(TiffLzw, {source})) == rgbOf(source, {"-background", "white", "-extent", "70x33"}));
    }
}

TEST_F(TiffEncoder, TakesPagesThatAreCodedAlready) {
    const std::tuple<WOXIMG_ENCODETYPE, Words, const char*> cases[] = {
        {TiffG4, kBilevel, "g4"}, {TiffLzw, kRgb, "lzw:2"}, {TiffJpeg, kRgb, "jpeg"}, {TiffJpeg, kRgb, "jpeg:r"}};
    for (const auto& [type, kind, compression] : cases) {
        const std::string source = tiffcp(picture(kind), {"-c", compression, "-r", "32"});
        woxImgTIFFDecoder page(source.c_str());
        const std::string file = written(
            type, [&](woxImgEncoder& encoder) { encoder.addEncodedPageData(page.getInfo(), page.getEncodedData()); });
        EXPECT_TRUE(rgbOf(file) == rgbOf(source)) << compression;
    }
}

TEST_F(TiffEncoder, WritesTheDocumentProperties) {
    const Words pages(2, picture(kBilevel));
    parameters[WOXIMG_PARAM::Title].setText("100%s");
    parameters[WOXIMG_PARAM::Keywords].setText("k");
    parameters[WOXIMG_PARAM::Copyright].setText("ours");
    parameters[WOXIMG_PARAM::Producer].setText("Maker");
    const std::string dated = test::outputOf({"tiffdump", encoded(TiffG4, pages)});
    const std::string secondPage = dated.substr(dated.find("Directory 1"));
    for (const char* text : {"<Maker\\0>", "ImageDescription (270) ASCII (2) 11<Keywords=k",
                             "DocumentName (269) ASCII (2) 6<100%s", "DateTime (306) ASCII (2) 20<", "<ours\\0>"}) {
        EXPECT_THAT(secondPage, HasSubstr(text));
    }
    // Readers know every tag.
    EXPECT_EQ(test::run({"tiffinfo", encoded(TiffG4, pages)}).err, "");

    parameters[WOXIMG_PARAM::Producer].setText("DevTest");
    const std::string repeatable = test::outputOf({"tiffdump", encoded(TiffG4, pages)});
    EXPECT_THAT(repeatable, testing::AllOf(HasSubstr("100%s"), Not(HasSubstr("DateTime")), Not(HasSubstr("ours"))));
}

TEST_F(TiffEncoder, ReportsAFullDisk) {
    EXPECT_NE(errorOf([&] { encoded(TiffG4, {picture(kBilevel)}, "/dev/full"); }), "no error");
}

TEST_F(TiffEncoder, WritesMorePagesThanSixteenBitsCount) {
    constexpr int kPages = 70'000;
    _woxImgInfo info;
    info.width = 32;
    info.height = 1;
    for (const auto usage : {WOXIMG_MEM_USAGE::TempFiles, WOXIMG_MEM_USAGE::Memory}) {
        woxImgProcessor::setMemUsage(usage);
        const std::string file = written(TiffUncompressed, [&](woxImgEncoder& encoder) {
            for (int page = 0; page < kPages; ++page) {
                uint8_t row[4];
                storeBigEndian<4>(row, page);
                encoder.addEncodedPageData(&info, row);
            }
        });

        woxImgTIFFDecoder decoder(file.c_str());
        ASSERT_EQ(decoder.getPageCount(), kPages);
        for (int page = 0; page < kPages; ++page) {
            decoder.setPageNumber(page);
            ASSERT_EQ(readBigEndian<int>(decoder.getEncodedData(), 0), page);
        }
    }
}

/// The most memory the process has held, in kilobytes. AddressSanitizer holds freed memory back for a while, so
/// there the bytes its allocator holds for live blocks are counted instead, each time it is asked.
long heldKilobytes() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#endif
}

TEST_F(TiffEncoder, KeepsNoMoreThanItsBudgetOfPagesInMemory) {
    // Pages that no coding shrinks, each numbered: 4,000 of 16 KB make 64 MB of strips, and 100,000 of 64 bytes make
    // 60 MB or more of page descriptions, of which memory may hold only the budget.
    const struct {
        int pages;
        int width;
        int height;
    } runs[] = {{4'000, 1024, 128}, {100'000, 64, 8}};
    woxImgProcessor::setMemUsage(WOXIMG_MEM_USAGE::Memory);

    for (const auto& run : runs) {
        SCOPED_TRACE(run.pages);
        _woxImgInfo info;
        info.width = run.width;
        info.height = run.height;
        woxBytes strip(bytesPerRow(info.width, 1) * info.height);
        std::mt19937 random(24);
        std::ranges::generate(strip, [&] { return static_cast<uint8_t>(random()); });

        EXPECT_EXIT(
            {
                const long before = heldKilobytes();
                long peak = before;
                const std::string file = written(TiffUncompressed, [&](woxImgEncoder& encoder) {
                    for (int page = 0; page < run.pages; ++page) {
                        storeBigEndian<4>(strip.data(), page);
                        encoder.addEncodedPageData(&info, strip);
                        if (page % 64 == 0) peak = std::max(peak, heldKilobytes());
                    }
                });
                const long grownKilobytes = std::max(peak, heldKilobytes()) - before;

                woxImgTIFFDecoder decoder(file.c_str());
                bool whole = decoder.getPageCount() == run.pages;
                for (int page = 0; whole && page < run.pages; page += run.pages / 8 - 1) {
                    decoder.setPageNumber(page);
                    const woxBytes data = decoder.getEncodedData();
                    storeBigEndian<4>(strip.data(), page);
                    whole = data == strip && decoder.getInfo()->width == run.width;
                }
                std::exit(whole && grownKilobytes < 32 * 1024 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST_F(TiffEncoder, WritesTheSameFileWhetherItsPagesWaitInMemoryOrInAFile) {
    const Words colours = {picture(kPalette), picture(kPalette4), picture(kGray)};
    const std::pair<WOXIMG_ENCODETYPE, Words> cases[] = {
        {TiffLzw, colours},
        {TiffJpeg, {picture(kRgb, "300x200"), picture(kGray)}},
        {TiffG4, {picture(kBilevel), picture(kBilevel, "200x9")}},
    };
    parameters[WOXIMG_PARAM::Producer].setText("DevTest");
    for (const auto& [type, sources] : cases) {
        SCOPED_TRACE(static_cast<int>(type));
        woxImgProcessor::setMemUsage(WOXIMG_MEM_USAGE::Memory);
        const std::string inMemory = test::readFile(encoded(type, sources));
        woxImgProcessor::setMemUsage(WOXIMG_MEM_USAGE::TempFiles);
        EXPECT_TRUE(test::readFile(encoded(type, sources)) == inMemory);
    }
    woxImgProcessor::setMemUsage(WOXIMG_MEM_USAGE::Memory);
}

TEST_F(CcittEncoder, WritesBareFaxData) {
    const std::string source = picture(kBilevel + Words{"-define", "quantum:polarity=min-is-black"});
    for (const auto& [type, option] : {std::pair(CcittG3, "-3"), {CcittG4, "-4"}}) {
        woxImgTIFFDecoder decoder(source.c_str());
        _woxImgInfo wider = *decoder.getInfo();
        wider.width = 64;
        woxImgBufferIOStream stream("fax", WOXIMG_SRM_OPRN_TYPE::Write);
        woxImgCCITTEncoder encoder(&stream);
        encoder.setEncodeType(type);
        encoder.setInvert(true);
        encoder.initialize(&parameters, &wider);
        encoder.encode(&decoder);
        EXPECT_TRUE(stream.view().empty());
        encoder.finalize();

        const std::string file = newPath();
        test::outputOf({"fax2tiff", "-M", option, "-X", "64", "-o", file, dir.write("bare", asText(stream.view()))});
        EXPECT_TRUE(rgbOf(file, {"-crop", "64x29+0+0"}) == rgbOf(source, {"-background", "white", "-extent", "64x29"}))
            << option;
    }
}

TEST_F(CcittEncoder, NeverInvertsBitmapsOrSingleRows) {
    const std::string source = picture(kBilevel + Words{"-define", "quantum:polarity=min-is-white"});
    woxImgTIFFDecoder reference(tiffcp(source, {"-c", "g4"}).c_str());
    const woxImgDIBPtr dib = decoded(source);
    for (const bool whole : {true, false}) {
        woxImgBufferIOStream stream("fax", WOXIMG_SRM_OPRN_TYPE::Write);
        woxImgCCITTEncoder encoder(&stream);
        encoder.setInvert(true);
        encoder.initialize(&parameters, reference.getInfo());
        if (whole) encoder.encode(dib.get());
        for (int y = 0; !whole && y < kHeight; ++y) encoder.writeLine(dib->row(y));
        encoder.finalize();
        EXPECT_EQ(stream.getData(), reference.getEncodedData());
    }
}

TEST_F(CcittEncoder, CodesTheRowsThatTheDecoderGivesUpToTheDescribedHeight) {
    const struct {
        int height;
        int goodRows;
        int rowsCoded;
    } kCases[] = {{5, 3, 3}, {5, 9, 5}};
    for (const auto& [height, goodRows, rowsCoded] : kCases) {
        CutDecoder decoder(16, height, goodRows, woxImgRowStatus::End);
        woxImgBufferIOStream stream("fax", WOXIMG_SRM_OPRN_TYPE::Write);
        woxImgCCITTEncoder encoder(&stream);
        encoder.initialize(&parameters, decoder.getInfo());
        encoder.encode(&decoder);
        encoder.finalize();

        const std::string file = newPath();
        test::outputOf({"fax2tiff", "-M", "-4", "-X", "16", "-o", file, dir.write("bare", asText(stream.view()))});
        // fax2tiff takes the end of the data for one more row, which comes out white.
        const std::string rgb = rgbOf(file);
        const size_t black = size_t{3} * 16 * rowsCoded;
        EXPECT_EQ(rgb.substr(0, black), std::string(black, '\0')) << goodRows;
        EXPECT_EQ(rgb.substr(black), std::string(size_t{3} * 16, '\xFF')) << goodRows;
    }
}

/// A bilevel bitmap whose rows are runs of white and black by turns, from a white one; 1 is black.
woxImgDIBPtr bitmapOfRuns(int width, const std::vector<std::vector<int>>& rows) {
    woxImgDIBPtr dib =
        woxImgDIBUtils::createDIB(width, std::ssize(rows), 1, 300, 300, {}, WOXIMG_PHOTOMETRIC::WhiteIsZero);
    for (size_t y = 0; y < rows.size(); ++y) {
        int x = 0;
        bool black = false;
        for (const int run : rows[y]) {
            for (int end = x + run; x < end; ++x) {
                if (black) dib->row(y)[x / 8] |= static_cast<uint8_t>(0x80 >> x % 8);
            }
            black = !black;
        }
        // Padding bits are no pixels.
        for (; x % 8 != 0; ++x) dib->row(y)[x / 8] |= static_cast<uint8_t>(0x80 >> x % 8);
    }
    return dib;
}

woxImgDIBPtr noiseBitmap(int width, int height, double blackShare) {
    std::mt19937 random(11);
    std::bernoulli_distribution isBlack(blackShare);
    std::vector<std::vector<int>> rows(height);
    for (std::vector<int>& runs : rows) {
        runs.push_back(0);
        bool black = false;
        for (int x = 0; x < width; ++x) {
            if (isBlack(random) != black) {
                runs.push_back(0);
                black = !black;
            }
            ++runs.back();
        }
    }
    return bitmapOfRuns(width, rows);
}

TEST_F(CcittEncoder, GivesUpGroup3OnlyWhereItsCodeWouldReachTheSizeLimit) {
    // Nothing when the encoder gave up; a result that reaches the limit is written all the same.
    const auto group3 = [&](const _woxImgDIB& dib, uint64_t limit) -> std::optional<woxBytes> {
        woxImgBufferIOStream stream("fax", WOXIMG_SRM_OPRN_TYPE::Write);
        stream.setSizeLimit(limit);
        woxImgCCITTEncoder encoder(&stream);
        encoder.setEncodeType(CcittG3);
        const _woxImgInfo info = woxImgUtils::getImgInfo(dib.header());
        encoder.initialize(&parameters, &info);
        encoder.encode(&dib);
        encoder.finalize();
        if (stream.view().empty()) return std::nullopt;
        EXPECT_EQ(stream.reachedSizeLimit(), stream.view().size() >= limit);
        return stream.takeData();
    };
    // The long runs meet every kind of code: make-up codes of either colour, the common ones, 2560 repeated, an empty
    // white run; the noise meets the short codes.
    const std::pair<const char*, woxImgDIBPtr> cases[] = {
        {"long runs", bitmapOfRuns(6003, {{6003},
                                          {0, 6003},
                                          {0, 2624, 3379},
                                          {5300, 703},
                                          {63, 64, 1727, 1728, 1792, 629},
                                          {2623, 2560, 1, 819},
                                          {5184, 1, 818}})},
        {"noise", noiseBitmap(203, 40, 0.5)},
        {"sparse", noiseBitmap(640, 30, 0.03)},
        {"dense", noiseBitmap(333, 20, 0.97)},
        {"repeated rows", bitmapOfRuns(501, {{10, 20, 471},
                                             {10, 20, 471},
                                             {10, 20, 471},
                                             {0, 501},
                                             {0, 501},
                                             {250, 251},
                                             {250, 251},
                                             {250, 251},
                                             {501}})}};
    for (const auto& [name, dib] : cases) {
        const woxBytes whole = group3(*dib, UINT64_MAX).value();
        EXPECT_EQ(group3(*dib, whole.size() + 1), whole) << name;

        // libtiff puts an end of line of 12 bits before each row and fills the last byte, so the code of the runs
        // alone, by which the encoder judges the limit, takes between these many bytes.
        const uint64_t overheadBits = uint64_t{12} * dib->height();
        const uint64_t fewest = (8 * whole.size() - 7 - overheadBits) / 8;
        const uint64_t most = (8 * whole.size() - overheadBits) / 8;
        EXPECT_EQ(group3(*dib, fewest), std::nullopt) << name;
        EXPECT_NE(group3(*dib, most + 1), std::nullopt) << name;
    }
}

TEST_F(CcittEncoder, RefusesWhatItCannotCode) {
    woxImgTIFFDecoder gray(picture(kGray).c_str());
    woxImgCCITTEncoder encoder;
    EXPECT_THAT(errorOf([&] { encoder.initialize(&parameters, gray.getInfo()); }), StartsWith("TIL045"));
    EXPECT_THAT(errorOf([&] { encoder.encode(&gray); }), StartsWith("TIL064"));
    EXPECT_THAT(errorOf([&] { encoder.writeLine({}); }), StartsWith("TIL046"));
    EXPECT_EQ(errorOf([&] { encoder.encode(static_cast<woxImgDecoder*>(nullptr)); }), "TIL024:  Image decoder is null");
}

TEST_F(CcittEncoder, ReportsARowThatCannotBeReadAndAShortWrite) {
    CutDecoder cut(16, 5, 2, woxImgRowStatus::Failed);
    woxImgBufferIOStream stream("fax", WOXIMG_SRM_OPRN_TYPE::Write);
    woxImgCCITTEncoder encoder(&stream);
    encoder.initialize(&parameters, cut.getInfo());
    EXPECT_EQ(errorOf([&] { encoder.encode(&cut); }), "TIL049: Error while decoding image. Name=cut Linenr=2");

    test::FullStream full;
    woxImgCCITTEncoder toFullDisk(&full);
    CutDecoder whole(16, 5, 5, woxImgRowStatus::End);
    toFullDisk.initialize(&parameters, whole.getInfo());
    toFullDisk.encode(&whole);
    EXPECT_EQ(errorOf([&] { toFullDisk.finalize(); }), "TIL039: Error while writing file (full)");
}

using ImageEncoders = TiffFixture;

TEST_F(ImageEncoders, ReportTheRowThatTheDecoderCannotReadOnEveryRoad) {
    const auto tiff = [this](WOXIMG_ENCODETYPE type) {
        return [this, type](woxImgDecoder& decoder) {
            woxImgBufferIOStream stream("tiff", WOXIMG_SRM_OPRN_TYPE::Write);
            woxImgTIFFEncoder encoder(&stream);
            encoder.setEncodeType(type);
            encoder.pageInitialize(&parameters, nullptr);
            encoder.encode(&decoder);
        };
    };
    const auto jpeg = [this](woxImgDecoder& decoder) {
        woxImgBufferIOStream stream("jpeg", WOXIMG_SRM_OPRN_TYPE::Write);
        woxImgJPEGEncoder encoder(&stream);
        encoder.initialize(&parameters, decoder.getInfo());
        encoder.encode(&decoder);
    };
    const struct {
        const char* road;
        int bits;
        WOXIMG_DITHER dither;
        std::function<void(woxImgDecoder&)> encode;
    } cases[] = {
        {"TIFF rows as they come", 1, WOXIMG_DITHER{0}, tiff(TiffUncompressed)},
        {"TIFF grey levels with a threshold", 8, WOXIMG_DITHER{0}, tiff(TiffG4)},
        {"TIFF grey levels dithered", 8, WOXIMG_DITHER::FloydSteinberg, tiff(TiffG4)},
        {"TIFF colour made grey first", 24, WOXIMG_DITHER{0}, tiff(TiffG4)},
        {"JPEG", 24, WOXIMG_DITHER{0}, jpeg},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        parameters.set(WOXIMG_PARAM::DitherMethod, c.dither);
        CutDecoder cut(16, 5, 2, woxImgRowStatus::Failed, c.bits);
        EXPECT_EQ(errorOf([&] { c.encode(cut); }), "TIL049: Error while decoding image. Name=cut Linenr=2");
    }
}

}  // namespace
