#include <map>

#include "deplibs/wox/libimage/Decoder/woxImgJPEGDecoder.h"
#include "deplibs/wox/libimage/Decoder/woxImgJPEGStripJoiner.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "tests/deplibs/wox/libimage/Tiff/TiffFixture.h"

namespace {

class JpegInTiff : public TiffFixture {
protected:
    std::string cjpeg(const Words& options, const char* crop = "100x64+0+0") {
        return test::outputOf(Words{"cjpeg"} + options, test::outputOf({"convert", source, "-crop", crop, "ppm:-"}));
    }

    /// The pixels of a stream that djpeg has no complaint about.
    static std::string djpeg(woxByteSpan stream) {
        const test::ProcessResult result = test::run({"djpeg", "-rgb"}, asText(stream));
        EXPECT_EQ(result.err, "");
        return test::outputOf({"convert", "-", "rgb:-"}, result.out);
    }

    static std::vector<Tag> oldStyleTags(uint32_t stripOffset, uint32_t stripLength, const std::vector<Tag>& jpegTags) {
        std::vector<Tag> tags = {{256, {100}}, {257, {64}},          {258, {8}}, {259, {6}},
                                 {262, {6}},   {273, {stripOffset}}, {277, {3}}, {279, {stripLength}}};
        tags.insert(tags.end(), jpegTags.begin(), jpegTags.end());
        return tags;
    }

