#include "core/Builder/PDF/woxPDFType1FileFont.h"

#include <algorithm>
#include <vector>

#include "core/Builder/PDF/woxPDFFontProgram.h"
#include "core/Builder/PDF/woxPDFStandardFonts.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxType1Representations.h"

woxPDFType1FileFont::woxPDFType1FileFont(zpdf::File& file, zpdf::Ref object, woxByteSpan program,
                                         const woxType1PFMRepresentation& metrics)
    : woxPDFOutputFont(object, nameOf(program, metrics)) {
    constexpr uint8_t kSymbolCharSet = 2;
    const WOX_FONT_PFM_Header& header = *metrics.getPFMHeader();
    const WOX_FONT_PFM_ExtTextMetrics& text = *metrics.getPFMExtTextMetrics();
    const double unitsPerEm = text.etmMasterUnits > 0 ? text.etmMasterUnits : kUnitsPerEm;
    const auto scaled = [unitsPerEm](double units) { return units * kUnitsPerEm / unitsPerEm; };
    symbolic_ = header.dfCharSet == kSymbolCharSet;

    font_.name = name();
    font_.winAnsiBase = !symbolic_;
    zpdf::FontDescriptor descriptor;
    if (const std::optional<zpdf::Rect> box = woxPDFFontProgram::boundingBoxOf(program)) descriptor.boundingBox = *box;
    descriptor.ascent = scaled(text.etmLowerCaseAscent > 0 ? text.etmLowerCaseAscent : header.dfAscent);
    descriptor.descent = -scaled(text.etmLowerCaseDescent);
    if (text.etmCapHeight > 0) descriptor.capHeight = scaled(text.etmCapHeight);
    descriptor.italicAngle = text.etmSlant / 10.0;
    descriptor.stemV = metrics.getStemV();
    descriptor.italic = metrics.isItalic();
    descriptor.bold = metrics.isBold();
    descriptor.fixedPitch = metrics.isFixedPitch();
    descriptor.symbolic = symbolic_;
    descriptor.program = zpdf::addFontProgram(file, zpdf::FontProgram::Kind::Type1, program);
    font_.descriptor = descriptor;

    const std::vector<int16_t>& widths = metrics.getUsedCharWidthArray();
    const auto first = static_cast<size_t>(std::max(0, metrics.getFirstUsedChar()));
    for (size_t i = 0; i < widths.size() && first + i < widths_.size(); ++i) widths_[first + i] = scaled(widths[i]);
}

double woxPDFType1FileFont::encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) {
    const uint8_t code = codeOf(glyph);
    codes += static_cast<char>(code);
    auto [character, added] = font_.characters.try_emplace(code);
    if (added) {
        character->second.width = widths_[code].value_or(wanted);
        character->second.unicode = !symbolic_ && code == '?' ? U"?" : unicodeOf(glyph);
    }
    return character->second.width;
}

void woxPDFType1FileFont::write(zpdf::File& file) {
    if (font_.characters.empty()) font_.characters.try_emplace(' ').first->second.width = widths_[' '].value_or(0);
    zpdf::writeFont(file, object(), font_);
}

std::string woxPDFType1FileFont::nameOf(woxByteSpan program, const woxType1PFMRepresentation& metrics) {
    std::string name = woxPDFFontProgram::nameOf(program);
    return name.empty() ? orEmpty(metrics.getPSFontName()) : name;
}

uint8_t woxPDFType1FileFont::codeOf(const woxPDFGlyph& glyph) const {
    if (!symbolic_) return woxPDFStandardFonts::toWinAnsi(glyph.unicode);
    return static_cast<uint8_t>(
        glyph.unicode < 0x100 || (glyph.unicode & 0xFF00) == kSymbolPrivateUse ? glyph.unicode & 0xFF : '?');
}
