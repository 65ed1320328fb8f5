#include "core/Parser/AFPParser/Resources/woxCodedFontParser.h"

#include <optional>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxString.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "deplibs/wox/common/woxText.h"

WOX_POOL_CONFIGURED_SERVICE(woxCodedFontParser, CodedFontParser, DS_CODEDFONT_PARSER);

namespace {

constexpr unsigned kBeginCodedFont = toNumber(FieldId::BeginCodedFont) & 0xFFFF;
constexpr size_t kNameSize = 8;
constexpr uint16_t kNoSize = 0xFFFF;

/// An EBCDIC name as ASCII, stripped; nothing unless all of it is there.
std::optional<std::string> readName(woxByteReader& data) {
    const woxByteSpan bytes = data.take(kNameSize);
    if (bytes.empty()) return std::nullopt;
    return std::string(trimmed(woxUtils::XlateData(bytes), woxString::kWhiteSpace));
}

}  // namespace

void woxCodedFontParser::initialize() {
    prepare(objectType::CodedFont, settings().getCodedFontExtension());
    trace_ = woxFontTrace(getLogStream());
}

bool woxCodedFontParser::isSFTypeMatching(unsigned int typeId) const {
    return typeId == kBeginCodedFont;
}

woxAFPFont& woxCodedFontParser::font() const {
    return static_cast<woxAFPFont&>(*resource_);
}

void woxCodedFontParser::traceField(const char* shortName, const char* longName, const char* detail) const {
    const woxStructuredField* current = getCurSFIBlock();
    if (!trace_ || !current) return;
    getLogStream()->logSFInfo(getLevelToShift(), current->getOffsetInFile(), current->getSFTypeID(), shortName,
                              longName, orEmpty(detail));
}

std::unique_ptr<woxRes> woxCodedFontParser::parse(const char* name, ResLocation location, const char* physicalName) {
    return readResource(name, location, physicalName, [this] {
        if (!readBeginField()) return;
        parseCodedFont();
        font().setCodedFontFound(true);
        font().setPhysicalName(getResPhysicalName());
    });
}

void woxCodedFontParser::parseCodedFont() {
    resource_ = std::make_unique<woxAFPFont>();
    font().setName(getResName());
    if (isExternal()) font().setFileName(pmIOStream->getName());
    font().setPhysicalName(getResPhysicalName());

    beginCodedFont();
    readFieldsThrough(FieldId::EndCodedFont, [this](woxStructuredField& next) {
        switch (next.id()) {
        case FieldId::CodedFontIndex: return CodedFontIndex();
        case FieldId::CodedFontControl: return CodedFontControl();
        case FieldId::EndCodedFont: return endCodedFont();
        default: return unknownSFIId(next.getSFTypeID());
        }
    });
}

void woxCodedFontParser::beginCodedFont() {
    woxByteReader data(field().bytes());
    const std::optional<std::string> token = readName(data);
    if (token && !token->empty()) font().setAliasName(token->c_str());

    font().setCodedFontName(getResName());
    font().setName(getResName());
    woxAFPFont::fillAttrUsingName(&font(), settings());
    if (font().getAfpFontName()) font().setFontTypeFaceName(font().getAfpFontName());
    traceField("BCF", "Begin Coded Font", getResName());
}

void woxCodedFontParser::CodedFontControl() {
    traceField("CFC", "Coded Font Control");
    woxByteReader data(field().bytes());
    if (data.remaining() >= 1) trace_.line("CFI Repeating Group Length 0x%x", data.u8());
    if (data.remaining() >= 1) trace_.line("Retired Parameter 0x%x", data.u8());
}

void woxCodedFontParser::CodedFontIndex() {
    constexpr size_t kReservedBytes = 3;
    constexpr uint8_t kFirstDoubleByteSection = 0x41;
    constexpr uint8_t kLastDoubleByteSection = 0xFE;
    constexpr uint8_t kReservedSection = 0xFF;

    traceField("CFI", "Coded Font Index");
    // Only the first repeating group counts.
    woxByteReader data(field().bytes());
    if (const auto characterSet = readName(data)) {
        font().setCharacterSetName(characterSet->c_str());
        trace_.line("Font Character Set Name %s", characterSet->c_str());
    }
    if (const auto codePage = readName(data)) {
        font().setCodePageName(codePage->c_str());
        trace_.line("Code Page Name %s", codePage->c_str());
    }

    if (data.remaining() >= 2) {
        const uint16_t size = data.u16();
        if (size == 0 || size == kNoSize) {
            trace_.line("Specified Vertical Font Size: out of range");
        } else {
            // The size is given in twentieths of a point.
            const auto height = static_cast<int16_t>(size / 2);
            font().setNominalVerticalSize(height);
            font().setHeight(height);
            font().setOutlineFont(true);
            trace_.line("Specified Vertical Font Size %d", size);
        }
    }
    if (data.remaining() >= 2) {
        const uint16_t scale = data.u16();
        if (scale == 0 || scale == kNoSize) {
            trace_.line("Specified Horizontal Scale Factor: out of range");
        } else {
            trace_.line("Specified Horizontal Scale Factor %d", scale);
        }
    }
    if (data.remaining() >= 1) trace_.line("Retired Parameter 0x%x", data.u8());
    if (!data.skip(kReservedBytes) || data.atEnd()) return;

    const uint8_t section = data.u8();
    if (section == 0) {
        trace_.line("Section Number (0x%x): Singlebyte ", section);
    } else if (section >= kFirstDoubleByteSection && section <= kLastDoubleByteSection) {
        trace_.line("Section Number (0x%x): Doublebyte Raster ", section);
    } else if (section == kReservedSection) {
        trace_.line("Section Number: Reserved one");
    }
}

void woxCodedFontParser::endCodedFont() {
    woxByteReader data(field().bytes());
    traceField("ECF", "End Coded Font", readName(data).value_or("").c_str());
}
