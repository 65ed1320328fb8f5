#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "deplibs/wox/libioca/General/zioca.h"
#include "tests/deplibs/wox/libioca/IocaSamples.h"
#include "tests/support/Process.h"

using namespace test;
using namespace test::ioca;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsSupersetOf;

namespace {

/// A parsed segment that stands on its first tile.
class Parsed {
public:
    explicit Parsed(std::string segment, bool trace = false) : segment_(std::move(segment)) {
        zioca_initialize(asBytes(segment_).data(), segment_.size(), trace, &handle);
        result = zioca_readHeader(handle);
        zioca_getFirstTile(handle, &tile);
    }
    Parsed(const Parsed&) = delete;
    ~Parsed() { zioca_finalize(&handle); }

    int assemble() { return zioca_readTileImageData(handle, tile); }
    std::string band(int index) const { return std::string(asText(*tile->apmBandData[index])); }

    int decompress() {
        assemble();
        _woxDIB* decoded = nullptr;
        const int code = zioca_decompress(handle, tile, &decoded);
        dib.reset(decoded);
        return code;
    }

    std::string pixels() {
        EXPECT_EQ(decompress(), ZIOCA_OK);
        return dib ? std::string(asText({dib->pixels(), dib->pmHeader->biSizeImage})) : "";
    }

