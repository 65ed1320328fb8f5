#include "core/Parser/AFPParser/PageDef/woxPageDefParser.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxString.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "deplibs/wox/common/woxText.h"

WOX_POOL_CONFIGURED_SERVICE(woxPageDefParser, PageDefParser, DS_PAGEDEF_PARSER);

namespace {

using wox::make;
using wox::Ref;
namespace afp = wox::afp;

constexpr char kComponent[] = "PageDefParser";

std::string nameOf(woxByteSpan ebcdic) {
    const std::string text = woxUtils::XlateData(ebcdic);
    return std::string(trimmed(text.c_str(), woxString::kWhiteSpace));
}

const char* orNull(const std::string& name) {
    return name.empty() ? nullptr : name.c_str();
}

/// A value of a line descriptor at its offset, or 0 when its bytes are not all there.
template <std::integral T, size_t Size = sizeof(T)>
T valueAt(woxByteSpan data, size_t offset) {
    return readBigEndian<T, Size>(data, offset).value_or(T{});
}

// The offsets of a line descriptor's values.
constexpr size_t kSuppressionToken = 18;
constexpr size_t kBasePart = 33;
constexpr size_t kWithExtension = 40;

/// The bytes in hexadecimal, as two lines: the first digit of every byte, then the second.
void logHexDigits(woxByteSpan bytes) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string high, low;
    for (const uint8_t byte : bytes) {
        high += kDigits[byte >> 4];
        low += kDigits[byte & 0xF];
    }
    logLine(LogFlag::Detail, "      >%s<", high.c_str());
    logLine(LogFlag::Detail, "      >%s<", low.c_str());
}

const char* timingName(uint8_t code) {
    switch (code) {
    case 0x00: return "DEF";
    case 0x01: return "AIBPCL";
    case 0x02: return "ABPCSP";
    case 0x81: return "AIAPCL";
    case 0x82: return "AAPCSP";
    default: return "(null)";
    }
}

const char* codeName(uint8_t code, std::initializer_list<const char*> names) {
    return code < names.size() ? names.begin()[code] : "(null)";
}

/// The codes of a repeating group with their short names and meanings, as the legend of the log shows them.
struct ConditionCode {
    const char* item;
    const char* shortName;
    const char* meaning;
};

constexpr ConditionCode kConditionCodes[] = {
    {"Timing of Action", "DEF", "Take default action"},
    {"Timing of Action", "AIBPCL", "Take action immediately before presenting current line"},
    {"Timing of Action", "ABPCSP", "Take action before presenting current sub page"},
    {"Timing of Action", "AIAPCL", "Take action immediately after presenting current line"},
    {"Timing of Action", "AAPCSP", "Take action after presenting current sub page"},
    {"Medium Map Action", "IGN", "Ignore"},
    {"Medium Map Action", "CCM", "Continue using current medium map with page eject"},
    {"Medium Map Action", "IMM", "Invoke named Medium Map"},
    {"Medium Map Action", "IFM", "Invoke first Medium Map"},
    {"Medium Map Action", "INM", "Invoke next Medium Map"},
    {"Data Map Action", "IGN", "Ignore"},
    {"Data Map Action", "CCD", "Continue using current Data Map with page eject"},
    {"Data Map Action", "IDM", "Invoke named Data Map"},
    {"Data Map Action", "IFD", "Invoke first Data Map"},
    {"Data Map Action", "IND", "Invoke next Data Map"},
    {"Comparison", "AC", "Any Change"},
    {"Comparison", "EQ", "Equal to"},
    {"Comparison", "LT", "Less than"},
    {"Comparison", "LE", "Equal to or Less than"},
    {"Comparison", "GT", "Greater than"},
    {"Comparison", "GE", "Equal to or Greater than"},
    {"Comparison", "NE", "Not Equal"},
    {"Comparison", "NC", "Take the action without comparision"},
};

constexpr char kConditionRow[] = "%-17s%c %-18s%c %-16s%c %-16s%c %-14s%c %-11s%c %-18s";

std::string withCode(const char* shortName, unsigned code) {
    return formatText("%s(%03d)", shortName, code);
}

