#include <gmock/gmock.h>
#include <zlib.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "deplibs/wox/libimage/Afp/woxImgAFPSFI.h"
#include "deplibs/wox/libimage/Decoder/woxImgIOCADecoder.h"
#include "deplibs/wox/libimage/Decoder/woxImgTIFFDecoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgAFPIOCAEncoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgAFPOlyEncoder.h"
#include "deplibs/wox/libimage/General/woxImgBufferIOStream.h"
#include "deplibs/wox/libimage/General/woxImgFileIOStream.h"
#include "deplibs/wox/libimage/General/woxImgIOCARGBHandler.h"
#include "tests/deplibs/wox/libimage/Ioca/IocaChecks.h"
#include "tests/support/Process.h"

using namespace test;
using namespace test::ioca;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;
using enum FieldId;

namespace {

std::vector<FieldId> idsOf(const std::vector<StructuredField>& fields) {
    std::vector<FieldId> ids;
    for (const StructuredField& field : fields) ids.push_back(field.id);
    return ids;
}

/// The parameters of all self-defining fields of one kind, joined.
std::string parametersOf(const std::string& segment, Field wanted) {
    std::string joined;
    for (woxByteReader reader(asBytes(segment)); !reader.atEnd();) {
        const bool extended = reader.rest()[0] == zioca::kExtendedFieldPrefix;
        const Field id{extended ? reader.u16() : uint16_t{reader.u8()}};
        const woxByteSpan parameters = reader.take(extended ? reader.u16() : reader.u8());
        if (id == wanted) joined += asText(parameters);
    }
    return joined;
}

class AfpEncoder : public testing::Test {
protected:
    AfpEncoder() {
        parameters.set(WOXIMG_PARAM::XResolution, 300);
        parameters.set(WOXIMG_PARAM::YResolution, 200);
        parameters.set(WOXIMG_PARAM::JpegQuality, 100);
    }

    template <typename Encoder = woxImgAFPIOCAEncoder>
    void encodeFile(const std::string& path) {
        woxImgTIFFDecoder decoder(path.c_str());
        decoder.setPageNumber(0);
        Encoder encoder(&stream);
        encoder.initialize(&parameters, decoder.getInfo());
        encoder.encode(&decoder);
        encoder.finalize();
    }

    template <typename Encoder = woxImgAFPIOCAEncoder>
    void encode(const Picture& picture, TiffCoding coding = {}) {
        writeTiff(dir / "in.tif", picture, coding);
        encodeFile<Encoder>(dir / "in.tif");
    }

    /// Writes bytes that stand for G4 data of that size.
    void encodeCoded(int width, size_t length, woxImgIOStream& out) {
        _woxImgInfo info;
        info.width = width;
        info.height = 2;
        info.compression = WOXIMG_COMPRESSION::G4;
        woxImgAFPIOCAEncoder encoder(&out);
        encoder.initialize(&parameters, &info);
        encoder.encode(woxBytes(length));
        encoder.finalize();
    }

    std::string written(Field id) { return parametersOf(segmentsOf(fieldsOf(stream.view())).at(0), id); }