    const std::string source = picture(kRgb, "100x64");
    const std::string pixels = rgbOf(source);
};

TEST_F(JpegInTiff, JoinsStripsIntoOneStream) {
    for (const Words& coding :
         {Words{"-c", "jpeg:95", "-r", "16"}, {"-c", "jpeg:r:95", "-r", "8"}, {"-c", "jpeg:95", "-r", "64"}}) {
        SCOPED_TRACE(testing::PrintToString(coding));
        const std::string file = tiffcp(source, coding);
        woxImgTIFFDecoder decoder(file.c_str());
        const woxBytes stream = decoder.getEncodedData();
        EXPECT_LT(meanDifference(djpeg(stream), pixels), 4);
        EXPECT_LT(meanDifference(rgbOf(*decoded(file)), pixels), 4);
    }
}

TEST_F(JpegInTiff, JoinsOnlyStripsThatCanShareAScan) {
    const auto joins = [&](const Words& first, const Words& second) {
        woxImgJPEGStripJoiner joiner({}, 64, 2);
        const bool joined = joiner.processJPEGStrip(asBytes(cjpeg(first, "100x32+0+0"))) &&
                            joiner.processJPEGStrip(asBytes(cjpeg(second, "100x32+0+32")));
        return joined && djpeg(std::move(joiner).finish()).size() == pixels.size();
    };
    EXPECT_TRUE(joins({}, {}));
    EXPECT_FALSE(joins({}, {"-quality", "20"}));
    EXPECT_FALSE(joins({}, {"-restart", "1"}));
    EXPECT_FALSE(joins({"-progressive"}, {}));

    const std::string restarting = cjpeg({"-restart", "1"});
    woxImgJPEGStripJoiner single({}, 64, 1);
    ASSERT_TRUE(single.processJPEGStrip(asBytes(restarting)));
    EXPECT_TRUE(djpeg(std::move(single).finish()) == djpeg(asBytes(restarting)));
}

TEST_F(JpegInTiff, HandsOutATiledPageOnlyByTile) {
    woxImgTIFFDecoder decoder(tiffcp(source, {"-c", "jpeg:95", "-t", "-w", "32", "-l", "32"}).c_str());
    const std::string expected = rgbOf(source, {"-crop", "32x32+32+32"});
    EXPECT_THAT(errorOf([&] { decoder.getEncodedData(); }), HasSubstr("JPEG (tiled)"));
    EXPECT_LT(meanDifference(djpeg(decoder.getEncodedTileData(5)), expected), 4);
    decoder.decodeTileImage(&parameters, 5);
    EXPECT_LT(meanDifference(rgbOf(*decoder.getDIBBuffer()), expected), 4);
}

TEST_F(JpegInTiff, FallsBackToTheJpegDecoder) {
    // libtiff refuses subsampled data in a page that is said to be RGB.
    const std::string stream = cjpeg({"-sample", "2x2"});
    _woxImgInfo info = *woxImgTIFFDecoder(source.c_str()).getInfo();
    info.compression = WOXIMG_COMPRESSION::Jpeg;
    EXPECT_TRUE(rgbOf(*decoded(woxImgTIFFDecoder(info, asBytes(stream)))) == djpeg(asBytes(stream)));
}

TEST_F(JpegInTiff, ReadsOldStylePages) {
    const std::string stream = cjpeg({"-sample", "2x2"});
    const woxByteSpan data = asBytes(stream);
    std::map<JPEGMarker, std::vector<uint32_t>> tables;
    woxByteReader reader(data);
    while (tables[JPEGMarker::StartOfScan].empty()) {
        const JPEGSegment segment = readJPEGSegment(reader).value();
        tables[segment.marker].push_back(kDataOffset + reader.offset() - segment.content.size() + 1);
    }
    const auto headerLength = static_cast<uint32_t>(reader.offset());
    const auto wholeLength = static_cast<uint32_t>(data.size());
    const auto& q = tables[JPEGMarker::QuantisationTables];
    const auto& h = tables[JPEGMarker::HuffmanTables];
    const auto withTags = [&](const std::vector<Tag>& tags) {
        return handMadeTiff(data, oldStyleTags(kDataOffset + headerLength, wholeLength - headerLength, tags));
    };
    const auto withTables = [&](uint32_t process) {
        return withTags({{512, {process}},
                         {519, {q[0], q[1], q[1]}},
                         {520, {h[0], h[2], h[2]}},
                         {521, {h[1], h[3], h[3]}},
                         {530, {2, 2}}});
    };

    for (const woxBytes& file : {withTables(JPEGPROC_BASELINE), withTags({{513, {kDataOffset}}, {514, {headerLength}}}),
                                 handMadeTiff(data, oldStyleTags(kDataOffset, wholeLength, {{513, {kDataOffset}}}))}) {
        EXPECT_TRUE(djpeg(woxImgTIFFDecoder(file).getEncodedData()) == djpeg(data));
        EXPECT_TRUE(rgbOf(*decoded(woxImgTIFFDecoder(file))) == djpeg(data));
    }
    EXPECT_THAT(errorOf([&] { decoded(woxImgTIFFDecoder(withTables(2))); }), StartsWith("TIL042"));

    const woxBytes lossless = withTags({{512, {JPEGPROC_LOSSLESS}},
                                        {517, {6}, TIFF_SHORT},
                                        {518, {2}, TIFF_SHORT},
                                        {519, {q[0], q[1], q[1]}},
                                        {520, {h[0], h[2], h[2]}}});
    EXPECT_THAT(std::string(asText(woxImgTIFFDecoder(lossless).getEncodedData())),
                HasSubstr(std::string("\x02\x20\x06\x00\x02", 5)));
    EXPECT_THAT(errorOf([&] { decoded(woxImgTIFFDecoder(lossless)); }), StartsWith("TIL044"));
}

TEST_F(JpegInTiff, TellsOfTheRowsThatACutStripLeavesGrey) {
    static std::vector<std::string> told;
    told.clear();
    woxImgProcessor::setPartialImageHandler([](const char* warning) { told.emplace_back(warning); });
    const std::string stream = cjpeg({"-grayscale"});
    const auto decodedWith = [&](size_t length) {
        const std::vector<Tag> tags = {{256, {100}},
                                       {257, {64}},
                                       {258, {8}},
                                       {259, {COMPRESSION_JPEG}},
                                       {262, {1}},
                                       {273, {kDataOffset}},
                                       {277, {1}},
                                       {278, {64}},
                                       {279, {static_cast<uint32_t>(length)}}};
        const woxBytes file = handMadeTiff(asBytes(stream).first(length), tags);
        // Decoded by libtiff, and as the strips joined into one JPEG stream, which the outputs decode, keeping
        // what the data hold.
        const std::string pixels = rgbOf(*decoded(woxImgTIFFDecoder(file)));
        woxImgProcessor::setGlobalParameter(WOXIMG_PARAM::IgnoreDecompressionError, 1);
        const woxBytes joined = woxImgTIFFDecoder(file).getEncodedData();
        EXPECT_LT(meanDifference(rgbOf(*decoded(woxImgJPEGDecoder(joined))), pixels), 1);
        woxImgProcessor::setGlobalParameter(WOXIMG_PARAM::IgnoreDecompressionError, 0);
        return pixels;
    };
    const std::string whole = decodedWith(stream.size());
    // Without its end marker the page is still whole.
    EXPECT_TRUE(decodedWith(stream.size() - 2) == whole);
    EXPECT_TRUE(decodedWith(stream.size() / 2) != whole);
    woxImgProcessor::setPartialImageHandler(nullptr);
    EXPECT_THAT(told, testing::ElementsAre(HasSubstr("of page 1 end at row"), HasSubstr("end at row")));
}

}  // namespace
