#include "core/Builder/PDF/woxPDFType1Font.h"

#include <algorithm>

#include "core/Base/woxDiagnostics.h"
#include "core/Builder/PDF/woxPDFFontProgram.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePageUsedChar.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxCharMetrics.h"
#include "deplibs/wox/libfont/DataStructures/woxFontRepresentation.h"

woxPDFType1Font::woxPDFType1Font(zpdf::File& file, zpdf::Ref object, const woxAFPFont& characterSet)
    : woxPDFOutputFont(object, nameOf(characterSet)),
      programWidths_(characterSet.getIPFontRepresentation()->getData()) {
    const woxFontRepresentation& font = *characterSet.getIPFontRepresentation();
    font_.name = name();
    font_.winAnsiBase = false;
    zpdf::FontDescriptor descriptor;
    descriptor.italic = font.isItalic();
    descriptor.bold = font.isBold();
    descriptor.fixedPitch = font.isFixedPitch();
    descriptor.symbolic = true;  // the codes are those of the AFP code page
    descriptor.program = zpdf::addFontProgram(file, zpdf::FontProgram::Kind::Type1, font.getData());
    font_.descriptor = descriptor;
    unitsPerEm_ = characterSet.isRelativeMetricUnitBase() ? std::max(1, font.getMetricResolution()) : 1000;
}

void woxPDFType1Font::update(const tagCODEPAGE_USEDCHAR& record) {
    if (record.firstCode < 0) return;
    for (int code = record.firstCode; code <= record.lastCode; ++code) {
        const auto* metrics = dynamic_cast<const woxAFPCharMetrics*>(record.charMetrics[code]);
        if (!metrics || font_.characters.contains(static_cast<uint16_t>(code))) continue;
        zpdf::Character& character = font_.characters[static_cast<uint16_t>(code)];
        character.glyphName = orEmpty(metrics->getPSName());
        // The dictionary gives the program's own width, as PDF/A asks; the text keeps the character set's advance.
        const double advance = metrics->getWidth() * kUnitsPerEm / unitsPerEm_;
        advances_[static_cast<uint8_t>(code)] = advance;
        nameGlyph(character, static_cast<uint8_t>(code), advance);
    }
}

double woxPDFType1Font::encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) {
    const auto code = static_cast<uint16_t>(std::clamp(glyph.codePoint, 0, 255));
    codes += static_cast<char>(code);
    auto [character, added] = font_.characters.try_emplace(code);
    if (added) nameGlyph(character->second, static_cast<uint8_t>(code), wanted);
    if (character->second.unicode.empty()) character->second.unicode = unicodeOf(glyph);
    return character->second.width;
}

std::optional<double> woxPDFType1Font::widthOf(const woxPDFGlyph& glyph) const {
    const auto found = font_.characters.find(static_cast<uint16_t>(glyph.codePoint));
    if (glyph.codePoint < 0 || found == font_.characters.end()) return std::nullopt;
    return advances_[found->first & 0xFF].value_or(found->second.width);
}

// A code whose glyph the program lacks shows nothing; naming that outright keeps the file PDF/A, and the run says so.
void woxPDFType1Font::nameGlyph(zpdf::Character& character, uint8_t code, double advance) {
    if (programWidths_.lacks(character.glyphName, code)) {
        warnLineAndLog(LogFlag::Font,
                       "\n==>CS=%s Warning! The font program has no glyph %s for the code X'%02X'; it shows nothing",
                       name().c_str(),
                       character.glyphName.empty() ? "of its own encoding" : character.glyphName.c_str(), code);
        character.glyphName = ".notdef";
        theResources().countUndrawnObject();
    }
    character.width = programWidths_.of(character.glyphName, code, advance).value_or(advance);
}

void woxPDFType1Font::write(zpdf::File& file) {
    zpdf::writeFont(file, object(), font_);
}

std::string woxPDFType1Font::nameOf(const woxAFPFont& characterSet) {
    const woxFontRepresentation& font = *characterSet.getIPFontRepresentation();
    std::string name = woxPDFFontProgram::nameOf(font.getData());
    if (name.empty()) name = font.getNameWithStyle();
    return name.empty() ? orEmpty(characterSet.getCharacterSetName()) : name;
}