/// The repeating groups of a control as a table, after the legend of their codes.
void logConditions(const afp::ConditionalProcessingControl& control) {
    using Group = afp::CCPRepeatingGroup;
    logLine(LogFlag::Detail, "Short form details");
    for (const ConditionCode& code : kConditionCodes) {
        logLine(LogFlag::Detail, "%-18s: %-6s - %s", code.item, code.shortName, code.meaning);
    }
    constexpr char kBar = '|';
    const std::string header =
        formatText(kConditionRow, "Timing of Action", kBar, "Medium Map Action", kBar, "Medium Map Name", kBar,
                   "Data Map Action", kBar, "Data Map Name", kBar, "Comparison", kBar, "Comparison String");
    const std::string rule(header.size(), '=');
    logLine(LogFlag::Detail, "%s", header.c_str());
    logLine(LogFlag::Detail, "%s", rule.c_str());
    for (const Ref<Group>& group : control.getRepeatingGroups()) {
        const uint8_t timing = toNumber(group->getTimingOfAction());
        const uint8_t mediumAction = toNumber(group->getMediumMapAction());
        const uint8_t dataAction = toNumber(group->getDataMapAction());
        const uint8_t comparison = toNumber(group->getComparison());
        std::string compared = std::string(wox::orNullText(group->getComparisonString())) + " (";
        for (const uint8_t byte : group->getOriginalComparisonString()) compared += formatText(" %02X", byte);
        compared += ')';
        const std::string row = formatText(
            kConditionRow, withCode(timingName(timing), timing).c_str(), kBar,
            withCode(codeName(mediumAction, {"IGN", "CCM", "IMM", "IFM", "INM"}), mediumAction).c_str(), kBar,
            wox::orNullText(group->getMediumMapName()), kBar,
            withCode(codeName(dataAction, {"IGN", "CCD", "IDM", "IFD", "IND"}), dataAction).c_str(), kBar,
            wox::orNullText(group->getDataMapName()), kBar,
            withCode(codeName(comparison, {"AC", "EQ", "LT", "LE", "GT", "GE", "NE", "NC"}), comparison).c_str(), kBar,
            compared.c_str());
        logLine(LogFlag::Detail, "%s", row.c_str());
    }
    logLine(LogFlag::Detail, "%s", rule.c_str());
}

void logLineDescriptor(const afp::LineDescriptor& line, unsigned number) {
    logLine(LogFlag::Detail, "LND Number: %u", number);
    logLine(LogFlag::Detail, "Flags: 0x%04X", line.getFlags());
    const auto logValue = [](const char* format, unsigned value) { logLine(LogFlag::Detail, format, value, value); };
    logValue("Inline Position: %d (0x%04X)", line.getInlinePosition());
    logLine(LogFlag::Detail, "Baseline Position: %d (0x%04X)", line.getBaselinePosition(),
            line.getBaselinePosition() & 0xFFFF);
    logValue("Text Orientation: %u (0x%08X)", line.getTextOrientation());
    logValue("Font Local Id: %d (0x%02X)", line.getFontLocalId());
    logValue("Channel Code: %d (0x%02X)", line.getChannelCode());
    logValue("Next LND (if skipping): %d (0x%04X)", line.getNextSkipLND());
    logValue("Next LND (if spacing): %d (0x%04X)", line.getNextSpaceLND());
    logValue("Next LND (if reuse data): %d (0x%04X)", line.getNextReuseDataLND());
    logLine(LogFlag::Detail, "Suppression Token Name: >%s<", orEmpty(line.getSuppressionTokenName()));
    logValue("Shift Out Font Local Id: %d (0x%02X)", line.getShiftOutFontLocalId());
    logValue("Data Start: %u (0x%08X)", line.getDataStart());
    logValue("Data Length: %d (0x%04X)", line.getDataLength());
    logValue("Text Color: %d (0x%04X)", line.getTextColor());
    logValue("Next LND (if conditional processing): %d (0x%04X)", line.getNextCCPLND());
    logValue("Suppage Id: %d (0x%02X)", line.getSuppageId());
    logValue("Conditional Processing Id: %d (0x%04X)", line.getCCPId());
}

