#include "core/Parser/AFPParser/Resources/woxFormDefParser.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxPageOffset.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/Parser/AFPParser/Document/woxModcaParser.h"
#include "core/Parser/AFPParser/Triplets/woxTripletParser.h"
#include "core/Parser/MMDParser/woxMMDDataParser.h"
#include "deplibs/wox/common/woxText.h"

WOX_POOL_CONFIGURED_SERVICE(woxFormDefParser, FormDefParser, DS_FORMDEF_PARSER);

namespace {

constexpr char kComponent[] = "FormDefParser";

/// A keyword of Medium Modification Control that is only logged.
struct LoggedKeyword {
    uint8_t keyword;
    const char* text;
};

constexpr LoggedKeyword kLoggedKeywords[] = {
    {0x0E, "Keyword:0x0E, Horizontal print Adjustment: 0x%x"},
    {0x90, "Keyword:0x90, Media Destination Selctor(High-Order): 0x%x"},
    {0x91, "Keyword:0x91, Media Destination Selctor(Low-Order): 0x%x"},
    {0xA0, "Keyword:0xA0, Fixed Medium Information: 0x%x"},
    {0xA1, "Keyword:0xA1, Fixed Perforation Cut: 0x%x"},
    {0xA2, "Keyword:0xA2, Fixed Separation Cut: 0x%x"},
    {0xB4, "Keyword:0xB4, Presentation Sub System setup ID(MSB): 0x%x"},
    {0xB5, "Keyword:0xB5, Presentation Sub System setup ID(LSB)"},
    {0xD1, "Keyword:0xD1, Offset Edge Mark Change: 0x%x"},
    {0xE0, "Keyword:0xE0, Media Source Selection: 0x%x"},
    {0xE1, "Keyword:0xE1, Media Source Selector: 0x%x"},
    {0xE8, "Keyword:0xE8, Media Type Local Id(High-Order): 0x%x"},
    {0xE9, "Keyword:0xE9, Media Type Local Id(Low-Order): 0x%x"},
    {0xF1, "Keyword:0xF1, Forms Flash: 0x%x"},
    {0xF8, "Keyword:0xF8, Print Quality Control: 0x%x"},
};

enum MMCKeyword : uint8_t {
    kMediumOverlay = 0xF2,
    kTextSuppression = 0xF3,
    kDuplex = 0xF4,
    kConstantForms = 0xF9,
    kNUp = 0xFC,
};

constexpr uint8_t kMaxLocalId = 127;

bool isLocalIdInRange(uint8_t id) {
    return id != 0 && id <= kMaxLocalId;
}

/// Three bytes of which the first is skipped.
int16_t readSignedExtent(woxByteReader& data) {
    data.skip(1);
    return data.s16();
}

uint16_t readExtent(woxByteReader& data) {
    data.skip(1);
    return data.u16();
}

std::optional<woxOrientation> orientationOf(uint16_t code) {
    const int degrees = woxAFPParser::getAngleInDegress(code);
    if (degrees == woxAFPParser::kIllegalAngle) return std::nullopt;
    return static_cast<woxOrientation>(degrees);
}

void logKeyword(const char* text, uint8_t parameter) {
    logLine(LogFlag::Content, text, parameter);
}

void logDuplexControl(uint8_t control) {
    switch (control) {
    case woxMediumModifications::kSimplex:
        logKeyword("Keyword:0xF4, Duplex Control ID: 0x%x  ( Simplex )", control);
        break;
    case woxMediumModifications::kDuplex: logKeyword("Keyword:0xF4, Duplex Control: 0x%x  ( Duplex )", control); break;
    case woxMediumModifications::kTumbleDuplex:
        logKeyword("Keyword:0xF4, Duplex Control: 0x%x  ( Tumble Duplex)", control);
        break;
    default: logKeyword("Warning! Illegal duplex control value: 0x%x", control);
    }
}

void logConstantFormsControl(uint8_t control) {
    if (control == 0) {
        logKeyword("Keyword:(0xF9, Constant Forms Control): 0x%x ( Present both Variable and Medium Overlay data )",
                   control);
    } else if (control == woxMediumModifications::kConstantForms) {
        logKeyword("Keyword:(0x0xF9, Constant Forms Control): 0x%x ( Present Only Medium Overlay data )", control);
    } else {
        logKeyword("Warning! Unexpected Constant Forms Control: 0x%x", control);
    }
}

}  // namespace

