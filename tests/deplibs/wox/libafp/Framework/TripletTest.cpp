#include <gtest/gtest.h>

#include "deplibs/wox/libafp/Fields/StructuredField.h"
#include "deplibs/wox/libafp/General/DataPool.h"
#include "deplibs/wox/libafp/Triplets/FontTriplets.h"
#include "deplibs/wox/libafp/Triplets/NameTriplets.h"
#include "deplibs/wox/libafp/Triplets/ObjectTriplets.h"
#include "deplibs/wox/libafp/Triplets/PageDefinitionTriplets.h"
#include "deplibs/wox/libafp/Triplets/ResourceTriplets.h"
#include "tests/deplibs/wox/libafp/Written.h"
#include "tests/support/AfpBuilder.h"

namespace wox::afp {
namespace {

using test::ebcdic, test::hex, test::written;

template <typename T>
Ref<Triplet> with(auto setUp) {
    const Ref<T> triplet = make<T>();
    setUp(*triplet);
    return triplet;
}

Ref<Triplet> untranslated(Ref<FQNTriplet> triplet) {
    triplet->setEBCDICTranslationEncoding(false);
    return triplet;
}

Ref<Triplet> italicKernedFont() {
    return make<FDSTriplet>(200, 0, FDSTriplet::Design{.italic = true, .kerned = true},
                            FDSTriplet::CharStrokeThickness::Bold, FDSTriplet::W2HRatio::Medium);
}

TEST(Triplets, WriteExactlyTheBytesThatTheyAnnounce) {
    using Space = ColorSpecificationTriplet::ColorSpace;
    const std::time_t newYear1999 = 915193815;
    const std::pair<Ref<Triplet>, std::string> cases[] = {
        {make<MappingOptionTriplet>(0x20), hex("03 04 20")},
        {make<ObjectClassificationTriplet>(), ""},
        {make<ObjectClassificationTriplet>(ObjectClassificationTriplet::ObjectType::JPEG),
         hex("18 10 00 01 00000000 06072B1200040101 17 00000000000000")},
        {make<ISTriplet>(), hex("05 18 00 0000")},
        {make<ISTriplet>(ISTriplet::ISType::Presentation, ISTriplet::ISId::ModcaIS2), hex("05 18 01 0C00")},
        {make<ROTTriplet>(ROTTriplet::PageSegment), hex("0A 21 FB 00000000000000")},
        {make<RLITriplet>(RLITriplet::CodedFont, 12), hex("04 24 05 0C")},
        {with<ERLITriplet>([](auto& t) { t.setLocalId(0x01020304); }), hex("07 22 30 01020304")},
        {make<MeasurementUnitsTriplet>(0, 0, 14400, 2400), hex("08 4B 00 00 3840 0960")},
        {make<ObjectAreaSizeTriplet>(2, 1000, 500), hex("09 4C 02 0003E8 0001F4")},
        {make<ColorSpecificationTriplet>(Space::RGB, 0x336699), hex("10 4E 00 01 00000000 08080800 99663300")},
        {make<ColorSpecificationTriplet>(Space::CMYK, 0x11223344), hex("10 4E 00 04 00000000 08080808 11223344")},
        {make<ColorSpecificationTriplet>(Space::StandardOCA, 2), ""},
        {make<FQNTriplet>(FQNTriplet::CodedFontName, nullptr), hex("04 02 8E 00")},
        {make<FQNTriplet>(FQNTriplet::CodedFontName, "C0H200A0"), hex("0C 02 8E 00 C3F0C8F2F0F0C1F0")},
        {untranslated(make<FQNTriplet>(FQNTriplet::ResourceObjectReference, "O1")), hex("06 02 84 00") + "O1"},
        {make<FQNTriplet>(0x99, std::string(300, 'y').c_str()), hex("FE 02 99 00") + ebcdic(std::string(250, 'y'))},
        {make<AVTriplet>(std::string(300, 'x').c_str()), hex("FE 36 0000") + ebcdic(std::string(250, 'x'))},
        {make<CGCSGIDTriplet>(0, 500, 0), hex("06 01 FFFF 01F4")},
        {make<CGCSGIDTriplet>(0, 0, 500), hex("06 01 0000 01F4")},
        {make<CGCSGIDTriplet>(1116, 500, 0), hex("06 01 045C 01F4")},
        {make<ISTriplet>(ISTriplet::ISType::Resource, ISTriplet::ISId::ModcaIS1), hex("05 18 03 0900")},
        {make<DescriptorPositionTriplet>(1), hex("03 43 01")},
        {make<MediumOrientationTriplet>(MediumOrientationTriplet::eOrientation::Landscape), hex("03 68 01")},
        {make<RUATriplet>(RUATriplet::Frequency::High), hex("03 47 FF")},
        {make<EFTTriplet>(500), hex("04 6D 01F4")},
        {make<RMTTriplet>(RMTTriplet::ResClassFlag{0x80}), hex("06 63 01 0000 80")},
        {make<FRMTTriplet>(0x01020304, TimeStamp{1, 99, 200, 1, 2, 3, 4}),
         hex("15 63 02 01020304 01 0063 0000C8 0001 0002 0003 0004")},
        {with<MDTriplet>([](auto& t) {
             t.setTextOrientation(0x2D00);
             t.setLeftMargin(1);
             t.setTopMargin(2);
             t.setRightMargin(3);
             t.setBottomMargin(4);
         }),
         hex("0E 7F 00002D00 0001 0002 0003 0004")},
        {italicKernedFont(), hex("09 1F 07 05 00C8 0000 83")},
        {with<FDSTriplet>([](auto& t) { t.setOutlineFont(true); }),
         hex("14 1F 05 05") + std::string(15, '\0') + '\x40'},
        {with<PCCTriplet>([](auto& t) { t.setPageNumber(3); }), hex("07 7C 0003 FF 00 00")},
        {with<ROITriplet>([](auto& t) {
             t.setObjectName("S1LOGO");
             t.setRelativeIAxisOffset(-10);
             t.setObjectOrientation(0x2D00);
         }),
         hex("13 6C 00") + ebcdic("S1LOGO") + hex("0000 FFFFF6 000000 2D00")},
        {make<OOITriplet>(nullptr, "VOLUME1", nullptr, OOITriplet::FormatQualifier::MVS),
         hex("3D 64 01 0000000000000000") + ebcdic("VOLUME") + std::string(44, '\0')},
        {make<OOITriplet>(nullptr, nullptr, std::string(50, 'd').c_str(), OOITriplet::FormatQualifier::MVS),
         hex("3D 64 01") + std::string(14, '\0') + ebcdic(std::string(44, 'd'))},
        {make<LDTSTriplet>(&newYear1999, LDTSTriplet::TimeStampType{}),
         hex("11 62 00 40 0000 000000 000C 001E 000F 0000")},
    };
    for (const auto& [triplet, expected] : cases) {
        EXPECT_EQ(triplet->evaluateLength(), expected.size());
        EXPECT_EQ(written(triplet), expected);
    }

    // A character set without its own id is stated as the whole of the code page, and stays so.
    const auto wholeCodePage = make<CGCSGIDTriplet>(0, 500, 0);
    written(wholeCodePage);
    EXPECT_EQ(wholeCodePage->getGCSGID(), 0xFFFF);
}

TEST(Triplets, FontDescriptorFollowsTheComplianceLevel) {
    outputProfile().setActiveComplianceLevel(OutputProfile::eComplianceLevel::ModcaIS1);
    EXPECT_EQ(written(italicKernedFont()), hex("09 1F 07 05 00C8 0000 82"));
    outputProfile().setActiveComplianceLevel(OutputProfile::eComplianceLevel::ModcaIS2);
    EXPECT_EQ(written(italicKernedFont()), hex("14 1F 07 05 00C8 0000 82") + std::string(11, '\0'));
    finalizeLibrary();
}

TEST(StructuredField, CountsItsTripletsAndRefusesToOverflow) {
    static constexpr FieldTemplate kKind{FieldId::BeginDocument, 18, {"BeginDocument"}};
    struct Begin : MarkerField {
        Begin() : MarkerField(kKind, nullptr, "LONGERNAME") {}
    };
    const auto field = make<Begin>();
    field->addTriplet(make<CGCSGIDTriplet>(1, 500, 0));
    const std::string expected = test::field(FieldId::BeginDocument, test::name("LONGERNA") + hex("0000 0601000101F4"));
    EXPECT_EQ(written(field), expected);
    EXPECT_EQ(written(field, WriteMode::Plain), expected.substr(1));

    for (int i = 0; i < 300; ++i) field->addTriplet(make<AVTriplet>(std::string(250, 'x').c_str()));
    EXPECT_THROW(written(field), const char*);
}

TEST(TranslationTable, IsCodePage500BarControlsAndTheMiddleDot) {
    for (int byte = 1; byte < 255; ++byte) {
        char c = static_cast<char>(byte);
        const bool control = byte < 0x20 || (byte >= 0x7F && byte < 0xA0);
        const char expected = control ? 0x40 : byte == 0xB7 ? 0x27 : ebcdic({&c, 1})[0];
        EXPECT_EQ(*translationTable().asciiToEBCDIC(&c, 1), expected) << byte;
        EXPECT_EQ(*translationTable().ebcdicToASCII(&c, 1), control ? ' ' : static_cast<char>(byte)) << byte;
    }
}

}  // namespace
}  // namespace wox::afp