/// Reads what a conditional processing control holds before its repeating groups, and gives the number of groups
/// that it states. The control counts the groups that it is given; the stated number is only logged.
uint16_t readControlHead(woxByteReader& data, afp::ConditionalProcessingControl& control) {
    if (data.remaining() >= 2) control.setCCPId(data.u16());
    if (data.remaining() >= 2) control.setNextCCPId(data.u16());
    if (data.remaining() >= 1) control.setCCPFlags(data.u8());
    if (data.remaining() >= 1) {
        if (const uint8_t reserved = data.u8(); reserved != 0) {
            logLine(LogFlag::Detail, "Warning! Illegal reserved byte: 0x%x", reserved);
        }
    }
    const uint16_t statedGroups = data.remaining() >= 2 ? data.u16() : 0;
    control.setRGLength(data.remaining() >= 2 ? data.u16() : 0);
    control.setComparisonStringLength(data.remaining() >= 2 ? data.u16() : 0);
    return statedGroups;
}

void logControlHead(const afp::ConditionalProcessingControl& control, uint16_t statedGroups) {
    const auto logValue = [](const char* format, unsigned value) { logLine(LogFlag::Detail, format, value, value); };
    logValue("CCP Identifier: %d (0x%02X)", control.getCCPId());
    logValue("Next CCP Identifier: %d (0x%02X)", control.getNextCCPId());
    logValue("CCP Flags: %d (0x%02X)", control.getCCPFlags());
    using Flags = afp::ConditionalProcessingControl::Flags;
    if (control.getCCPFlags() & Flags::BeforeSubpage)
        logLine(LogFlag::Detail, "\tRequires action before subpage boundary");
    if (control.getCCPFlags() & Flags::AfterSubpage)
        logLine(LogFlag::Detail, "\tRequires action after subpage boundary");
    if (control.getCCPFlags() & Flags::SpaceAtTop)
        logLine(LogFlag::Detail, "\tRequires spacing action at the top of a page");
    logValue("Number of repeating groups: %d (0x%02X)", statedGroups);
    logValue("Length of repeating group: %d (0x%02X)", control.getRGLength());
    logValue("Length of comparison string: %d (0x%02X)", control.getComparisonStringLength());
}

/// Reads one repeating group of the length that the control states. A group too short for the stated comparison
/// string shortens the control's comparison length to what it holds.
Ref<afp::CCPRepeatingGroup> readRepeatingGroup(woxByteReader& data, afp::ConditionalProcessingControl& control) {
    using Group = afp::CCPRepeatingGroup;
    const size_t start = data.offset();
    const uint16_t groupLength = control.getRGLength();
    const auto group = make<Group>();
    int left = groupLength;
    const auto byte = [&] {
        --left;
        return data.u8();
    };
    const auto name = [&] {
        if (data.remaining() < kFieldNameSize) return std::string();
        left -= kFieldNameSize;
        return nameOf(data.take(kFieldNameSize));
    };
    group->setTimingOfAction(Group::TimingOfAction{byte()});
    group->setMediumMapAction(Group::MediumMapAction{byte()});
    group->setMediumMapName(orNull(name()));
    group->setDataMapAction(Group::DataMapAction{byte()});
    group->setDataMapName(orNull(name()));
    group->setComparison(Group::Comparison{byte()});

    if (left > 0) {
        int length = control.getComparisonStringLength();
        if (left < length) {
            logLine(LogFlag::Detail,
                    "Warning! Mismatching comparison string length (%d) and repeating group remaining bytes "
                    "length (%d), using later",
                    length, left);
            control.setComparisonStringLength(static_cast<uint16_t>(left));
            length = left;
        }
        const woxByteSpan text = clampedSpan(data.rest(), 0, static_cast<uint64_t>(length));
        data.skip(text.size());
        group->setOriginalComparisonString(text);
        group->setComparisonString(woxUtils::XlateData(text).c_str());
    }
    // What a group holds beyond its comparison string is padding, up to the length that the control states.
    data.seek(std::max(data.offset(), start + groupLength));
    return group;
}

}  // namespace