void woxFormDefParser::Medium::copyTo(woxMediumMap& map) const {
    map.setXmBase(xBase);
    map.setYmBase(yBase);
    map.setXmUnits(xUnits);
    map.setYmUnits(yUnits);
    map.setXmSize(xSize);
    map.setYmSize(ySize);
    map.setMDDFlags(flags);
}

void woxFormDefParser::initialize() {
    prepare(objectType::FormDef, settings().getFormDefExtension());
}

bool woxFormDefParser::isSFTypeMatching(unsigned int typeId) const {
    return typeId == typeIdOf(FieldId::BeginFormMap);
}

std::unique_ptr<woxRes> woxFormDefParser::parse(const char* name, ResLocation location, const char* physicalName) {
    return readResource(name, location, physicalName, [this, physicalName] {
        woxFORMDEF& formDef = beginResource<woxFORMDEF>();
        if (isExternal() && physicalName && formDef.getFileName()) setResPhysicalName(formDef.getFileName());
        formDef.setPhysicalName(getResPhysicalName());
        readFormDef();
    });
}

std::unique_ptr<woxFORMDEF> woxFormDefParser::parse(woxStream* stream, ResLocation location, const char* physicalName) {
    if (!stream) return nullptr;
    setObjectType(objectType::FormDef);
    std::unique_ptr<woxRes> parsed = readResourceFrom(*stream, location, physicalName, [&] {
        beginResource<woxFORMDEF>();
        readFormDef();
    });
    return std::unique_ptr<woxFORMDEF>(static_cast<woxFORMDEF*>(parsed.release()));
}

void woxFormDefParser::parse(woxStructuredField* begin, woxIOStream* input) {
    if (!begin || !input) return;
    resource_.reset();
    setSFIBlock(begin);
    formMap(input);
}

// The structure

void woxFormDefParser::readFormDef() {
    // A form definition that fails leaves its medium maps registered, and they must not point to it.
    try {
        const woxStructuredField* first = getSFIBlock();
        if (first->id() == FieldId::BeginFormMap) {
            formMap(nullptr);
        } else {
            unknownSFIId(first->getSFTypeID());
        }
    } catch (...) {
        for (woxMediumMap* map : registeredMaps_) map->setParent(nullptr);
        registeredMaps_.clear();
        throw;
    }
    registeredMaps_.clear();
}

void woxFormDefParser::formMap(woxIOStream* input) {
    woxTraceScope trace(kComponent, "parse");
    pageOrigin_ = {};
    medium_ = {};
    mediumMap_.reset();
    registeredMaps_.clear();

    beginFormMap();
    bool first = true;
    readFieldsThrough(
        FieldId::EndFormMap,
        [&](woxStructuredField& next) {
            switch (next.id()) {
            case FieldId::BeginDocumentEnvironmentGroup: return documentEnvironmentGroup();
            case FieldId::BeginMediumMap: {
                const size_t registered = registeredMaps_.size();
                mediumMap();
                if (std::exchange(first, false) && registeredMaps_.size() > registered) {
                    activate(*registeredMaps_.back());
                }
                return;
            }
            case FieldId::EndFormMap: return endFormMap();
            default: return unknownSFIId(next.getSFTypeID());
            }
        },
        input);
}

void woxFormDefParser::beginFormMap() {
    using enum TripletMask;
    readNamedField("BFM", "Begin Form Map", CharacterSetId | TimeStamp | Comment);
}

