#include "deplibs/wox/libafp/Page/EnvironmentFields.h"

#include <algorithm>

#include "deplibs/wox/libafp/General/Utils.h"

namespace wox::afp {
namespace {

constexpr const char* kNoGroups = "\tStream or pLstWritableContext = (NULL)";

constexpr FieldTemplate SFI_PGD{FieldId::PageDescriptor, 23, {"PageDescriptor"}};
constexpr FieldTemplate SFI_MCF{FieldId::MapCodedFont, 8, {"SFI_MCF", kNoGroups}};
constexpr FieldTemplate SFI_MPO{FieldId::MapPageOverlay, 8, {"MapPageOverlay", kNoGroups}};
constexpr FieldTemplate SFI_MDR{FieldId::MapDataResource, 8, {"MapDataResource", kNoGroups}};
constexpr FieldTemplate SFI_MCF1{FieldId::MapCodedFontFormat1, 12, {"MapCodedFont1", kNoGroups}};
constexpr Traces SFI_MCF1_RG{"MCF1RepeatingGroup", "Stream is (null)"};

void logPageUnitBase(char axis, uint8_t base) {
    if (base <= 1) {
        _ao_logInfoVA("Page unit base for %c axis (%cpgBase): ten %s", axis, axis,
                      base == 0 ? "inches" : "centimeters");
    } else {
        _ao_logInfoVA("Page unit base for %c axis (%cpgBase): invalid value( %d )", axis, axis, base);
    }
}

}  // namespace

PageDescriptor::PageDescriptor(const Measures& measures) : Descriptor(SFI_PGD, measures) {}

void PageDescriptor::encode(ByteWriter& out) {
    _ao_logInfo("Page Descriptor");
    logPageUnitBase('X', getXUnitBase());
    logPageUnitBase('Y', getYUnitBase());
    _ao_logInfoVA("Page units per unit base for X axis (XpgUnits): %d ", getXUnits());
    _ao_logInfoVA("Page units per unit base for Y axis (YpgUnits): %d ", getYUnits());
    _ao_logInfoVA("Page extents for X axis (XpgSize): %d ", getXExtent());
    _ao_logInfoVA("Page extents for Y axis (YpgSize): %d ", getYExtent());
    appendMeasures(out);
}

int MapField::write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) {
    return parameters().empty() ? refuse(kNoGroups) : StructuredField::write(stream, mode, resumeAt);
}

void MapField::encode(ByteWriter&) {
    for (size_t i = 0; i < parameters().size(); ++i) _ao_logInfo(groupLine_);
}

MapCodedFont::MapCodedFont() : MapField(SFI_MCF, "Map Coded Font Format 2") {}

void MapCodedFont::addRepeatingGroup(TripletRepeatingGroup* group) {
    _ao_logDebugInfo("wox::afp::SFI_MCF::addRepeatingGroup");
    addGroup(group);
}

MapPageOverlay::MapPageOverlay() : MapField(SFI_MPO, "Map Page Overaly") {}

void MapPageOverlay::addRepeatingGroup(TripletRepeatingGroup* group) {
    _ao_logDebugInfo("wox::afp::MapPageOverlay::addRepeatingGroup");
    addGroup(group);
}

MCF1RepeatingGroup::MCF1RepeatingGroup() : RepeatingGroup(SFI_MCF1_RG, 0) {}

void MCF1RepeatingGroup::store(const char* operation, woxNullableText& member, const char* name) {
    _ao_logDebugInfoVA("wox::afp::MCF1RepeatingGroup::%s", operation);
    member = Utils::copyName(name);
}

void MCF1RepeatingGroup::encode(ByteWriter& out) {
    _ao_logInfoVA("Coded Font Name: %s", orNullText(getCodedFontName()));
    _ao_logInfoVA("Character Set Name: %s", orNullText(getCharacterSetName()));
    _ao_logInfoVA("Code Page Name: %s", orNullText(getCodePageName()));
    const size_t start = out.size();
    out.u8(localId_).u8(0).u8(sectionId_).u8(0);
    for (const char* name : {getCodedFontName(), getCodePageName(), getCharacterSetName()})
        name ? out.name(name) : out.fill(kNameLength);
    out.u16(rotation_).resize(start + length_);
}

MapDataResource::MapDataResource() : MapField(SFI_MDR, "Map Data Resource") {}

MapCodedFont1::MapCodedFont1() : MapField(SFI_MCF1, nullptr) {}

void MapCodedFont1::addRepeatingGroup(uint8_t localId, uint8_t sectionId, const char* codedFontName,
                                      const char* characterSetName, const char* codePageName, uint16_t rotation) {
    _ao_logDebugInfo("wox::afp::MapCodedFont1::addRepeatingGroup");
    if ((localId < 1 || localId > 127) && localId != 254) return;
    const auto group = make<MCF1RepeatingGroup>();
    group->setLength(rotation == kNoRotation ? MCF1RepeatingGroup::kShortLength
                                             : MCF1RepeatingGroup::kLengthWithRotation);
    if (rotation != kNoRotation) group->setCharacterRotation(rotation);
    group->setFontLocalId(localId);
    group->setSectionId(sectionId);
    group->setCodedFontName(codedFontName);
    group->setCharacterSetName(characterSetName);
    group->setCodePageName(codePageName);
    addGroup(group);
    byLocalId_[localId] = group;
}

MCF1RepeatingGroup* MapCodedFont1::getRepeatingGroup(uint8_t localId) const {
    _ao_logDebugInfo("wox::afp::MapCodedFont1::getRepeatingGroup");
    return byLocalId_[localId];
}

MCF1RepeatingGroup* MapCodedFont1::getFirstValidRepeatingGroup() const {
    const auto first = std::ranges::find_if(byLocalId_, [](const MCF1RepeatingGroup* group) { return group; });
    return first == byLocalId_.end() ? nullptr : *first;
}

void MapCodedFont1::encode(ByteWriter& out) {
    _ao_logInfo("Map Coded Font Format 1");
    out.u8(groupLength_);
}

}  // namespace wox::afp