woxPageDefParser::woxPageDefParser(woxIni& settings) : woxResParser(settings) {}
woxPageDefParser::~woxPageDefParser() = default;

void woxPageDefParser::initialize() {
    prepare(objectType::PageDef, settings().getPageDefExtension());
    definition_.reset();
    dataMap_.reset();
    lineNumber_ = 0;
}

bool woxPageDefParser::isSFTypeMatching(unsigned int typeId) const {
    return typeId == typeIdOf(FieldId::BeginPageMap);
}

std::unique_ptr<woxRes> woxPageDefParser::parse(const char* name, ResLocation location, const char* physicalName) {
    return readResource(name, location, physicalName, [this] {
        woxResPageDef& resource = beginResource<woxResPageDef>();
        if (readBeginField()) pageMap(nullptr);
        resource.setResPageDefinition(std::move(definition_));
    });
}

std::unique_ptr<woxResPageDef> woxPageDefParser::parse(woxStream* stream, ResLocation location,
                                                       const char* physicalName) {
    if (!stream) return nullptr;
    setObjectType(objectType::PageDef);
    definition_.reset();
    std::unique_ptr<woxRes> parsed = readResourceFrom(*stream, location, physicalName, [&] {
        woxResPageDef& resource = beginResource<woxResPageDef>();
        if (readBeginField()) pageMap(nullptr);
        resource.setResPageDefinition(std::move(definition_));
    });
    return std::unique_ptr<woxResPageDef>(static_cast<woxResPageDef*>(parsed.release()));
}

void woxPageDefParser::parse(woxStructuredField* begin, woxIOStream* input) {
    if (!begin || !input) return;
    setSFIBlock(begin);
    pageMap(input);
}

// The structure

void woxPageDefParser::pageMap(woxIOStream* input) {
    const woxTraceScope trace(kComponent, "parse");
    definition_ = std::make_unique<afp::ResPageDefinition>();
    beginPageMap();
    readFieldsThrough(
        FieldId::EndPageMap,
        [this, input](woxStructuredField& next) {
            switch (next.id()) {
            case FieldId::ConditionalProcessingControl: return processConditionalProcessControl();
            case FieldId::BeginDataMap: return parseDataMap(input);
            case FieldId::EndPageMap: return endPageMap();
            default: return unknownSFIId(next.getSFTypeID());
            }
        },
        input);
}

void woxPageDefParser::beginPageMap() {
    const std::string name = readAndLogName("BPM", "Begin Page Map");
    definition_->addBeginPageMap(make<afp::BeginPageMap>(name.c_str()));
}

void woxPageDefParser::endPageMap() {
    const std::string name = readAndLogName("EPM", "End Page Map");
    definition_->addEndPageMap(make<afp::EndPageMap>(name.c_str()));
}

void woxPageDefParser::parseDataMap(woxIOStream* input) {
    const woxTraceScope trace(kComponent, "parseDataMap");
    // One that did not end is dropped.
    dataMap_ = make<afp::DataMap>();
    lineNumber_ = 0;
    processBeginDataMap();
    readFieldsThrough(
        FieldId::EndDataMap, [this](woxStructuredField& next) { readDataMapField(next); }, input);
    definition_->addDataMap(dataMap_);
    dataMap_.reset();
}

void woxPageDefParser::readDataMapField(woxStructuredField& next) {
    switch (next.id()) {
    case FieldId::BeginDataMapTransmissionSubcase: return processBeginDataMapTransmissionSubcase();
    case FieldId::EndDataMapTransmissionSubcase: return processEndDataMapTransmissionSubcase();
    case FieldId::DataMapTransmissionSubcaseDescriptor: return processDataMapTransmissionSubcaseDescriptor();
    case FieldId::LineDescriptorCount: return processLineDescriptorCount();
    case FieldId::LineDescriptor: return processLineDescriptor();
    case FieldId::FixedDataSize: return processFixedDataSize();
    case FieldId::FixedDataText: return processFixedDataText();
    case FieldId::BeginActiveEnvironmentGroup: return parseActiveEnvironmentGroup();
    case FieldId::EndDataMap: return processEndDataMap();
    default: return unknownSFIId(next.getSFTypeID());
    }
}