void woxFormDefParser::endFormMap() {
    readAndLogName("EFM", "End Form Map");
}

void woxFormDefParser::documentEnvironmentGroup() {
    beginDocEnvGroup();
    readFieldsThrough(FieldId::EndDocumentEnvironmentGroup, [this](woxStructuredField& next) {
        switch (next.id()) {
        case FieldId::MediumDescriptor: return mediumDescriptor();
        case FieldId::MapSuppression: return mapSuppression();
        case FieldId::PagePositionFormat1: pagePosition(); return pageOffsetSettings();
        case FieldId::PagePosition: pagePositionF2(); return pageOffsetSettings();
        case FieldId::MapMediumOverlay: return mapMediumOverlay();
        case FieldId::EndDocumentEnvironmentGroup: return endDocEnvGroup();
        default: return unknownSFIId(next.getSFTypeID());
        }
    });
}

void woxFormDefParser::beginDocEnvGroup() {
    readNamedField("BDG", "Begin Document Environment Group", TripletMask::CharacterSetId | TripletMask::Comment);
}

void woxFormDefParser::endDocEnvGroup() {
    readAndLogName("EDG", "End Document Environment Group");
}

void woxFormDefParser::pageOffsetSettings() {
    woxGlobalDSPool& pool = *woxGlobalDSPool::getSingleton();
    const int x = static_cast<int>(pageOrigin_.cx);
    const int y = static_cast<int>(pageOrigin_.cy);
    // The form definition of the configuration sets the offset of every output page.
    if (pool.isInstanceCreated(woxGlobalDSPool::DS_MODCA_PARSER) && pool.getModcaParser()->isFormDefParsed()) {
        pool.getPageOffset()->setPageOffset(x, y);
    } else {
        setPageOffset(x, y);
    }
}

void woxFormDefParser::mediumMap() {
    mediumMap_ = std::make_unique<woxMediumMap>(nullptr);
    mediumMap_->setPageOffsetPosition(static_cast<int>(pageOrigin_.cx), static_cast<int>(pageOrigin_.cy));
    medium_.copyTo(*mediumMap_);
    mediumMap_->setParent(static_cast<woxFORMDEF*>(resource_.get()));
    beginMediumMap();
    readFieldsThrough(FieldId::EndMediumMap, [this](woxStructuredField&) { readMediumMapField(); });
}

void woxFormDefParser::readMediumMapField() {
    switch (field().id()) {
    case FieldId::MediumFinishingControl: return mediumFinishingControl();
    case FieldId::MediumCopyCount: return mediumCopyCount();
    case FieldId::MediumDescriptor: return mediumDescriptor();
    case FieldId::FormEnvironmentGroupDescriptor: return formEnvGroupDescriptor();
    case FieldId::MediumModificationControl: return mediumModificationControl();
    case FieldId::PageModificationControl: return pageModificationControl();
    case FieldId::BeginFormEnvironmentGroup: return beginFormEnvGroup();
    case FieldId::EndFormEnvironmentGroup: return endFormEnvGroup();
    case FieldId::MapMediaType: return mapMediaType();
    case FieldId::MapPageOverlay: return mapPageOverlay();
    case FieldId::MapMediumOverlay: return mapMediumOverlay();
    case FieldId::PagePositionFormat1:
        pagePosition();
        return mediumMap_->setPageOffsetPosition(static_cast<int>(pageOrigin_.cx), static_cast<int>(pageOrigin_.cy));
    case FieldId::PagePosition:
        pagePositionF2();
        return mediumMap_->setPageOffsetPosition(static_cast<int>(pageOrigin_.cx), static_cast<int>(pageOrigin_.cy));
    case FieldId::EndMediumMap: return endMediumMap();
    default: return unknownSFIId(field().getSFTypeID());
    }
}

void woxFormDefParser::beginMediumMap() {
    using enum TripletMask;
    const std::string name = readNamedField("BMM", "Begin Medium Map", CharacterSetId | Comment | MediaEjectControl);
    if (!name.empty()) mediumMap_->setName(name.c_str());
    mediumMap_->setPhysicalName(getResPhysicalName());
}

