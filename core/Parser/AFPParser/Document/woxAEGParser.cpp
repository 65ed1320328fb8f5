#include "core/Parser/AFPParser/Document/woxAEGParser.h"

#include <cstdint>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxUnits.h"
#include "core/DataStructures/Document/woxPtocaMedia.h"
#include "core/Parser/AFPParser/Triplets/woxTripletParser.h"

WOX_POOL_CONFIGURED_SERVICE(woxAEGParser, AEGParser, DS_AEG_PARSER);

namespace {

constexpr int kGroupLevel = 2;

/// Reads a value of `Size` bytes, and logs it.
template <size_t Size>
uint32_t readLogged(woxStructuredField& field, const char* label) {
    const auto value = field.getBigEndian<uint32_t, Size>();
    logLine(LogFlag::Detail, "%s : %u (0x%x)", label, value, value);
    return value;
}

struct Units {
    uint8_t base;
    int perBase;
};

/// Descriptors begin with the units of both axes. Gives those of the X axis.
Units readUnits(woxStructuredField& field) {
    const auto base = static_cast<uint8_t>(readLogged<1>(field, "X unit base"));
    readLogged<1>(field, "Y unit base");
    const auto perBase = static_cast<int>(readLogged<2>(field, "X units per unit base"));
    readLogged<2>(field, "Y units per unit base");
    return {base, perBase};
}

uint16_t resolutionOf(Units units) {
    const uint8_t base = units.base == kUnitBaseTenInches ? kUnitBaseTenInches : kUnitBaseTenCentimetres;
    const auto resolution = static_cast<uint16_t>(unitsPerInch(base, units.perBase));
    return resolution != 0 ? resolution : woxMedia::getDefResolution();
}

void logOrientation(woxStructuredField& field, const char* label) {
    logLine(LogFlag::Detail, "%s : %d degrees", label, woxAFPParser::getAngleInDegress(field.getShort()));
}

}  // namespace

void woxAEGParser::initialize() {
    level_ = kGroupLevel;
    media_ = nullptr;
    textConditions_.reset();
    mapCodedFontFields_.clear();
}

void woxAEGParser::parse(woxMedia* media, woxStructuredField* beginGroup) {
    const woxTraceScope trace("AEGParser", "parse", DevTestLevel::ContentTrace);
    initialize();
    media_ = media;
    setSFIBlock(beginGroup);
    try {
        beginActiveEnvGroup();
        readFieldsThrough(FieldId::EndActiveEnvironmentGroup, [this](woxStructuredField& next) { readField(next); });
    } catch (woxException*) {
        throw;
    } catch (...) {
        throwParserException(ErrorId::Unknown);
    }
}

void woxAEGParser::parseMapCodedFont(woxMedia* media, woxStructuredField* mapCodedFont) {
    initialize();
    media_ = media;
    setSFIBlock(mapCodedFont);
    mapCodedFontFormat2();
}

void woxAEGParser::readField(const woxStructuredField& field) {
    switch (field.id()) {
    case FieldId::PageDescriptor: return pageDescriptor();
    case FieldId::MapCodedFont: return mapCodedFontFormat2();
    case FieldId::MapCodedFontFormat1: return mapCodedFontFormat1();
    case FieldId::MapDataResource: return mapDataResource();
    case FieldId::PresentationTextDescriptor: return presentationTextDescriptor2();
    case FieldId::PresentationTextDescriptorFormat1: return presentationTextDescriptor();
    case FieldId::MapPageOverlay: return mapPageOverlay();
    case FieldId::MapPageSegment: return pageSegmentMigration();
    case FieldId::ComposedTextControl: return composedTextControl();
    case FieldId::ObjectAreaDescriptor: return objectAreaDescriptor();
    case FieldId::ObjectAreaPosition: return objectAreaPosition();
    case FieldId::MediumCopyCount: return;
    case FieldId::EndActiveEnvironmentGroup: return endActiveEnvGroup();
    default: return unknownSFIId(field.getSFTypeID());
    }
}

void woxAEGParser::beginActiveEnvGroup() {
    readNamedField("BAG", "Begin Active Environment Group", TripletMask::CharacterSetId | TripletMask::Comment);
}

void woxAEGParser::endActiveEnvGroup() {
    readAndLogName("EAG", "End Active Environment Group");
}

// Descriptors