void woxPageDefParser::processBeginDataMap() {
    const std::string name = readAndLogName("BDM", "Begin Data Map");
    const auto begin = make<afp::BeginDataMap>(name.c_str());
    if (field().getAvailableBytes() == 0) {
        logLine(LogFlag::Detail, "Line format not given. Using default value: 0x00 (Traditional Line Data)");
        begin->setLineFormat(afp::BeginDataMap::TraditionalLineData);
    } else {
        const uint8_t format = field().getByte();
        switch (format) {
        case afp::BeginDataMap::TraditionalLineData:
            logLine(LogFlag::Detail, "Line format: 0x00 (Traditional Line Data)");
            begin->setLineFormat(afp::BeginDataMap::TraditionalLineData);
            break;
        case afp::BeginDataMap::RecordLineData:
            logLine(LogFlag::Detail, "Line format: 0x01 (Record Line Data)");
            begin->setLineFormat(afp::BeginDataMap::RecordLineData);
            break;
        default:
            logLine(LogFlag::Detail, "Line format: 0x%02X (Invalid)", format);
            begin->setLineFormat(afp::BeginDataMap::NotGiven);
        }
        parseTriplets(&field(), begin);
    }
    dataMap_->addBeginDataMap(begin);
}

void woxPageDefParser::processEndDataMap() {
    const std::string name = readAndLogName("EDM", "End Data Map");
    dataMap_->addEndDataMap(make<afp::EndDataMap>(name.c_str()));
}

void woxPageDefParser::parseActiveEnvironmentGroup() {
    if (!environments_) environments_ = std::make_unique<woxAFPAEGParser>(settings());
    if (!triplets_) triplets_ = std::make_unique<woxAFPTripletParser>(settings());
    const Ref<afp::ActiveEnvironmentGroup> group = environments_->parse(&field(), triplets_.get());
    if (group) dataMap_->setActiveEnvironmentGroup(group);
}

void woxPageDefParser::parseTriplets(woxStructuredField* from, afp::StructuredField* to) {
    if (!from || !to) return;
    if (!triplets_) triplets_ = std::make_unique<woxAFPTripletParser>(settings());
    triplets_->moveTriplets(from, to);
}

// The fields

void woxPageDefParser::processBeginDataMapTransmissionSubcase() {
    const std::string name = readAndLogName("BDX", "Begin Data Map Transmission Subcase");
    dataMap_->addBeginDataMapTransmissionSubcase(make<afp::BeginDataMapTransmissionSubcase>(name.c_str()));
}

void woxPageDefParser::processEndDataMapTransmissionSubcase() {
    const std::string name = readAndLogName("EDX", "End Data Map Transmission Subcase");
    dataMap_->addEndDataMapTransmissionSubcase(make<afp::EndDataMapTransmissionSubcase>(name.c_str()));
}

void woxPageDefParser::processDataMapTransmissionSubcaseDescriptor() {
    logStructuredField("DXD", "Data Map Transmission Subcase Descriptor");
    if (logWants(LogFlag::Detail)) {
        constexpr uint8_t kExpected[] = {0x00, 0x01, 0x00, 0xFF};
        const woxByteSpan data = clampedSpan(field().unreadBytes(), 0, std::size(kExpected));
        uint8_t shown[std::size(kExpected)] = {};
        std::ranges::copy(data, shown);
        if (std::ranges::equal(data, woxByteSpan(kExpected).first(data.size()))) {
            logLine(LogFlag::Detail, "Constant data: 0x000100FF");
        } else {
            logLine(LogFlag::Detail, "Warning! Invalid constant data: 0x%02X%02X%02X%02X", shown[0], shown[1], shown[2],
                    shown[3]);
        }
    }
    dataMap_->addDataMapTransmissionSubcaseDescriptor(make<afp::DataMapTransmissionSubcaseDescriptor>());
}

void woxPageDefParser::processLineDescriptorCount() {
    logStructuredField("LNC", "Line Descriptor Count");
    const uint16_t count = valueAt<uint16_t>(field().unreadBytes(), 0);
    logLine(LogFlag::Detail, "Line Descriptor Count: 0x%04X", count);
    const auto lineCount = make<afp::LineDescriptorCount>();
    lineCount->setLNDCount(count);
    dataMap_->addLineDescriptorCount(lineCount);
}