void woxFormDefParser::endMediumMap() {
    readAndLogName("EMM", "End Medium Map");
    if (!mediumMap_) return;
    mediumMap_->setFound(true);
    mediumMap_->setInline(pmIOStream && pmIOStream->isSpoolStream());
    auto* registered = dynamic_cast<woxMediumMap*>(theResources().add(std::move(mediumMap_)));
    if (registered) registeredMaps_.push_back(registered);
}

void woxFormDefParser::activate(woxMediumMap& map) {
    woxGlobalDSPool& pool = *woxGlobalDSPool::getSingleton();
    if (pool.isInstanceCreated(woxGlobalDSPool::DS_MODCA_PARSER)) {
        woxModcaParser& documents = *pool.getModcaParser();
        documents.setActiveMediumMap(&map);
        documents.setActiveMedMapName(map.getName());
    } else if (pool.isInstanceCreated(woxGlobalDSPool::DS_MMD_DOCUMENT_PARSER)) {
        pool.getMMDDocumentParser()->setActiveMediumMap(&map);
    }
    map.formMMCOverlayList();
}

// The fields

long woxFormDefParser::offsetOf(const woxByteReader& data) const {
    return field().getOffsetInFile() + kFieldIntroducerSize + static_cast<long>(data.offset());
}

void woxFormDefParser::mediumDescriptor() {
    logStructuredField("MDD", "Medium Descriptor");
    // A value that is not there keeps its default.
    woxByteReader data(field().unreadBytes());
    Medium read;
    if (data.remaining() >= 1) read.xBase = data.u8();
    if (data.remaining() >= 1) read.yBase = data.u8();
    if (data.remaining() >= 2) read.xUnits = data.s16();
    if (data.remaining() >= 2) read.yUnits = data.s16();
    if (data.remaining() >= 3) read.xSize = readExtent(data);
    if (data.remaining() >= 3) read.ySize = readExtent(data);
    if (data.remaining() >= 1) read.flags = data.u8();

    if (logWants(LogFlag::Detail)) {
        const auto logAxis = [](const char* axis, uint8_t base, int16_t units, uint16_t extent) {
            logLine(LogFlag::Detail, "Medium unit base for %s axis: %s", axis,
                    base == woxMediumMap::kTenInches ? "Ten inches" : "Ten centimeters");
            logLine(LogFlag::Detail, "Medium Units per unit base for %s axis: %d", axis, units);
            constexpr uint16_t kProcessDefault = 0xFFFF;
            const int largest = 22 * units / 10;
            if (extent == 0) {
                logLine(LogFlag::Detail, "Medium extent for %s axis: %d (%s-axis extent not specified)", axis, extent,
                        axis);
            } else if (extent == kProcessDefault) {
                logLine(LogFlag::Detail, "Medium extent for %s axis: %d (Presentation process default)", axis, extent);
            } else if (extent > largest) {
                logLine(LogFlag::Detail, "Medium extent for %s axis: %d (Invalid value, should be within 1 to %d)",
                        axis, extent, largest);
            } else {
                logLine(LogFlag::Detail, "Medium extent for %s axis: %d", axis, extent);
            }
        };
        logAxis("X", read.xBase, read.xUnits, read.xSize);
        logAxis("Y", read.yBase, read.yUnits, read.ySize);
    }

    constexpr size_t kFixedPart = 13;
    if (field().getAvailableBytes() > static_cast<int>(kFixedPart)) {
        field().skipBytes(kFixedPart);
        readOptionalTriplets(TripletMask::MediumOrientation);
    }

    if (mediumMap_) {
        read.copyTo(*mediumMap_);
    } else {
        medium_ = read;
    }
}

