#include "core/Parser/AFPParser/woxAFPParser.h"

#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Streams/woxIOStream.h"

woxAFPParser::woxAFPParser(const woxIni& settings) : settings_(settings) {
    setLogStream(&theLog());
}

woxAFPParser::~woxAFPParser() {
    woxGlobalDSPool::getSingleton()->deleteInstance(woxGlobalDSPool::DS_TRIPLET_PARSER);
    setResourceDate(nullptr);
}

void woxAFPParser::resetStaticState() {
    objTypePrev = objectType::None;
    setResourceDate(nullptr);
    iLastOvlNrThe = 0;
}

// Fields

namespace {

/// The fields of a document's structure above its objects.
bool isDocumentStructure(FieldId id) {
    using enum FieldId;
    switch (id) {
    case BeginDocument:
    case EndDocument:
    case BeginPageGroup:
    case EndPageGroup:
    case BeginPage:
    case EndPage: return true;
    default: return false;
    }
}

/// The fields that hold the data of an object.
bool isObjectData(FieldId id) {
    using enum FieldId;
    switch (id) {
    case ImagePictureData:
    case ImageRasterData:
    case GraphicsData:
    case BarCodeData:
    case ObjectContainerData: return true;
    default: return false;
    }
}

/// The ends of an environment group or an object.
bool endsGroupOrObject(FieldId id) {
    using enum FieldId;
    switch (id) {
    case EndActiveEnvironmentGroup:
    case EndObjectEnvironmentGroup:
    case EndPresentationText:
    case EndGraphicsObject:
    case EndImageObject:
    case EndIMImage:
    case EndBarCodeObject:
    case EndObjectContainer: return true;
    default: return false;
    }
}

/// The fields that begin or end an object, an include or a resource.
bool boundsObject(FieldId id) {
    using enum FieldId;
    switch (id) {
    case BeginActiveEnvironmentGroup:
    case BeginPresentationText:
    case EndPresentationText:
    case BeginGraphicsObject:
    case EndGraphicsObject:
    case BeginImageObject:
    case EndImageObject:
    case BeginIMImage:
    case EndIMImage:
    case BeginBarCodeObject:
    case EndBarCodeObject:
    case BeginObjectContainer:
    case EndObjectContainer:
    case IncludePageOverlay:
    case IncludePageSegment:
    case IncludeObject:
    case EndOverlay:
    case EndPageSegment:
    case EndResource:
    case EndResourceGroup: return true;
    default: return false;
    }
}

/// Whether `next` can stand only outside what `end` would close, so that `end` is missing.
bool closesWithoutEnd(FieldId end, FieldId next) {
    using enum FieldId;
    // A resource may be a document of its own; one that begins among the members of a group ends the group.
    if (end == EndResourceGroup) return next == BeginDocument;
    if (end == EndResource) return false;
    // Nothing else read field by field holds these but a page, and it holds only the end of its own.
    if (isDocumentStructure(next)) return true;
    // The data of an object follow its environment group.
    if (end == EndObjectEnvironmentGroup && isObjectData(next)) return true;
    // An environment group or an object holds no object, include or end of another.
    return endsGroupOrObject(end) && boundsObject(next);
}

}  // namespace

woxStructuredField* woxAFPParser::getSFIBlock(woxIOStream* input) {
    field_ = readNextField(input ? *input : *pmIOStream, [this](woxStructuredField& nop) {
        field_ = &nop;
        noOperation();
    });
    return field_;
}

void woxAFPParser::readFieldsThrough(FieldId end, const std::function<void(woxStructuredField&)>& handle,
                                     woxIOStream* input) {
    while (true) {
        woxStructuredField& next = *getSFIBlock(input);
        const bool isLast = next.id() == end;
        if (!isLast && closesWithoutEnd(end, next.id())) {
            warnLineAndLog(LogFlag::Detail, "Warning! Missing SFType ID : 0x%x before 0x%x", toNumber(end),
                           toNumber(next.id()));
            // The field belongs to a reader further out, which takes it from here.
            next.setSFDataIndex(0);
            (input ? *input : *pmIOStream).setRevertLastReadSFIBlock(true);
            return;
        }
        handleUnlessShort([&] { handle(next); });
        if (isLast) return;
    }
}

void woxAFPParser::skipFieldsThrough(FieldId end) {
    while (getSFIBlock()->id() != end) continue;
}

int woxAFPParser::readSFI(std::vector<woxBytes>& copies, woxStructuredField* field) {
    field_ = field;
    woxBytes& copy = copies.emplace_back(encodeField(*field));
    copy.erase(copy.begin());
    return static_cast<int>(copy.size());
}

std::string woxAFPParser::readAndLogName(const char* shortName, const char* longName) {
    std::string name = readFieldName(field());
    logStructuredField(shortName, longName, name.c_str());
    return name;
}

// The log

void woxAFPParser::logStructuredField(const char* shortName, const char* longName, const char* detail) const {
    woxLogStream* log = getLogStream();
    if (!log || !field_ || !log->wants(LogFlag::Fields)) return;
    log->logSFInfo(getLevelToShift(), field_->getOffsetInFile(), field_->getSFTypeID(), shortName, longName,
                   orEmpty(detail));
}

void woxAFPParser::logStructuredField(uint16_t typeId, const char* detail) const {
    woxLogStream* log = getLogStream();
    if (!log || !field_ || !log->wants(LogFlag::Fields)) return;
    log->logSFInfo(getLevelToShift(), field_->getOffsetInFile(), typeId, orEmpty(detail));
}

void woxAFPParser::writeLog(const char* text) {
    logLine(LogFlag::General, "%s", text);
}

void woxAFPParser::unknownSFIId(int typeId) const {
    printUnlessQuiet("Warning! Unexpected SFType ID : 0x%x\n", typeId);
    if (!logWants(LogFlag::Detail)) return;

    woxLogStream& log = theLog();
    log.logInfo("Warning! Unexpected SFType ID : 0x%x==>%s", typeId, fetchSFINameASString(typeId));
    if (!field_ || field_->unreadBytes().empty()) return;
    logHexLines(log, field_->unreadBytes());
    log.logInfo("%s", woxUtils::XlateData(field_->unreadBytes()).c_str());
}

void woxAFPParser::throwParserException(ErrorId id, woxException::Severity severity, std::source_location where) {
    const woxMessage message(id, where);
    throwMessage(severity == woxException::Severity::Fatal ? message : message.recoverable());
}

// Names and angles

std::string woxAFPParser::getUniqueOvlId() {
    return "Ovl" + std::to_string(++iLastOvlNrThe);
}

int woxAFPParser::getAngleInDegress(uint16_t orientation) {
    // The degrees stand in the top nine bits, above the minutes.
    constexpr int kMinuteBits = 7;
    for (const int degrees : {0, 90, 180, 270}) {
        if (orientation == degrees << kMinuteBits) return degrees;
    }
    return kIllegalAngle;
}