    const TempDir dir;
    woxImgParams parameters = woxImgParams::defaults();
    woxImgBufferIOStream stream{"out\\page.oly", WOXIMG_SRM_OPRN_TYPE::Write};
};

TEST_F(AfpEncoder, SplitsTheDataOverPictureDataFields) {
    encodeCoded(8, 20000, stream);
    const auto fields = fieldsOf(stream.view());
    ASSERT_THAT(idsOf(fields), ElementsAre(BeginImageObject, BeginObjectEnvironmentGroup, ObjectAreaDescriptor,
                                           ObjectAreaPosition, ImageDataDescriptor, EndObjectEnvironmentGroup,
                                           ImagePictureData, ImagePictureData, ImagePictureData, EndImageObject));
    EXPECT_EQ(fields[2].data, hex("034301 084B0000 0BB8 07D0 094C02 000008 000002"));
    EXPECT_EQ(fields[3].data, hex("0117 000000 000000 0000 2D00 00 000000 000000 0000 2D00 01"));
    EXPECT_EQ(fields[4].data, hex("00 0BB8 07D0 0008 0002 F702010A"));
    EXPECT_THAT(fields[6].data, StartsWith(hex("7000 9101FF 9409000BB807D000080002 9503820100 960101 FE921F40")));
    EXPECT_THAT((std::vector{fields[6].data.size() + 8, fields[7].data.size() + 8, fields[8].data.size() + 8}),
                ElementsAre(8036, 8012, 4016));

    parameters.set(WOXIMG_PARAM::IocaWithWrapperSfis, false);
    encodeCoded(8, 8000, stream);
    EXPECT_EQ(asText(stream.view()), fields[6].data + hex("9300 7100"));
}

TEST_F(AfpEncoder, PassesFittingFaxDataThrough) {
    const TiffCoding g3{.compression = COMPRESSION_CCITTFAX3, .g3Options = GROUP3OPT_FILLBITS};
    const struct {
        int width;
        TiffCoding source;
        TiffCoding data;
        const char* encoding;
    } cases[] = {
        {1728, {}, {}, "82 01 00"},
        {1727, {}, {}, "82 04 00"},
        {1727, g3, g3, "80 01 00"},
        {1728, {.fillOrder = FILLORDER_LSB2MSB}, {}, "82 01 00"},
    };
    for (const auto& page : cases) {
        encode(rings(page.width, 40), page.source);
        EXPECT_EQ(written(Field::ImageEncoding), hex(page.encoding));
        EXPECT_TRUE(written(Field::ImageData) == strip(rings(page.width, 40), page.data));
    }
}

TEST_F(AfpEncoder, CompressesOtherBilevelDataAnew) {
    const auto isBlack = [](int x, int y) { return x < 93 && (x + y) / 5 % 2; };
    const Picture picture = bilevel(93, 40, isBlack);
    // Rows are coded at the width that Image Size gives: unpadded, so that no pad column reads as a pixel.
    const auto expectG4 = [&](int width) {
        EXPECT_EQ(written(Field::ImageSize), hex("00 0BB8 07D0") + u16(width) + u16(40));
        EXPECT_EQ(written(Field::ImageEncoding), hex(width % 8 ? "82 04 00" : "82 01 00"));
        EXPECT_TRUE(written(Field::ImageData) == strip(bilevel(width, 40, isBlack)));
    };
    encode(picture, {.rowsPerStrip = 16});
    expectG4(93);
    encode(picture, {.compression = COMPRESSION_LZW, .fillOrder = FILLORDER_LSB2MSB});
    expectG4(93);
    encode(bilevel(93, 40, std::not_fn(isBlack)), {.photometric = PHOTOMETRIC_MINISBLACK});
    expectG4(93);
    parameters.set(WOXIMG_PARAM::ByteAlignData, true);
    encode(picture);
    expectG4(93);
    parameters.set(WOXIMG_PARAM::OutputWidth, 96);
    encode(picture);
    expectG4(96);
    parameters.set(WOXIMG_PARAM::OutputWidth, 201);
    encode(picture);
    expectG4(201);
}

TEST_F(AfpEncoder, CompressesGreyAndColourAsJpeg) {
    const TiffCoding coding{
        .compression = COMPRESSION_LZW, .photometric = PHOTOMETRIC_MINISBLACK, .fillOrder = FILLORDER_LSB2MSB};
    encode(gradient(40, 30, 24), coding);
    EXPECT_EQ(written(Field::ImageEncoding), hex("83 01 00"));
    EXPECT_EQ(written(Field::ExternalAlgorithm), hex("10 00 83 000000 C0 000000"));
    EXPECT_EQ(written(Field::IdeStructure), hex("00 01 000000 080808"));
    EXPECT_LE(distance(decodedJpeg(asBytes(written(Field::ImageData))).pixels, gradient(40, 30, 24).pixels), 4);

    parameters.set(WOXIMG_PARAM::ColorSpace, WOXIMG_COLORSPACE::GrayScale);
    encode(gradient(40, 30, 8), coding);
    EXPECT_EQ(written(Field::IdeStructure), hex("00 12 000000 080000"));
    EXPECT_LE(distance(decodedJpeg(asBytes(written(Field::ImageData))).pixels, gradient(40, 30, 8).pixels), 2);
}

TEST_F(AfpEncoder, RefusesWhatWouldComeOutWrong) {
    EXPECT_EQ(failureOf([&] { encodeCoded(65536, 1, stream); }), "TIL047: Error while writing Begin Segment SFI");
    EXPECT_EQ(stream.view().size(), 0u);
    EXPECT_THAT(failureOf([&] { encodeCoded(8, 0, stream); }), StartsWith("TIL048"));

    woxImgFileIOStream fullDisk("/dev/full", WOXIMG_SRM_OPRN_TYPE::Write);
    EXPECT_THAT(failureOf([&] { encodeCoded(8, 1 << 20, fullDisk); }), testing::ContainsRegex("^TIL0(39|47)"));

    writeTiff(dir / "strips.tif", rings(64, 64));
    outputOf({"tiffcp", "-t", "-w", "16", "-l", "16", dir / "strips.tif", dir / "tiles.tif"});
    EXPECT_THAT(failureOf([&] { encodeFile(dir / "tiles.tif"); }), HasSubstr("\"TIFF\" \"G4 (tiled)\""));

    parameters.set(WOXIMG_PARAM::YResolution, 7000);
    EXPECT_THAT(failureOf([&] { encode<woxImgAFPOlyEncoder>(rings(8, 8)); }), HasSubstr("Begin Segment"));
    EXPECT_THAT(failureOf([&] { woxImgAFPOlyEncoder(&stream).finalize(); }), StartsWith("TIL064: AFP Overlay"));
}

TEST_F(AfpEncoder, WrapsAPageInAnOverlayWithOrWithoutPrefix) {
    parameters[WOXIMG_PARAM::Creator].setText("Maker");
    parameters.set(WOXIMG_PARAM::IocaWithWrapperSfis, false);
    const Picture page = bilevel(2480, 3508, [](int x, int y) { return x < y; });
    for (const bool prefix : {true, false}) {
        parameters.set(WOXIMG_PARAM::SfiWith5A, prefix);
        encode<woxImgAFPOlyEncoder>(page);
        const auto fields = fieldsOf(stream.view(), prefix);
        ASSERT_GT(fields.size(), 17u);
        EXPECT_EQ(fields[0].data, ebcdic("WOX") + std::string(5, '\0'));
        EXPECT_EQ(fields[4].data, "Maker");
        EXPECT_THAT(fields[5].data, StartsWith("Creation Date: 2"));
        EXPECT_EQ(fields[6].data, "TIFF:" + dir / "in.tif" + ", Page:1, OLY:out/page.oly");
        for (const int i : {1, 2, 3}) EXPECT_EQ(fields[i].data, ebcdic(fields[i + 3].data));
        EXPECT_EQ(fields[8].data, hex("0000 0BB8 0BB8 0009B0 000DB4 000000"));
        EXPECT_EQ(fields.back().id, EndOverlay);
        EXPECT_TRUE(parametersOf(segmentsOf(fields).at(0), Field::ImageData) == strip(page));
    }
}

TEST_F(AfpEncoder, TakesColourPlanesInTheTypeAskedFor) {
    _woxImgInfo info;
    info.width = info.height = 8;
    info.bitsPerPixel = 24;
    const woxBytes red(64, 10), green(64, 100), blue(64, 200);
    const std::string expected = flat(8, 8, {10, 100, 200}).pixels;
    woxImgIOCARGBHandler handler(&stream);
    handler.setSource(&info, red, green, blue);

    for (const auto type : {WOXIMG_ENCODETYPE::Ioca, WOXIMG_ENCODETYPE::IocaJpeg}) {
        handler.convert(type, &parameters);
        EXPECT_LE(distance(decodedJpeg(asBytes(written(Field::ImageData))).pixels, expected), 2);
    }
    handler.convert(WOXIMG_ENCODETYPE::Jpeg, &parameters);
    EXPECT_LE(distance(decodedJpeg(stream.view()).pixels, expected), 2);

    handler.convert(WOXIMG_ENCODETYPE::Flate, &parameters);
    woxBytes inflated(expected.size());
    uLongf length = inflated.size();
    EXPECT_EQ(uncompress(inflated.data(), &length, stream.view().data(), stream.view().size()), Z_OK);
    EXPECT_EQ(asText(inflated), expected);

    info.compression = WOXIMG_COMPRESSION::G4;
    EXPECT_THAT(failureOf([&] { handler.convert(WOXIMG_ENCODETYPE::Dib, &parameters); }), StartsWith("TIL038"));
}

TEST_F(AfpEncoder, FieldWritersMakeADocumentWithATiledCmykImage) {
    using SFI = woxImgAFPSFI;
    woxImgBufferIOStream tiled("tiled", WOXIMG_SRM_OPRN_TYPE::Write);
    SFI::writeBeginSegmentFS45(&tiled, 8, 8);
    EXPECT_EQ(tiled.view().size(), 60u);
    for (uint8_t band = 1; band <= 4; ++band) {
        SFI::writeBandImageData(&tiled, band, asBytes(jpeg(flat(8, 8, {uint8_t(band == 1 ? 255 : 0)}))));
    }
    SFI::writeEndTile(&tiled);
    SFI::writeEndSegment(&tiled);
    woxImgIOCADecoder decoder(tiled.view());
    decoder.decode(&parameters);
    EXPECT_EQ(asText(decoder.getDIBBuffer()->pixels()), flat(8, 8, {0, 255, 255}).pixels);

    SFI::writeBeginDoc(&stream, false);
    SFI::writeBeginPage(&stream, false, {8, 8, 3000, 3000}, zioca::FunctionSet::Fs45);
    SFI::writeEndPage(&stream, false);
    SFI::writeEndDoc(&stream, false);
    EXPECT_EQ(stream.view().size(), 81u + 152 + 16 + 16);
    EXPECT_EQ(fieldsOf(stream.view(), false)[0].data,
              name("") + hex("0000 060102B901F4 0518010C00 34020100") + std::string(48, '\0'));
    EXPECT_EQ(SFI::writeNOP(&stream, true, woxBytes(65528)), SFI::kFailed);
}

}  // namespace
