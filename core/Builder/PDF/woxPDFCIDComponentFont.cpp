#include "core/Builder/PDF/woxPDFCIDComponentFont.h"

#include <algorithm>

#include "core/Base/woxGlobalDSPool.h"
#include "core/Builder/PDF/woxPDFFontProgram.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Fonts/woxGCGID2UnicodeDef.h"
#include "deplibs/wox/libfont/DataStructures/woxCIDFontEntity.h"
#include "deplibs/wox/libfont/DataStructures/woxCharMetrics.h"
#include "deplibs/wox/libfont/DataStructures/woxFontMetrics.h"
#include "deplibs/wox/libfont/DataStructures/woxFontRepresentation.h"
#include "deplibs/wox/libfont/DataStructures/woxRearrangedFont.h"

woxPDFCIDComponentFont::woxPDFCIDComponentFont(zpdf::File& file, zpdf::Ref object, const _cid_font_entity& program)
    : woxPDFOutputFont(object, nameOf(program)) {
    font_.name = name();
    font_.winAnsiBase = false;
    zpdf::FontDescriptor descriptor;
    if (const std::optional<zpdf::Rect> box = woxPDFFontProgram::boundingBoxOf(program.data)) {
        descriptor.boundingBox = *box;
    }
    descriptor.symbolic = true;
    descriptor.program = zpdf::addFontProgram(file, zpdf::FontProgram::Kind::Type1, program.data);
    font_.descriptor = descriptor;
}

void woxPDFCIDComponentFont::update(const woxAFPFont& characterSet, const woxCodePage* codePage,
                                    const _cid_raf_bfrange& range, const tagCODEPAGE_USEDCHAR& record) {
    if (record.firstCode < 0) return;
    const woxFontRepresentation& glyphs = *characterSet.getIPFontRepresentation();
    const woxFontMetrics* metrics = glyphs.getFontMetrics();
    const double unitsPerEm =
        characterSet.isRelativeMetricUnitBase() ? std::max(1, glyphs.getMetricResolution()) : kUnitsPerEm;
    const woxGCGID2UnicodeDef* unicodeOfNames = woxGlobalDSPool::getSingleton()->getGCGID2UnicodeDef();
    for (int code = std::max(0, record.firstCode); code <= std::min(255, record.lastCode); ++code) {
        Known& known = known_[static_cast<size_t>(code)];
        if (known.learnt) continue;
        known.learnt = true;
        const uint16_t codePoint = range.getDoubleByteCodePoint(static_cast<uint8_t>(code));
        if (codePoint == 0 || !codePage) continue;
        const char* name = codePage->getCharName(codePoint);
        const tagCPMapping* entry = codePage->getEntry(codePoint);
        if (entry && entry->unicode > 0 && codePage->isCPUnicode()) {
            known.unicode = static_cast<char32_t>(entry->unicode);
        } else if (name && unicodeOfNames && unicodeOfNames->getUnicodeValue(name) > 0) {
            known.unicode = static_cast<char32_t>(unicodeOfNames->getUnicodeValue(name));
        }
        const auto* character =
            dynamic_cast<const woxAFPCharMetrics*>(name && metrics ? metrics->getCharMetrics(name) : nullptr);
        if (character) known.width = character->getWidth() * kUnitsPerEm / unitsPerEm;
    }
}

double woxPDFCIDComponentFont::encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) {
    const auto code = static_cast<uint16_t>(std::clamp(glyph.codePoint, 0, 255));
    codes += static_cast<char>(code);
    auto [character, added] = font_.characters.try_emplace(code);
    if (added) {
        character->second.width = known_[code].width.value_or(wanted);
        character->second.unicode = unicodeOf(woxPDFGlyph{.unicode = known_[code].unicode});
    }
    return character->second.width;
}

std::optional<double> woxPDFCIDComponentFont::widthOf(const woxPDFGlyph& glyph) const {
    if (glyph.codePoint < 0 || glyph.codePoint > 255) return std::nullopt;
    return known_[static_cast<size_t>(glyph.codePoint)].width;
}

void woxPDFCIDComponentFont::write(zpdf::File& file) {
    zpdf::writeFont(file, object(), font_);
}

std::string woxPDFCIDComponentFont::nameOf(const _cid_font_entity& program) {
    std::string name = woxPDFFontProgram::nameOf(program.data);
    return name.empty() ? program.name : name;
}