void woxPageDefParser::processLineDescriptor() {
    logStructuredField("LND", "Line Descriptor");
    const woxByteSpan data = field().unreadBytes();
    // A descriptor keeps its number whatever it lacks, or every later one would be taken for its predecessor.
    if (data.size() < kBasePart) {
        logLine(LogFlag::Detail, "Warning! Line Descriptor of %d bytes is short, missing values are 0",
                static_cast<int>(data.size()));
    }
    const auto line = make<afp::LineDescriptor>();
    line->setFlags(valueAt<uint16_t>(data, 0));
    line->setInlinePosition(valueAt<uint16_t>(data, 2));
    line->setBaselinePosition(valueAt<int16_t>(data, 4));
    line->setTextOrientation(valueAt<uint32_t>(data, 6));
    line->setFontLocalId(valueAt<uint8_t>(data, 10));
    line->setChannelCode(valueAt<uint8_t>(data, 11));
    line->setNextSkipLND(valueAt<uint16_t>(data, 12));
    line->setNextSpaceLND(valueAt<uint16_t>(data, 14));
    line->setNextReuseDataLND(valueAt<uint16_t>(data, 16));
    if (hasBytes(data, kSuppressionToken, kFieldNameSize)) {
        line->setSuppressionTokenName(nameOf(data.subspan(kSuppressionToken, kFieldNameSize)).c_str());
    }
    line->setShiftOutFontLocalId(valueAt<uint8_t>(data, 26));
    line->setDataStart(valueAt<uint32_t>(data, 27));
    line->setDataLength(valueAt<uint16_t>(data, 31));
    line->setTextColor(valueAt<uint16_t>(data, 33));
    line->setNextCCPLND(valueAt<uint16_t>(data, 35));
    line->setSuppageId(valueAt<uint8_t>(data, 37));
    line->setCCPId(valueAt<uint16_t>(data, 38));
    if (data.size() > kWithExtension) {
        field().skipBytes(static_cast<int>(kWithExtension));
        parseTriplets(&field(), line);
    }

    if (logWants(LogFlag::Detail)) logLineDescriptor(*line, ++lineNumber_);
    if (!dataMap_->addLineDescriptor(line)) {
        logLine(LogFlag::Detail, "Warning! More than %u Line Descriptors, ignored", afp::DataMap::kMostLineDescriptors);
    }
}

void woxPageDefParser::processFixedDataSize() {
    logStructuredField("FDS", "Fixed Data Size");
    const uint16_t size = valueAt<uint16_t>(field().unreadBytes(), 0);
    logLine(LogFlag::Detail, "Data Size: 0x%04X", size);
    const auto fixedSize = make<afp::FixedDataSize>();
    fixedSize->setFDXLength(size);
    dataMap_->addFixedDataSize(fixedSize);
}

void woxPageDefParser::processFixedDataText() {
    logStructuredField("FDX", "Fixed Data Text");
    const woxByteSpan raw = field().unreadBytes();
    if (raw.empty()) return;
    const std::string translated = woxUtils::XlateData(raw);
    const auto text = make<afp::FixedDataText>();
    text->setOriginalText(raw);
    text->setTranslatedText(translated.c_str());
    if (logWants(LogFlag::Detail)) {
        logLine(LogFlag::Detail, "Text: >%s<", translated.c_str());
        logHexDigits(raw);
    }
    dataMap_->addFixedDataText(text);
}

void woxPageDefParser::processConditionalProcessControl() {
    logStructuredField("CCP", "Conditional Processing Control");
    woxByteReader data(field().unreadBytes());
    const auto control = make<afp::ConditionalProcessingControl>();
    const uint16_t statedGroups = readControlHead(data, *control);
    if (logWants(LogFlag::Detail)) logControlHead(*control, statedGroups);
    while (!data.atEnd()) control->addRepeatingGroup(readRepeatingGroup(data, *control));
    if (logWants(LogFlag::Detail)) logConditions(*control);
    definition_->addConditionalProcessing(control);
}
