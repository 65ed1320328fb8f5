#include "tests/core/Parser/AFPParser/Triplets/TripletTestSupport.h"

#include "core/DataStructures/Resources/woxGlobalRes.h"

using namespace test;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

class GeometryTriplets : public TripletTest {};

std::string color(int space, std::string_view componentBits, std::string_view value) {
    return triplet(TripletId::ColorSpecification, u8(0) + u8(space) + u32(0) + hex(componentBits) + hex(value));
}

std::string units(int base, int unitsPerBase) {
    return triplet(TripletId::ObjectAreaMeasurementUnits, u8(base) + u8(base) + u16(unitsPerBase) + u16(unitsPerBase));
}

TEST_F(GeometryTriplets, PacksEachColorBySpace) {
    const struct {
        std::string triplets;
        woxColorSpace space;
        unsigned long value;
    } cases[] = {
        {color(0x01, "08080800", "FF0000"), woxColorSpace::RGB, 0x0000FF},
        {color(0x01, "04040400", "FFFFFF"), woxColorSpace::RGB, 0x0F0F0F},
        {color(0x04, "08080808", "01020304"), woxColorSpace::CMYK, 0x01020304},
        {color(0x40, "10000000", "0002"), woxColorSpace::SOCA, 0x0002},
        {color(0x40, "08000000", "0002"), woxColorSpace::SOCA, 0},
        {color(0x06, "10080800", "0005"), woxColorSpace::Highlight, 5},
        {color(0x06, "08080800", "0005"), woxColorSpace::Highlight, 0},
        {color(0x08, "08080800", "102030"), woxColorSpace::CIELab, 0},
        {color(0x01, "08080800", "FF"), woxColorSpace::RGB, 0},       // too short for its space
        {color(0x07, "08080800", "FF0000"), woxColorSpace::SOCA, 0},  // no such space
        {color(0x01, "08080800", "FF0000") + color(0x04, "08080808", "0A0B0C0D"), woxColorSpace::CMYK, 0x0A0B0C0D},
    };
    for (const auto& [triplets, space, value] : cases) {
        parse(triplets);
        EXPECT_EQ(parser.getColorSpecSpace(), space) << hex(triplets);
        EXPECT_EQ(parser.getColorSpecValue(), value) << hex(triplets);
    }
    EXPECT_THAT(console.take(), HasSubstr("Warning! Illegal Color Space: 7 (0x7)\n"));
}

TEST_F(GeometryTriplets, KeepsTheCoverageAndShadingOfAHighlightColor) {
    parse(color(0x06, "10080000", "0005 40 20"));
    EXPECT_EQ(parser.getColorPercentage(), 0x40);
    EXPECT_EQ(parser.getShadingPercentage(), 0);

    parse(color(0x06, "10080808", "0005 40 20"));
    EXPECT_EQ(parser.getShadingPercentage(), 0x20);
    // They are kept from call to call.
    parse("");
    EXPECT_EQ(parser.getColorPercentage(), 0x40);
}

TEST_F(GeometryTriplets, GivesTheResolutionInUnitsPerInchWhateverTheUnitBase) {
    const struct {
        int base;
        int units;
        int resolution;
    } cases[] = {
        {0x00, 14400, 1440}, {0x00, 2400, 240}, {0x01, 945, 240},  // per ten centimetres
        {0x01, 5669, 1440},  {0x02, 2400, 240},
    };
    for (const auto& [base, unitsPerBase, resolution] : cases) {
        parse(units(base, unitsPerBase));
        EXPECT_EQ(parser.getXUnitBase(), base);
        EXPECT_EQ(parser.getYUnit(), unitsPerBase);
        EXPECT_EQ(parser.getObjectResolution(), resolution) << base << " " << unitsPerBase;
    }
    EXPECT_THAT(console.take(), HasSubstr("Warning! Invalid value for X base unit: 0x2\n"));
}

