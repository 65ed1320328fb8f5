#include <algorithm>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxString.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPFontRepresentation.h"

namespace {

using Record = tagCODEPAGE_USEDCHAR;
using CodeState = Record::CodeState;

constexpr char kSpaceGlyph[] = "SP010000";

/// How the log shows a name that is missing.
const char* nameOrNull(const char* name) {
    return name ? name : "(null)";
}

/// The font that has a run's glyphs, and the code page that selects them. Either may be null.
struct GlyphSource {
    woxAFPFont* font = nullptr;
    woxCodePage* codePage = nullptr;
};

/// A font that stands for AFP resources by size takes on those for the run's size, and gives their code page.
woxCodePage* adoptPhysicalFile(woxAFPFont& font, int height) {
    const auto* entry = font.getPhysicalFileName(static_cast<float>(height));
    if (!entry) return nullptr;
    font.setCodedFontName(entry->codedFontName.get());
    font.setCharacterSetName(entry->characterSetName.get());
    font.setCodePageName(entry->codePageName.get());
    font.setMappedCodePage(entry->codePage);
    return entry->codePage;
}

GlyphSource findGlyphSource(const woxTextObject& run) {
    woxAFPFont* font = run.getAfpFont();
    woxCodePage* codePage = nullptr;
    if (const woxMappedRes* mapped = run.getMappedFont()) {
        woxRes* resource = mapped->getMappedRes();
        font = resource && resource->getType() == woxRes::ResType::Font ? static_cast<woxAFPFont*>(resource) : nullptr;
        codePage = mapped->getMappedCodePage();
    } else if (font && (run.isSFObject() || font->hasRepresentation(WOX_RT_TYPE3))) {
        codePage = font->getMappedCodePage();
    } else if (font) {
        codePage = adoptPhysicalFile(*font, run.getCurrentFontHeight());
    }

    if (font) font = font->getCharacterSetFont();
    if (!font) return {};
    // The outputs that build the character set's glyphs read them through the code page it was last shown with.
    if (codePage && !font->isType3()) font->setMappedCodePage(codePage);
    if (!font->getIPFontRepresentation()) return {};
    return {font, font->getMappedCodePage()};
}

woxPatternTechnology patternTechnologyOf(const woxAFPFont& font) {
    if (!font.isAFPFont() && !font.isPDFFont()) return woxPatternTechnology::Invalid;
    return static_cast<const woxIPSFontRepresentation*>(font.getIPFontRepresentation())->getPatTechId();
}

bool isDrawnWithOwnGlyphs(const woxTextObject& run, woxAFPFont& font) {
    if (run.isSFObject() && font.getCodedFontName() && !font.getCharacterSetName()) return false;
    return font.isType3() || font.getRenderingFlag() == WOX_MD_CSR_FLAG::AFPFont;
}

woxByteSpan presentedBytes(const woxTextObject& run) {
    return asBytes(orEmpty(run.getText()));
}

Record& addRecord(woxAFPFont& font, const char* codePageName, int subsetId) {
    auto record = std::make_unique<Record>();
    record->codePageName = codePageName;
    record->fontSubsetId = subsetId;
    return *font.addCodePageUsedChar(std::move(record));
}

Record& findOrAddRecord(woxAFPFont& font, const char* codePageName) {
    Record* record = font.getCodePageUsedChar(codePageName, kWholeFont);
    return record ? *record : addRecord(font, codePageName, kWholeFont);
}

std::string stripped(const char* name) {
    return std::string(trimmed(name, woxString::kWhiteSpace));
}

woxCharMetrics* findMetrics(const woxAFPFont& font, const char* glyphName) {
    const woxFontMetrics* metrics = font.getIPFontRepresentation()->getFontMetrics();
    return metrics && glyphName ? metrics->getCharMetrics(glyphName) : nullptr;
}

void setGlyph(Record& record, uint8_t code, const char* name, woxCharMetrics* metrics) {
    record.glyphNames[code] = stripped(name);
    record.charMetrics[code] = metrics;
}

void markUsed(Record& record, uint8_t code, uint8_t readByte) {
    record.codeStates[code] = CodeState::Used;
    ++record.usedCount;
    if (record.codeBytes[code] == 0) record.codeBytes[code] = readByte;
}

/// Enters the single-byte codes of one run, which are either its read or its presented text.
class CodeRecorder {
public:
    CodeRecorder(const woxTextObject& run, GlyphSource source, woxByteSpan codes)
        : run_(run),
          font_(*source.font),
          codePage_(source.codePage),
          codes_(codes),
          record_(findOrAddRecord(font_, font_.getUsedCharName(codePage_))) {}

