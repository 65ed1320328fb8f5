#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Document/woxMMDPage.h"
#include "core/DataStructures/Document/woxNOP.h"
#include "core/DataStructures/Resources/woxGlobalNOP.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxIncludedRes.h"
#include "core/DataStructures/Resources/woxMediumMap.h"
#include "core/DataStructures/Resources/woxResPageDef.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/DataStructures/woxSFIBlock/woxStructuredField.h"
#include "core/Parser/AFPParser/PageDef/woxPageDefParser.h"
#include "core/Parser/AFPParser/Resources/woxFormDefParser.h"
#include "core/Parser/AFPParser/Resources/woxResGroupParser.h"
#include "core/Parser/AFPParser/woxAFPParser.h"
#include "core/Parser/LPDParser/woxSpoolFileType.h"
#include "core/Parser/MMDParser/woxMMDDataParser.h"

// Reading the input record by record, and the structured fields that stand between the lines.

namespace {

using RecordFormat = woxSpoolFileType::RecordFormat;

constexpr uint8_t kFieldControl = 0x5A;
constexpr uint8_t kFieldClass = 0xD3;
/// Length, class, type, category, flags and sequence number, as the length counts them.
constexpr size_t kFieldHeader = 8;
constexpr uint8_t kExtensionFollows = 0x80;
constexpr size_t kNameSize = 8;
constexpr size_t kDumpRow = 40;

bool isFieldRecord(woxByteSpan record) {
    return record.size() > 4 && record[0] == kFieldControl && record[3] == kFieldClass;
}

/// An 8-byte EBCDIC name from the field, without its blanks; empty when the field is shorter.
std::string readName(woxStructuredField& field) {
    if (field.getAvailableBytes() < static_cast<int>(kNameSize)) return {};
    std::string name = woxUtils::XlateData(field.getBytes(kNameSize));
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

bool endsInput(const woxException& error) {
    return error.isEndOfInput() || error.is(InfoId::ReadBeyondBounds);
}

}  // namespace

woxMMDDataParser::ReadObject woxMMDDataParser::readNextObject() {
    ReadObject object;
    if (!pmIOStream || !pmIOStream->getStream() || !pmIOStream->isOpen()) return object;
    try {
        _woxDataLine* line = readLine();
        if (!line) return object;
        if (isFieldRecord(line->bytes())) {
            --lineCount_;
            object.kind = ObjectKind::Field;
            object.field = currentField_ = readStructuredField(line->bytes());
            line->consume();
            return object;
        }
        object.kind = ObjectKind::Line;
        object.line = line;
        return object;
    } catch (woxException* caught) {
        std::unique_ptr<woxException> error(caught);
        if (endsInput(*error) || error->getExceptionType() == woxException::Type::Warning) throw error.release();
        reportReadFailure(std::move(error));
    }
}

void woxMMDDataParser::reportReadFailure(std::unique_ptr<woxException> error) const {
    const char* name = orEmpty(getFileName());
    if (!isQuiet()) printConsole("Warning! Unable to read MMD Input file %s\n", name);
    logLine(LogFlag::General, "%s", orEmpty(error->getExcMsg()));
    logLine(LogFlag::General, "Warning! Unable to read MMD Input file %s", name);
    throw error.release();
}

_woxDataLine* woxMMDDataParser::readLine() {
    // The first byte is looked at on its own, so that the end of the input shows between records.
    firstByte_ = pmIOStream->getStream()->peek().front();
    const RecordFormat format = getRecordFormat();
    const bool delimited = format >= RecordFormat::VAR && format <= RecordFormat::CRLF;
    if (!delimited || firstByte_ != kFieldControl || !readFieldRecord(*line_)) readRecord(*line_, false);
    if (!line_->hasData()) return nullptr;
    if (line_->length > 0) firstByte_ = line_->data[0];
    ++lineCount_;
    return line_.get();
}

bool woxMMDDataParser::readFieldRecord(_woxDataLine& line) {
    // A structured field is read by its length: its binary data may hold the delimiter.
    woxStream& input = *pmIOStream->getStream();
    const woxByteSpan head = clampedSpan(input.peek(), 0, 4);
    if (head.size() < 4 || head[3] != kFieldClass) return false;
    const size_t stated = static_cast<size_t>(head[1]) << 8 | head[2];
    // A length that does not cover the field's own header is no guide: the record ends at its delimiter, and the
    // rest of the header does not become a line.
    if (stated < kFieldHeader) return false;
    const int64_t length = 1 + static_cast<int64_t>(stated);
    line.consume();
    line.data = input.getBytes(static_cast<int>(std::min<int64_t>(length, input.getAvailableBytes())));
    line.length = std::ssize(line.data);
    line.data.push_back(0);
    // The delimiter that ends its record.
    if (input.getAvailableBytes() > 0 && input.peek().front() == '\r') input.getByte();
    if (input.getAvailableBytes() > 0 && input.peek().front() == '\n') input.getByte();
    return true;
}

woxStructuredField* woxMMDDataParser::readStructuredField(woxByteSpan record) {
    woxStructuredField* field = pmIOStream->getCurrentSFIBlock();
    if (record.empty() || !field) return nullptr;
    field->clear();
    woxByteSpan bytes = record[0] == kFieldControl ? record.subspan(1) : record;
    if (bytes.size() < kFieldHeader) return nullptr;
    const size_t length = static_cast<size_t>(bytes[0]) << 8 | bytes[1];
    // A length that does not cover its own header holds no field.
    if (length < kFieldHeader || bytes.size() < length) return nullptr;
    const uint16_t typeId = static_cast<uint16_t>(bytes[3] << 8 | bytes[4]);
    const uint8_t flags = bytes[5];
    field->setSFLength(static_cast<uint32_t>(length));
    field->setSFTypeID(typeId);
    field->setFlag(flags);
    field->setSeqNo(static_cast<int16_t>(bytes[6] << 8 | bytes[7]));
    field->setOffsetInFile(pmIOStream->getCurrentFileOffset());
    field->setAfp(true);

    size_t dataStart = kFieldHeader;
    if (flags & kExtensionFollows) {
        if (length <= kFieldHeader) return nullptr;
        const size_t extension = std::min<size_t>(bytes[kFieldHeader], length - kFieldHeader);
        if (extension == 0) return nullptr;
        field->setExtData(woxBytes(bytes.begin() + kFieldHeader + 1, bytes.begin() + kFieldHeader + extension));
        dataStart += extension;
    }
    field->setSFData(woxBytes(bytes.begin() + static_cast<long>(dataStart), bytes.begin() + static_cast<long>(length)));

    if (!field->isValidSFType()) {
        // The record is passed over; the page read so far stays.
        reportMessage(WarningId::InvalidField, "MMDDataParser", pmIOStream->getCurrentFileOffset(), typeId);
        incUnsupportedObjectCount();
        return nullptr;
    }
    return field;
}

// The fields

int woxMMDDataParser::processStructuredFields(woxStructuredField* field, woxMMDPage* page) {
    if (!field) return -1;
    pmIOStream->set5A(true);
    woxGlobalDSPool& pool = *woxGlobalDSPool::getSingleton();
    switch (field->id()) {
    case FieldId::BeginResourceGroup: pool.getResGroupParser()->parse(field, pmIOStream); return 0;
    case FieldId::BeginPageMap: pool.getPageDefParser()->parse(field, pmIOStream); return 0;
    case FieldId::BeginFormMap: pool.getFormDefParser()->parse(field, pmIOStream); return 0;
    case FieldId::InvokeDataMap: return processInvokeDataMap(*field, page);
    case FieldId::InvokeMediumMap: return processInvokeMediumMap(*field);
    case FieldId::IncludePageSegment: return processIncludePageSegment(*field, page);
    case FieldId::IncludePageOverlay: return processIncludePageOverlay(*field, page);
    case FieldId::PresentationTextData:
        // Its text is left out of the page, which the run's status and the console have to say.
        if (!isQuiet()) printConsole("Warning! Unsupported Presentation Text Data SFI skipped.\n");
        incUnsupportedObjectCount();
        if (logWants(LogFlag::Fields)) {
            logStructuredField("PTX", "Presentation Text Data", nullptr, *field);
            logLine(LogFlag::Fields, "Warning! Unsupported Presentation Text Data SFI skipped.");
        }
        return 0;
    case FieldId::NoOperation: return processNoOperation(*field);
    default:
        unknownSFIId(*field);
        logData(field->unreadBytes());
        return 0;
    }
}

int woxMMDDataParser::processInvokeDataMap(woxStructuredField& field, woxMMDPage* page) {
    const std::string name = readName(field);
    logStructuredField("IDM", "Invoke Data Map", name.c_str(), field);
    if (woxResPageDef* definition = pageDefinition()) {
        activeDataMap_ = definition->getDataMap(name.c_str());
        formatter_->setActiveDataMap(activeDataMap_);
        // A page that has content keeps the size it was begun with; the next page takes the new one.
        if (page && !pageHasObjects(*page)) setPageSizeAndResolution(formatter_->getActivePage(), activeDataMap_);
    }
    return 1;
}

int woxMMDDataParser::processInvokeMediumMap(woxStructuredField& field) {
    invokedMediumMapName_ = readName(field);
    logStructuredField("IMM", "Invoke Medium Map", invokedMediumMapName_.c_str(), field);
    if (!invokedMediumMapName_.empty()) {
        activeMediumMap_ = theResources().getMediumMap(invokedMediumMapName_.c_str());
        if (activeMediumMap_) {
            activeMediumMap_->formMMCOverlayList();
            activeMediumMap_->resetMMPageNr();
        }
    }
    setMediumMapInvoked(true);
    return 1;
}

int woxMMDDataParser::processIncludePageOverlay(woxStructuredField& field, woxMMDPage* page) {
    return processInclude(field, page, true);
}

int woxMMDDataParser::processIncludePageSegment(woxStructuredField& field, woxMMDPage* page) {
    return processInclude(field, page, false);
}

int woxMMDDataParser::processInclude(woxStructuredField& field, woxMMDPage* page, bool overlay) {
    const std::string name = readName(field);
    logStructuredField(overlay ? "IPO" : "IPS", overlay ? "Include Page Overlay" : "Include Page Segment", name.c_str(),
                       field);
    const auto position = [&field] {
        if (field.getAvailableBytes() < 1) return 0;
        field.skipBytes(1);
        return field.getAvailableBytes() >= 2 ? static_cast<int>(field.getShort()) : 0;
    };
    int x = position();
    int y = position();
    logLine(LogFlag::Detail, "X-Origin/Position: 0x%04X (%d)", x, x);
    logLine(LogFlag::Detail, "Y-Origin/Position: 0x%04X (%d)", y, y);
    if (overlay && field.getAvailableBytes() >= 2) {
        const int orientation = field.getShort();
        logLine(LogFlag::Detail, "Orientation: 0x%04X (%d) <%d degrees>", orientation, orientation,
                (orientation >> 8) * 2);
    }
    if (page) {
        constexpr int kCurrentLine = 0xFFFF;
        if (y == kCurrentLine && formatter_) {
            y = formatter_->getCurrentYPosition();
            logLine(LogFlag::Detail, "Y-Origin/Position modified as 0x%04X (%d)", y, y);
        }
        auto entry = std::make_unique<woxIncludedRes>(
            _woxFloatPoint{static_cast<float>(x), static_cast<float>(y)}, nullptr, name.c_str(),
            overlay ? woxRes::ResType::Overlay : woxRes::ResType::PageSegment);
        entry->setContainerType(woxGraphicObject::MediaType::Page);
        page->addInclRes(std::move(entry));
    }
    logLine(LogFlag::Detail, "%s", "");
    return 0;
}

int woxMMDDataParser::processNoOperation(woxStructuredField& field) {
    logStructuredField("NOP", "No Operation", nullptr, field);
    const woxByteSpan data = field.unreadBytes();
    if (data.empty()) {
        logLine(LogFlag::Fields, "No Operation: no data found");
        return -2;
    }
    if (logWants(LogFlag::Data)) logData(data);
    if (!getSFMethodsFactory()) return 0;

    const std::string text = woxUtils::XlateData(data);
    auto nop = std::make_unique<woxNOP>(text.c_str());
    nop->setEBCDICValue(woxBytes(data.begin(), data.end()));
    woxGlobalDSPool::getSingleton()->getGlobalNOP()->add(std::move(nop));
    return 0;
}

void woxMMDDataParser::unknownSFIId(const woxStructuredField& field) const {
    const unsigned id = field.getSFTypeID();
    if (!isQuiet()) printConsole("Warning! Unexpected SFType ID : 0x%x\n", id);
    logLine(LogFlag::Detail, "Warning! Unexpected SFType ID : 0x%x==>%s", id,
            woxAFPParser::fetchSFINameASString(static_cast<int>(id)));
}

void woxMMDDataParser::logStructuredField(const char* id, const char* name, const char* details,
                                          const woxStructuredField& field) {
    if (!logWants(LogFlag::Fields)) return;
    theLog().logSFInfo(1, static_cast<uint64_t>(field.getOffsetInFile()), field.getSFTypeID(), id, name,
                       details ? details : "");
}

void woxMMDDataParser::logData(woxByteSpan data) const {
    if (data.empty()) return;
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto dumpRow = [](woxByteSpan row) {
        std::string upper;
        std::string lower;
        for (const uint8_t byte : row) {
            upper += kDigits[byte >> 4];
            lower += kDigits[byte & 0x0F];
        }
        std::string text = woxUtils::XlateData(row);
        std::ranges::replace_if(
            text, [](char c) { return static_cast<unsigned char>(c) < 0x20; }, '.');
        theLog().logInfo("%s", upper.c_str());
        theLog().logInfo("%s", lower.c_str());
        theLog().logInfo("%s", text.c_str());
        theLog().logInfo("%s", "");
    };
    size_t offset = 0;
    for (; data.size() - offset >= kDumpRow; offset += kDumpRow) dumpRow(data.subspan(offset, kDumpRow));
    theLog().logInfo("%s", "");
    if (offset < data.size()) dumpRow(data.subspan(offset));
}
