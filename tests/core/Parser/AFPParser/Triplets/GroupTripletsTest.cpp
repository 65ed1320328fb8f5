#include "tests/core/Parser/AFPParser/Triplets/TripletTestSupport.h"

#include "core/DataStructures/Resources/woxMapCodedFont.h"

using namespace test;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

constexpr uint8_t kDataObjectFont = _wox_MDRRepeatingGroup::kDataObjectFontClass;
constexpr const char* kTrueTypeIdentifier = "06072B12000401013300000000000000";
const std::string kMissingTriplet = "E009: Missing Mandatory Triplet. (at 0x120)";

/// A global resource identifier, as a Fully Qualified Name of Map Coded Font gives it.
std::string resourceIdentifier(int gcsgid, int cpgid, int fgid, int size) {
    return triplet(TripletId::FullyQualifiedName, hex("84 00") + u16(gcsgid) + u16(cpgid) + u16(fgid) + u16(size));
}

std::string fontDescriptor(int weight, int width, int height, int horizontal) {
    return triplet(TripletId::FontDescriptorSpecification,
                   u8(weight) + u8(width) + u16(height) + u16(horizontal) + u8(0x80) + std::string(10, '\0') + u8(1));
}

std::string localId(int type, int id) {
    return triplet(TripletId::ResourceLocalId, u8(type) + u8(id));
}

class MapCodedFontGroup : public TripletTest {
protected:
    /// Reads the group at the start of `data` into `entry`, and gives the message of what that raises.
    std::string readGroup(std::string_view data, size_t length, woxMapCodedFont* target) {
        woxStructuredField& groups = fieldOf(data, FieldId::MapCodedFont);
        return messageThrownBy([&] { parser.MCF_Triplets(M::Name, M::CodedFontGroup, length, &groups, target); });
    }
    std::string readGroup(std::string_view group) { return readGroup(group, group.size(), &entry); }

    woxMapCodedFont entry;
};

class MapDataResourceGroup : public TripletTest {
protected:
    /// Reads the first `length` bytes as a group.
    std::string readGroupOf(std::string_view data, size_t length, uint8_t context = kFontContext) {
        woxStructuredField& groups = fieldOf(data, FieldId::MapDataResource);
        return messageThrownBy([&] { parser.parseMDRRepeatingTriplets(length, &groups, &group, context); });
    }
    std::string readGroup(std::string_view data, uint8_t context = kFontContext) {
        return readGroupOf(data, data.size(), context);
    }

    static constexpr uint8_t kFontContext = 1;

    _wox_MDRRepeatingGroup group;
};

TEST_F(MapCodedFontGroup, FillsTheEntryFromItsTriplets) {
    entry.setFontFamilyName("left over");
    EXPECT_EQ(readGroup(qualifiedName(0x86, "C0H20000") + qualifiedName(0x85, "T1V10500") + localId(0x05, 3) +
                        triplet(TripletId::CharacterRotation, hex("5A00")) + fontDescriptor(7, 5, 240, 200) +
                        triplet(TripletId::EncodingSchemeId, hex("6100 6100")) +
                        triplet(TripletId::FontHorizontalScaleFactor, u16(360))),
              "");

    EXPECT_EQ(entry.getFontFamilyName(), nullptr);
    EXPECT_STREQ(entry.getFontCharacterSetNameReference(), "C0H20000");
    EXPECT_STREQ(entry.getCodePageNameReference(), "T1V10500");
    EXPECT_EQ(entry.getResourceLocalID(), 3);
    EXPECT_EQ(entry.getCharRotation(), 180);
    EXPECT_EQ(entry.getFontThickness(), 7);
    EXPECT_EQ(entry.getWidthToHeightRatio(), 5);
    EXPECT_EQ(entry.getFontHeight(), 120);
    EXPECT_EQ(entry.getFontWidth(), 100);
    EXPECT_EQ(entry.getFontDsFlags(), 0x80);
    EXPECT_EQ(entry.getFontEnvironFlags(), 1);
    EXPECT_EQ(entry.getEncodingSchemeForCodePage(), 0x6100);
    EXPECT_EQ(entry.getEncodingSchemeForUserData(), 0x6100);
    EXPECT_FLOAT_EQ(entry.getFontHorizontalScaleFactor(), 1.5F);
    EXPECT_EQ(console.take(), "");
}