    void record() {
        for (size_t index = 0; index < codes_.size(); ++index) {
            const uint8_t code = codes_[index];
            record_.includeCode(code);
            if (record_.codeStates[code] == CodeState::Unseen) recordNewCode(index);
        }
        if (!unnamed_.empty() && unnamed_.size() < codes_.size() && logWants(LogFlag::FontResources)) logUnnamed();
    }

private:
    void recordNewCode(size_t index) {
        const uint8_t code = codes_[index];
        // A text that was added or lengthened after parsing has no read byte here.
        const woxByteSpan readText = run_.getOrgBytes();
        const uint8_t readByte = index < readText.size() ? readText[index] : code;

        if (run_.isSFObject() && font_.getCodedFontName() && font_.getCharacterSetName()) {
            markUsed(record_, code, readByte);
        } else if (!font_.doesFontMetricExist()) {
            if (codePage_ && (codePage_->servesCharacterSets() || font_.isType3())) nameGlyph(index, readByte);
            markUsed(record_, code, readByte);
        } else if (record_.codeBytes[code] == 0) {
            record_.codeBytes[code] = readByte;
            ++record_.usedCount;
        }
    }

    void nameGlyph(size_t index, uint8_t codePoint) {
        const char* name = codePage_->getCharName(codePoint);
        if (isNullOrEmpty(name)) {
            unnamed_.push_back(index);
            name = defaultName();
        }
        if (!isNullOrEmpty(name)) setGlyph(record_, codes_[index], name, findMetrics(font_, name));
    }

    const char* defaultName() const { return font_.isType3() ? "" : codePage_->getDefaultCharName(); }

    void logUnnamed() const {
        const bool type3 = font_.isType3();
        const char* kindOfName = type3 ? "Charname" : "GCGID";
        const char* fontName = type3 ? font_.getFontTypeFaceName() : font_.getCharacterSetName();
        woxLogStream& log = theLog();
        log.logInfo(
            "Warning! %s is not found for following code point(s) on applied font (%s=%s, CP=%s), Using default %s "
            "(%s)",
            kindOfName, type3 ? "TF" : "CS", fontName ? fontName : "NULL", record_.codePageName.c_str(), kindOfName,
            nameOrNull(defaultName()));

        const woxByteSpan shown = presentedBytes(run_);
        for (const size_t index : unnamed_) {
            log.logInfo("%c: %d (0x%02X)", index < shown.size() ? shown[index] : ' ', codes_[index], codes_[index]);
        }
    }

    const woxTextObject& run_;
    woxAFPFont& font_;
    const woxCodePage* codePage_;
    woxByteSpan codes_;
    Record& record_;
    std::vector<size_t> unnamed_;
};

void recordOutlineGlyph(Record& record, const woxAFPFont& font, const woxCodePage& codePage, uint8_t code) {
    const bool isSpace = code == codePage.getSpaceCharCodePoint() && findMetrics(font, kSpaceGlyph);
    const char* name = isSpace ? kSpaceGlyph : codePage.getCharName(code);
    const bool usesDefault = isNullOrEmpty(name);
    if (usesDefault) name = codePage.getDefaultCharName();

    woxCharMetrics* metrics = findMetrics(font, name);
    if (!metrics) return;
    setGlyph(record, code, name, metrics);
    record.codeStates[code] = usesDefault ? CodeState::UsedAsDefaultGlyph : CodeState::Used;
    ++record.usedCount;
}

}  // namespace

