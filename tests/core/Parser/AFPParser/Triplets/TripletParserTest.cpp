#include "tests/core/Parser/AFPParser/Triplets/TripletTestSupport.h"

#include <iterator>
#include <random>

#include "core/DataStructures/Resources/woxMapCodedFont.h"

using namespace test;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

const std::string kMissingTriplet = "E009: Missing Mandatory Triplet. (at 0x120)";

class TripletParser : public TripletTest {};
class RepeatingGroup : public TripletTest {
protected:
    /// Reads the group at the start of `data` and gives the message of what that raises.
    std::string readGroup(std::string_view data, int length, TripletMask mandatoryBits = M::None) {
        woxStructuredField& groups = fieldOf(data, FieldId::MapPageOverlay);
        return messageThrownBy([&] { parser.repeatedTriplets(mandatoryBits, kAnyTriplet, length, &groups); });
    }
};

TEST_F(TripletParser, ClearsTheBitsOfTheTripletsThatOccur) {
    parse(qualifiedName(0x01, "NAME1") + triplet(TripletId::MappingOption, u8(0x20)), M::Name,
          M::CharacterSetId | M::MappingOption);

    EXPECT_EQ(mandatory, M::None);
    EXPECT_EQ(optional, M::CharacterSetId);
    EXPECT_STREQ(parser.getReplaceFirstGID(), "NAME1");
    EXPECT_EQ(parser.getMappingOption(), 0x20);
    EXPECT_EQ(console.take(), "");
}

TEST_F(TripletParser, LetsTripletsThatShareABitStandForEachOther) {
    const struct {
        std::string triplet;
        TripletMask bits;
    } cases[] = {
        {triplet(TripletId::MediumOrientation, u8(0)), M::Checksum | M::OriginId},
        {triplet(TripletId::MediumOrientation, u8(0)), M::OriginId},
        {triplet(TripletId::DirectByteOffset, u32(10)), M::ObjectClassification},
        {triplet(TripletId::ObjectByteExtent, u32(10)), M::ColorSpecification},
        {triplet(TripletId::PresentationSpaceMixingRules, hex("70 01")), M::Mixing},
    };
    for (const auto& [data, bits] : cases) {
        parse(data, bits, bits);
        EXPECT_EQ(mandatory, M::None) << hex(data);
        EXPECT_EQ(optional, M::None) << hex(data);
    }
    EXPECT_EQ(console.take(), "");
}

TEST_F(TripletParser, RaisesE009AtTheFieldWhenAMandatoryTripletIsMissing) {
    EXPECT_EQ(parseError(qualifiedName(0x01, "NAME1"), M::Name | M::MeasurementUnits), kMissingTriplet);
    EXPECT_EQ(mandatory, M::MeasurementUnits);
    EXPECT_EQ(parser.getReplaceFirstGID(), std::string("NAME1"));
    EXPECT_EQ(parseError("", M::Name), kMissingTriplet);
}

TEST_F(TripletParser, AppliesAnUnexpectedTripletAfterWarning) {
    parse(triplet(TripletId::MappingOption, u8(0x30)), M::None, M::None);

    EXPECT_EQ(parser.getMappingOption(), 0x30);
    EXPECT_THAT(console.take(), HasSubstr("Warning! Unexpected Triplet: 0x4\n"));
}

// Producers put a comment or a time stamp on nearly every field; neither is worth a warning, wherever it stands.
TEST_F(TripletParser, ReadsCommentsAndTimeStampsQuietlyInAnyField) {
    const std::string remarks = triplet(TripletId::Comment, ebcdic("made by hand")) +
                                triplet(TripletId::UniversalDateAndTimeStamp, hex("00 07EA 0C1E 0B0A 05 00 0000"));
    for (const FieldId id : {FieldId::BeginDocument, FieldId::BeginPage, FieldId::BeginPresentationText}) {
        EXPECT_EQ(parseError(remarks + qualifiedName(0x01, "AFTER"), M::Name, M::None, id), "");
        EXPECT_STREQ(parser.getReplaceFirstGID(), "AFTER");
        EXPECT_TRUE(parser.getInvalidTripletData().empty());
    }
    EXPECT_EQ(console.take(), "");
}