TEST_F(MapCodedFontGroup, TakesTheWidthOfAGlobalResourceIdentifierFirst) {
    const struct {
        std::string triplets;
        int width;
        int height;
    } cases[] = {
        {resourceIdentifier(1269, 500, 2304, 240), 120, 0},
        {resourceIdentifier(1269, 500, 2304, 241), 121, 0},
        {resourceIdentifier(1269, 500, 2304, 240) + fontDescriptor(5, 5, 300, 300), 120, 150},
        {fontDescriptor(5, 5, 300, 300), 150, 150},
    };
    for (const auto& [triplets, width, height] : cases) {
        EXPECT_EQ(readGroup(qualifiedName(0x86, "C0H20000") + triplets), "") << hex(triplets);
        EXPECT_EQ(entry.getFontWidth(), width) << hex(triplets);
        EXPECT_EQ(entry.getFontHeight(), height) << hex(triplets);
    }
    EXPECT_STREQ(entry.getGCSGID(), nullptr);

    readGroup(resourceIdentifier(1269, 500, 2304, 240));
    EXPECT_STREQ(entry.getGCSGID(), "1269");
    EXPECT_STREQ(entry.getCPGID(), "500");
    EXPECT_STREQ(entry.getFGID(), "2304");
}

TEST_F(MapCodedFontGroup, ReportsWhatItCannotUse) {
    EXPECT_EQ(readGroup(localId(0x05, 1)), kMissingTriplet);
    EXPECT_EQ(readGroup("", 0, nullptr), "E053: NULL Mapcodedfont object in MCFTriplets()");
    EXPECT_THAT(readGroup(qualifiedName(0x86, "C0H20000") + localId(0x09, 1)),
                StartsWith("E054: Illegal Resource Type in MCF Resource Local Identifier Triplet"));

    EXPECT_EQ(readGroup(qualifiedName(0x86, "C0H20000") + triplet(TripletId::CharacterRotation, hex("1000"))), "");
    EXPECT_EQ(entry.getCharRotation(), 0);
    EXPECT_THAT(console.take(), HasSubstr("Warning! Invalid Character Rotation: 0x1000\n"));
}

TEST_F(MapCodedFontGroup, SkipsUnknownTripletsAndLeavesTheNextGroupWhole) {
    const std::string first = triplet(0xF0, hex("0102")) + triplet(TripletId::MappingOption, u8(0)) + localId(5, 1);
    const std::string second = qualifiedName(0x86, "C0H40000") + localId(5, 2);

    EXPECT_EQ(readGroup(first + second, first.size(), &entry), "");
    EXPECT_EQ(entry.getResourceLocalID(), 1);
    EXPECT_EQ(unread(), second);
    const std::string printed = console.take();
    EXPECT_THAT(printed, HasSubstr("Invalid Triplet to process in MCF_Triplets()\n"));
    EXPECT_THAT(printed, HasSubstr("Warning! Illegal Triplet: 0x4\n"));

    woxMapCodedFont next;
    parser.MCF_Triplets(M::Name, M::CodedFontGroup, second.size(), &field, &next);
    EXPECT_STREQ(next.getFontCharacterSetNameReference(), "C0H40000");
    EXPECT_EQ(next.getResourceLocalID(), 2);
}

TEST_F(MapDataResourceGroup, TakesAUTF16CharacterSetAsTheEncodingOfItsData) {
    EXPECT_EQ(readGroup(qualifiedName(0x84, "FONT1") +
                        triplet(TripletId::CodedGraphicCharacterSetGlobalId, u16(0) + u16(1200))),
              "");

    EXPECT_EQ(group.referenceType, FQNType::ResourceObject);
    EXPECT_EQ(group.externalName, "FONT1");
    EXPECT_EQ(group.userDataEncodingScheme, 0x7200);
    EXPECT_EQ(group.gcsgid, 0);
    EXPECT_EQ(group.codePageOrCCSID, 0);
    EXPECT_STREQ(parser.getFullyQualifiedName(), "FONT1");

    // An Encoding Scheme ID keeps its own scheme, and the CCSID is still no character set.
    EXPECT_EQ(readGroup(qualifiedName(0x84, "FONT1") +
                        triplet(TripletId::CodedGraphicCharacterSetGlobalId, u16(0) + u16(1200)) +
                        triplet(TripletId::EncodingSchemeId, hex("0000 8200"))),
              "");
    EXPECT_EQ(group.userDataEncodingScheme, 0x8200);
    EXPECT_EQ(group.gcsgid, 0);
    EXPECT_EQ(group.codePageOrCCSID, 0);
}