TEST_F(GeometryTriplets, TakesTheObjectSizeOnlyFromExtents) {
    parse(triplet(TripletId::ObjectAreaSize, hex("01 000100 000200")));
    EXPECT_EQ(parser.getSizeType(), 1);
    EXPECT_EQ(parser.getObjectSize().cx, 0);
    EXPECT_EQ(parser.getObjectSize().cy, 0);

    parse(triplet(TripletId::ObjectAreaSize, hex("02 010002 000200")));
    EXPECT_EQ(parser.getSizeType(), 2);
    EXPECT_EQ(parser.getObjectSize().cx, 2);
    EXPECT_EQ(parser.getObjectSize().cy, 0x200);
}

// FOP writes the extent of an area whose axis it turned as a negative number: -3 is not some 270 inches.
TEST_F(GeometryTriplets, TakesANegativeExtentByItsSizeAndSaysThatItsObjectMayStandAmiss) {
    const struct {
        const char* extents;
        tagSIZE size;
        int undrawn;
    } cases[] = {
        {"000010 000020", {16, 32}, 0},
        {"FFFFFD 000020", {3, 32}, 1},
        {"000080 FFFF80", {128, 128}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extents);
        parse(triplet(TripletId::ObjectAreaSize, hex("02") + hex(c.extents)));
        EXPECT_EQ(parser.getObjectSize(), c.size);
        EXPECT_EQ(theResources().getUndrawnObjectCount(), c.undrawn);
    }
    parse(triplet(TripletId::ObjectAreaSize, hex("02 FFFFFE FFFFFE")));
    EXPECT_EQ(theResources().getUndrawnObjectCount(), 4);
    const std::string told = console.take();
    EXPECT_THAT(told, HasSubstr("Warning! An object area of negative extent (-3) is taken as 3: its object may not "
                                "stand where it was meant to\n"));
    EXPECT_EQ(told.find("Warning!"), told.rfind("Warning!")) << "told once";
}

TEST_F(GeometryTriplets, StoresPlacementValuesEvenWhenTheyAreIllegal) {
    parse(triplet(TripletId::MappingOption, u8(0x70)) + triplet(TripletId::LineDataObjectPositionMigration, u8(7)) +
          triplet(TripletId::PagePositionInformation, u8(9)));

    EXPECT_EQ(parser.getMappingOption(), 0x70);
    EXPECT_EQ(parser.getTemporaryOrientation(), 7);
    EXPECT_EQ(parser.getPGPRGIdentifier(), 9);
    EXPECT_THAT(console.take(), HasSubstr("Warning! Illegal Value for Map Value in Mapping Option Triplet: 0x70\n"));
}

TEST_F(GeometryTriplets, ChecksTheInterchangeSet) {
    startLog("2");
    EXPECT_EQ(parseError(triplet(TripletId::InterchangeSet, hex("01 0C00"))), "");
    EXPECT_EQ(parseError(triplet(TripletId::InterchangeSet, hex("03 0C00"))), "");
    EXPECT_EQ(parseError(triplet(TripletId::InterchangeSet, hex("01 0D00"))), "");
    EXPECT_THAT(finishLog(), AllOf(HasSubstr("MO:DCA-P IS/2"), HasSubstr("MO:DCA-L"), HasSubstr("MO:DCA IS/3")));
    EXPECT_EQ(parseError(triplet(TripletId::InterchangeSet, hex("01 0B00"))),
              "E067: Error Invalid InterchangeSetTriplet Id 0xb00 (at 0x12d)");
    EXPECT_EQ(parseError(triplet(TripletId::InterchangeSet, hex("03 0D00"))).substr(0, 4), "E067");

    EXPECT_EQ(parseError(triplet(TripletId::InterchangeSet, hex("02 0B00")) + qualifiedName(0x01, "AFTER")), "");
    EXPECT_STREQ(parser.getReplaceFirstGID(), "AFTER");
    EXPECT_THAT(console.take(), HasSubstr("Error! Invalid InterchangeSetTriplet Type 0x2 in function\n"));
}