TEST_F(TripletParser, SkipsATripletOfUnknownIdAndKeepsTheNamesBehindIt) {
    EXPECT_EQ(parseError(triplet(0xF0, hex("0102")) + triplet(0x9A, hex("03")) + qualifiedName(0x01, "AFTER"),
                         M::Name | M::MeasurementUnits),
              "");

    EXPECT_STREQ(parser.getReplaceFirstGID(), "AFTER");
    // The unknown one may have been the missing one.
    EXPECT_EQ(mandatory, M::MeasurementUnits);
    EXPECT_EQ(std::string(asText(parser.getInvalidTripletData())), hex("03"));
    EXPECT_THAT(console.take(), HasSubstr("Invalid Triplet (0xf0) to process in woxTripletParser::parse()\n"));
}

TEST_F(TripletParser, StopsWithoutE009AtAMalformedTriplet) {
    const std::string cases[] = {
        hex("02 02") + qualifiedName(0x01, "LOST"),  // no parameters
        hex("00"),                                   // a stray byte
        hex("09 02 01 00"),                          // longer than the field
    };
    for (const std::string& data : cases) {
        EXPECT_EQ(parseError(data, M::MeasurementUnits), "") << hex(data);
        EXPECT_EQ(mandatory, M::MeasurementUnits);
        EXPECT_EQ(parser.getReplaceFirstGID(), nullptr);
        EXPECT_THAT(console.take(), HasSubstr("Invalid Triplet to process in woxTripletParser::parse()\n"));
    }
    parse(qualifiedName(0x01, "KEPT") + hex("05"));
    EXPECT_STREQ(parser.getReplaceFirstGID(), "KEPT");
}

TEST_F(TripletParser, PassesOverAKnownTripletThatTheFieldCannotHave) {
    parse(triplet(TripletId::DataObjectFontDescriptor, std::string(14, '\0')) + qualifiedName(0x01, "NEXT"));

    EXPECT_STREQ(parser.getReplaceFirstGID(), "NEXT");
    EXPECT_THAT(console.take(), HasSubstr("Warning! Illegal Triplet: 0x8b\n"));
}

TEST_F(TripletParser, ReadsX21AsAFunctionSetOutsideBeginResource) {
    EXPECT_EQ(parseError(qualifiedName(0x01, "RES1"), M::ResourceObjectType, M::Name, FieldId::BeginResource),
              kMissingTriplet);

    EXPECT_EQ(parseError(triplet(0x21, hex("02 00 8000 0000")), M::FunctionSet), "");
    EXPECT_THAT(parseError(triplet(0x21, hex("09 00 8000 0000"))), StartsWith("E007"));
    EXPECT_THAT(parseError(triplet(0x21, hex("06 00 8000 1234"))), StartsWith("E007"));
}

TEST_F(TripletParser, StartsEachCallAfreshButForTheValuesItKeeps) {
    parser.setResExt("tif");
    parse(triplet(TripletId::MappingOption, u8(0x10)) + triplet(TripletId::DescriptorPosition, u8(1)) +
          triplet(TripletId::ObjectAreaSize, hex("01 000010 000010")) + qualifiedName(0x8D, "MM1") +
          triplet(0xF0, hex("00")));
    parse("");

    EXPECT_EQ(parser.getMappingOption(), woxTripletParser::kNotGiven);
    EXPECT_STREQ(parser.getMediumMapName(), "");
    EXPECT_TRUE(parser.getInvalidTripletData().empty());
    EXPECT_EQ(parser.getDescriptorPosition(), 1);
    EXPECT_EQ(parser.getSizeType(), 1);
    EXPECT_STREQ(parser.getResExt(), "tif");
}

TEST_F(TripletParser, ReportsALengthOutsideTheRangeAndReadsAllTheSame) {
    parse(triplet(TripletId::MappingOption, hex("20 00")));

    EXPECT_EQ(parser.getMappingOption(), 0x20);
    EXPECT_THAT(console.take(), HasSubstr("Warning! Missing (Mapping Option) Triplet (at 0x"));
}

TEST_F(RepeatingGroup, EndsAtItsLengthWhateverItHolds) {
    const std::string next = qualifiedName(0x01, "NEXT");
    const std::string cases[] = {
        triplet(0xF0, hex("0102")) + qualifiedName(0x01, "G1"),
        triplet(TripletId::DataObjectFontDescriptor, std::string(14, '\0')) + qualifiedName(0x01, "G1"),
        qualifiedName(0x01, "G1") + triplet(0x83, hex("0102")),
    };
    for (const std::string& group : cases) {
        EXPECT_EQ(readGroup(group + next, group.size()), "") << hex(group);
        EXPECT_EQ(unread(), next) << hex(group);
        EXPECT_STREQ(parser.getReplaceFirstGID(), "G1");
    }
    // However it ends.
    EXPECT_THAT(readGroup(triplet(TripletId::InterchangeSet, hex("01 0B00")) + next, 5), StartsWith("E067"));
    EXPECT_EQ(unread(), next);
}

