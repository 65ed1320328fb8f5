#include "tests/core/Parser/AFPParser/Triplets/TripletTestSupport.h"

#include "core/DataStructures/Resources/woxGlobalRes.h"

using namespace test;
using ::testing::HasSubstr;

namespace {

class NameTriplets : public TripletTest {};

std::string characterSetId(int first, int second) {
    return triplet(TripletId::CodedGraphicCharacterSetGlobalId, u16(first) + u16(second));
}

std::string include(int type, std::string_view objectName, int x, int y, int orientation) {
    return triplet(TripletId::ResourceObjectInclude, u8(type) + name(objectName) + u24(x) + u24(y) + u16(orientation));
}

TEST_F(NameTriplets, CutsTheMediumMapNameToEightCharactersButNotTheIndexedOne) {
    parser.createIndexElement();
    parse(qualifiedName(0x8D, "MEDIUMMAP11"));

    EXPECT_STREQ(parser.getMediumMapName(), "MEDIUMMA");
    EXPECT_STREQ(parser.getIndexElement()->getMediumMapName(), "MEDIUMMAP11");
}

TEST_F(NameTriplets, ReplacesTheFieldsNameOnlyWithOneThatIsNotBlank) {
    EXPECT_EQ(parse(qualifiedName(0x01, "    ")).getReplaceFirstGID(), nullptr);
    EXPECT_STREQ(parse(qualifiedName(0x01, "  PAGE1 ")).getReplaceFirstGID(), "PAGE1");
}

TEST_F(NameTriplets, DecodesNamesAsUTF16AfterCCSID1200) {
    const std::string utf16Name = triplet(TripletId::FullyQualifiedName, hex("01 00 0041 0042"));
    EXPECT_STREQ(parse(characterSetId(0, 1200) + utf16Name).getReplaceFirstGID(), "AB");
    EXPECT_EQ(parser.getCCSID(), 1200);

    // Under any other CCSID names are EBCDIC.
    EXPECT_EQ(parse(characterSetId(0, 500) + triplet(TripletId::FullyQualifiedName, hex("01 00 40C1"))).getCCSID(),
              500);
    EXPECT_STREQ(parser.getReplaceFirstGID(), "A");
}

TEST_F(NameTriplets, KeepsTheCharacterSetIdsByTheirFormat) {
    parse(characterSetId(0x0025, 500));
    EXPECT_EQ(parser.getGCSGID(), 0x25);
    EXPECT_EQ(parser.getCPGID(), 500);
    EXPECT_EQ(parser.getCCSID(), 0);

    parse(characterSetId(0x0025, 500) + characterSetId(0, 1208));
    EXPECT_EQ(parser.getGCSGID(), 0);
    EXPECT_EQ(parser.getCPGID(), 0);
    EXPECT_EQ(parser.getCCSID(), 1208);
}

TEST_F(NameTriplets, FillTheIndexAndAttributeElementsThatTheCallerCreated) {
    parser.createIndexElement();
    parser.createAttributeElement();
    parse(qualifiedName(0x0B, "Account") + qualifiedName(0x0C, "TLE1") + qualifiedName(0x0D, "GROUP1") +
          qualifiedName(0xCA, "IEL1") +
          triplet(TripletId::AttributeValue, u16(0) + ebcdic(" 12") + hex("00") + ebcdic("34 ")) +
          triplet(TripletId::AttributeQualifier, u32(7) + u32(2)) + triplet(TripletId::DirectByteOffset, u32(0x1234)) +
          triplet(TripletId::ObjectCount, hex("AF 00") + u32(3)));

    const woxAttributeElement& attribute = *parser.getAttributeElement();
    EXPECT_STREQ(attribute.getAttributeName(), "Account");
    EXPECT_EQ(std::string(asText(attribute.ebcdicName())), ebcdic("Account"));
    EXPECT_STREQ(attribute.getTLEName(), "TLE1");
    EXPECT_STREQ(attribute.getAttributeValue(), "12 34");
    EXPECT_EQ(std::string(asText(attribute.ebcdicValue())), ebcdic(" 12") + hex("00") + ebcdic("34 "));
    EXPECT_EQ(attribute.getSequenceNumber(), 7);
    EXPECT_EQ(attribute.getLevelNumber(), 2);
    EXPECT_STREQ(attribute.getIndexedObjectName(), "GROUP1");
    EXPECT_EQ(attribute.getIndexedObjectType(), ObjectType::PageGroup);

    const woxIndexElement& index = *parser.getIndexElement();
    EXPECT_STREQ(index.getIELName(), "IEL1");
    EXPECT_STREQ(index.getIndexedObjectName(), "GROUP1");
    EXPECT_EQ(index.getObjectByteOffset(), 0x1234);
    EXPECT_EQ(index.getSubObjectsCount(), 3);

    // The elements outlive the call; an offset outside the document changes nothing.
    parse(qualifiedName(0x87, "PAGE1") + triplet(TripletId::DirectByteOffset, u32(0xFFFFFFFF)));
    EXPECT_STREQ(index.getIndexedObjectName(), "PAGE1");
    EXPECT_EQ(index.getIndexedObjectType(), ObjectType::Page);
    EXPECT_EQ(attribute.getIndexedObjectType(), ObjectType::Page);
    EXPECT_EQ(index.getObjectByteOffset(), 0x1234);
}

TEST_F(NameTriplets, KeepsAResourceReferenceWithoutAGroup) {
    EXPECT_STREQ(parse(qualifiedName(0x84, "FONT1")).getFullyQualifiedName(), "FONT1");
    EXPECT_EQ(parse(qualifiedName(0x84, " ")).getFullyQualifiedName(), nullptr);
}

TEST_F(NameTriplets, WarnsOfANameOfUnknownType) {
    parse(qualifiedName(0x99, "X"));
    EXPECT_THAT(console.take(), HasSubstr("Warning! Invalid type in Fully Qualified Name: 0x99\n"));
}

TEST_F(NameTriplets, RecordTheIncludesOfPageSegmentsAndOverlays) {
    parse(include(0xDF, "OVL1", 0xFF8000, 100, 0x2D00) + include(0x5E, "NONE", 0, 0, 0) +
          include(0x5F, "SEG1", 0x000005, 0x01FFFF, 0x1234));

    std::unique_ptr<woxTripletParser::IncludeList> includes = parser.takeResObjectIncludeList();
    ASSERT_EQ(includes->getCount(), 2);
    const _woxResourceObjectInclude& overlay = *includes->getFirst()->getInfo();
    EXPECT_EQ(overlay.objectType, 0xDF);
    EXPECT_STREQ(overlay.name, "OVL1");
    EXPECT_EQ(overlay.xOffset, -32768);
    EXPECT_EQ(overlay.yOffset, 100);
    EXPECT_EQ(static_cast<uint16_t>(overlay.orientation), 0x2D00);
    const _woxResourceObjectInclude& segment = *includes->getNext(includes->getFirst())->getInfo();
    EXPECT_STREQ(segment.name, "SEG1");
    EXPECT_EQ(segment.yOffset, -1);

    EXPECT_EQ(parse("").getResObjectIncludeList(), nullptr);
}

TEST_F(NameTriplets, StoreTheResourceLocalIdWhateverItsType) {
    parse(triplet(TripletId::ResourceLocalId, hex("09 FF")));
    EXPECT_EQ(parser.getResourceType(), 9);
    EXPECT_EQ(parser.getResourceLocalId(), 0xFF);
    EXPECT_THAT(console.take(), HasSubstr("Warning! Illegal Resource Type - 0x9\n"));
}

TEST_F(NameTriplets, SelectAnObjectByItsOffset) {
    parse(triplet(TripletId::ObjectOffset, hex("AF 00") + u32(2)));
    EXPECT_EQ(parser.getObjectOffsetData().type, 0xAF);
    EXPECT_EQ(parser.getObjectOffsetData().offset, 2u);
}

TEST_F(NameTriplets, ClassifyAnObjectByItsIdentifierOrElseByItsTypeName) {
    constexpr const char* kNoIdentifier = "00000000000000000000000000000000";
    const struct {
        const char* identifier;
        const char* typeName;
        IOBObjIdentifier kind;
    } cases[] = {
        {"06072B12000401011700000000000000", "", IOBObjIdentifier::JPEG},
        {"0000000006072B12000401010E000000", "pdf", IOBObjIdentifier::TIFF},
        {"06072B12000401013300000000000000", "", IOBObjIdentifier::TrueTypeFont},
        {kNoIdentifier, "JpEg", IOBObjIdentifier::JPEG},
        {kNoIdentifier, "  os/2 dib", IOBObjIdentifier::OS2DIB},
        {kNoIdentifier, "jpx", IOBObjIdentifier::JPEG2000},
    };
    for (const auto& [identifier, typeName, kind] : cases) {
        EXPECT_EQ(parseError(classification(0x01, identifier, typeName)), "") << identifier << typeName;
        EXPECT_EQ(parser.getIOBObjIdentifier(), kind) << identifier << typeName;
    }

    EXPECT_EQ(parseError(classification(0x01, kNoIdentifier, "webp")),
              "W016: Missing mandatory value: Object Classification Triplet (X'10') without Object Identifier and "
              "Object Type.");
}

TEST_F(NameTriplets, LetTheRegistryTellWhatContainerComesNext) {
    theResources().expectContainer(IOBObjIdentifier::PNG, "png");
    EXPECT_EQ(parser.getIOBObjIdentifier(), IOBObjIdentifier::PNG);
    EXPECT_STREQ(parser.getResExt(), "png");
}

}  // namespace