TEST_F(MapDataResourceGroup, RequiresTheLocalIdOfADataObjectFontInAFontContext) {
    const std::string font = qualifiedName(0xDE, "TTF1") + classification(kDataObjectFont, kTrueTypeIdentifier, "");
    EXPECT_EQ(readGroup(font, 1), kMissingTriplet);
    EXPECT_EQ(readGroup(font, 0), "");

    // A CCSID of 1200 leaves the local id undecoded.
    EXPECT_EQ(readGroup(font + triplet(TripletId::CodedGraphicCharacterSetGlobalId, u16(0) + u16(1200)) +
                        triplet(TripletId::FullyQualifiedName, hex("BE 00 FE"))),
              "");
    EXPECT_EQ(group.internalReference, "-2");
    EXPECT_EQ(group.objectClass, kDataObjectFont);
    EXPECT_EQ(group.objectIdentifier, kTrueTypeIdentifier);
    EXPECT_EQ(parser.getIOBObjIdentifier(), IOBObjIdentifier::TrueTypeFont);
}

TEST_F(MapDataResourceGroup, RequiresANameAndForAnObjectItsClassification) {
    EXPECT_EQ(readGroup(triplet(TripletId::EncodingSchemeId, hex("7200"))), kMissingTriplet);
    EXPECT_EQ(readGroup(qualifiedName(0xCE, "OBJ1")), kMissingTriplet);
    EXPECT_EQ(readGroup(qualifiedName(0xCE, "OBJ1") + classification(0x01, kTrueTypeIdentifier, "")), "");
}

TEST_F(MapDataResourceGroup, SkipsUnknownTripletsAndEndsAtItsLength) {
    const std::string first = triplet(0xF0, hex("00")) + triplet(TripletId::MappingOption, u8(0)) +
                              qualifiedName(0xDE, "TTF1") +
                              triplet(TripletId::DataObjectFontDescriptor, hex("40 20 00F0 0000 2D00 0003 0001 0000"));
    const std::string next = qualifiedName(0x84, "NEXT");

    EXPECT_EQ(readGroupOf(first + next, first.size()), "");
    EXPECT_EQ(unread(), next);
    EXPECT_EQ(group.externalName, "TTF1");
    EXPECT_EQ(group.fontFlags, 0x40);
    EXPECT_EQ(group.fontTechnology, 0x20);
    EXPECT_EQ(group.verticalFontSize, 0xF0);
    EXPECT_EQ(group.characterRotation, 0x2D00);
    EXPECT_EQ(group.encodingEnvironment, 3);
    EXPECT_EQ(group.encodingIdentifier, 1);
    const std::string printed = console.take();
    EXPECT_THAT(printed, HasSubstr("Invalid Triplet to process in Map Data Resource repeating group of triplets\n"));
    EXPECT_THAT(printed, HasSubstr("Warning! Illegal Triplet: 0x04\n"));
}

TEST_F(MapDataResourceGroup, IsLeftAloneOnceItsReadingEnded) {
    EXPECT_THAT(readGroup(qualifiedName(0xDE, "OBJ1") + classification(0x01, std::string(32, '0'), "webp")),
                StartsWith("W016"));
    EXPECT_EQ(group.objectTypeName, "webp");

    parse(qualifiedName(0xDE, "OTHER") + triplet(TripletId::CodedGraphicCharacterSetGlobalId, u16(37) + u16(500)));
    EXPECT_EQ(group.externalName, "OBJ1");
    EXPECT_EQ(group.gcsgid, 0);
}

TEST_F(MapDataResourceGroup, TakesTheCodePageOfAFontCharacterSetId) {
    readGroup(qualifiedName(0x84, "FONT1") +
              triplet(TripletId::FontCodedGraphicCharacterSetGlobalId, u16(0) + u16(1208)));
    EXPECT_EQ(group.gcsgid, 0);
    EXPECT_EQ(group.codePageOrCCSID, 1208);

    readGroup(qualifiedName(0x84, "FONT1") +
              triplet(TripletId::FontCodedGraphicCharacterSetGlobalId, u16(1269) + u16(500)));
    EXPECT_EQ(group.gcsgid, 1269);
    EXPECT_EQ(group.codePageOrCCSID, 500);
}

}  // namespace
