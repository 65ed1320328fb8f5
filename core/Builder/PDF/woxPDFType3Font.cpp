#include "core/Builder/PDF/woxPDFType3Font.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>

#include "core/Base/woxDiagnostics.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/Builder/woxFontConverter.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPFontRepresentation.h"
#include "deplibs/wox/libfont/DataStructures/woxType3FontRepresentation.h"

namespace {

/// The inverse of the way a PDF name is written: "#xx" stands for a byte.
std::string fromPDFName(std::string_view name) {
    std::string bytes;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '#' && i + 2 < name.size() && std::isxdigit(static_cast<unsigned char>(name[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(name[i + 2]))) {
            bytes += static_cast<char>(std::stoi(std::string(name.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            bytes += name[i];
        }
    }
    return bytes;
}

}  // namespace

void woxPDFType3Font::update(woxAFPFont& characterSet, const woxCodePage* codePage, tagCODEPAGE_USEDCHAR& record) {
    if (record.usedCount == builtCount_ || record.firstCode < 0) return;
    woxAFPFontRepresentation& font = *characterSet.getAFPRepresentation();
    font.setUsedCharCount(record.usedCount);
    font.setUsedCharIdArray(record.glyphNames);
    font.setFirstUsedChar(record.firstCode);
    font.setLastUsedChar(record.lastCode);
    if (codePage) {
        font.setSpaceCharCodePoint(codePage->getSpaceCharCodePoint());
        font.setSpaceCharGCGID(codePage->getCharName(codePage->getSpaceCharCodePoint()));
        font.setDefCharGCGID(codePage->getDefaultCharName());
    }

    warnOfMissingGlyphs(characterSet, codePage, record);

    woxFontConverter converter;
    converter.setLogStream(&theLog());
    converter.setQuiet(quiet_);
    std::unique_ptr<woxRepresentation> built = converter.convert(&font, WOX_RT_TYPE3);
    font.setUsedCharIdArray({});
    const auto* type3 = dynamic_cast<const woxType3FontRepresentation*>(built.get());
    if (!type3) {
        throwMessage(ErrorId::SetCharsetFontFailed, orEmpty(characterSet.getCharacterSetName()),
                     "No Type 3 font was built");
    }
    take(*type3, record);
    builtCount_ = record.usedCount;
}

double woxPDFType3Font::encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) {
    const auto code = static_cast<uint8_t>(std::clamp(glyph.codePoint, 0, 255));
    codes += static_cast<char>(code);
    if (!unicode_.contains(code)) unicode_[code] = unicodeOf(glyph);
    const auto found = font_.characters.find(code);
    return found == font_.characters.end() ? wanted : found->second.width;
}

std::optional<double> woxPDFType3Font::widthOf(const woxPDFGlyph& glyph) const {
    const auto found = font_.characters.find(static_cast<uint16_t>(glyph.codePoint));
    if (glyph.codePoint < 0 || found == font_.characters.end()) return std::nullopt;
    return found->second.width;
}

void woxPDFType3Font::write(zpdf::File& file) {
    for (auto& [code, character] : font_.characters) {
        if (const auto found = unicode_.find(code); found != unicode_.end()) character.unicode = found->second;
    }
    zpdf::writeFont(file, object(), font_);
}

// The built font draws the space character, or the default one, at a code whose glyph the character set lacks.
void woxPDFType3Font::warnOfMissingGlyphs(const woxAFPFont& characterSet, const woxCodePage* codePage,
                                          const tagCODEPAGE_USEDCHAR& record) const {
    const int spaceCode = codePage ? codePage->getSpaceCharCodePoint() : -1;
    for (int code = record.firstCode; code <= record.lastCode; ++code) {
        if (code == spaceCode || record.charMetrics[code] || isNullOrEmpty(record.glyphNames[code].get()) ||
            font_.characters.contains(static_cast<uint16_t>(code))) {
            continue;
        }
        woxVisitor::warnOfMissingGlyph(characterSet.getCharacterSetName(), static_cast<uint8_t>(code));
    }
}

void woxPDFType3Font::take(const woxType3FontRepresentation& built, const tagCODEPAGE_USEDCHAR& record) {
    const auto& procedures = built.getCharInfoArr();
    const auto& widths = built.getUsedCharWidthArray();
    size_t next = 0;
    for (int code = built.getFirstUsedChar(); code <= built.getLastUsedChar() && next < procedures.size(); ++code) {
        if (isNullOrEmpty(record.glyphNames[code].get())) continue;
        const _woxFontCharInfo* procedure = procedures[next++].get();
        if (!procedure) continue;
        const std::string name = fromPDFName(procedure->glyphName);
        font_.procedures.try_emplace(name, asText(procedure->procedure));
        zpdf::Character& character = font_.characters[static_cast<uint16_t>(code)];
        character.glyphName = name;
        const size_t index = static_cast<size_t>(code - built.getFirstUsedChar());
        character.width = index < widths.size() ? widths[index] : 0;
    }
}
