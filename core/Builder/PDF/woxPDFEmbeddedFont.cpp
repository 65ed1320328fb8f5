#include "core/Builder/PDF/woxPDFEmbeddedFont.h"

#include <algorithm>

#include "core/Builder/PDF/woxPDFCFFProgram.h"
#include "deplibs/wox/libfont/Parser/woxType1PFBParser.h"
#include "deplibs/wox/libpdf/Error.h"

using ProgramKind = woxPDFFontProgram::Kind;

woxPDFEmbeddedSimpleFont::woxPDFEmbeddedSimpleFont(zpdf::File& file, zpdf::Ref object, std::string name,
                                                   woxByteSpan program, ProgramKind kind,
                                                   woxPDFInputFontMetrics metrics, const woxAFPFont& font,
                                                   woxByteSpan flate)
    : woxPDFEmbeddedFont(object, std::move(name), std::move(metrics)), programWidths_(program) {
    font_.name = this->name();
    font_.winAnsiBase = false;
    // A copy of a program that readers cannot read would show nothing, and PDF/A refuses it.
    if (!programWidths_.opens()) throw zpdf::Error("the program is damaged");
    zpdf::FontDescriptor descriptor = metrics_.descriptor(font);
    if (kind == ProgramKind::Type1) {
        if (const std::optional<zpdf::Rect> box = woxPDFFontProgram::boundingBoxOf(program)) {
            descriptor.boundingBox = *box;
        }
        // A program that a PDF embedded is most often a subset, whose glyphs the descriptor must list. FreeType
        // reads those that our reading of the program cannot find, such as the glyphs of a program in segments.
        std::vector<std::string> glyphs = woxType1PFBParser::glyphNames(program);
        if (glyphs.empty()) glyphs = programWidths_.glyphNames();
        for (const std::string& glyph : glyphs) descriptor.charSet.append("/").append(glyph);
    }
    // Strict readers refuse the whole program for one number that they cannot read.
    const std::optional<woxBytes> repaired =
        kind == ProgramKind::CFF ? woxPDFCFFProgram::withReadableNumbers(program) : std::nullopt;
    const zpdf::StoredProgram stored{program, flate};
    descriptor.program = zpdf::addFontProgram(
        file, kind == ProgramKind::Type1 ? zpdf::FontProgram::Kind::Type1 : zpdf::FontProgram::Kind::CFF,
        repaired ? woxByteSpan(*repaired) : program, flate.empty() ? nullptr : &stored);
    font_.descriptor = descriptor;
}

double woxPDFEmbeddedSimpleFont::encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) {
    const auto code = static_cast<uint8_t>(std::clamp(woxPDFInputFontMetrics::codeOf(glyph), 0, 255));
    codes += static_cast<char>(code);
    auto [character, added] = entries_.emplace(font_.characters, code);
    if (added) {
        character->glyphName = metrics_.glyphNameOf(code);
        // The dictionary gives the program's own width, as PDF/A asks; the text keeps the input's advance.
        const std::optional<double> given = metrics_.widthOf(code);
        character->width = programWidths_.of(character->glyphName, code, given).value_or(given.value_or(wanted));
    }
    if (character->unicode.empty()) character->unicode = unicodeOf(glyph);
    return character->width;
}

bool woxPDFEmbeddedSimpleFont::showsNotdef(const woxPDFGlyph& glyph) const {
    const auto code = static_cast<uint8_t>(std::clamp(woxPDFInputFontMetrics::codeOf(glyph), 0, 255));
    return lacksGlyph(code, [&] {
        const std::string& name = metrics_.glyphNameOf(code);
        return name == ".notdef" || programWidths_.lacks(name, code);
    });
}

std::optional<double> woxPDFEmbeddedSimpleFont::widthOf(const woxPDFGlyph& glyph) const {
    return metrics_.widthOf(std::clamp(woxPDFInputFontMetrics::codeOf(glyph), 0, 255));
}

void woxPDFEmbeddedSimpleFont::write(zpdf::File& file) {
    if (font_.characters.empty()) font_.characters.try_emplace(' ');
    zpdf::writeFont(file, object(), font_);
}

woxPDFEmbeddedCIDFont::woxPDFEmbeddedCIDFont(zpdf::Ref object, std::string name, woxPDFInputFontMetrics metrics,
                                             const woxAFPFont& font)
    : woxPDFEmbeddedFont(object, std::move(name), std::move(metrics)) {
    font_.name = this->name();
    font_.descriptor = metrics_.descriptor(font);
}

woxPDFEmbeddedCIDFont::woxPDFEmbeddedCIDFont(zpdf::File& file, zpdf::Ref object, std::string name, woxByteSpan program,
                                             woxPDFInputFontMetrics metrics, const woxAFPFont& font, bool programWidths,
                                             woxByteSpan flate)
    : woxPDFEmbeddedCIDFont(object, std::move(name), std::move(metrics), font) {
    programWidths_ = programWidths;
    auto widths = std::make_unique<const woxPDFFontProgram::Widths>(program);
    if (!widths->opens()) throw zpdf::Error("the program is damaged");
    // Only PDF/A asks the program for its glyphs and widths once the font is made, so only it keeps the program's copy.
    if (programWidths) program_ = std::move(widths);
    const zpdf::StoredProgram stored{program, flate};
    font_.descriptor.program =
        zpdf::addFontProgram(file, zpdf::FontProgram::Kind::CIDKeyedCFF, program, flate.empty() ? nullptr : &stored);
}

double woxPDFEmbeddedCIDFont::encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) {
    const auto cid = static_cast<uint16_t>(std::clamp(woxPDFInputFontMetrics::codeOf(glyph), 0, 0xFFFF));
    codes += static_cast<char>(cid >> 8);
    codes += static_cast<char>(cid & 0xFF);
    auto [character, added] = entries_.emplace(font_.characters, cid);
    if (added) {
        const std::optional<double> given = metrics_.widthOf(cid);
        const std::optional<double> own = program_ && programWidths_ ? program_->ofCharacter(cid, given) : std::nullopt;
        character->width = own.value_or(given.value_or(wanted));
    }
    if (character->unicode.empty()) character->unicode = unicodeOf(glyph);
    return character->width;
}

bool woxPDFEmbeddedCIDFont::showsNotdef(const woxPDFGlyph& glyph) const {
    if (!program_) return false;
    const auto cid = static_cast<uint16_t>(std::clamp(woxPDFInputFontMetrics::codeOf(glyph), 0, 0xFFFF));
    return lacksGlyph(cid, [&] { return program_->lacksCharacter(cid); });
}

std::optional<double> woxPDFEmbeddedCIDFont::widthOf(const woxPDFGlyph& glyph) const {
    return metrics_.widthOf(std::clamp(woxPDFInputFontMetrics::codeOf(glyph), 0, 0xFFFF));
}

void woxPDFEmbeddedCIDFont::write(zpdf::File& file) {
    if (font_.characters.empty()) font_.characters.try_emplace(0);
    zpdf::writeFont(file, object(), font_);
}