void woxFormDefParser::mapSuppression() {
    logStructuredField("MSU", "Map Suppression");
    woxByteReader data(field().unreadBytes());
    constexpr size_t kGroupSize = 10;
    while (data.remaining() >= kGroupSize) {
        const std::string name = woxUtils::XlateData(data.take(kFieldNameSize));
        if (data.u8() != 0) logLine(LogFlag::Content, "Warning! Illegal reserved Bytes");
        const uint8_t id = data.u8();
        if (!isLocalIdInRange(id)) {
            const long offset = offsetOf(data);
            warnAndLogAs(LogFlag::Detail, "Warning! Map Suppression local id out of range (at 0x%lx )\n",
                         "Warning! Map Suppression local id out of range (at 0x%lx )", offset);
        }
        logLine(LogFlag::Content, "Suppression Name: %s mapped to ID: %4x", std::string(trimmed(name)).c_str(), id);
    }
}

void woxFormDefParser::pagePosition() {
    logStructuredField("PGP", "Page Position");
    woxByteReader data(field().unreadBytes());
    if (data.remaining() >= 3) pageOrigin_.cx = readSignedExtent(data);
    if (data.remaining() >= 3) pageOrigin_.cy = readSignedExtent(data);
    if (!data.atEnd())
        logLine(LogFlag::Detail, "Warning! Illegal reserved bytes: %d", static_cast<int>(data.remaining()));
}

void woxFormDefParser::pagePositionF2() {
    logStructuredField("PGP", "Page Position format 2");
    woxByteReader data(field().unreadBytes());
    if (data.atEnd()) return;
    if (const uint8_t reserved = data.u8(); reserved != 1) {
        logLineAt(LogFlag::Detail, field().getOffsetInFile(), "Warning! Illegal reserved byte: 0x%02x", reserved);
    }
    constexpr uint8_t kShortest = 10;
    constexpr uint8_t kLongest = 12;
    while (!data.atEnd()) {
        const size_t start = data.offset();
        const uint8_t length = data.u8();
        if (length < kShortest || length > kLongest || data.remaining() + 1 < length) {
            warnAndLog(LogFlag::Content, "Warning! Invalid repeating group length page format 2 (RGLength): 0x%02x\n",
                       length);
            return;
        }
        pagePositionGroup(data, length);
        data.seek(start + length);
    }
}

void woxFormDefParser::pagePositionGroup(woxByteReader& data, uint8_t length) {
    const int16_t x = readSignedExtent(data);
    const int16_t y = readSignedExtent(data);
    const uint16_t orientationCode = data.u16();
    const uint8_t sheetSide = data.u8();
    constexpr uint8_t kWithFlags = 11;
    constexpr uint8_t kWithControl = 12;
    const uint8_t flags = length >= kWithFlags ? data.u8() : 0;
    const uint8_t controlId = length == kWithControl ? data.u8() : 0xFF;

    const std::optional<woxOrientation> orientation = orientationOf(orientationCode);
    if (logWants(LogFlag::Content)) {
        logLine(LogFlag::Content, "Repeating group length: 0x%x", length);
        logLine(LogFlag::Content, "X[m] coordinate of page presentation space origin: 0x%x", x);
        logLine(LogFlag::Content, "Y[m] coordinate of page presentation space origin: 0x%x", y);
        if (orientation) {
            logLine(LogFlag::Content, "Page Orientation %d degrees", static_cast<int>(*orientation));
        } else {
            logLine(LogFlag::Content, "Warning! Illegal Value for The page Orientation: 0x%x", orientationCode);
        }
        logLine(LogFlag::Content, "Sheet side and partition ID: 0x%x", sheetSide);
        logLine(LogFlag::Content, "N up Partition Flags: 0x%x", flags);
        logLine(LogFlag::Content, "Page Modification Control ID: 0x%x", controlId);
    }

    pageOrigin_ = {x, y};
    if (!mediumMap_) return;
    auto position = std::make_unique<woxPagePosition>(x, y);
    position->setPageOrientation(orientation.value_or(woxOrientation::Deg0));
    position->setSheetSide(sheetSide);
    position->setPageFlags(flags);
    position->setPageModificationControlId(controlId);
    mediumMap_->addPagePosition(std::move(position));
}

