#include <gmock/gmock.h>

#include <string>

#include "deplibs/wox/libioca/General/woxIBMMMRDecoder.h"
#include "tests/deplibs/wox/libioca/IocaSamples.h"

using namespace test::ioca;
using testing::HasSubstr;

namespace {

struct Decoded {
    int result;
    std::string pixels;
    unsigned long length = 0;
    long rows = 0;
};

uint8_t* bufferOf(Decoded& decoded) {
    return reinterpret_cast<uint8_t*>(decoded.pixels.data());
}

Decoded decodeWith(auto decoder, const std::string& data, int width, int height, int fillOrder = 1) {
    Decoded decoded{0, std::string(bytesPerRow(width, 1) * height, '\x55')};
    decoded.result = decoder(asBytes(data), "Test", width, height, fillOrder, bufferOf(decoded), &decoded.length);
    return decoded;
}

Decoded decodeMmr(const std::string& data, int width, int height, bool ignoreErrors = false) {
    Decoded decoded{0, std::string(bytesPerRow(width, 1) * height, '\x55')};
    decoded.result = zioca::decodeIBMMMR(asBytes(data), "Test", width, height, 1, bufferOf(decoded), &decoded.length,
                                         ignoreErrors, &decoded.rows);
    return decoded;
}

std::string repeated(const std::string& text, int count) {
    std::string all;
    while (count-- > 0) all += text;
    return all;
}

TEST(FaxDecoder, ReproducesWhatLibtiffCoded) {
    const Picture pictures[] = {
        // Every run length in both colours; the white rows between keep G4 in horizontal mode.
        bilevel(2700, 5402, [](int x, int y) { return y % 2 == 0 && x >= y / 2; }),
        bilevel(64, 6, [](int x, int y) { return (x + y / 2) % 2; }),
        rings(403, 120),
        noise(77, 200),
        noise(1, 20),
    };
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.width);
        const std::string g4 = strip(picture);
        const std::string g3 = strip(picture, {.compression = COMPRESSION_CCITTFAX3, .g3Options = GROUP3OPT_FILLBITS});
        for (const Decoded& decoded :
             {decodeWith(zioca::decodeG4MMR, g4, picture.width, picture.height),
              decodeWith(zioca::decodeG4MMR, reversedBits(g4), picture.width, picture.height, 2),
              decodeWith(zioca::decodeG31D, g3, picture.width, picture.height)}) {
            EXPECT_EQ(decoded.result, ZIOCA_DECODED);
            EXPECT_EQ(decoded.length, picture.pixels.size());
            EXPECT_TRUE(decoded.pixels == picture.pixels);
        }
    }
}

TEST(FaxDecoder, DecodesIbmMmrAfterFillBits) {
    const Picture picture = rings(403, 60);
    const Decoded decoded = decodeMmr(std::string(2, '\0') + ibmMmr(picture), 403, 60);
    EXPECT_EQ(decoded.result, ZIOCA_DECODED);
    EXPECT_EQ(decoded.pixels, picture.pixels);
}

TEST(FaxDecoder, TakesTheFirstIbmMmrRowAsReferenceLine) {
    // White 2, black 3, white 3; then the same row again, as three times vertical 0.
    EXPECT_EQ(decodeMmr(fromBits(kEol + "1 0111 10 1000" + kEol + "0 111"), 8, 2).pixels, test::hex("38 38"));
}

TEST(FaxDecoder, ReportsTheIbmMmrRowsBeforeAFailure) {
    const Picture picture = rings(80, 30);
    const std::string tenRows = ibmMmr(picture.rows(0, 10));
    const Decoded strict = decodeMmr(tenRows, 80, 30);
    EXPECT_EQ(strict.result, ZIOCA_MMR_FAILED);
    EXPECT_EQ(strict.rows, 10);
    EXPECT_EQ(strict.length, 0u);
    EXPECT_EQ(strict.pixels, picture.rows(0, 10).pixels + std::string(200, '\x55'));
    EXPECT_EQ(decodeMmr(tenRows, 80, 30, true).length, 100u);

    EXPECT_EQ(decodeMmr(std::string(8, '\xFF'), 8, 1).rows, 0);
    const Decoded noSecondEol = decodeMmr(fromBits(kEol + "1 10011"), 8, 1);
    EXPECT_EQ(noSecondEol.result, ZIOCA_MMR_FAILED);
    EXPECT_EQ(noSecondEol.rows, 1);
    EXPECT_EQ(decodeMmr(tenRows, 80, 0).result, ZIOCA_MMR_FAILED);
    EXPECT_STREQ(zioca::getLastCCITTErrorMsg(), "ImageName=Test, Row 0 out of range, maximum rows:0");
}

TEST(FaxDecoder, DropsAnOvershootingG4RunButCutsAnIbmMmrOne) {
    const std::string white2Black10 = "001 0111 0000100";
    EXPECT_EQ(decodeWith(zioca::decodeG4MMR, fromBits(white2Black10), 8, 1).pixels, test::hex("00"));
    EXPECT_EQ(decodeMmr(fromBits(kEol + "1 10011" + kEol + "0" + white2Black10), 8, 2).pixels, test::hex("00 3F"));
}

TEST(FaxDecoder, StopsAtDamage) {
    const struct {
        std::string bits;
        int result;
        const char* text;
    } cases[] = {
        {"1 0000001111", ZIOCA_UNCOMPRESSED_MODE, "Uncompressed data (not supported) at scanline 1 (XPos=0)"},
        {"001 000000001111", ZIOCA_BAD_CODE_WORD, "Bad code word at scanline 0"},
        {repeated("001 00110101 0000110111", 100), ZIOCA_BAD_CODE_WORD, "Bad code word"},  // Empty runs for ever.
        {"001 1110 010 0000010 1111", ZIOCA_BAD_CODE_WORD, "(XPos=7)"},                    // A step backwards.
        {"1" + kEol + kEol, ZIOCA_END_OF_DATA, ""},
    };
    for (const auto& damage : cases) {
        EXPECT_EQ(decodeWith(zioca::decodeG4MMR, fromBits(damage.bits), 8, 3).result, damage.result) << damage.bits;
        EXPECT_THAT(zioca::getLastCCITTErrorMsg(), HasSubstr(damage.text));
    }
}

TEST(FaxDecoder, StaysInsideTheRowOnAnyFlippedBit) {
    const std::string bits = toBits(ibmMmr(rings(61, 12)));
    for (size_t i = 0; i < bits.size(); ++i) {
        std::string damaged = bits;
        damaged[i] ^= 1;
        const Decoded decoded = decodeMmr(fromBits(damaged), 61, 12);
        for (long row = 0; row < decoded.rows; ++row) ASSERT_EQ(decoded.pixels[row * 8 + 7] & 0x07, 0) << i;
        ASSERT_EQ(decoded.pixels.find_first_not_of('\x55', decoded.rows * 8), std::string::npos) << i;
    }
}

}  // namespace