TEST_F(GeometryTriplets, ChecksTheConditionalProcessingOfAnOverlay) {
    EXPECT_EQ(parseError(triplet(TripletId::PageOverlayConditionalProcessing, hex("01"))), "");
    EXPECT_EQ(parseError(triplet(TripletId::PageOverlayConditionalProcessing, hex("02 05"))), "");
    EXPECT_THAT(parseError(triplet(TripletId::PageOverlayConditionalProcessing, hex("03"))),
                StartsWith("E056: Error Illegal Page Overlay Type - 0x3 (at"));
    EXPECT_THAT(parseError(triplet(TripletId::PageOverlayConditionalProcessing, hex("00 FF"))),
                StartsWith("E056: Error Illegal Page Overlay Type - 0xff (at"));
}

TEST_F(GeometryTriplets, WarnsOfAnIllegalMixingKeyword) {
    parse(triplet(TripletId::PresentationSpaceMixingRules, hex("70 01 73 FF")));
    EXPECT_EQ(console.take(), "");
    parse(triplet(TripletId::PresentationSpaceMixingRules, hex("70 01 74 01")));
    EXPECT_THAT(console.take(), HasSubstr("Warning! Illegal Mixing value: 0x74\n"));
}

TEST_F(GeometryTriplets, LogsTheTimeStampsOfObjectsAndFonts) {
    const std::string stamp = ebcdic("24") + ebcdic("123") + ebcdic("10203040");
    startLog("2");
    parse(triplet(TripletId::ObjectDateAndTimeStamp, hex("00 F0") + stamp));
    parse(triplet(TripletId::ObjectDateAndTimeStamp, hex("01 00") + stamp), M::None, kAnyTriplet, FieldId::BeginFont);
    parse(triplet(TripletId::ObjectDateAndTimeStamp, hex("07 F0") + stamp));
    const std::string log = finishLog();

    EXPECT_THAT(log, HasSubstr("Year: 2024, Day of Year: 123, Time: 10:20:30:40"));
    EXPECT_THAT(log, HasSubstr("APSRMARK time stamp type"));
    EXPECT_THAT(console.take(), HasSubstr("Warning! Invalid Stamp Type Value: 0x7\n"));
}

TEST_F(GeometryTriplets, LogsTheManagementTripletsWithoutChangingAnything) {
    startLog("2");
    parse(triplet(TripletId::ObjectChecksum, hex("01 1234 00 FF")) + triplet(TripletId::ObjectOriginId, hex("01")) +
          triplet(TripletId::MediumMapPageNumber, u32(0)) + triplet(TripletId::ObjectStructuredFieldOffset, u32(~0u)) +
          triplet(TripletId::ResourceUsageAttribute, u8(0xFF)) + triplet(TripletId::MediaEjectControl, hex("00 02")) +
          triplet(TripletId::PresentationSpaceResetMixing, u8(0)));
    parse(triplet(TripletId::ExtensionFont, u16(1269)) +
              triplet(TripletId::ObjectChecksum, hex("02") + u32(1) + hex("F0") + ebcdic("24123102030") + hex("F4F0")),
          M::None, kAnyTriplet, FieldId::BeginCodePage);
    const std::string log = finishLog();

    EXPECT_THAT(log, HasSubstr("Excess data in Object Checksum triplet"));
    EXPECT_THAT(log, HasSubstr("Invalid page sequence number"));
    EXPECT_THAT(log, HasSubstr("outside the document"));
    EXPECT_THAT(log, HasSubstr("Year: 2024, Day of Year: 123"));
    EXPECT_EQ(console.take(), "");
    EXPECT_EQ(parser.getColorSpecValue(), 0);
    EXPECT_EQ(parser.getMappingOption(), woxTripletParser::kNotGiven);
}

}  // namespace