void woxFormDefParser::mapMediumOverlay() {
    logStructuredField("MMO", "Map Medium Overlay");
    woxByteReader data(field().unreadBytes());
    constexpr uint8_t kGroupSize = 12;
    const uint8_t groupLength = data.u8();
    const uint32_t reserved = data.u24();
    if (groupLength != kGroupSize || reserved != 0) {
        logLineAt(LogFlag::Detail, field().getOffsetInFile(), "Warning! Illegal reserved Bytes");
    }
    // Every group has twelve bytes, whatever the header says.
    while (data.remaining() >= kGroupSize) {
        const uint8_t id = data.u8();
        data.skip(1);
        if (data.u16() != 0) logLine(LogFlag::Content, "Warning! Illegal reserved Bytes");
        const std::string name(trimmed(woxUtils::XlateData(data.take(kFieldNameSize))));
        if (!isLocalIdInRange(id)) {
            const long offset = offsetOf(data);
            warnAndLogAs(LogFlag::Detail, "Warning! Overlay local id is out of range (at 0x%lx )\n",
                         "Warning! Overlay local id is out of range (at 0x%lx )", offset);
        }
        logLine(LogFlag::Content, "Med Oly ID 0x%x mapped to external medium overlay %s", id, name.c_str());
        if (mediumMap_) mediumMap_->addMappedOverlay(id, name.c_str());
    }
}

void woxFormDefParser::mediumCopyCount() {
    logStructuredField("MCC", "Medium Copy Count");
    woxByteReader data(field().unreadBytes());
    constexpr size_t kGroupSize = 6;
    while (data.remaining() >= kGroupSize) {
        const uint16_t start = data.u16();
        const uint16_t stop = data.u16();
        data.skip(1);
        const uint8_t id = data.u8();
        logLine(LogFlag::Detail, "Apply MMC ID: 0x%x to pages (0x%x to 0x%x )", id, start, stop);
        if (mediumMap_) mediumMap_->addCopySubgroup(start, stop, id);
    }
}

void woxFormDefParser::readModificationKeyword(uint8_t keyword, woxByteReader& data,
                                               woxMediumModifications& modifications) {
    switch (keyword) {
    case kMediumOverlay: {
        const uint8_t id = data.u8();
        logKeyword("Keyword:0xF2, Medium Overlay Local ID: 0x%x", id);
        if (modifications.addOverlayID(id) < 0) {
            warnAndLogAs(LogFlag::Content, "Medium Overlay exceeds the maximum limit \n",
                         "Medium Overlay exceeds the maximum limit ");
        }
        break;
    }
    case kTextSuppression: {
        const uint8_t id = data.u8();
        logKeyword("Keyword:0xF3, Text Suppression Local ID: 0x%x", id);
        if (isLocalIdInRange(id)) {
            modifications.addTextSuppressionID(id);
        } else {
            logKeyword("Warning! Invalid Range Text suppression local id: 0x%x", id);
        }
        break;
    }
    case kDuplex: {
        const uint8_t control = data.u8();
        modifications.setDuplexControl(control);
        logDuplexControl(control);
        break;
    }
    case kConstantForms: {
        const uint8_t control = data.u8();
        modifications.setConstantFormsControl(control);
        logConstantFormsControl(control);
        break;
    }
    case kNUp: {
        const uint8_t control = data.u8();
        modifications.setNupFormatControl(control);
        logKeyword("Keyword:0xFC, N UP Format Control: 0x%x", control);
        break;
    }
    default:
        // The byte after an unknown keyword is read as the next keyword.
        warnAndLogAs(LogFlag::Content, "Warning! Unexpected Keyword 0x%x \n", "Warning! Unexpected Keyword 0x%x ",
                     keyword);
    }
}