TEST_F(RepeatingGroup, RaisesE052WhenTheFieldEndsBeforeTheGroup) {
    EXPECT_EQ(readGroup(qualifiedName(0x01, "AB"), 20), "E052: Error reading Repeated Triplets (at 0x12e)");
    EXPECT_EQ(readGroup(hex("00 02"), 2), "E052: Error reading Repeated Triplets (at 0x129)");
}

TEST_F(RepeatingGroup, RaisesE009UnlessAnUnknownTripletMayBeTheMissingOne) {
    const std::string group = qualifiedName(0x01, "OVL1");
    EXPECT_EQ(readGroup(group, group.size(), M::Name | M::ResourceLocalId), kMissingTriplet);

    const std::string withUnknown = triplet(0xF0, hex("01")) + group;
    EXPECT_EQ(readGroup(withUnknown, withUnknown.size(), M::Name | M::ResourceLocalId), "");
    EXPECT_THAT(console.take(), HasSubstr("Invalid Triplet to process in woxTripletParser::repeatedTriplets()\n"));
}

TEST_F(RepeatingGroup, ReadsTheTripletsOfAMappedOverlay) {
    const std::string group = qualifiedName(0x01, "OVL1") + triplet(TripletId::ResourceLocalId, hex("02 07"));
    EXPECT_EQ(readGroup(group, group.size(), M::Name | M::ResourceLocalId), "");

    EXPECT_STREQ(parser.getReplaceFirstGID(), "OVL1");
    EXPECT_EQ(parser.getResourceType(), 2);
    EXPECT_EQ(parser.getResourceLocalId(), 7);
}

}  // namespace

namespace {

class DamagedTriplets : public TripletTest {};

TEST_F(DamagedTriplets, EndEveryOperationInsideTheField) {
    constexpr FieldId kFields[] = {FieldId::IncludeObject, FieldId::BeginFont, FieldId::BeginDocument};
    // Triplets that are well formed around parameters of any value, some of them cut short.
    constexpr uint8_t kIds[] = {0x01, 0x02, 0x04, 0x10, 0x18, 0x1D, 0x1F, 0x20, 0x24, 0x25, 0x26, 0x27, 0x2D,
                                0x36, 0x43, 0x45, 0x46, 0x47, 0x4B, 0x4C, 0x4E, 0x50, 0x56, 0x5A, 0x5D, 0x5E,
                                0x62, 0x63, 0x64, 0x68, 0x6C, 0x6D, 0x70, 0x71, 0x72, 0x80, 0x81, 0x8B, 0x91};
    std::mt19937 random(7);
    const auto byte = [&] { return static_cast<char>(random() & 0xFF); };
    for (int round = 0; round < 3000; ++round) {
        std::string data;
        while (data.size() < 60) {
            const size_t size = 1 + random() % 20;
            std::string parameters(size, '\0');
            for (char& c : parameters) c = byte();
            data += triplet(kIds[random() % std::size(kIds)], parameters);
            if (random() % 8 == 0) data += byte();
        }
        data.resize(random() % data.size());
        const int length = static_cast<int>(random() % (data.size() + 8));
        _wox_MDRRepeatingGroup group;
        woxMapCodedFont entry;
        const auto survive = [&](auto&& operation) {
            fieldOf(data, kFields[round % std::size(kFields)]);
            try {
                operation();
            } catch (woxException* caught) {
                delete caught;
            } catch (const char*) {
                // A name that is not UTF-16BE.
            }
            EXPECT_LE(field.unreadBytes().size(), data.size());
        };
        survive([&] { parse(data, M::Name); });
        survive([&] { parser.repeatedTriplets(M::Name, M::None, length, &field); });
        survive([&] { parser.MCF_Triplets(M::Name, M::CodedFontGroup, length, &field, &entry); });
        survive([&] { parser.parseMDRRepeatingTriplets(static_cast<uint16_t>(length), &field, &group, 1); });
        if (length <= static_cast<int>(data.size())) {
            survive([&] { parser.repeatedTriplets(M::None, kAnyTriplet, length, &field); });
            EXPECT_EQ(field.unreadBytes().size(), data.size() - length);
        }
    }
}

}  // namespace
