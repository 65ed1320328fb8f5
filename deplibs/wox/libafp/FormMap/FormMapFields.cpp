#include "deplibs/wox/libafp/FormMap/FormMapFields.h"

namespace wox::afp {
namespace {

constexpr FieldTemplate SFI_BFM{FieldId::BeginFormMap, 16, {"BeginFormMap"}};
constexpr FieldTemplate SFI_EFM{FieldId::EndFormMap, 8, {"EndFormMap"}};
constexpr FieldTemplate SFI_BDG{FieldId::BeginDocumentEnvironmentGroup, 16, {"BeginDocumentEnvironmentGroup"}};
constexpr FieldTemplate SFI_EDG{FieldId::EndDocumentEnvironmentGroup, 8, {"EndDocumentEnvironmentGroup"}};
constexpr FieldTemplate SFI_BMM{FieldId::BeginMediumMap, 16, {"BeginMediumMap"}};
constexpr FieldTemplate SFI_EMM{FieldId::EndMediumMap, 8, {"EndMediumMap"}};
constexpr FieldTemplate SFI_PGP1{FieldId::PagePositionFormat1, 14, {"PagePosition1"}};
constexpr FieldTemplate SFI_PGP2{FieldId::PagePosition, 9, {"PagePosition2", "\tStream is (null)"}};
constexpr FieldTemplate SFI_MDD{FieldId::MediumDescriptor, 21, {"MediumDescriptor"}};
constexpr FieldTemplate SFI_MCC{FieldId::MediumCopyCount, 8, {"MediumCopyCount", "\tStream is (null)"}};
constexpr FieldTemplate SFI_MMC{FieldId::MediumModificationControl, 10, {"MediumModificationControl"}};
constexpr Traces SFI_PGP2_RG{"PGP2RepeatingGroup"};
constexpr Traces SFI_MCC_RG{"MCCRepeatingGroup"};

constexpr const char* kNoGroups = "\tRepeating group list is empty";

}  // namespace

FormBeginField::FormBeginField(const FieldTemplate& kind, const char* announcement, const char* name)
    : ListField(kind), announcement_(announcement) {
    setName(name);
}

void FormBeginField::encode(ByteWriter& out) {
    _ao_logInfo(announcement_);
    if (hasCoding()) addCodingTo(*this);
    out.name(getName());
}

BeginFormMap::BeginFormMap(const char* name) : FormBeginField(SFI_BFM, "Begin Form Map", name) {}
EndFormMap::EndFormMap(const char* name) : OptionalNameField(SFI_EFM, "End Form Map", name) {}
BeginDocumentEnvironmentGroup::BeginDocumentEnvironmentGroup(const char* name)
    : FormBeginField(SFI_BDG, "Begin Document Environment Group", name) {}
EndDocumentEnvironmentGroup::EndDocumentEnvironmentGroup(const char* name)
    : OptionalNameField(SFI_EDG, "End Document Environment Group", name) {}
BeginMediumMap::BeginMediumMap(const char* name) : FormBeginField(SFI_BMM, "Begin Medium Map", name) {}
EndMediumMap::EndMediumMap(const char* name) : OptionalNameField(SFI_EMM, "End Medium Map", name) {}

PagePosition1::PagePosition1(uint16_t xOffset, uint16_t yOffset)
    : StructuredField(SFI_PGP1), xOffset_(xOffset), yOffset_(yOffset) {}

void PagePosition1::encode(ByteWriter& out) {
    _ao_logInfo("Page Position - 1");
    out.u24(xOffset_).u24(yOffset_);
}

PGP2RepeatingGroup::PGP2RepeatingGroup() : RepeatingGroup(SFI_PGP2_RG) {}

void PGP2RepeatingGroup::encode(ByteWriter& out) {
    _ao_logInfo("Page Position 2 - Repeating Group");
    const size_t end = out.size() + evaluateLength();
    out.u8(length_).u24(xOffset_).u24(yOffset_).u16(orientation_).u8(side_).u8(flags_).u8(modificationId_).resize(end);
}

PagePosition2::PagePosition2() : ListField(SFI_PGP2) {}

void PagePosition2::addRepeatingGroup(const Side& side) {
    const auto group = make<PGP2RepeatingGroup>();
    group->setXOffset(side.xOffset);
    group->setYOffset(side.yOffset);
    group->setOrientation(side.orientation);
    group->setSheetSide(side.side);
    group->setFlags(side.flags);
    group->setPMCId(side.modificationId);
    addGroup(group);
}

void PagePosition2::encode(ByteWriter& out) {
    constexpr uint8_t kConstant = 0x01;
    _ao_logInfo("Page Position - 2");
    if (parameters().empty()) _ao_logDebugInfo(kNoGroups);
    out.u8(kConstant);
}

MediumDescriptor::MediumDescriptor(const Descriptor::Measures& measures, uint8_t flags, eOrientation rotation)
    : ListField(SFI_MDD), measures_(measures), flags_(flags), rotation_(rotation) {}

void MediumDescriptor::encode(ByteWriter& out) {
    _ao_logInfo("Medium Descriptor");
    if (rotation_ != eOrientation::Portrait) addTriplet(make<MediumOrientationTriplet>(rotation_));
    measures_.appendTo(out);
    out.u8(flags_);
}

MCCRepeatingGroup::MCCRepeatingGroup(uint16_t firstCopy, uint16_t lastCopy, uint8_t modificationId)
    : RepeatingGroup(SFI_MCC_RG, 6), firstCopy_(firstCopy), lastCopy_(lastCopy), modificationId_(modificationId) {}

void MCCRepeatingGroup::encode(ByteWriter& out) {
    _ao_logInfo("Medium Copy Count - Repeating Group");
    out.u16(firstCopy_).u16(lastCopy_).u8(0).u8(modificationId_);
}

MediumCopyCount::MediumCopyCount() : ListField(SFI_MCC) {}

int MediumCopyCount::addRepeatingGroup(uint16_t firstCopy, uint16_t lastCopy, uint8_t modificationId) {
    constexpr size_t kMostGroups = 128;
    if (parameters().size() == kMostGroups) {
        _ao_logInfo("\tMore than 128 repeating groups are not allowed in MCC");
        return kRefused;
    }
    addGroup(make<MCCRepeatingGroup>(firstCopy, lastCopy, modificationId));
    return kDone;
}

void MediumCopyCount::encode(ByteWriter&) {
    _ao_logInfo("Medium Copy Count");
    if (parameters().empty()) _ao_logDebugInfo(kNoGroups);
}

MediumModificationControl::MediumModificationControl(uint8_t id) : StructuredField(SFI_MMC), id_(id) {}

void MediumModificationControl::setKeyword(eKeyword keyword, uint8_t value) {
    if (keyword >= FirstKeyword && keyword <= LastKeyword) keywords_[keyword] = value;
}

void MediumModificationControl::encode(ByteWriter& out) {
    constexpr uint8_t kConstant = 0xFF;
    _ao_logInfo("Medium Modification Control");
    out.u8(id_).u8(kConstant);
    for (const auto& [keyword, value] : keywords_) out.u8(keyword).u8(value);
}

}  // namespace wox::afp
