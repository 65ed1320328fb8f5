#include "core/Builder/PDF/woxPDFStandardOutputFont.h"

#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libpdf/StandardFonts.h"

namespace {

/// What a character without metrics advances, in thousandths of the em.
constexpr double kAverageWidth = 556;

/// The codes that WinAnsiEncoding leaves without a glyph, where a Latin standard font names the characters that the
/// encoding lacks.
constexpr uint8_t kFreeWinAnsiCodes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D,
                                         0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A,
                                         0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D};

constexpr const char* kGlyphListCodePage = "nostdencoding";

}  // namespace

woxPDFStandardOutputFont::woxPDFStandardOutputFont(zpdf::Ref object, std::string name, const Face* face, bool embedded,
                                                   Programs& programs)
    : woxPDFOutputFont(object, embedded ? face->name : name),
      standardName_(std::move(name)),
      face_(face),
      embedded_(embedded),
      symbolic_(woxPDFStandardFonts::isSymbolic(standardName_)),
      programs_(programs) {
    font_.name = this->name();
    font_.winAnsiBase = !symbolic_;
}

double woxPDFStandardOutputFont::encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) {
    if (codesAsItself(glyph.unicode)) {
        if (const std::optional<double>& given = givenWidths_[glyph.unicode]) {
            codes += static_cast<char>(glyph.unicode);
            return *given;
        }
    }
    std::optional<Coded> coded = codeOf(glyph.unicode);
    if (coded && coded->place == Place::NewDifference) coded = takeFreeCode(glyph.unicode, *coded);
    if (!coded) coded = missing(glyph.unicode);
    codes += static_cast<char>(coded->code);
    if (const std::optional<double>& given = givenWidths_[coded->code]) return *given;
    auto [character, added] = font_.characters.try_emplace(coded->code);
    if (added) {
        // A glyph that an embedded face lacks shows as its .notdef, of no width.
        character->second.width = widthOf(*coded).value_or(embedded_ ? 0 : wanted);
        character->second.unicode = coded->shown == '?' ? U"?" : unicodeOf(glyph);
        if (coded->place != Place::Encoding) character->second.glyphName = coded->glyphName;
    }
    return *(givenWidths_[coded->code] = character->second.width);
}

std::optional<double> woxPDFStandardOutputFont::widthOf(const woxPDFGlyph& glyph) const {
    if (codesAsItself(glyph.unicode)) {
        KnownWidth& own = ownCodeWidths_[glyph.unicode];
        if (!std::exchange(own.known, true)) own.width = widthOf(*codeOf(glyph.unicode));
        return own.width;
    }
    const std::optional<Coded> coded = codeOf(glyph.unicode);
    return widthOf(coded ? *coded : Coded{.code = '?', .glyphName = "question", .shown = '?'});
}

void woxPDFStandardOutputFont::write(zpdf::File& file) {
    if (font_.characters.empty()) {
        const Coded space{.code = ' ', .glyphName = "space", .shown = ' '};
        font_.characters.try_emplace(' ').first->second.width = widthOf(space).value_or(kAverageWidth);
    }
    if (embedded_) {
        auto [program, fresh] = programs_.try_emplace(face_);
        if (fresh) {
            const std::optional<woxBytes> bytes = face_->readProgram();
            if (!bytes) {
                throwMessage(ErrorId::PdfLibrary, ("the font " + standardName_ + " cannot be embedded: its program " +
                                                   face_->programPath + " cannot be read")
                                                      .c_str());
            }
            program->second = zpdf::addFontProgram(file, zpdf::FontProgram::Kind::Type1, *bytes);
        }
        font_.descriptor = face_->descriptor;
        font_.descriptor->program = program->second;
    }
    zpdf::writeFont(file, object(), font_);
}

const std::u32string* woxPDFStandardOutputFont::copiedTextOf(std::string_view code) const {
    // The question mark alone shows characters other than its own.
    static const std::u32string kQuestionMark = U"?";
    return code.size() == 1 && code.front() == '?' ? &kQuestionMark : nullptr;
}

std::optional<woxPDFStandardOutputFont::Coded> woxPDFStandardOutputFont::codeOf(char32_t unicode) const {
    if (symbolic_) return builtInCodeOf(unicode);
    if (const uint8_t code = woxPDFStandardFonts::toWinAnsi(unicode); code != '?' || unicode == U'?') {
        return Coded{.code = code, .glyphName = woxPDFStandardFonts::winAnsiGlyphNameView(code), .shown = unicode};
    }
    if (const auto given = freeCodes_.find(unicode); given != freeCodes_.end()) {
        return Coded{.code = given->second,
                     .glyphName = font_.characters.at(given->second).glyphName,
                     .shown = unicode,
                     .place = Place::Differences};
    }
    // The Adobe Glyph List names the character; an embedded face must have a glyph of that name.
    const woxCodePage* glyphList = theResources().getCodePage(kGlyphListCodePage);
    const tagCPMapping* entry = glyphList ? glyphList->getEntryForUnicode(unicode) : nullptr;
    if (!entry || isNullOrEmpty(entry->glyphName.get())) return std::nullopt;
    const std::string_view glyphName = entry->glyphName.get();
    if (face_ && !face_->widthOf(glyphName)) return std::nullopt;
    return Coded{.glyphName = glyphName, .shown = unicode, .place = Place::NewDifference};
}

std::optional<woxPDFStandardOutputFont::Coded> woxPDFStandardOutputFont::builtInCodeOf(char32_t unicode) const {
    woxGlobalRes& resources = theResources();
    const woxCodePage* encoding = standardName_ == "Symbol" ? resources.getSymbolCP() : resources.getZapfDingbatsCP();
    if (!encoding) return std::nullopt;
    const tagCPMapping* entry = encoding->getEntryForUnicode(unicode);
    // Symbol fonts of other inputs map their codes in the private-use page.
    if (!entry && (unicode & 0xFF00) == kSymbolPrivateUse) entry = encoding->getEntry(unicode & 0xFF);
    if (!entry) return std::nullopt;
    return Coded{.code = entry->codePoint, .glyphName = orEmpty(entry->glyphName.get()), .shown = unicode};
}

std::optional<woxPDFStandardOutputFont::Coded> woxPDFStandardOutputFont::takeFreeCode(char32_t unicode, Coded coded) {
    if (nextFreeCode_ == std::size(kFreeWinAnsiCodes)) return std::nullopt;
    coded.code = kFreeWinAnsiCodes[nextFreeCode_++];
    freeCodes_.emplace(unicode, coded.code);
    return coded;
}

woxPDFStandardOutputFont::Coded woxPDFStandardOutputFont::missing(char32_t unicode) {
    if (warned_.insert(unicode).second) {
        warnLineAndLog(LogFlag::Font,
                       "\n==>TF=%s Warning! The font has no glyph for the character U+%04X; it shows as ?",
                       standardName_.c_str(), static_cast<unsigned>(unicode));
    }
    return Coded{.code = '?', .glyphName = "question", .shown = '?'};
}

std::optional<double> woxPDFStandardOutputFont::widthOf(const Coded& coded) const {
    if (face_ && !symbolic_ && coded.place == Place::Encoding) return face_->widthOf(coded.code);
    if (face_) return face_->widthOf(coded.glyphName);
    // Without the face only the Latin fonts' widths of WinAnsiEncoding are known.
    if (symbolic_ || coded.place != Place::Encoding) return std::nullopt;
    return zpdf::standardFontWidth(standardName_, coded.code);
}