void woxFormDefParser::mediumModificationControl() {
    logStructuredField("MMC", "Medium Modification Control");
    woxByteReader data(field().unreadBytes());
    auto modifications = std::make_unique<woxMediumModifications>(data.u8());
    logLine(LogFlag::Detail, "ID of this Medium Modification Control : 0x%x", modifications->getId());
    constexpr uint8_t kReserved = 0xFF;
    if (!data.atEnd() && data.u8() != kReserved) {
        warnAndLogAs(LogFlag::Detail, "Warning! Reserved Byte should be 0xFF\n",
                     "Warning! Reserved Byte should be 0xFF");
    }

    while (data.remaining() >= 2) {
        const uint8_t keyword = data.u8();
        if (const auto* logged = std::ranges::find(kLoggedKeywords, keyword, &LoggedKeyword::keyword);
            logged != std::end(kLoggedKeywords)) {
            logKeyword(logged->text, data.u8());
            continue;
        }
        readModificationKeyword(keyword, data, *modifications);
    }
    if (mediumMap_) mediumMap_->addMediumModification(std::move(modifications));
}

void woxFormDefParser::pageModificationControl() {
    woxByteReader data(field().unreadBytes());
    const uint8_t id = data.u8();
    logStructuredField("PMC", "Page Modification Control");
    logLine(LogFlag::Fields, "Page Modification Control Id: 0x%02X", id);
    woxPageModificationControl* control = nullptr;
    if (mediumMap_) {
        auto made = std::make_unique<woxPageModificationControl>();
        made->setId(id);
        control = made.get();
        mediumMap_->addPageModificationControl(std::move(made));
    }

    constexpr int kFixedPart = 2;
    if (field().getAvailableBytes() <= kFixedPart) return;
    field().skipBytes(kFixedPart);
    woxTripletParser& found = readOptionalTriplets(TripletMask::ResourceObjectInclude | TripletMask::MeasurementUnits);
    std::unique_ptr<woxTripletParser::IncludeList> includes = found.takeResObjectIncludeList();
    if (control) control->setResObjectIncludeList(std::move(includes));
}

void woxFormDefParser::mapPageOverlay() {
    logStructuredField("MPO", "Map Page Overlay");
    woxTripletParser& parser = triplets();
    const woxTripletParser::LogLevelScope quieter(parser, LogFlag::Content);
    woxStructuredField& data = field();
    constexpr int kLengthSize = 2;
    using enum TripletMask;
    while (data.getAvailableBytes() >= kLengthSize) {
        const int length = data.getShort() - kLengthSize;
        if (length <= 0) break;
        parser.repeatedTriplets(Name | ResourceLocalId, CharacterSetId | OverlayConditionalProcessing | ResourceUsage,
                                length, &data);
        parser.setResourceType(0);
        parser.setResourceLocalId(0);
        parser.setFullyQualifiedName(nullptr);
    }
}

void woxFormDefParser::beginFormEnvGroup() {
    const std::string name = readFieldName(field());
    logStructuredField("BFG", "Begin Form Environment Group", (name + " (Obsolete Field)").c_str());
}

void woxFormDefParser::endFormEnvGroup() {
    const std::string name = readFieldName(field());
    logStructuredField("EFG", "End Form Environment Group", (name + " (Obsolete Field)").c_str());
}

void woxFormDefParser::formEnvGroupDescriptor() {
    logStructuredField("FGD", "Form Environment Group Descriptor", "(Obsolete Field)");
    if (!logWants(LogFlag::Detail)) return;
    std::string text = "Constant Data: ";
    for (const uint8_t byte : field().unreadBytes()) text += formatText("0x%02X ", byte);
    logLine(LogFlag::Detail, "%s", text.c_str());
}

void woxFormDefParser::mapMediaType() {
    logStructuredField("MMT", "Map Media Type - not processed");
}

void woxFormDefParser::mediumFinishingControl() {
    logStructuredField("MFC", "Medium Finishing Control - not processed");
}