void woxAEGParser::pageDescriptor() {
    logStructuredField("PGD", "Page Descriptor");
    const Units units = readUnits(field());
    if (media_) {
        media_->setUnitBase(unitBase::TenInches);
        media_->setResolution(resolutionOf(units));
    }
    const tagSIZE size{static_cast<uint16_t>(readLogged<3>(field(), "X extent")),
                       static_cast<uint16_t>(readLogged<3>(field(), "Y extent"))};
    if (media_) media_->setSize(size);
    if (auto* ptoca = dynamic_cast<woxPtocaMedia*>(media_); ptoca && ptoca->isMODCA()) ptoca->setPresentationSize(size);

    // Some producers write two reserved bytes in place of three.
    constexpr int kLongestWithTwoReserved = 14;
    const int available = field().getAvailableBytes();
    if (available >= 2 && field().getShort() != 0) logLine(LogFlag::Detail, "Warning! Illegal Reserved Bytes");
    if (available > kLongestWithTwoReserved && field().getByte() != 0) {
        logLine(LogFlag::Detail, "Warning! Illegal Reserved Byte");
    }
    if (field().getAvailableBytes() > kTripletHeaderSize) readOptionalTriplets(TripletMask::Background);
}

void woxAEGParser::presentationTextDescriptor() {
    logStructuredField("PTD", "Presentation Text Descriptor");
    readUnits(field());
    readLogged<2>(field(), "X extent");
    readLogged<2>(field(), "Y extent");
    checkReservedTextFlags();
}

void woxAEGParser::presentationTextDescriptor2() {
    logStructuredField("PTD", "Presentation Text Descriptor : 2");
    readUnits(field());
    readLogged<3>(field(), "X extent");
    readLogged<3>(field(), "Y extent");
    checkReservedTextFlags();
    if (field().getAvailableBytes() == 0) return;

    logLine(LogFlag::Detail, "Initial text conditions in presentation text descriptor 2 format");
    initialTextCondition();
}

void woxAEGParser::checkReservedTextFlags() {
    if (field().getAvailableBytes() < 2) return;
    if (const uint16_t flags = field().getShort()) {
        logLine(LogFlag::Detail, "Warning! Illegal reserved byte : 0x%x", flags);
    }
}

// Fields that are only checked

void woxAEGParser::mapPageOverlay() {
    using enum TripletMask;
    logStructuredField("MPO", "Map Page Overlay");
    readRepeatingGroups([this](int length) {
        triplets().repeatedTriplets(Name | ResourceLocalId,
                                    CharacterSetId | OverlayConditionalProcessing | ResourceUsage, length, &field());
        forgetTripletNames();
    });
}

void woxAEGParser::readRepeatingGroups(const std::function<void(int)>& readTripletsOfLength) {
    while (field().getAvailableBytes() >= kGroupLengthSize) {
        const int length = field().getShort();
        readTripletsOfLength(length > kGroupLengthSize ? length - kGroupLengthSize : 0);
    }
}

void woxAEGParser::pageSegmentMigration() {
    constexpr uint8_t kGroupLength = 0x0C;
    constexpr size_t kReservedBytes = 7;
    logStructuredField("MPS", "Page Segment Migration");
    if (const uint8_t length = field().getByte(); length != kGroupLength) {
        logLine(LogFlag::Detail, "Warning! Illegal RG Length : 0x%x Should be 0x0C", length);
    }
    if (field().getBigEndian<uint64_t, kReservedBytes>() != 0) {
        logLine(LogFlag::Detail, "Warning! Illegal Reserved Bytes");
    }
    logLine(LogFlag::Detail, "Page Segment Name : %s", readFieldName(field()).c_str());
}

void woxAEGParser::composedTextControl() {
    constexpr uint16_t kConstantValues[] = {0, 0, 0, 0, 0x2D00};
    logStructuredField("CTC", "Composed Text Control");
    for (const uint16_t expected : kConstantValues) {
        if (field().getAvailableBytes() < 2) return;
        if (field().getShort() != expected) logLine(LogFlag::Detail, "Warning! Illegal Reserved Bytes.");
    }
}

void woxAEGParser::objectAreaDescriptor() {
    logStructuredField("OBD", "Object Area Descriptor");
    if (field().getAvailableBytes() == 0) return warnLineAndLog(LogFlag::Detail, "Warning! Missing Mandatory Triplet.");
    readTriplets(TripletMask::ObjectArea, TripletMask::Background);
}

void woxAEGParser::objectAreaPosition() {
    constexpr uint32_t kGroupLength = 23;
    logStructuredField("OBP", "Object Area Position");
    readLogged<1>(field(), "Object area position id");
    if (readLogged<1>(field(), "Repeating group length") != kGroupLength) {
        logLine(LogFlag::Detail, "Warning! RG Length not equal to 23");
    }
    readLogged<3>(field(), "X axis origin of the object area");
    readLogged<3>(field(), "Y axis origin of the object area");
    logOrientation(field(), "X axis rotation of the object area");
    logOrientation(field(), "Y axis rotation of the object area");
    if (field().getByte() != 0) warnLineAndLog(LogFlag::Detail, "Warning! Reseved bytes not equal to 0x00");
    readLogged<3>(field(), "X axis origin of the object content");
    readLogged<3>(field(), "Y axis origin of the object content");
    logOrientation(field(), "X axis rotation of the object content");
    logOrientation(field(), "Y axis rotation of the object content");
    readLogged<1>(field(), "Reference coordinate system");
}
