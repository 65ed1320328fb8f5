#include "core/DataStructures/woxSFIBlock/woxStructuredField.h"
#include "tests/core/DataStructures/Streams/StreamTestSupport.h"

namespace {

woxBytes bytesOf(const char* digits) {
    const std::string text = test::hex(digits);
    return {text.begin(), text.end()};
}

}  // namespace

TEST(Records, TellNoDataFromTheEndOfTheData) {
    woxStructuredField field;
    EXPECT_EQ(codeOf([&] { field.getByte(); }), "E063");
    EXPECT_EQ(field.getTriplet(), nullptr);
    field.setSFData(bytesOf("FFFFFE 01"));
    EXPECT_EQ((field.getBigEndian<int32_t, 3>()), -2);
    EXPECT_EQ(codeOf([&] { field.getShort(); }), "I199");
    EXPECT_EQ(field.getSFDataIndex(), 4);

    woxTriplet triplet;
    EXPECT_EQ(codeOf([&] { triplet.getAvailableBytes(); }), "E059");
    triplet.clear();
    EXPECT_EQ(codeOf([&] { triplet.getByte(); }), "I199");
}

TEST(Records, TripletsAreReadInPlaceAndOnlyToTheirOwnEnd) {
    woxStructuredField field;
    field.setSFData(bytesOf("05 02 010203  03 03 AA"));
    woxTriplet* triplet = field.getTriplet();
    EXPECT_EQ(triplet->id(), TripletId::FullyQualifiedName);
    EXPECT_TRUE(triplet->isValidTriplet());
    EXPECT_EQ(triplet->getTripletData(), field.getSFData() + 2);
    EXPECT_EQ(triplet->getShort(), 258);
    EXPECT_EQ(codeOf([&] { triplet->getShort(); }), "I199");

    triplet = field.getTriplet();
    EXPECT_FALSE(triplet->isValidTriplet());
    EXPECT_THAT(triplet->getBytes(), testing::ElementsAre(0xAA));
    EXPECT_EQ(field.getTriplet(), nullptr);
}

TEST(Records, MalformedTripletsGiveNothing) {
    const std::pair<const char*, int> cases[] = {
        {"00 01 02", 1}, {"01 10 03", 2}, {"02 10 03", 2}, {"06 10 AA", 2}, {"05", 0}};
    for (const auto& [data, consumed] : cases) {
        woxStructuredField field;
        field.setSFData(bytesOf(data));
        EXPECT_EQ(field.getTriplet(), nullptr) << data;
        EXPECT_EQ(field.getSFDataIndex(), consumed) << data;
    }
}

TEST(Records, CopiesOutliveTheirSource) {
    woxStructuredField copy;
    {
        woxStructuredField source;
        source.setId(FieldId::GraphicsData);
        source.setOffsetInFile(1000);
        source.setExtData(bytesOf("EE"));
        source.setSFData(bytesOf("01 02 03"));
        source.skipBytes(2);
        copy.storeSFIBlock(&source);
    }
    EXPECT_EQ(copy.getSFTypeID(), 0xEEBB);
    EXPECT_EQ(copy.getLastDataFileOffset(), 1010);
    EXPECT_THAT(copy.getExtensionData(), testing::ElementsAre(0xEE));
    EXPECT_THAT(copy.unreadBytes(), testing::ElementsAre(3));

    const woxTriplet triplet(bytesOf("04 4B 000A FF"));
    EXPECT_THAT(triplet.bytes(), testing::ElementsAre(0, 10));
}
