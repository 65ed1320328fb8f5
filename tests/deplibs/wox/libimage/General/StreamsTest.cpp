#include <zlib.h>

#include <optional>

#include "deplibs/wox/libimage/Encoder/woxImgDIBEncoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgFlateEncoder.h"
#include "deplibs/wox/libimage/General/woxImgBufferIOStream.h"
#include "deplibs/wox/libimage/General/woxImgBufferStream.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgFileIOStream.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"
#include "tests/deplibs/wox/libimage/ImageLibraryTest.h"

using test::imageErrorOf;
using testing::ElementsAre;
using testing::StartsWith;

namespace {

using ImageStreams = test::ImageLibraryTest;
constexpr auto kWrite = WOXIMG_SRM_OPRN_TYPE::Write;

TEST_F(ImageStreams, MemoryOverwritesExtendsAndFillsGapsWithZeros) {
    woxImgBufferIOStream stream("never opened", kWrite);
    stream.writeAll(woxBytes{1, 2, 3});
    stream.setOffset(2);
    stream.writeAll(woxBytes{8, 9});
    stream.skipBytes(2);
    stream.writeByte(7);
    EXPECT_THAT(stream.getData(), ElementsAre(1, 2, 8, 9, 0, 0, 7));

    uint8_t buffer[10];
    stream.setOffset(3);
    EXPECT_EQ(stream.readBytes(buffer), 4);
    EXPECT_EQ(stream.readBytes(buffer), -1);

    stream.open();
    EXPECT_EQ(stream.getDataLength(), 0U);
    EXPECT_EQ(stream.getOffset(), 0);
}

TEST_F(ImageStreams, ReadOnlyBufferGivesAllOrNothing) {
    const woxBytes data = {0x12, 0x34, 0x56};
    woxImgBufferStream stream("data", data);
    uint8_t buffer[2];
    EXPECT_EQ(stream.readShort(), 0x1234);
    EXPECT_EQ(stream.readBytes(buffer), -1);
    EXPECT_EQ(stream.skipBytes(~0UL), -1);
    EXPECT_EQ(stream.getOffset(), 2U);
    EXPECT_EQ(stream.readShort(), -1);
}

TEST_F(ImageStreams, FileReadsBackWhatWasWritten) {
    woxImgFileIOStream stream((dir / "out").c_str(), kWrite);
    EXPECT_EQ(stream.writeByte(1), -1);
    stream.open();
    stream.writeAll(asBytes("abcd"));
    stream.setOffset(1);
    EXPECT_EQ(stream.readByte(), 'b');
    stream.skipBytes(1);
    stream.writeAll(asBytes("XY"));
    EXPECT_EQ(stream.getDataLength(), 5U);
    stream.close();
    EXPECT_EQ(stream.getOffset(), -1);
    EXPECT_EQ(test::readFile(dir / "out"), "abcXY");
}

TEST_F(ImageStreams, FileFailuresAreReported) {
    EXPECT_THAT(imageErrorOf([] { woxImgFileIOStream("", kWrite).open(); }), StartsWith("TIL008"));
    EXPECT_EQ(imageErrorOf([] { woxImgFileIOStream("/no/dir", kWrite).open(); }),
              "TIL018: Error while opening file (/no/dir). Rc:2 Msg:No such file or directory");

    // A short write fails only when it is flushed, a long one at once; `close` tells of both.
    for (const size_t size : {1, 100'000}) {
        woxImgFileIOStream full("/dev/full", kWrite);
        full.open();
        full.writeBytes(woxBytes(size));
        EXPECT_EQ(imageErrorOf([&] { full.close(); }), "TIL039: Error while writing file (/dev/full)");
        EXPECT_EQ(woxImgUtils::writeFile("/dev/full", woxBytes(size)), -1);
    }
}

TEST_F(ImageStreams, DibEncoderBuildsABitmapRowByRow) {
    _woxImgInfo info;
    info.width = 10;
    info.height = 2;
    woxImgParams parameters = woxImgParams::defaults();
    parameters.set(WOXIMG_PARAM::YResolution, 72);
    woxImgBufferIOStream stream("encode", kWrite);
    woxImgDIBEncoder encoder(&stream);

    encoder.initialize(&parameters, &info);
    encoder.writeDIBHeader();
    encoder.writeColorTable();
    encoder.writeLine(woxBytes{1, 2});
    encoder.writeLine(woxBytes{3, 4});
    log.setLogLevel(WOXIMG_LOGLEVEL::Debug);
    encoder.finalize();

    // At the most detailed log level the bitmap is also left in the temporary directory.
    EXPECT_TRUE(test::readFile(dir / "encode.dib") == asText(stream.view()));
    const _woxImgDIB dib(stream.takeData());
    EXPECT_EQ(dib.header().biXPelsPerMeter, 11811);
    EXPECT_EQ(dib.header().biYPelsPerMeter, 2835);
    EXPECT_THAT(dib.palette(), ElementsAre(_woxRGBQuad::gray(0), _woxRGBQuad::gray(255)));
    EXPECT_THAT(dib.row(1), ElementsAre(3, 4));
}

TEST_F(ImageStreams, DibEncoderHeaderTakesTheNextDepthThatABitmapHolds) {
    log.setLogLevel(WOXIMG_LOGLEVEL::Warn);
    const struct {
        int asked;
        int stored;
        uint32_t imageSize;
    } kCases[] = {{1, 1, 2 * 3}, {2, 4, 5 * 3}, {8, 8, 10 * 3}, {12, 24, 30 * 3}, {32, 32, 40 * 3}, {33, 4, 5 * 3}};
    for (const auto& [asked, stored, imageSize] : kCases) {
        const tagBITMAPINFOHEADER header = woxImgDIBEncoder::createDIBHeader(10, 3, asked, 300, 72);
        EXPECT_EQ(header.biBitCount, stored) << asked;
        EXPECT_EQ(header.biSizeImage, imageSize) << asked;
        EXPECT_EQ(header.biClrUsed, 0U);
        EXPECT_EQ(header.biXPelsPerMeter, 11811);
        EXPECT_EQ(header.biYPelsPerMeter, 2835);
    }
    EXPECT_EQ(log.text,
              "Warning! \t\twoxImgDIBEncoder::createDIBHeader() Invalid BitsPerPixel:33. BitsPerPixel set as 4.\n");
    EXPECT_EQ(woxImgDIBEncoder::createDIBHeader(1, 1, 1, 1728, 0).biXPelsPerMeter, 68032);
}

TEST_F(ImageStreams, EncodersWithoutADescriptionLeaveTheStreamAlone) {
    woxImgBufferIOStream stream("encode", kWrite);
    stream.writeAll(woxBytes{1, 2, 3});
    woxImgDIBEncoder dib(&stream);
    woxImgFlateEncoder flate(&stream);

    dib.initialize(nullptr, nullptr);
    flate.initialize(nullptr, nullptr);
    EXPECT_EQ(flate.writeLine(woxBytes{4}), -1);
    flate.finalize();
    EXPECT_THAT(stream.view(), ElementsAre(1, 2, 3));

    // With a description the stream starts afresh, and without rows not even a zlib header is written.
    const _woxImgInfo info;
    flate.initialize(nullptr, &info);
    flate.finalize();
    EXPECT_TRUE(stream.view().empty());
}

TEST_F(ImageStreams, FlateInflatesToTheRowsEitherWay) {
    const woxImgDIBPtr dib = woxImgDIBUtils::createDIB(333, 200, 24, 300, 300, {}, WOXIMG_PHOTOMETRIC::Rgb);
    uint32_t noise = 1;
    for (uint8_t& byte : dib->pixels()) byte = static_cast<uint8_t>((noise = noise * 1664525 + 1013904223) >> 24);
    const _woxImgInfo info = woxImgUtils::getImgInfo(dib->header());

    for (const bool byRows : {true, false}) {
        woxImgBufferIOStream stream("encode", kWrite);
        woxImgFlateEncoder encoder(&stream);
        encoder.initialize(nullptr, &info);
        for (int y = 0; byRows && y < info.height; ++y) encoder.writeLine(dib->row(y));
        if (!byRows) encoder.encode(dib.get());
        encoder.finalize();

        woxBytes rows(dib->pixels().size());
        uLongf length = rows.size();
        ASSERT_EQ(uncompress(rows.data(), &length, stream.view().data(), stream.view().size()), Z_OK);
        EXPECT_TRUE(asText(rows) == asText(dib->pixels()));
    }
}

TEST_F(ImageStreams, FlateLevelAppliesToRowsButNotToAWholeImage) {
    const woxImgDIBPtr dib = woxImgDIBUtils::createDIB(100, 20, 8, 300, 300, {}, WOXIMG_PHOTOMETRIC::BlackIsZero);
    const _woxImgInfo info = woxImgUtils::getImgInfo(dib->header());
    woxImgParams stored = woxImgParams::defaults();
    stored.set(WOXIMG_PARAM::ZlibLevel, Z_NO_COMPRESSION);
    const auto encoded = [&](bool byRows) {
        woxImgBufferIOStream stream("encode", kWrite);
        woxImgFlateEncoder encoder(&stream);
        encoder.initialize(&stored, &info);
        for (int y = 0; byRows && y < info.height; ++y) encoder.writeLine(dib->row(y));
        if (!byRows) encoder.encode(dib.get());
        encoder.finalize();
        return stream.takeData();
    };

    woxBytes atDefaultLevel(compressBound(dib->pixels().size()));
    uLongf length = atDefaultLevel.size();
    ASSERT_EQ(compress(atDefaultLevel.data(), &length, dib->pixels().data(), dib->pixels().size()), Z_OK);
    atDefaultLevel.resize(length);
    EXPECT_EQ(encoded(false), atDefaultLevel);
    EXPECT_GT(encoded(true).size(), dib->pixels().size());
}

TEST_F(ImageStreams, FlateOfAWholeImageGivesUpOnlyWhereItWouldReachTheSizeLimit) {
    // Noise, and a blank page, which compresses the furthest that any data can.
    for (const bool blank : {false, true}) {
        SCOPED_TRACE(blank);
        const woxImgDIBPtr dib = woxImgDIBUtils::createDIB(640, 400, 8, 300, 300, {}, WOXIMG_PHOTOMETRIC::BlackIsZero);
        uint32_t noise = 3;
        for (uint8_t& byte : dib->pixels()) {
            byte = blank ? 0 : static_cast<uint8_t>((noise = noise * 1664525 + 1013904223) >> 29);
        }
        const _woxImgInfo info = woxImgUtils::getImgInfo(dib->header());
        const auto encoded = [&](uint64_t limit) -> std::optional<woxBytes> {
            woxImgBufferIOStream stream("encode", kWrite);
            stream.setSizeLimit(limit);
            woxImgFlateEncoder encoder(&stream);
            encoder.initialize(nullptr, &info);
            encoder.encode(dib.get());
            encoder.finalize();
            if (stream.reachedSizeLimit()) return std::nullopt;
            return stream.takeData();
        };

        const woxBytes whole = encoded(UINT64_MAX).value();
        EXPECT_EQ(encoded(whole.size() + 1), whole);
        EXPECT_EQ(encoded(whole.size()), std::nullopt);
        EXPECT_EQ(encoded(whole.size() / 2), std::nullopt);
        EXPECT_EQ(encoded(1), std::nullopt);
    }
}

TEST_F(ImageStreams, EncodersReportAShortWrite) {
    const woxImgDIBPtr dib = woxImgDIBUtils::createDIB(300, 300, 24, 300, 300, {}, WOXIMG_PHOTOMETRIC::Rgb);
    uint32_t noise = 7;
    for (uint8_t& byte : dib->pixels()) byte = static_cast<uint8_t>((noise = noise * 1664525 + 1013904223) >> 24);
    const _woxImgInfo info = woxImgUtils::getImgInfo(dib->header());
    constexpr const char* kFull = "TIL039: Error while writing file (full)";
    test::FullStream full;

    woxImgDIBEncoder bitmap(&full);
    bitmap.initialize(nullptr, &info);
    EXPECT_EQ(imageErrorOf([&] { bitmap.encode(dib.get()); }), kFull);
    EXPECT_EQ(imageErrorOf([&] { bitmap.writeDIBHeader(); }), kFull);
    EXPECT_EQ(imageErrorOf([&] { bitmap.writeLine(dib->row(0)); }), kFull);

    woxImgFlateEncoder whole(&full);
    whole.initialize(nullptr, &info);
    EXPECT_EQ(imageErrorOf([&] { whole.encode(dib.get()); }), kFull);

    woxImgFlateEncoder byRows(&full);
    byRows.initialize(nullptr, &info);
    EXPECT_EQ(imageErrorOf([&] {
                  for (int y = 0; y < info.height; ++y) byRows.writeLine(dib->row(y));
              }),
              kFull);
    woxImgFlateEncoder finished(&full);
    finished.initialize(nullptr, &info);
    finished.writeLine(dib->row(0));
    EXPECT_EQ(imageErrorOf([&] { finished.finalize(); }), kFull);
}

TEST_F(ImageStreams, FlateReportsParametersThatZlibRefuses) {
    woxImgParams parameters = woxImgParams::defaults();
    parameters.set(WOXIMG_PARAM::ZlibLevel, 77);
    const _woxImgInfo info;
    woxImgBufferIOStream stream("encode", kWrite);
    woxImgFlateEncoder encoder(&stream);

    EXPECT_EQ(encoder.writeLine(woxBytes{1}), -1);
    encoder.initialize(&parameters, &info);
    EXPECT_THAT(imageErrorOf([&] { encoder.writeLine(woxBytes{1}); }), StartsWith("TIL035"));
}

}  // namespace