void woxTextObject::fillCodePageUsedChar() {
    using enum woxPatternTechnology;

    const GlyphSource source = findGlyphSource(*this);
    const auto [font, codePage] = source;
    if (!font) return;

    const woxPatternTechnology technology = patternTechnologyOf(*font);
    const bool cidKeyed = technology == CIDKeyed && font->isAFPFont();
    const bool ownGlyphs = (technology == Raster || technology == CIDKeyed || technology == Type1) &&
                           font->isCharSetFound() && codePage && codePage->servesCharacterSets() &&
                           isDrawnWithOwnGlyphs(*this, *font);

    if (ownGlyphs && cidKeyed) {
        fillCodePageUsedCharForCIDFont(font, codePage);
    } else if (ownGlyphs && technology == Type1 && isRasterOutput(settings_.getOutputFormat())) {
        fillCodePageUsedCharForOF(font, codePage);
    } else if (ownGlyphs || font->isType3()) {
        CodeRecorder(*this, source, getOrgBytes()).record();
    } else if (cidKeyed && !font->getAFPRepresentation()->isValidCIDFontData()) {
        fillCodePageUsedCharForInvalidCIDFont(font, codePage);
    } else {
        CodeRecorder(*this, source, presentedBytes(*this)).record();
    }
}

void woxTextObject::fillCodePageUsedCharForOF(woxAFPFont* font, woxCodePage* codePage) {
    if (!font || !codePage) return;
    const char* name = orEmpty(codePage->getName());
    if (font->getCodePageUsedChar(name, kWholeFont)) return checkGCGIDExists(font, codePage);

    Record& record = addRecord(*font, name, kWholeFont);
    if (!font->isAFPFont()) return;
    record.firstCode = 0;
    record.lastCode = Record::kCodeCount - 1;
    for (int code = record.firstCode; code <= record.lastCode; ++code) {
        recordOutlineGlyph(record, *font, *codePage, static_cast<uint8_t>(code));
    }
}

void woxTextObject::checkGCGIDExists(woxAFPFont* font, woxCodePage* codePage) const {
    if (!font || !codePage || !logWants(LogFlag::FontResources)) return;
    const Record* record = font->getCodePageUsedChar(codePage->getName(), kWholeFont);
    if (!record) return;

    for (const uint8_t code : getOrgBytes()) {
        if (record->codeStates[code] != CodeState::UsedAsDefaultGlyph) continue;
        theLog().logInfo(
            "==>CS=%s, CP=%s Warning! GCGID not assigned for Code Point %d (0x%02X). Using Default GCGID: %s",
            nameOrNull(font->getCharacterSetName()), nameOrNull(codePage->getName()), code, code,
            nameOrNull(codePage->getDefaultCharName()));
    }
}

void woxTextObject::fillCodePageUsedCharForCIDFont(woxAFPFont* font, woxCodePage* codePage) {
    const woxAFPFontRepresentation* representation = font ? font->getAFPRepresentation() : nullptr;
    if (!representation || !codePage) return;
    if (!representation->isValidCIDFontData()) return fillCodePageUsedCharForInvalidCIDFont(font, codePage);

    const char* name = orEmpty(codePage->getName());
    for (const _zul_text_chunk& chunk : chunks_) {
        if (font->getCodePageUsedChar(name, chunk.fontSubsetId)) continue;

        Record& record = addRecord(*font, name, chunk.fontSubsetId);
        const _cid_raf_bfrange* range = representation->getCIDFontData()->getFontRangeCollection(chunk.fontSubsetId);
        if (!range || range->getRanges().empty()) continue;
        record.firstCode = range->getBounds().minSingleByte;
        record.lastCode = range->getBounds().maxSingleByte;
        record.usedCount = record.lastCode - record.firstCode + 1;
    }
}

void woxTextObject::fillCodePageUsedCharForInvalidCIDFont(woxAFPFont* font, woxCodePage* codePage) {
    if (!font || !codePage || !font->getIPFontRepresentation()) return;
    if (codePage->getCodePointsCount() > Record::kCodeCount) return;

    Record& record = findOrAddRecord(*font, font->getUsedCharName(codePage));
    const char* defaultName = codePage->getDefaultCharName();
    const woxByteSpan codes = presentedBytes(*this);
    for (size_t index = 0; index < codes.size(); ++index) {
        const uint8_t code = codes[index];
        if (record.codeStates[code] != CodeState::Unseen) continue;

        record.includeCode(code);
        if (const auto codePoint = readBigEndian<uint16_t>(getOrgBytes(), 2 * index)) {
            const char* name = codePage->getCharName(*codePoint);
            if (isNullOrEmpty(name)) name = defaultName;
            woxCharMetrics* metrics = findMetrics(*font, name);
            if (!isNullOrEmpty(name)) setGlyph(record, code, name, metrics ? metrics : findMetrics(*font, defaultName));
        }
        markUsed(record, code, code);
    }
}
