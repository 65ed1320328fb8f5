#include "core/Parser/AFPParser/PageDef/woxAFPAEGParser.h"

#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxString.h"
#include "core/Base/woxUtils.h"
#include "core/Parser/AFPParser/PageDef/woxAFPTripletParser.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libafp/Text/TextFields.h"

namespace {

using wox::make;
namespace afp = wox::afp;

/// A name of eight bytes, or null for blanks.
std::string nameOf(woxByteSpan ebcdic) {
    const std::string text = woxUtils::XlateData(ebcdic);
    return std::string(trimmed(text.c_str(), woxString::kWhiteSpace));
}

const char* orNull(const std::string& name) {
    return name.empty() ? nullptr : name.c_str();
}

/// Unit bases and units per unit base, with the defaults of values that are not there.
void readMeasures(woxByteReader& data, afp::Descriptor::Measures& measures) {
    constexpr uint8_t kNoUnitBase = 0xFF;
    measures.xUnitBase = data.remaining() >= 1 ? data.u8() : kNoUnitBase;
    measures.yUnitBase = data.remaining() >= 1 ? data.u8() : kNoUnitBase;
    measures.xUnits = data.remaining() >= 2 ? data.u16() : 0;
    measures.yUnits = data.remaining() >= 2 ? data.u16() : 0;
}

void logMeasures(const afp::Descriptor::Measures& measures) {
    if (!logWants(LogFlag::Detail)) return;
    logLine(LogFlag::Detail, "X Unit Base: 0x%02X (%d)", measures.xUnitBase, measures.xUnitBase);
    logLine(LogFlag::Detail, "Y Unit Base: 0x%02X (%d)", measures.yUnitBase, measures.yUnitBase);
    logLine(LogFlag::Detail, "X Resolution: 0x%04X (%d)", measures.xUnits, measures.xUnits);
    logLine(LogFlag::Detail, "Y Resolution: 0x%04X (%d)", measures.yUnits, measures.yUnits);
    logLine(LogFlag::Detail, "X Extent: 0x%04X (%d)", measures.xExtent, measures.xExtent);
    logLine(LogFlag::Detail, "Y Extent: 0x%04X (%d)", measures.yExtent, measures.yExtent);
}

}  // namespace

void woxAFPAEGParser::initialize() {
    triplets_ = nullptr;
    group_.reset();
}

wox::Ref<wox::afp::ActiveEnvironmentGroup> woxAFPAEGParser::parse(woxStructuredField* begin,
                                                                  woxAFPTripletParser* triplets) {
    if (!begin || !triplets) return {};
    initialize();
    triplets_ = triplets;
    group_ = make<afp::ActiveEnvironmentGroup>();
    setSFIBlock(begin);
    beginGroup();
    readFieldsThrough(FieldId::EndActiveEnvironmentGroup, [this](woxStructuredField& next) { readField(next); });
    return std::exchange(group_, {});
}

void woxAFPAEGParser::readField(woxStructuredField& next) {
    switch (next.id()) {
    case FieldId::MapCodedFontFormat1: return mapCodedFont1();
    case FieldId::PageDescriptor: return pageDescriptor();
    case FieldId::PresentationTextDescriptorFormat1: return presentationTextDescriptor();
    case FieldId::ComposedTextControl: return composedTextControl();
    case FieldId::MapPageOverlay: return logStructuredField("MPO", "Map Page Overlay");
    case FieldId::EndActiveEnvironmentGroup: return endGroup();
    default: return unknownSFIId(next.getSFTypeID());
    }
}

void woxAFPAEGParser::beginGroup() {
    const std::string name = readAndLogName("BAG", "Begin Active Environment Group");
    const auto begin = make<afp::StructuredField>();
    begin->setName(name.c_str());
    triplets_->moveTriplets(&field(), begin);
    group_->addBeginActiveEnvironmentGroup(begin);
}

void woxAFPAEGParser::endGroup() {
    const std::string name = readAndLogName("EAG", "End Active Environment Group");
    const auto end = make<afp::StructuredField>();
    end->setName(name.c_str());
    group_->addEndActiveEnvironmentGroup(end);
}