    _woxIOCA* handle = nullptr;
    _woxTile* tile = nullptr;
    int result = 0;
    std::unique_ptr<_woxDIB> dib;

private:
    std::string segment_;
};

std::string tocGroup(int width) {
    return u32(0) + u32(0) + u32(width) + u32(1) + hex("01 03 00000000000000AB");
}

TEST(IocaSegment, JoinsPiecesAndSkipsWhatItDoesNotKnow) {
    Parsed parsed(segment(hex("F6 02 9400  FE77 0003 949494") + sdf(Field::IdeSize, hex("01 94 94")) +
                          sdf(Field::TileSetColor, hex("04 000000 08080808 01020304")) + imageSize(10, 3, 2405) +
                          imageData("abcdef", 4)));
    ASSERT_EQ(parsed.result, ZIOCA_OK);
    EXPECT_EQ(parsed.handle->pmFirstContent->iTileCount, 1);
    EXPECT_EQ(parsed.pixels(), "abcdef");
    EXPECT_EQ(parsed.dib->pmHeader->biXPelsPerMeter, 9448);
}

TEST(IocaSegment, RefusesMalformedFields) {
    const std::pair<std::string, int> cases[] = {
        {hex("91 01 FE"), ZIOCA_NOT_AN_IMAGE},
        {imageSize(1, 1), ZIOCA_NO_PROPERTIES},
        {imageData("x"), ZIOCA_NO_TILE},
        {sdf(Field::BeginTile), ZIOCA_NO_CONTENT},
        {hex("FE"), ZIOCA_BEYOND_BUFFER},
        {hex("91 01 FF FE92 0005 00"), ZIOCA_BEYOND_BUFFER},
        {segment(sdf(Field::BandImageData, hex("01 00"))), ZIOCA_BEYOND_BUFFER},
        {segment(sdf(Field::BandImage, hex("04 08"))), ZIOCA_BEYOND_BUFFER},
        {segment(bandData(0, "x")), ZIOCA_BAD_BAND_COUNT},
        {segment(bandData(5, "x")), ZIOCA_BAD_BAND_COUNT},
        {segment(sdf(Field::TileToc, std::string(12, '\0'))), ZIOCA_BAD_TOC_LENGTH},
        {hex("91 01 FF 8E 00") + imageSize(1, 1), ZIOCA_OK},
    };
    for (const auto& [bytes, result] : cases) EXPECT_EQ(Parsed(bytes).result, result) << testing::PrintToString(bytes);
}

/// A JPEG image whose data parameters hold `subsampling` after its External Algorithm field, and `trailer` after
/// its data.
std::string subsampledJpeg(const std::string& data, const std::string& subsampling, const std::string& trailer = "") {
    return segment(imageSize(16, 16) + encoding(Compression::Jpeg) + sdf(Field::IdeSize, u8(24)) +
                   sdf(Field::IdeStructure, hex("00 12 000000 08 08 08")) +
                   sdf(Field::ExternalAlgorithm, hex("10 00 83 000000 C0 000000")) + subsampling + imageData(data) +
                   trailer);
}

// Image Subsampling is never empty, yet producers write it under its one-byte id with the two-byte length of its
// long id. Where its zero length byte can only begin such a length, the reader read the parameters after it as fields,
// ran into the JPEG data and refused the image.
TEST(IocaSegment, SkipsImageSubsamplingInEveryFormThatFitsTheSegment) {
    const std::string data = jpeg(gradient(16, 16, 24));
    const struct {
        const char* what;
        std::string subsampling;
        std::string trailer;
        int result;
    } cases[] = {
        {"one-byte id and length", hex("CE 05 01 03 22 11 11"), "", ZIOCA_OK},
        {"one-byte id, two-byte length", hex("CE 00 05 01 03 22 11 11"), "", ZIOCA_OK},
        {"two-byte id and length", hex("FECE 0005 01 03 22 11 11"), "", ZIOCA_OK},
        {"one-byte id, two-byte length, at the end", "", hex("CE 00 02 01 03"), ZIOCA_OK},
        // Empty, as IOCA does not allow, but followed by a field where its two-byte length would run past the end.
        {"empty", hex("CE 00"), "", ZIOCA_OK},
        {"two-byte length running past the segment", "", hex("CE 00 40 01 03"), ZIOCA_BEYOND_BUFFER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Parsed parsed(subsampledJpeg(data, c.subsampling, c.trailer));
        EXPECT_EQ(parsed.result, c.result);
        if (c.result != ZIOCA_OK || parsed.result != ZIOCA_OK) continue;
        ASSERT_EQ(parsed.assemble(), ZIOCA_OK);
        EXPECT_TRUE(parsed.band(0) == data);
        EXPECT_EQ(parsed.tile->pmProps->byCompression, Compression::Jpeg);
    }
}

// A producer writes the long id of Image Subsampling and its length low byte first. Read high byte first, as the id
// X'CE' with a length of X'FE', the field swallowed the start of the JPEG data and the segment ran past its end.
TEST(IocaSegment, ReadsAnImageSubsamplingWhoseIdAndLengthAreWrittenLowByteFirst) {
    const std::string data = jpeg(gradient(396, 297, 24));
    const std::string parameters =
        hex("70 00  91 01 FF  94 09 00 03E8 03E8 018C 0129  95 03 83 01 00  96 01 18  9B 08 00 01 00 00 00 08 08 08"
            "CE FE 08 00 01 06 01 01 01 01 01 01");
    Parsed parsed(parameters + imageData(data) + hex("93 00 71 00"), true);
    ASSERT_EQ(parsed.result, ZIOCA_OK);
    ASSERT_EQ(parsed.assemble(), ZIOCA_OK);
    EXPECT_TRUE(parsed.band(0) == data);
    EXPECT_EQ(parsed.tile->pmProps->ulWidth, 396u);
    EXPECT_EQ(parsed.tile->pmProps->ulHeight, 297u);
    EXPECT_EQ(parsed.tile->pmProps->byCompression, Compression::Jpeg);
    EXPECT_EQ(parsed.handle->pmFirstContent->pmNext, nullptr);
    EXPECT_THAT(*parsed.handle->pmTrace, Contains("\t\t\tImage Subsampling id and length read low byte first"));
}

// A parameter whose length runs past the segment leaves the rest unreadable. Where the image's size and encoding
// stand before it, the image is read from the Image Data behind it, and the handle says so; without them it is refused.
TEST(IocaSegment, GoesOnAtTheImageDataWhereAParameterLeavesTheRestUnreadable) {
    const std::string data = jpeg(gradient(16, 12, 24));
    const std::string slip = hex("FE CE 7F FF 01 06 01 01 01 01 01 01");
    // Swallowing part of the data, the parameter leaves nothing to read behind it.
    const std::string shortSlip = hex("FE CE 00 40 01 06 01 01 01 01 01 01");
    const std::string size = hex("94 09 00 03E8 03E8 0010 000C");
    const std::string encoding = hex("95 03 83 01 00");
    const std::string tail = imageData(data) + hex("93 00 71 00");

    for (const std::string& slipped : {slip, shortSlip}) {
        Parsed parsed(hex("70 00  91 01 FF") + size + encoding + hex("96 01 18") + slipped + tail, true);
        ASSERT_EQ(parsed.result, ZIOCA_OK);
        ASSERT_EQ(parsed.assemble(), ZIOCA_OK);
        EXPECT_TRUE(parsed.band(0) == data);
        EXPECT_EQ(parsed.tile->pmProps->ulWidth, 16u);
        EXPECT_EQ(parsed.tile->pmProps->byCompression, Compression::Jpeg);
        EXPECT_TRUE(parsed.handle->bSkippedUnreadableParameters);
    }

    for (const std::string& known : {size, encoding}) {
        std::string parameters = hex("70 00  91 01 FF") + size + encoding + slip;
        parameters.erase(parameters.find(known), known.size());
        const Parsed refused(parameters + tail);
        EXPECT_EQ(refused.result, ZIOCA_BEYOND_BUFFER);
        EXPECT_FALSE(refused.handle->bSkippedUnreadableParameters);
    }
}

TEST(IocaSegment, WalksTheTilesOfAllContents) {
    const auto tileOf = [](int width) { return tile(0, 0, {width, 1, 1, {}}, ""); };
    Parsed parsed(content(sdf(Field::TileToc, u16(0) + tocGroup(9)) + tileOf(1) + tileOf(2) + tileOf(3)) +
                  content(tileOf(4) + tileOf(5)));
    std::vector<uint64_t> widths;
    for (int result = ZIOCA_OK; result == ZIOCA_OK; result = zioca_getNextTile(parsed.handle, &parsed.tile)) {
        widths.push_back(parsed.tile->pmProps->ulWidth);
    }
    EXPECT_THAT(widths, ElementsAre(1, 2, 3, 4, 5));
    EXPECT_EQ(parsed.handle->pmFirstContent->iTileCount, 3);
    EXPECT_EQ(parsed.handle->pmFirstContent->pmNext->iTileCount, 1);
    EXPECT_EQ(Parsed(hex("7000 7100")).tile, nullptr);
}

TEST(IocaSegment, ReversesEveryBandOnce) {
    Parsed parsed(planeImage(8, 1, 1, Compression::None, {"\x01", "\x02", "\x03", "\x04"}, true));
    EXPECT_EQ(parsed.assemble(), ZIOCA_OK);
    EXPECT_EQ(parsed.assemble(), ZIOCA_OK);
    EXPECT_EQ(parsed.band(0) + parsed.band(1) + parsed.band(2) + parsed.band(3), hex("80 40 C0 20"));
    EXPECT_EQ(parsed.tile->pmProps->byBitOrder, zioca::BitOrder::LeftToRight);
}

TEST(IocaSegment, TracesFieldsAndParameters) {
    Parsed parsed(segment(sdf(Field::TileToc, u16(0) + tocGroup(9)) + tile(0, 0, {}, bandData(3, "x")) + hex("F6 00")),
                  true);
    EXPECT_EQ(parsed.assemble(), ZIOCA_BAND_MISSING);
    EXPECT_THAT(*parsed.handle->pmTrace,
                IsSupersetOf({"\tzioca_readHeader()", "\t\tBand Image Data", "\t\t\tLength: 3", "\t\t\tBand Nr: 3",
                              "\t\t\tTile Data Position:0x00000000000000AB", "\t\tUnhandled Self defining field:0xf6",
                              "\tBand Image Data offset is null. Band nr:1"}));
}

TEST(IocaDecompression, RefusesWhatItCannotDecode) {
    const Picture dot{1, 1, 1, "x"};
    const std::pair<std::string, int> cases[] = {
        {hex("91 01 FF") + imageData("x"), ZIOCA_NO_PROPERTIES},
        {planeImage(1, 1, 1, Compression::G4, {"a", "b", "c", "d"}), ZIOCA_SEVERAL_BANDS},
        {segment(imageSize(1, 1)), ZIOCA_NO_TILE_DATA},
        {image(dot, Compression::G3Huffman, "x"), ZIOCA_NOT_DECODED_HERE},
        {segment(tile(0, 0, {-8, 1, 1, {}}, imageData("x"))), ZIOCA_NO_MEMORY},
        {segment(tile(0, 0, {1 << 30, 1 << 30, 1, {}}, imageData("x"))), ZIOCA_NO_MEMORY},
        {segment(tile(0, 0, {60'000, 60'000, 1, {}}, imageData("x"))), ZIOCA_NO_MEMORY},
        {image(rings(80, 30), Compression::G4, damagedG4(rings(80, 30), 10)), ZIOCA_G4_FAILED},
        {image(rings(80, 30), Compression::G4, holedG4(rings(80, 30))), ZIOCA_G4_FAILED},
    };
    for (const auto& [bytes, result] : cases) {
        Parsed parsed(bytes);
        EXPECT_EQ(parsed.decompress(), result);
        EXPECT_EQ(parsed.dib, nullptr);
    }
    _woxIOCA* none = nullptr;
    EXPECT_EQ(zioca_readHeader(none), ZIOCA_NULL_HANDLE);
    EXPECT_EQ(zioca_finalize(&none), ZIOCA_NULL_HANDLE);
}

std::string rl4Line(int number, const char* nibbles) {
    return u16(number) + u16(4 + hex(nibbles).size()) + hex(nibbles);
}

TEST(IocaDecompression, PaintsRl4Runs) {
    const std::pair<std::string, const char*> cases[] = {
        {rl4Line(0, "11"), "30 00"},
        {rl4Line(0, "1 FE 1 1 F"), "0C 00"},                      // An empty black run joins two white ones.
        {rl4Line(0, "1 F8 1 FF 11"), "30 00"},                    // A code without a run; the end of the line.
        {rl4Line(0, "3 8F F"), "0F 00"},                          // Clipped at the end of its row.
        {rl4Line(0, "") + rl4Line(1, "FE 7 F"), "00 FF"},         // An empty line; a black last row.
        {rl4Line(2, "11") + rl4Line(1, "11") + u16(0), "00 30"},  // Below the image; cut data.
    };
    for (const auto& [data, pixels] : cases) {
        EXPECT_EQ(Parsed(image({8, 2, 1, {}}, Compression::Rl4, data)).pixels(), hex(pixels)) << pixels;
    }
}

TEST(IocaDecompression, ReadsRl4CodesOfEveryLength) {
    // White 3, black 27, white 347, black 876, white 9068, black 1.
    const Picture expected =
        bilevel(10400, 1, [](int x, int) { return (x >= 3 && x < 30) || (x >= 377 && x < 1253) || x == 10321; });
    Parsed parsed(image(expected, Compression::Rl4, rl4Line(0, "2 92 D12 E123 F1123 0")), true);
    EXPECT_EQ(parsed.pixels(), expected.pixels);
    EXPECT_THAT(*parsed.handle->pmTrace, Contains("\t W000003 B000027 W000347 B000876 W009068 B000001"));
}

TEST(IocaDecompression, DecodesG4BeyondSixteenBitsAndDumpsItWhileTracing) {
    const TempDir dir;
    const woxScopeExit goBack([start = std::filesystem::current_path()] { std::filesystem::current_path(start); });
    std::filesystem::current_path(dir.path());
    const Picture picture = noise(70000, 3);
    Parsed parsed(segment(tile(0, 0, picture, encoding(Compression::G4) + imageData(strip(picture)))), true);
    EXPECT_TRUE(parsed.pixels() == picture.pixels);
    EXPECT_THAT(outputOf({"tiffinfo", "-D", "ioca.tif"}), HasSubstr("Image Width: 70000 Image Length: 3"));
}

TEST(IocaDecompression, KeepsTheGoodIbmMmrRowsOnlyWhenAsked) {
    const Picture picture = rings(80, 100);
    Parsed parsed(image(picture, Compression::IbmMmr, ibmMmr(picture.rows(0, 10))));
    EXPECT_EQ(parsed.decompress(), ZIOCA_MMR_FAILED);
    zioca_setIgnoreDecompError(parsed.handle, 1);
    EXPECT_EQ(parsed.pixels(), picture.rows(0, 10).pixels);
    EXPECT_EQ(parsed.dib->pmHeader->biHeight, 10);
}

TEST(IocaDecompression, MeasuresTheWidthOfIbmMmrData) {
    const Picture picture = rings(1700, 20);
    Parsed parsed(image({1728, 20, 1, {}}, Compression::IbmMmr, ibmMmr(picture)));
    parsed.assemble();
    EXPECT_EQ(zioca_getWidthFromData(parsed.handle), 1700);
    EXPECT_EQ(parsed.pixels(), picture.pixels);
    EXPECT_EQ(zioca_getWidthFromData(Parsed(image(picture, Compression::G4, "x")).handle), 1700);
}

struct RgbJpeg {
    explicit RgbJpeg(const std::vector<std::string>& bands) {
        Parsed parsed(planeImage(16, 16, 8, Compression::Jpeg, bands));
        parsed.assemble();
        unsigned char* out = nullptr;
        result = zioca_getRGBJpeg(parsed.handle, parsed.tile, 240, 100, &out, &length);
        bytes.reset(out);
    }

    int result;
    woxMallocHandle<unsigned char> bytes;
    unsigned long length = 0;
};

TEST(IocaRgbJpeg, CombinesFourInks) {
    const auto ink = [](uint8_t amount) { return jpeg(flat(16, 16, {amount})); };
    const RgbJpeg converted({ink(255), ink(128), jpeg(flat(24, 24, {0})), ink(51)});
    ASSERT_EQ(converted.result, ZIOCA_OK);
    int resolution = 0;
    const Picture picture = decodedJpeg({converted.bytes.get(), converted.length}, &resolution);
    EXPECT_LE(distance(picture.pixels, flat(16, 16, {0, 102, 204}).pixels), 2);
    EXPECT_EQ(resolution, 240);
}

TEST(IocaRgbJpeg, HandsOutNothingWhenABandFallsShort) {
    const std::string whole = jpeg(gradient(16, 16, 8));
    const std::pair<std::string, std::string> cases[] = {
        {whole.substr(0, whole.size() - 20), "Premature end of JPEG file"},
        {jpeg(gradient(16, 8, 8)), "Error occured while reading jpeg input buffer"},
        {jpeg(gradient(8, 16, 8)), "Error occured while reading jpeg input buffer"},
    };
    for (const auto& [magenta, text] : cases) {
        const RgbJpeg converted({whole, magenta, whole, whole});
        EXPECT_EQ(converted.result, ZIOCA_JPEG_FAILED);
        EXPECT_EQ(converted.bytes, nullptr);
        EXPECT_EQ(zioca_getErrorMessage(converted.result), "Error while creating RGB Jpeg.\nMsg:" + text);
    }
    EXPECT_EQ(RgbJpeg({whole, whole, whole}).result, ZIOCA_BAD_BAND_COUNT);
}

}  // namespace
