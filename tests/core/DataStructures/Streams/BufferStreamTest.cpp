#include "core/DataStructures/Streams/woxBufferStream.h"

#include "tests/core/DataStructures/Streams/StreamTestSupport.h"

using namespace std::string_literals;

TEST(BufferStream, ReadsBigEndianValuesAndThenRaisesItsEnd) {
    woxBufferStream stream(asBytes(test::hex("1234 FFFE 80000001 0000000100000002 AA")), false);
    EXPECT_EQ(stream.getShort(), 0x1234);
    EXPECT_EQ(stream.getSignedShort(), -2);
    EXPECT_EQ(stream.getInt(), 0x80000001);
    EXPECT_EQ(stream.getLong(), 0x100000002);
    stream.skipBytes(-5);
    EXPECT_TRUE(stream.getBytes(-1).empty());
    EXPECT_EQ(stream.getAvailableBytes(), 1);

    char buffer[3] = "..";
    EXPECT_EQ(codeOf([&] { stream.getChars(buffer, 2); }), "I199");
    EXPECT_STREQ(buffer, "\xAA.");
    EXPECT_TRUE(stream.isEmpty());
    stream.setOffset(-1);
    EXPECT_EQ(codeOf([&] { stream.getByte(); }), "I199");
}

TEST(BufferStream, ReadsLinesByEachTerminator) {
    const struct {
        int (woxStream::*read)(char*, int);
        std::string input;
        int size;
        std::string stored;
        long consumed;
    } cases[] = {
        {&woxStream::getASCIIChars, "AB\r\nC", 10, "AB\0\0"s, 4},
        {&woxStream::getASCIICharsUptoLF, "AB\r\nC", 10, "AB\r\0"s, 4},
        {&woxStream::getASCIICharsUptoCR, "A\nB\r\nC", 10, "A\nB\0"s, 4},
        {&woxStream::getASCIICharsUptoCRLF, "AB\r\nC", 10, "AB\0"s, 4},
        {&woxStream::getASCIICharsUptoCRLF, "\nA\rB\r\r\nC", 10, "\nA\rB\r\0"s, 7},
        {&woxStream::getASCIICharsUptoCRLF, "AB\r\n", 3, "AB\r", 3},
        {&woxStream::getASCIIChars, "ABCD\n", 3, "ABC", 3},
    };
    for (const auto& [read, input, size, stored, consumed] : cases) {
        woxBufferStream stream(asBytes(input), true);
        char buffer[10];
        EXPECT_EQ((stream.*read)(buffer, 0), -1);
        EXPECT_EQ(std::string(buffer, (stream.*read)(buffer, size)), stored);
        EXPECT_EQ(stream.getOffset(), consumed) << input;
    }
}

TEST(BufferStream, WarnsOfANullBufferAndConsumesNothing) {
    woxBufferStream stream(asBytes("data"), true);
    test::ConsoleCapture console;
    stream.getChars(nullptr, 4);
    EXPECT_EQ(stream.getASCIICharsUptoCR(nullptr, 4), -1);
    EXPECT_EQ(
        console.take(),
        "Warning! Buffer is NULL at woxStream::getChars\nWarning! Buffer is NULL at woxStream::getASCIICharsUptoCR");
    EXPECT_EQ(stream.getOffset(), 0);
}

TEST(BufferStream, GrowsGeometricallyAndEndsAfterTheLastWrite) {
    woxBufferStream stream;
    EXPECT_EQ(codeOf([&] { stream.setIf5A(); }), "E061");
    stream.write(asBytes("0123456789"));
    EXPECT_EQ(stream.getCapacity(), 1024u);
    stream.setOffset(2);
    stream.write(asBytes("abcd"));
    EXPECT_EQ(asText(stream.getData()), "01abcd");

    const std::string block = patternOf(1000);
    for (int i = 0; i < 100; ++i) stream.write(asBytes(block));
    EXPECT_EQ(stream.getCapacity(), 128u * 1024);
    EXPECT_EQ(asText(stream.getData().last(1000)), block);
}

TEST(BufferStream, BorrowsWithoutACopyAndNeverWritesToTheLender) {
    const std::string lent = "Zebra";
    woxBufferStream stream(asBytes(lent), true);
    EXPECT_EQ(asText(stream.getData()).data(), lent.data());
    EXPECT_THAT(stream.getName(), testing::MatchesRegex("0x[0-9a-f]+:5"));
    stream.skipBytes(2);
    stream.setIf5A();
    EXPECT_TRUE(stream.is5A());

    stream.write(asBytes("st"));
    EXPECT_EQ(asText(stream.getData()), "Zest");
    EXPECT_EQ(lent, "Zebra");
    stream.setData(stream.getData().subspan(1), false);
    EXPECT_EQ(restOf(stream, "I199"), "est");
}
