#include <gtest/gtest.h>

#include <string>

#include "core/DataStructures/Crypter/woxDataCrypter.h"
#include "core/DataStructures/Crypter/woxMD5Crypter.h"
#include "deplibs/wox/common/woxText.h"
#include "tests/support/Process.h"

namespace {

std::string digestInPieces(woxByteSpan data, size_t pieceSize) {
    woxDataCrypter digest(woxCrypter::MD5);
    digest.initialize();
    for (size_t at = 0; at < data.size(); at += pieceSize) digest.update(clampedSpan(data, at, pieceSize));
    digest.finalize();
    return digest.getKey().get();
}

TEST(MD5, AgreesWithMd5sumAroundTheBlockBoundaries) {
    for (const size_t size : {0, 55, 56, 63, 64, 65, 1'000'000}) {
        woxBytes data(size);
        for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(i * 31 + i / 256);
        const std::string expected = upperCase(test::outputOf({"md5sum"}, asText(data)).substr(0, 32));
        for (const size_t pieceSize : {7, 150, 1'000'000}) EXPECT_EQ(digestInPieces(data, pieceSize), expected) << size;
    }
}

TEST(MD5, KeepsTheDigestOfTheLastFinishedRun) {
    const unsigned char data[] = {'a', 'b', 'c'};
    woxMD5Crypter crypter;
    EXPECT_EQ(crypter.getKey().view(), std::string(32, '0'));

    EXPECT_FALSE(crypter.generateKey(data, 3, 1));
    EXPECT_EQ(crypter.update(data, 3), -1);
    EXPECT_EQ(crypter.finalize(), -1);
    EXPECT_EQ(crypter.getKey(), "900150983CD24FB0D6963F7D28E17F72");

    EXPECT_TRUE(crypter.verifyKey("900150983cd24fb0d6963f7d28e17f72", data, 3));
    EXPECT_FALSE(crypter.verifyKey("900150983cd24fb0d6963f7d28e17f72", data, 2));
    EXPECT_FALSE(woxDataCrypter(woxCrypter::None).generateKey(data, 3));
}

}  // namespace