void woxAFPAEGParser::mapCodedFont1() {
    logStructuredField("MCF1", "Map Coded Font 1");
    woxByteReader data(field().unreadBytes());
    const uint8_t groupLength = data.u8();
    if (data.remaining() > 2) data.skip(3);
    const auto map = make<afp::MapCodedFont1>();
    map->setRepeatingGroupLength(groupLength);

    const bool rotated = groupLength == afp::MCF1RepeatingGroup::kLengthWithRotation;
    if (rotated || groupLength == afp::MCF1RepeatingGroup::kShortLength) {
        logLine(LogFlag::Detail, "Repeating Group Length: 0x%02X (%d)", groupLength, groupLength);
        while (data.remaining() >= groupLength) {
            const uint8_t localId = data.u8();
            data.skip(1);
            const uint8_t sectionId = data.u8();
            data.skip(1);
            // As MO:DCA has them: the coded font, then the code page, then the character set.
            const std::string codedFont = nameOf(data.take(kFieldNameSize));
            const std::string codePage = nameOf(data.take(kFieldNameSize));
            const std::string characterSet = nameOf(data.take(kFieldNameSize));
            const uint16_t rotation = rotated ? data.u16() : afp::MapCodedFont1::kNoRotation;
            if (logWants(LogFlag::Detail)) {
                logLine(LogFlag::Detail, "Local Id: 0x%02X (%d)", localId, localId);
                logLine(LogFlag::Detail, "Section Id: 0x%02X (%d)", sectionId, sectionId);
                if (!codedFont.empty()) {
                    logLine(LogFlag::Detail, "Coded Font Name: %s", codedFont.c_str());
                } else {
                    logLine(LogFlag::Detail, "Character Set Name: %s", characterSet.c_str());
                    logLine(LogFlag::Detail, "Code Page Name: %s", codePage.c_str());
                }
                if (rotated) logLine(LogFlag::Detail, "Character Rotation: 0x%04X (%d)", rotation, rotation);
            }
            map->addRepeatingGroup(localId, sectionId, orNull(codedFont), orNull(characterSet), orNull(codePage),
                                   rotation);
        }
    } else {
        logLine(LogFlag::Detail, "Repeating Group Length: 0x%02X (%d) <Invalid>", groupLength, groupLength);
    }
    group_->addMapCodedFont1(map);
}

void woxAFPAEGParser::pageDescriptor() {
    logStructuredField("PGD", "Page Descriptor");
    woxByteReader data(field().unreadBytes());
    afp::Descriptor::Measures measures;
    readMeasures(data, measures);
    // The extents have three bytes, of which the low two count.
    data.skip(1);
    measures.xExtent = data.u16();
    data.skip(1);
    measures.yExtent = data.u16();
    if (data.remaining() > 2) data.skip(3);
    logMeasures(measures);

    field().skipBytes(static_cast<int>(data.offset()));
    const auto descriptor = make<afp::PageDescriptor>(measures);
    triplets_->moveTriplets(&field(), descriptor);
    group_->addPageDescriptor(descriptor);
}

void woxAFPAEGParser::presentationTextDescriptor() {
    logStructuredField("PTD1", "Presentation Text Descriptor 1");
    woxByteReader data(field().unreadBytes());
    afp::Descriptor::Measures measures;
    readMeasures(data, measures);
    measures.xExtent = data.u16();
    measures.yExtent = data.u16();
    logMeasures(measures);
    group_->addPresentationTextDescriptor(make<afp::PresentationTextDescriptor>(measures));
}

void woxAFPAEGParser::composedTextControl() {
    logStructuredField("CTC", "Composed Text Control");
    constexpr size_t kConstantSize = 10;
    const woxByteSpan data = field().unreadBytes();
    if (!logWants(LogFlag::Detail) || data.size() < kConstantSize) return;
    woxByteReader values(data);
    uint16_t parts[5];
    for (uint16_t& part : parts) part = values.u16();
    if (parts[0] == 0 && parts[1] == 0 && parts[2] == 0 && parts[3] == 0 && parts[4] == 0x2D00) {
        logLine(LogFlag::Detail, "Constant Data: 0x0000-0000-0000-0000-2D00");
    } else {
        logLine(LogFlag::Detail, "Constant Data: 0x%04X-%04X-%04X-%04X-%04X (Invalid)", parts[0], parts[1], parts[2],
                parts[3], parts[4]);
    }
}
