#include "deplibs/wox/libfont/Parser/woxAFPFontParser.h"

#include <cstdarg>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxString.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/Parser/AFPParser/Triplets/woxTripletParser.h"
#include "core/Parser/AFPParser/woxAFPParser.h"
#include "core/Parser/AFPParser/woxFieldReading.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxText.h"

std::unique_ptr<woxAFPFontRepresentation> woxAFPFontParser::parseCharacterSet(woxIOStream* stream) {
    trace_ = woxFontTrace(getLogStream());
    if (!stream) {
        if (logWants(LogFlag::Detail)) {
            getLogStream()->logInfo("Error! NULL IOSteam passed to woxAFPFontParser::parse() for resource %s",
                                    getName() ? getName() : "NULL");
        }
        return nullptr;
    }

    pmIOStream = stream;
    initialize();
    const woxScopeExit cleanUp([this] { clear(); });
    if (getSFIBlock()->id() != FieldId::BeginFont) {
        unknownSFIId(field_->getSFTypeID());
        return nullptr;
    }
    beginFont();
    readFields();
    return std::move(font_);
}

void woxAFPFontParser::initialize() {
    clear();
    control_ = {};
}

void woxAFPFontParser::clear() {
    font_.reset();
    metrics_ = nullptr;
    field_ = nullptr;
    patterns_ = {};
    nameMap_ = woxBytes();
}

void woxAFPFontParser::readFields() {
    _afp_fng_result outlineObject;
    int fontIndexCount = 0;
    for (FieldId id = FieldId::BeginFont; id != FieldId::EndFont;) {
        const FieldId previous = std::exchange(id, getSFIBlock()->id());
        if (previous == FieldId::FontNameMap && id != previous) parseFNNData();

        switch (id) {
        case FieldId::FontDescriptor: fontDescriptor(); break;
        case FieldId::FontControl: fontControl(); break;
        case FieldId::FontPatternsMap: fontPatternsMap(); break;
        case FieldId::FontOrientation: fontOrientation(); break;
        case FieldId::FontPosition: fontPosition(); break;
        case FieldId::FontIndex: fontIndex(fontIndexCount++); break;
        case FieldId::FontNameMap: fontNameMap(); break;
        case FieldId::FontPatterns: fontGraphicPatterns(outlineObject); break;
        case FieldId::EndFont: endFont(); break;
        default: unknownSFIId(field_->getSFTypeID()); break;
        }
    }
    traceMissingMetrics(fontIndexCount);
}

woxStructuredField* woxAFPFontParser::getSFIBlock() {
    field_ = readNextField(*pmIOStream, [this](woxStructuredField& nop) {
        field_ = &nop;
        noOperation();
    });
    return field_;
}

int woxAFPFontParser::dumpSFI(woxIOStream* dumper, const woxStructuredField* field) {
    return dumpField(dumper, field);
}

void woxAFPFontParser::beginFont() {
    auto metrics = std::make_unique<woxAFPFontMetrics>();
    metrics_ = metrics.get();
    font_ = std::make_unique<woxAFPFontRepresentation>();
    font_->setFontMetrics(std::move(metrics));
    font_->setName(getName());

    const std::string token = nameAt(fieldData(), 0);
    traceField("BFN", "Begin Font", token.c_str());
    if (!token.empty()) font_->setAliasName(token.c_str());

    font_->setCharacterSetName(getName());
    woxIPSFontRepresentation::fillAttrUsingName(font_.get(), getName());
    if (font_->getAfpFontName()) font_->setFontTypeFaceName(font_->getAfpFontName());
    parseTriplets(kNameSize, {TripletId::ObjectDateAndTimeStamp, TripletId::ObjectChecksum, TripletId::ObjectOriginId,
                              TripletId::Comment});
}

void woxAFPFontParser::fontGraphicPatterns(_afp_fng_result& object) {
    traceField("FNG", "Font Patterns");
    if (getFNMRGLength() == kRasterFNMGroupLength) parseRasterData();
    if (getFNMRGLength() == 0) parseOFData(object);
}

void woxAFPFontParser::endFont() {
    traceField("EFN", "End Font", nameAt(fieldData(), 0).c_str());
    if (font_->getPatTechId() == woxPatternTechnology::CIDKeyed && font_->getCIDFontData()) {
        font_->getCIDFontData()->processRearrangedFont();
    }
}

void woxAFPFontParser::noOperation() {
    if (logWants(LogFlag::Fields)) logStructuredField("NOP", "No Operation", nullptr);
    const woxByteSpan data = fieldData();
    if (data.empty() || !logWants(LogFlag::Data)) return;
    logHexLines(*getLogStream(), data);
    getLogStream()->logInfo("%s", nameAt(data, 0, data.size()).c_str());
}

void woxAFPFontParser::unknownSFIId(int id) {
    warn("Warning! Unexpected SFType ID : 0x%x\n", id);
    if (!logWants(LogFlag::Detail)) return;

    woxLogStream& log = *getLogStream();
    log.logInfo("Warning! Unexpected SFType ID : 0x%x==>%s", id, woxAFPParser::fetchSFINameASString(id));
    if (fieldData().empty()) return;
    logHexLines(log, fieldData());
    log.logInfo("%s", woxUtils::XlateData(fieldData()).c_str());
}

// Triplets are read for the log only: nothing in them reaches the font.
void woxAFPFontParser::parseTriplets(size_t offset, std::initializer_list<TripletId> allowed) {
    if (offset >= fieldData().size()) return;
    field_->setSFDataIndex(static_cast<uint32_t>(offset));

    // A parser of its own, since the font library may be used without the AFP parsers.
    woxTripletParser triplets;
    triplets.setLogLevel(LogFlag::FontResources);
    TripletMask mandatory = TripletMask::None;
    TripletMask optional = TripletMask::None;
    for (const TripletId id : allowed) optional |= woxTripletParser::expectationOf(id);
    try {
        triplets.parse(mandatory, optional, field_);
    } catch (woxException* caught) {
        std::unique_ptr<woxException> error(caught);
        if (!error->is(InfoId::ReadBeyondBounds)) throw error.release();
    }
}

woxByteSpan woxAFPFontParser::fieldData() const {
    return field_->bytes();
}

std::string woxAFPFontParser::nameAt(woxByteSpan bytes, size_t offset, size_t size) {
    if (!hasBytes(bytes, offset, size)) return {};
    const std::string text = woxUtils::XlateData(bytes.subspan(offset, size));
    return std::string(trimmed(text.c_str(), woxString::kWhiteSpace));
}

void woxAFPFontParser::warn(const char* format, ...) const {
    if (getQuietMode()) return;
    va_list values;
    va_start(values, format);
    const std::string text = formatTextList(format, values);
    va_end(values);
    printConsole("%s", text.c_str());
}

void woxAFPFontParser::traceField(const char* name, const char* description, const char* data) const {
    if (trace_) logStructuredField(name, description, data);
}

void woxAFPFontParser::logStructuredField(const char* name, const char* description, const char* data) const {
    constexpr int kNestingLevel = 1;
    getLogStream()->logSFInfo(kNestingLevel, field_->getOffsetInFile(), field_->getSFTypeID(), name, description,
                              orEmpty(data));
}
