#include "deplibs/wox/libafp/Fonts/CharacterSetFields.h"

#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libafp/General/Utils.h"
#include "deplibs/wox/libafp/Triplets/FontTriplets.h"

namespace wox::afp {
namespace {

constexpr const char* kNoStream = "Stream or pLstWritableContext = (null)";

constexpr FieldTemplate SFI_BFN{FieldId::BeginFont, 8, {"BeginFont", kNoStream}};
constexpr FieldTemplate SFI_EFN{FieldId::EndFont, 8, {"EndFont", kNoStream}};
constexpr FieldTemplate SFI_FND{FieldId::FontDescriptor, 88, {"FontDescriptor", kNoStream}};
constexpr FieldTemplate SFI_FNC{FieldId::FontControl, 36, {"FontControl", kNoStream}};
constexpr FieldTemplate SFI_FNO{FieldId::FontOrientation, 8, {"FontOrientation", kNoStream}};
constexpr FieldTemplate SFI_FNP{FieldId::FontPosition, 8, {"FontPosition", kNoStream}};
constexpr Traces SFI_FNO_RG{"FNORepeatingGroup", "Stream is (null)"};
constexpr Traces SFI_FNP_RG{"FNPRepeatingGroup", "Stream is (null)"};

}  // namespace

BeginFont::BeginFont(const char* name)
    : OptionalNameField(SFI_BFN, name ? "BeginFont : %s" : "BeginFont: (null)", name) {}
EndFont::EndFont(const char* name) : OptionalNameField(SFI_EFN, "EndFont : %s", name) {}

FontDescriptor::FontDescriptor(const char* description, const Design& design)
    : StructuredField(SFI_FND), design_(design) {
    setTypeFaceDescription(description);
}

void FontDescriptor::setTypeFaceDescription(const char* description) {
    _ao_logDebugInfo("wox::afp::FontDescriptor::setTypeFaceDescription");
    description_ = Utils::copyName(description);
}

void FontDescriptor::encode(ByteWriter& out) {
    constexpr int kDescriptionWidth = 32;
    _ao_logInfoVA("FontDescriptor : %s", orNullText(getTypeFaceDescription()));
    out.text(description_ ? formatText("%-*s", kDescriptionWidth, description_.orElse("")) : "", kDescriptionWidth);
    out.u8(design_.weight).u8(design_.width);
    for (const Sizes& sizes : {design_.vertical, design_.horizontal})
        out.u16(sizes.largest).u16(sizes.nominal).u16(sizes.smallest);
    out.u8(design_.generalClass).u8(design_.subclass).u8(design_.specificGroup).fill(15);
    out.u16(design_.flags).fill(10).u16(design_.gcsgid).u16(design_.fgid);
}

FontControl::FontControl(const Details& details) : StructuredField(SFI_FNC), details_(details) {
    if (details.extensionGcsgid != 0) addTriplet(make<EFTTriplet>(details.extensionGcsgid));
}

void FontControl::encode(ByteWriter& out) {
    const auto perTenInches = [](int64_t perInch) { return 10 * perInch; };
    out.u8(0).u8(technology_).u8(0).u8(details_.useFlags).u8(details_.xUnitBase).u8(details_.yUnitBase);
    out.u16(perTenInches(details_.xUnits))
        .u16(perTenInches(details_.yUnits))
        .u16(details_.boxWidth - 1)
        .u16(details_.boxHeight - 1);
    out.u8(FNORepeatingGroup::kLength).u8(indexEntryLength_).u8(details_.alignment).u24(patternBytes_);
    out.u8(FNPRepeatingGroup::kLength).u8(mapEntryLength_).u16(0);
    out.u16(perTenInches(details_.xResolution)).u16(perTenInches(details_.yResolution));
}

FNORepeatingGroup::FNORepeatingGroup(const Metrics& metrics) : RepeatingGroup(SFI_FNO_RG, kLength), metrics_(metrics) {}

void FNORepeatingGroup::encode(ByteWriter& out) {
    const Metrics& m = metrics_;
    out.u16(0)
        .u16(m.rotation)
        .u16(m.maxBaselineOffset)
        .u16(m.maxIncrement)
        .u16(m.spaceIncrement)
        .u16(m.maxBaselineExtent);
    out.u8(m.controlFlags).u8(0).u16(m.emSpaceIncrement).u16(0).u16(m.figureSpaceIncrement).u16(m.nominalIncrement);
    out.u16(m.baselineIncrement).u16(m.minASpace);
}

FNPRepeatingGroup::FNPRepeatingGroup(const Metrics& metrics) : RepeatingGroup(SFI_FNP_RG, kLength), metrics_(metrics) {}

void FNPRepeatingGroup::encode(ByteWriter& out) {
    const Metrics& m = metrics_;
    out.u16(0).u16(m.lowerCaseHeight).u16(m.capMHeight).u16(m.maxAscender).u16(m.maxDescender).fill(7);
    out.u16(m.underscoreWidth).u8(0).u16(m.underscorePosition);
}

FontOrientation::FontOrientation() : RotationsField(SFI_FNO) {}

void FontOrientation::setFNINumber(Rotation rotation, int number) {
    if (const auto* slot = slotOf(rotation); slot && *slot) (*slot)->setFNINumber(number);
}

FontPosition::FontPosition() : RotationsField(SFI_FNP) {}

}  // namespace wox::afp
