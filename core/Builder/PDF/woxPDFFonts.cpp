#include "core/Builder/PDF/woxPDFFonts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <set>
#include <span>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/PDF/woxPDFCanvas.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/DataStructures/Fonts/Model/FontResource.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Fonts/woxGCGID2UnicodeDef.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Resources/woxResObjectContainer.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/Builder/woxFontConverter.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPCIDFontData.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPFontRepresentation.h"
#include "deplibs/wox/libfont/DataStructures/woxCharMetrics.h"
#include "deplibs/wox/libfont/DataStructures/woxFontMetrics.h"
#include "deplibs/wox/libfont/DataStructures/woxTTFRepresentation.h"
#include "deplibs/wox/libfont/DataStructures/woxType1Representations.h"
#include "deplibs/wox/libfont/DataStructures/woxType3FontRepresentation.h"
#include "deplibs/wox/libfont/Parser/woxTTFCMapParser.h"
#include "deplibs/wox/libfont/Parser/woxTTFParser.h"
#include "deplibs/wox/libfont/Parser/woxTTFUtils.h"
#include "deplibs/wox/libfont/Parser/woxType1PFBParser.h"
#include "deplibs/wox/libpdf/Error.h"
#include "deplibs/wox/libpdf/StandardFonts.h"

namespace {

constexpr double kUnitsPerEm = 1000;
/// What a character without metrics advances, in thousandths of the em.
constexpr double kAverageWidth = 556;
/// Symbol fonts map their codes in the private-use page from U+F000.
constexpr char32_t kSymbolPrivateUse = 0xF000;

/// The characters of Windows-1252 from 0x80 to 0x9F; the rest of it is Latin-1.
constexpr std::array<char16_t, 32> kWinAnsiHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

/// The code of a standard font for the character, or '?' for one that WinAnsiEncoding lacks.
uint8_t toWinAnsi(char32_t unicode) {
    if ((unicode >= 0x20 && unicode < 0x80) || (unicode >= 0xA0 && unicode <= 0xFF)) return unicode;
    for (size_t i = 0; i < kWinAnsiHigh.size(); ++i) {
        if (kWinAnsiHigh[i] != 0 && kWinAnsiHigh[i] == unicode) return static_cast<uint8_t>(0x80 + i);
    }
    return '?';
}

std::u32string unicodeOf(const woxPDFGlyph& glyph) {
    if (!glyph.letters.empty()) return std::u32string(glyph.letters);
    return glyph.unicode >= 0x20 ? std::u32string(1, glyph.unicode) : std::u32string();
}

/// The text in lower case, so that a search for a lower-case part ignores case.
std::string lowered(const char* text) {
    return lowerCase(orEmpty(text));
}

[[noreturn]] void failFont(const char* font, const std::string& reason) {
    throwMessage(ErrorId::SetCharsetFontFailed, orEmpty(font), reason);
}

// ---- The fonts

/// The codes that WinAnsiEncoding leaves without a glyph, where a Latin standard font names the characters that the
/// encoding lacks.
constexpr uint8_t kFreeWinAnsiCodes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D,
                                         0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A,
                                         0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D};

/// A standard font, with the widths of its metrically equal face where that is at hand, embedded with the face's
/// program where every font must be embedded.
///
/// Symbol and ZapfDingbats code each character as their own encodings have it. The Latin fonts code it as
/// WinAnsiEncoding has it, and any other character at a code that WinAnsiEncoding leaves free, under its glyph
/// name in the font's Differences array. A character that the font cannot show so is drawn as a question mark, and
/// the run says so.
class StandardFont : public woxPDFOutputFont {
public:
    using Face = woxPDFStandardFonts::Face;
    using Programs = std::map<const Face*, zpdf::FontProgram>;

    /// `face` gives the metrics; with `embedded`, the font embeds its program, once for all the fonts that share
    /// `programs`.
    StandardFont(zpdf::Ref object, std::string name, const Face* face, bool embedded, Programs& programs)
        : woxPDFOutputFont(object, embedded ? face->name : name),
          standardName_(std::move(name)),
          face_(face),
          embedded_(embedded),
          symbolic_(woxPDFStandardFonts::isSymbolic(standardName_)),
          programs_(programs) {
        font_.name = this->name();
        font_.winAnsiBase = !symbolic_;
    }

    double encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) override {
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

    std::optional<double> widthOf(const woxPDFGlyph& glyph) const override {
        const std::optional<Coded> coded = codeOf(glyph.unicode);
        return widthOf(coded ? *coded : Coded{.code = '?', .glyphName = "question", .shown = '?'});
    }

    void write(zpdf::File& file) override {
        if (font_.characters.empty()) {
            const Coded space{.code = ' ', .glyphName = "space", .shown = ' '};
            font_.characters.try_emplace(' ').first->second.width = widthOf(space).value_or(kAverageWidth);
        }
        if (embedded_) {
            auto [program, fresh] = programs_.try_emplace(face_);
            if (fresh) program->second = zpdf::addFontProgram(file, zpdf::FontProgram::Kind::Type1, face_->program);
            font_.descriptor = face_->descriptor;
            font_.descriptor->program = program->second;
        }
        zpdf::writeFont(file, object(), font_);
    }

private:
    enum class Place {
        Encoding,       ///< At its code in the font's encoding.
        Differences,    ///< At a free code, under its glyph name.
        NewDifference,  ///< The same, at a free code yet to be given.
    };

    /// How the font shows a character.
    struct Coded {
        uint8_t code = 0;
        std::string_view glyphName;
        char32_t shown = 0;
        Place place = Place::Encoding;
    };

    /// Nothing for a character that the font cannot show.
    std::optional<Coded> codeOf(char32_t unicode) const {
        if (symbolic_) return builtInCodeOf(unicode);
        if (const uint8_t code = toWinAnsi(unicode); code != '?' || unicode == U'?') {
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

    std::optional<Coded> builtInCodeOf(char32_t unicode) const {
        woxGlobalRes& resources = theResources();
        const woxCodePage* encoding =
            standardName_ == "Symbol" ? resources.getSymbolCP() : resources.getZapfDingbatsCP();
        if (!encoding) return std::nullopt;
        const tagCPMapping* entry = encoding->getEntryForUnicode(unicode);
        // Symbol fonts of other inputs map their codes in the private-use page.
        if (!entry && (unicode & 0xFF00) == kSymbolPrivateUse) entry = encoding->getEntry(unicode & 0xFF);
        if (!entry) return std::nullopt;
        return Coded{.code = entry->codePoint, .glyphName = orEmpty(entry->glyphName.get()), .shown = unicode};
    }

    std::optional<Coded> takeFreeCode(char32_t unicode, Coded coded) {
        if (nextFreeCode_ == std::size(kFreeWinAnsiCodes)) return std::nullopt;
        coded.code = kFreeWinAnsiCodes[nextFreeCode_++];
        freeCodes_.emplace(unicode, coded.code);
        return coded;
    }

    Coded missing(char32_t unicode) {
        if (warned_.insert(unicode).second) {
            warnLineAndLog(LogFlag::Font,
                           "\n==>TF=%s Warning! The font has no glyph for the character U+%04X; it shows as ?",
                           standardName_.c_str(), static_cast<unsigned>(unicode));
        }
        return Coded{.code = '?', .glyphName = "question", .shown = '?'};
    }

    std::optional<double> widthOf(const Coded& coded) const {
        if (face_ && !symbolic_ && coded.place == Place::Encoding) return face_->widthOf(coded.code);
        if (face_) return face_->widthOf(coded.glyphName);
        // Without the face only the Latin fonts' widths of WinAnsiEncoding are known.
        if (symbolic_ || coded.place != Place::Encoding) return std::nullopt;
        return zpdf::standardFontWidth(standardName_, coded.code);
    }

    static constexpr const char* kGlyphListCodePage = "nostdencoding";

    std::string standardName_;
    const Face* face_;
    bool embedded_;
    bool symbolic_;
    Programs& programs_;
    zpdf::SimpleFont font_;
    std::map<char32_t, uint8_t> freeCodes_;
    size_t nextFreeCode_ = 0;
    std::set<char32_t> warned_;
    /// The width of each code as the font took it first, which stays: every glyph of a run asks.
    std::array<std::optional<double>, 256> givenWidths_;
};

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

/// A raster AFP character set under one code page, drawn by procedures that paint its patterns.
class Type3Font : public woxPDFOutputFont {
public:
    Type3Font(zpdf::Ref object, std::string name, double pointSize)
        : woxPDFOutputFont(object, std::move(name)), pointSize_(pointSize) {}

    std::optional<double> fixedSize() const override { return pointSize_; }
    bool drawsByCode() const override { return true; }

    /// Builds the procedures again when the record has grown since the last time.
    void update(woxAFPFont& characterSet, const woxCodePage* codePage, tagCODEPAGE_USEDCHAR& record) {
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

        woxFontConverter converter;
        converter.setLogStream(&theLog());
        converter.setQuiet(theIni().isQuiet());
        std::unique_ptr<woxRepresentation> built = converter.convert(&font, WOX_RT_TYPE3);
        font.setUsedCharIdArray({});
        const auto* type3 = dynamic_cast<const woxType3FontRepresentation*>(built.get());
        if (!type3) failFont(characterSet.getCharacterSetName(), "No Type 3 font was built");
        take(*type3, record);
        builtCount_ = record.usedCount;
    }

    double encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) override {
        const auto code = static_cast<uint8_t>(std::clamp(glyph.codePoint, 0, 255));
        codes += static_cast<char>(code);
        if (!unicode_.contains(code)) unicode_[code] = unicodeOf(glyph);
        const auto found = font_.characters.find(code);
        return found == font_.characters.end() ? wanted : found->second.width;
    }

    std::optional<double> widthOf(const woxPDFGlyph& glyph) const override {
        const auto found = font_.characters.find(static_cast<uint16_t>(glyph.codePoint));
        if (glyph.codePoint < 0 || found == font_.characters.end()) return std::nullopt;
        return found->second.width;
    }

    void write(zpdf::File& file) override {
        for (auto& [code, character] : font_.characters) {
            if (const auto found = unicode_.find(code); found != unicode_.end()) character.unicode = found->second;
        }
        zpdf::writeFont(file, object(), font_);
    }

private:
    /// The procedures come in code order, one for each code that has a glyph name.
    void take(const woxType3FontRepresentation& built, const tagCODEPAGE_USEDCHAR& record) {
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

    zpdf::Type3Font font_;
    std::map<uint16_t, std::u32string> unicode_;
    double pointSize_;
    int builtCount_ = -1;
};

/// The name that a Type 1 program gives itself, or empty.
std::string programFontName(woxByteSpan program) {
    const std::string_view text = asText(program.first(std::min<size_t>(program.size(), 4096)));
    constexpr std::string_view kKey = "/FontName";
    const size_t key = text.find(kKey);
    if (key == text.npos) return {};
    const size_t begin = text.find('/', key + kKey.size());
    if (begin == text.npos) return {};
    const size_t end = text.find_first_of(" \t\r\n/", begin + 1);
    return std::string(text.substr(begin + 1, end == text.npos ? text.npos : end - begin - 1));
}

/// An outline AFP character set under one code page: its Type 1 program, embedded as it is.
class Type1Font : public woxPDFOutputFont {
public:
    Type1Font(zpdf::File& file, zpdf::Ref object, const woxAFPFont& characterSet)
        : woxPDFOutputFont(object, nameOf(characterSet)) {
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

    /// Names the glyphs of codes that the record has learnt since.
    void update(const tagCODEPAGE_USEDCHAR& record) {
        if (record.firstCode < 0) return;
        for (int code = record.firstCode; code <= record.lastCode; ++code) {
            const auto* metrics = dynamic_cast<const woxAFPCharMetrics*>(record.charMetrics[code]);
            if (!metrics || font_.characters.contains(static_cast<uint16_t>(code))) continue;
            zpdf::Character& character = font_.characters[static_cast<uint16_t>(code)];
            character.glyphName = orEmpty(metrics->getPSName());
            character.width = metrics->getWidth() * kUnitsPerEm / unitsPerEm_;
        }
    }

    bool drawsByCode() const override { return true; }

    double encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) override {
        const auto code = static_cast<uint16_t>(std::clamp(glyph.codePoint, 0, 255));
        codes += static_cast<char>(code);
        auto [character, added] = font_.characters.try_emplace(code);
        if (added) character->second.width = wanted;
        if (character->second.unicode.empty()) character->second.unicode = unicodeOf(glyph);
        return character->second.width;
    }

    std::optional<double> widthOf(const woxPDFGlyph& glyph) const override {
        const auto found = font_.characters.find(static_cast<uint16_t>(glyph.codePoint));
        if (glyph.codePoint < 0 || found == font_.characters.end()) return std::nullopt;
        return found->second.width;
    }

    void write(zpdf::File& file) override { zpdf::writeFont(file, object(), font_); }

private:
    static std::string nameOf(const woxAFPFont& characterSet) {
        const woxFontRepresentation& font = *characterSet.getIPFontRepresentation();
        std::string name = programFontName(font.getData());
        if (name.empty()) name = font.getNameWithStyle();
        return name.empty() ? orEmpty(characterSet.getCharacterSetName()) : name;
    }

    zpdf::SimpleFont font_;
    int unitsPerEm_ = 1000;
};

/// The four numbers of the program's /FontBBox, when its clear text gives them.
std::optional<zpdf::Rect> programBoundingBox(woxByteSpan program) {
    const std::string_view text = asText(program.first(std::min<size_t>(program.size(), 8192)));
    const size_t key = text.find("/FontBBox");
    if (key == text.npos) return std::nullopt;
    const size_t open = text.find_first_of("{[", key);
    const size_t close = open == text.npos ? text.npos : text.find_first_of("}]", open);
    if (close == text.npos) return std::nullopt;
    std::array<double, 4> bounds{};
    std::string_view numbers = text.substr(open + 1, close - open - 1);
    for (double& bound : bounds) {
        const size_t begin = numbers.find_first_not_of(" \t\r\n");
        if (begin == numbers.npos) return std::nullopt;
        numbers.remove_prefix(begin);
        const auto [end, error] = std::from_chars(numbers.data(), numbers.data() + numbers.size(), bound);
        if (error != std::errc()) return std::nullopt;
        numbers.remove_prefix(static_cast<size_t>(end - numbers.data()));
    }
    return zpdf::Rect{bounds[0], bounds[1], bounds[2], bounds[3]};
}

/// A Type 1 font from files of the font folder: the program (PFB) embedded as it is, measured by its printer font
/// metrics (PFM). A text font is coded as Windows-1252, the character set of its metrics; a symbol font by its own
/// encoding.
class Type1FileFont : public woxPDFOutputFont {
public:
    Type1FileFont(zpdf::File& file, zpdf::Ref object, woxByteSpan program, const woxType1PFMRepresentation& metrics)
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
        if (const std::optional<zpdf::Rect> box = programBoundingBox(program)) descriptor.boundingBox = *box;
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

    double encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) override {
        const uint8_t code = codeOf(glyph);
        codes += static_cast<char>(code);
        auto [character, added] = font_.characters.try_emplace(code);
        if (added) {
            character->second.width = widths_[code].value_or(wanted);
            character->second.unicode = !symbolic_ && code == '?' ? U"?" : unicodeOf(glyph);
        }
        return character->second.width;
    }

    std::optional<double> widthOf(const woxPDFGlyph& glyph) const override { return widths_[codeOf(glyph)]; }

    void write(zpdf::File& file) override {
        if (font_.characters.empty()) font_.characters.try_emplace(' ').first->second.width = widths_[' '].value_or(0);
        zpdf::writeFont(file, object(), font_);
    }

private:
    static std::string nameOf(woxByteSpan program, const woxType1PFMRepresentation& metrics) {
        std::string name = programFontName(program);
        return name.empty() ? orEmpty(metrics.getPSFontName()) : name;
    }

    /// A symbol font takes the low byte, which is also where a private-use value of such a font points.
    uint8_t codeOf(const woxPDFGlyph& glyph) const {
        if (!symbolic_) return toWinAnsi(glyph.unicode);
        return static_cast<uint8_t>(
            glyph.unicode < 0x100 || (glyph.unicode & 0xFF00) == kSymbolPrivateUse ? glyph.unicode & 0xFF : '?');
    }

    zpdf::SimpleFont font_;
    std::array<std::optional<double>, 256> widths_{};
    bool symbolic_ = false;
};

/// One component font of a CID-keyed AFP character set under one code page: the Type 1 program of the subset,
/// embedded as it is. Its codes are the subset's single-byte codes, in the program's own encoding; the double-byte
/// code point behind each names the glyph whose metrics and Unicode value it has.
class CIDComponentFont : public woxPDFOutputFont {
public:
    CIDComponentFont(zpdf::File& file, zpdf::Ref object, const _cid_font_entity& program)
        : woxPDFOutputFont(object, nameOf(program)) {
        font_.name = name();
        font_.winAnsiBase = false;
        zpdf::FontDescriptor descriptor;
        if (const std::optional<zpdf::Rect> box = programBoundingBox(program.data)) descriptor.boundingBox = *box;
        descriptor.symbolic = true;
        descriptor.program = zpdf::addFontProgram(file, zpdf::FontProgram::Kind::Type1, program.data);
        font_.descriptor = descriptor;
    }

    /// Learns the codes of the record that it does not know yet.
    void update(const woxAFPFont& characterSet, const woxCodePage* codePage, const _cid_raf_bfrange& range,
                const tagCODEPAGE_USEDCHAR& record) {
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

    char32_t characterOf(int codePoint) const override {
        return codePoint >= 0 && codePoint < 256 ? known_[static_cast<size_t>(codePoint)].unicode : 0;
    }
    bool drawsByCode() const override { return true; }

    double encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) override {
        const auto code = static_cast<uint16_t>(std::clamp(glyph.codePoint, 0, 255));
        codes += static_cast<char>(code);
        auto [character, added] = font_.characters.try_emplace(code);
        if (added) {
            character->second.width = known_[code].width.value_or(wanted);
            character->second.unicode = unicodeOf(woxPDFGlyph{.unicode = known_[code].unicode});
        }
        return character->second.width;
    }

    std::optional<double> widthOf(const woxPDFGlyph& glyph) const override {
        if (glyph.codePoint < 0 || glyph.codePoint > 255) return std::nullopt;
        return known_[static_cast<size_t>(glyph.codePoint)].width;
    }

    void write(zpdf::File& file) override { zpdf::writeFont(file, object(), font_); }

private:
    struct Known {
        bool learnt = false;
        char32_t unicode = 0;
        std::optional<double> width;
    };

    static std::string nameOf(const _cid_font_entity& program) {
        std::string name = programFontName(program.data);
        return name.empty() ? program.name : name;
    }

    zpdf::SimpleFont font_;
    std::array<Known, 256> known_{};
};

// ---- Programs that a PDF embedded

/// What a font program is, by its first bytes.
enum class ProgramKind { Unknown, Type1, CFF, TrueType, OpenType };

ProgramKind programKindOf(woxByteSpan program) {
    constexpr uint8_t kSegmentMarker = 0x80, kTextSegment = 1;
    const std::string_view start = asText(program.first(std::min<size_t>(program.size(), 16)));
    if (start.starts_with("%!PS-AdobeFont") || start.starts_with("%!FontType1") ||
        (program.size() > 1 && program[0] == kSegmentMarker && program[1] == kTextSegment)) {
        return ProgramKind::Type1;
    }
    if (start.starts_with(std::string_view("\0\1\0\0", 4)) || start.starts_with("true")) return ProgramKind::TrueType;
    if (start.starts_with("OTTO")) return ProgramKind::OpenType;
    // The header of a CFF table: version 1, the header's own size, and offsets of 1 to 4 bytes.
    constexpr uint8_t kCFFVersion = 1, kSmallestHeader = 4, kLargestOffset = 4;
    if (program.size() > kSmallestHeader && program[0] == kCFFVersion && program[2] >= kSmallestHeader &&
        program[3] >= 1 && program[3] <= kLargestOffset) {
        return ProgramKind::CFF;
    }
    return ProgramKind::Unknown;
}

/// What PDF input read of a font beside its program: the glyph name of each code of a font of one byte per code,
/// the widths that the PDF gives, and the font's box. A copy, since the input's font may be gone before the output
/// font is written.
class InputFontMetrics {
public:
    InputFontMetrics(woxAFPFont& font, const woxTextObject& text) {
        de::tarn::ips::FontResource* resource = font.getFontResource();
        if (const de::tarn::ips::FontHeader* header = resource ? resource->getHeader() : nullptr) {
            widths_ = header->getWidthExcept();
            ranges_ = header->getFontType() == de::tarn::ips::FONT_TYPE::CIDWithRanges;
            widthArray_ = header->isWidthArrayExists();
            defaultWidth_ = header->getDefaultWidth();
        }
        // The widths are kept in page units for a size of one point.
        toThousandths_ =
            text.getUnitsPerInch() > 0 ? woxPDFCanvas::kPointsPerInch * kUnitsPerEm / text.getUnitsPerInch() : 0;
        const auto* table = resource ? resource->getFirstEncodingTableResource() : nullptr;
        for (const auto& entry :
             table ? table->getEncondingTable() : std::span<const std::optional<de::tarn::ips::_EncTable>>()) {
            if (entry && entry->code < glyphNames_.size()) glyphNames_[entry->code] = entry->glyphName;
        }
        const woxTextObject::FontBox& box = text.getFontBBox();
        if (box[2] > box[0] && box[3] > box[1]) {
            box_ = zpdf::Rect{box[0] * kUnitsPerEm, box[1] * kUnitsPerEm, box[2] * kUnitsPerEm, box[3] * kUnitsPerEm};
        }
    }

    /// The width of a code, or of a character id, that the PDF gives.
    std::optional<double> widthOf(int code) const {
        if (!ranges_) {
            const auto slot = static_cast<size_t>(code);
            if (code >= 0 && slot < widths_.size() && widths_[slot] && widths_[slot]->width > 0) {
                return widths_[slot]->width * toThousandths_;
            }
            // PDF input keeps no width of 0; where the font gives widths, a code without one has that.
            return widthArray_ ? std::optional(0.0) : std::nullopt;
        }
        // Ranges in rising order; a character id in none has the default width.
        const auto after =
            std::ranges::upper_bound(widths_, code, {}, [](const auto& range) { return range ? range->firstCode : 0; });
        if (after != widths_.begin() && *(after - 1) && code <= (*(after - 1))->lastCode) {
            return (*(after - 1))->width * toThousandths_;
        }
        if (defaultWidth_ > 0) return defaultWidth_ * toThousandths_;
        return std::nullopt;
    }
    const std::string& glyphNameOf(uint8_t code) const { return glyphNames_[code]; }

    zpdf::FontDescriptor descriptor(const woxAFPFont& font) const {
        zpdf::FontDescriptor descriptor;
        if (box_) {
            descriptor.boundingBox = *box_;
            descriptor.ascent = box_->top;
            descriptor.descent = box_->bottom;
        }
        descriptor.italic = font.isItalic();
        descriptor.bold = font.isBold();
        // The codes are the input's, in the program's own encoding or the one the glyph names give.
        descriptor.symbolic = true;
        return descriptor;
    }

private:
    de::tarn::ips::FontHeader::Widths widths_;
    bool ranges_ = false;  ///< Of a CID-keyed font; else one slot for each code.
    bool widthArray_ = false;
    double defaultWidth_ = 0;
    double toThousandths_ = 0;
    std::array<std::string, 256> glyphNames_;
    std::optional<zpdf::Rect> box_;
};

/// The code of a glyph in a font that PDF input read: the character id, which is the code in a font of one byte per
/// code, or else the code point.
int inputCodeOf(const woxPDFGlyph& glyph) {
    return glyph.cid >= 0 ? glyph.cid : std::max(0, glyph.codePoint);
}

/// The glyphs and advances of a TrueType or OpenType file, by Unicode value.
class TrueTypeGlyphs {
public:
    TrueTypeGlyphs(woxByteSpan file, const char* name) : font_(file, name) {
        directory_ = woxTTFUtils::readTableDirectory(font_);
        woxTTFReader head = table("head");
        head.skip(18);
        unitsPerEm_ = head.u16();
        if (unitsPerEm_ == 0) raiseTrueTypeError(name, "unitsPerEm is 0");
        head.skip(16);
        for (int16_t* bound : {&box_[0], &box_[1], &box_[2], &box_[3]}) *bound = head.s16();

        woxTTFReader hhea = table("hhea");
        hhea.skip(4);
        ascender_ = hhea.s16();
        descender_ = hhea.s16();
        hhea.skip(26);
        const uint16_t longCount = hhea.u16();
        woxTTFReader maxp = table("maxp");
        maxp.skip(4);
        const uint16_t glyphCount = maxp.u16();
        woxTTFReader hmtx = table("hmtx");
        metrics_ = woxTTFUtils::readLongMetrics(hmtx, glyphCount, std::min(longCount, glyphCount));

        // A subset that a PDF embeds for a CID font often has no cmap: its texts address the glyphs by id.
        addressedById_ = woxTTFUtils::findTablePos(&directory_, "cmap") <= 0;
        if (addressedById_) return;
        const woxTTFCMapParser cmaps(font_, &directory_, &theLog());
        for (const auto& [platform, encoding] : {std::pair{3, 10}, {3, 1}, {3, 0}, {0, 3}, {0, 4}, {1, 0}}) {
            if ((cmap_ = cmaps.cmapRead(platform, encoding))) break;
        }
        symbolic_ = cmap_ && cmap_->platformID == 3 && cmap_->encodingID == 0;
    }

    /// The glyph that shows a character: through the cmap, or, in a font without one, through the character id that
    /// PDF input read and the glyph ids that its font names (the id itself when it names none).
    uint16_t glyphOf(const woxPDFGlyph& glyph, std::span<const uint16_t> glyphIds) const {
        if (!addressedById_) return glyphOf(glyph.unicode);
        const auto cid = static_cast<size_t>(glyph.cid);
        const size_t id = glyph.cid < 0 ? 0 : glyphIds.empty() ? cid : cid < glyphIds.size() ? glyphIds[cid] : 0;
        // Where the input found no glyph for the code, the character may still have one.
        if (id == 0 || id >= metrics_.size()) return glyphOf(glyph.unicode);
        return static_cast<uint16_t>(id);
    }

    uint16_t glyphOf(char32_t unicode) const {
        if (!cmap_) return 0;
        const woxTTFCMapParser cmaps(font_, &directory_, &theLog());
        uint16_t glyph = cmaps.cmapLookup(cmap_.get(), static_cast<long>(unicode));
        if (glyph == 0 && symbolic_ && unicode < 0x100)
            glyph = cmaps.cmapLookup(cmap_.get(), kSymbolPrivateUse + unicode);
        return glyph;
    }
    double widthOf(uint16_t glyph) const {
        if (metrics_.empty()) return 0;
        return toThousandths(metrics_[std::min<size_t>(glyph, metrics_.size() - 1)].advance);
    }
    double toThousandths(double units) const { return units * kUnitsPerEm / unitsPerEm_; }
    bool isAddressedById() const { return addressedById_; }
    /// The texts address the glyphs by the code or character id that PDF input read, whatever the cmap says.
    void addressById() { addressedById_ = true; }

    const std::array<int16_t, 4>& box() const { return box_; }
    int16_t ascender() const { return ascender_; }
    int16_t descender() const { return descender_; }

private:
    woxTTFReader table(const char* tag) const { return woxTTFUtils::locateTable(font_, &directory_, tag); }

    woxTTFReader font_;
    sfnt_table_directory directory_;
    uint16_t unitsPerEm_ = 1000;
    std::array<int16_t, 4> box_ = {};
    int16_t ascender_ = 0, descender_ = 0;
    std::vector<tt_longMetrics> metrics_;
    std::unique_ptr<tt_cmap> cmap_;
    bool symbolic_ = false;
    bool addressedById_ = false;
};

/// A TrueType or OpenType file, embedded whole. The codes of its texts are glyph ids, so every character it has can
/// be shown, in or out of Windows-1252.
class TrueTypeFont : public woxPDFOutputFont {
public:
    /// `unnamed` names a font whose file does not name it.
    /// A program that PDF input read comes with `input`: its glyph is the one that the input's code or character id
    /// names through `glyphIds`, and it is laid out by the input's widths.
    TrueTypeFont(zpdf::File& file, zpdf::Ref object, woxBytes data, const woxTTFRepresentation& names,
                 std::vector<uint16_t> glyphIds = {}, const std::string& unnamed = {},
                 std::optional<InputFontMetrics> input = std::nullopt)
        : woxPDFOutputFont(object, nameOf(names, unnamed)),
          data_(std::move(data)),
          glyphs_(data_, name().c_str()),
          glyphIds_(std::move(glyphIds)),
          input_(std::move(input)) {
        if (input_) glyphs_.addressById();
        font_.name = name();
        zpdf::FontDescriptor& descriptor = font_.descriptor;
        const auto& box = glyphs_.box();
        descriptor.boundingBox = {glyphs_.toThousandths(box[0]), glyphs_.toThousandths(box[1]),
                                  glyphs_.toThousandths(box[2]), glyphs_.toThousandths(box[3])};
        descriptor.ascent = glyphs_.toThousandths(glyphs_.ascender());
        descriptor.descent = glyphs_.toThousandths(glyphs_.descender());
        const tt_os2__table* os2 = names.getOS2Table();
        descriptor.capHeight = os2 && os2->version >= 2 && os2->sCapHeight > 0 ? glyphs_.toThousandths(os2->sCapHeight)
                                                                               : descriptor.ascent;
        if (const tt_post_table* post = names.getPostTable()) descriptor.italicAngle = post->italicAngle;
        descriptor.fixedPitch = names.isFixedPitch();
        descriptor.italic = names.isItalic();
        descriptor.bold = names.isBold();
        const bool openType = asText(woxByteSpan(data_).first(std::min<size_t>(4, data_.size()))) == "OTTO";
        descriptor.program = zpdf::addFontProgram(
            file, openType ? zpdf::FontProgram::Kind::CIDKeyedCFF : zpdf::FontProgram::Kind::TrueType, data_);
    }

    size_t codeSize() const override { return 2; }
    bool drawsByCode() const override { return glyphs_.isAddressedById(); }

    double encode(const woxPDFGlyph& glyph, double /*wanted*/, std::string& codes) override {
        const uint16_t id = glyphs_.glyphOf(glyph, glyphIds_);
        codes += static_cast<char>(id >> 8);
        codes += static_cast<char>(id & 0xFF);
        auto [character, added] = font_.characters.try_emplace(id);
        if (added) {
            character->second.glyphId = id;
            character->second.width = glyphs_.widthOf(id);
            character->second.unicode = unicodeOf(glyph);
        }
        return character->second.width;
    }

    std::optional<double> widthOf(const woxPDFGlyph& glyph) const override {
        if (input_) {
            if (const std::optional<double> width = input_->widthOf(inputCodeOf(glyph))) return width;
        }
        return glyphs_.widthOf(glyphs_.glyphOf(glyph, glyphIds_));
    }

    void write(zpdf::File& file) override {
        if (font_.characters.empty()) font_.characters.try_emplace(0);
        zpdf::writeFont(file, object(), font_);
    }

private:
    static std::string nameOf(const woxTTFRepresentation& names, const std::string& unnamed) {
        std::string name = names.getPSFontName() ? names.getPSFontName() : unnamed;
        std::ranges::replace(name, ' ', '-');
        return name;
    }

    woxBytes data_;
    TrueTypeGlyphs glyphs_;
    std::vector<uint16_t> glyphIds_;
    std::optional<InputFontMetrics> input_;
    zpdf::CompositeFont font_;
};

// ---- Programs that a PDF embedded, again

/// A Type 1 program or a CFF program, bare or in an OpenType file, that a PDF embedded for a font of one byte per
/// code, embedded again as it came. Each code of the input shows the glyph it showed there: the same code, under the
/// glyph name that the input's encoding gave it, with the input's width.
class EmbeddedSimpleFont : public woxPDFOutputFont {
public:
    EmbeddedSimpleFont(zpdf::File& file, zpdf::Ref object, std::string name, woxByteSpan program, ProgramKind kind,
                       InputFontMetrics metrics, const woxAFPFont& font)
        : woxPDFOutputFont(object, std::move(name)), metrics_(std::move(metrics)) {
        font_.name = this->name();
        font_.winAnsiBase = false;
        zpdf::FontDescriptor descriptor = metrics_.descriptor(font);
        if (kind == ProgramKind::Type1) {
            if (const std::optional<zpdf::Rect> box = programBoundingBox(program)) descriptor.boundingBox = *box;
            // A program that a PDF embedded is most often a subset, whose glyphs the descriptor must list.
            for (const std::string& glyph : woxType1PFBParser::glyphNames(program)) descriptor.charSet += "/" + glyph;
        }
        descriptor.program = zpdf::addFontProgram(
            file, kind == ProgramKind::Type1 ? zpdf::FontProgram::Kind::Type1 : zpdf::FontProgram::Kind::CFF, program);
        font_.descriptor = descriptor;
    }

    bool drawsByCode() const override { return true; }

    double encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) override {
        const auto code = static_cast<uint8_t>(std::clamp(inputCodeOf(glyph), 0, 255));
        codes += static_cast<char>(code);
        auto [character, added] = font_.characters.try_emplace(code);
        if (added) {
            character->second.width = metrics_.widthOf(code).value_or(wanted);
            character->second.glyphName = metrics_.glyphNameOf(code);
        }
        if (character->second.unicode.empty()) character->second.unicode = unicodeOf(glyph);
        return character->second.width;
    }

    std::optional<double> widthOf(const woxPDFGlyph& glyph) const override {
        return metrics_.widthOf(std::clamp(inputCodeOf(glyph), 0, 255));
    }

    void write(zpdf::File& file) override {
        if (font_.characters.empty()) font_.characters.try_emplace(' ');
        zpdf::writeFont(file, object(), font_);
    }

private:
    InputFontMetrics metrics_;
    zpdf::SimpleFont font_;
};

/// A CFF program, bare or in an OpenType file, that a PDF embedded for a CID-keyed font, embedded again as it came:
/// the codes are the input's character ids, which name the same glyphs in the program, with the input's widths.
class EmbeddedCIDFont : public woxPDFOutputFont {
public:
    EmbeddedCIDFont(zpdf::File& file, zpdf::Ref object, std::string name, woxByteSpan program, InputFontMetrics metrics,
                    const woxAFPFont& font)
        : woxPDFOutputFont(object, std::move(name)), metrics_(std::move(metrics)) {
        font_.name = this->name();
        font_.descriptor = metrics_.descriptor(font);
        font_.descriptor.program = zpdf::addFontProgram(file, zpdf::FontProgram::Kind::CIDKeyedCFF, program);
    }

    size_t codeSize() const override { return 2; }
    bool drawsByCode() const override { return true; }

    double encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) override {
        const auto cid = static_cast<uint16_t>(std::clamp(inputCodeOf(glyph), 0, 0xFFFF));
        codes += static_cast<char>(cid >> 8);
        codes += static_cast<char>(cid & 0xFF);
        auto [character, added] = font_.characters.try_emplace(cid);
        if (added) character->second.width = metrics_.widthOf(cid).value_or(wanted);
        if (character->second.unicode.empty()) character->second.unicode = unicodeOf(glyph);
        return character->second.width;
    }

    std::optional<double> widthOf(const woxPDFGlyph& glyph) const override {
        return metrics_.widthOf(std::clamp(inputCodeOf(glyph), 0, 0xFFFF));
    }

    void write(zpdf::File& file) override {
        if (font_.characters.empty()) font_.characters.try_emplace(0);
        zpdf::writeFont(file, object(), font_);
    }

private:
    InputFontMetrics metrics_;
    zpdf::CompositeFont font_;
};

// ---- Finding what a text's font stands for

woxAFPFont* fontOf(const woxTextObject& text) {
    if (text.getAfpFont()) return text.getAfpFont();
    woxRes* mapped = text.getMappedFont() ? text.getMappedFont()->getMappedRes() : nullptr;
    return mapped && mapped->getType() == woxRes::ResType::Font ? static_cast<woxAFPFont*>(mapped) : nullptr;
}

const woxCodePage* codePageOf(const woxTextObject& text, woxAFPFont& font) {
    if (const woxMappedRes* mapped = text.getMappedFont(); mapped && mapped->getMappedCodePage()) {
        return mapped->getMappedCodePage();
    }
    return font.getMappedCodePage();
}

bool isStandardFontName(const std::string& name) {
    static const char* const kNames[] = {"Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
                                         "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
                                         "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
                                         "Symbol",      "ZapfDingbats"};
    return std::ranges::any_of(kNames, [&](const char* known) { return name == known; });
}

std::optional<woxBytes> containerData(woxAFPFont& font) {
    auto* resource = dynamic_cast<woxResObjectContainer*>(font.getFontData());
    auto* container = resource ? dynamic_cast<woxContainerObject*>(resource->getFirstObject()) : nullptr;
    if (!container) return std::nullopt;
    if (!container->getData().empty()) return woxBytes(container->getData().begin(), container->getData().end());
    const char* path = container->getFileName();
    return path ? woxUtils::readFile(path) : std::nullopt;
}

/// The names and tables of a TrueType or OpenType program that a PDF embedded.
std::unique_ptr<woxTTFRepresentation> embeddedProgram(woxByteSpan data, const char* path) {
    woxTTFParser parser;
    parser.setName(path);
    parser.setLogStream(&theLog());
    parser.setQuietMode(theIni().isQuiet());
    parser.setParseWidth(false);
    parser.setEmbeddedInPDF(true);
    return parser.parseFont(data);
}

/// The glyph of each character id that PDF input found for a font embedded in it; empty when it found none.
std::vector<uint16_t> glyphIdsOf(woxAFPFont& font) {
    de::tarn::ips::FontResource* resource = font.getFontResource();
    const de::tarn::ips::EncodingTableResource* table = resource ? resource->getFirstEncodingTableResource() : nullptr;
    if (!table) return {};
    std::vector<uint16_t> ids;
    ids.reserve(table->getEncondingTable().size());
    for (const auto& entry : table->getEncondingTable()) ids.push_back(entry ? entry->glyphIndex : 0);
    return ids;
}

}  // namespace

woxPDFFonts::woxPDFFonts(woxVisitor& visitor, woxPDFCanvas& canvas)
    : visitor_(visitor), canvas_(canvas), standardFaces_(orEmpty(theIni().getExtFontDir())) {}

woxPDFFonts::~woxPDFFonts() = default;

std::string woxPDFFonts::standardFontFor(const woxAFPFont* font) {
    const std::string face = lowered(font ? font->getFontTypeFaceName() : nullptr);
    const std::string name = lowered(font ? font->getName() : nullptr);
    const auto faceHas = [&face](std::string_view part) { return face.find(part) != std::string::npos; };
    // Their characters are no letters that another face could show.
    if (face.starts_with("symbol")) return "Symbol";
    if (face.starts_with("zapfdingbats") || face.starts_with("dingbats")) return "ZapfDingbats";
    const bool bold = font && font->isBold();
    const bool italic = font && font->isItalic();
    const bool fixed =
        faceHas("courier") || faceHas("gothic") || faceHas("prestige") || faceHas("ocr") || faceHas("proprinter");
    const bool serif = !fixed && (faceHas("times") || faceHas("roman") || faceHas("serif") || faceHas("garamond") ||
                                  faceHas("century") || name.find("times") != std::string::npos);
    if (fixed)
        return bold && italic ? "Courier-BoldOblique" : bold ? "Courier-Bold" : italic ? "Courier-Oblique" : "Courier";
    if (serif && !faceHas("sans")) {
        return bold && italic ? "Times-BoldItalic" : bold ? "Times-Bold" : italic ? "Times-Italic" : "Times-Roman";
    }
    return bold && italic ? "Helvetica-BoldOblique"
           : bold         ? "Helvetica-Bold"
           : italic       ? "Helvetica-Oblique"
                          : "Helvetica";
}

woxPDFOutputFont* woxPDFFonts::find(const std::string& key) const {
    const auto found = current_.find(key);
    return found == current_.end() ? nullptr : found->second;
}

woxPDFOutputFont& woxPDFFonts::keep(const std::string& key, std::unique_ptr<woxPDFOutputFont> font, bool fromInput) {
    woxPDFOutputFont& kept = *fonts_.emplace_back(std::move(font));
    current_[key] = &kept;
    if (fromInput) inputKeys_.push_back(key);
    return kept;
}

woxPDFOutputFont& woxPDFFonts::fontFor(woxTextObject& text) {
    woxAFPFont* font = fontOf(text);
    if (!font) return standardFont(standardFontFor(nullptr));
    if (woxPDFOutputFont* drawn = characterSetFont(text, *font)) return *drawn;

    using enum WOX_OP_FONT_TYPE;
    woxAFPFont* characterSet = font->getCharacterSetFont() ? font->getCharacterSetFont() : font;
    tagCODEPAGE_USEDCHAR* record = woxVisitor::getCodePageUsedCharObj(&text, characterSet, false);
    // The record says what stands for the character set, for the log and for the texts that follow.
    const auto note = [&](woxPDFOutputFont& chosen, WOX_OP_FONT_TYPE kind, bool embedded,
                          const std::string& file = {}) -> woxPDFOutputFont& {
        if (!record) return chosen;
        record->outputFontType = kind;
        record->renderingFlag = embedded ? WOX_MD_CSR_FLAG::Embed : WOX_MD_CSR_FLAG::Reference;
        record->outputFontName = chosen.name();
        record->outputFontFileName = file;
        return chosen;
    };
    if (woxPDFOutputFont* contained = font->isDataObject() ? containerFont(*font) : nullptr) {
        return note(*contained, TrueType, true);
    }
    const std::string standard = standardFontFor(font);
    // The program that the input embedded shows its glyphs best; one that cannot be used is replaced as a font
    // that the input only names would be.
    if (font->isPDFFont() && font->isFontEmbeded()) {
        WOX_OP_FONT_TYPE kind = NotSet;
        if (woxPDFOutputFont* embedded = embeddedFont(text, *font, kind)) {
            return note(*embedded, kind, true, orEmpty(font->getFontProgramFile()));
        }
        return note(standardFont(standard), DefaultTypeface, canvas_.embedsAllFonts());
    }
    const bool named = isStandardFontName(orEmpty(font->getFontTypeFaceName()));
    // The faces of Symbol and ZapfDingbats map their own codes, not the characters, so their programs serve best
    // with those codes: as the standard font, whatever name the input gives it ("SymbolMT").
    const bool symbolic = woxPDFStandardFonts::isSymbolic(standard);
    if (!symbolic && (!named || canvas_.embedsAllFonts())) {
        std::string file;
        WOX_OP_FONT_TYPE kind = NotSet;
        if (woxPDFOutputFont* mapped = mappedFileFont(*font, file, kind)) return note(*mapped, kind, true, file);
    }
    return note(standardFont(standard), named || symbolic ? Standard : DefaultTypeface, canvas_.embedsAllFonts());
}

woxPDFOutputFont& woxPDFFonts::namedFont(const char* name) {
    return standardFont(isStandardFontName(name) ? name : standardFontFor(nullptr));
}

woxPDFOutputFont* woxPDFFonts::characterSetFont(woxTextObject& text, woxAFPFont& font) {
    // A rule of the mapping definition may ask for a mapped font in the place of the character set's own glyphs.
    if (!font.isType3() && font.getRenderingFlag() != WOX_MD_CSR_FLAG::AFPFont) return nullptr;
    // Without a record of its characters the font cannot show its own glyphs, and another stands in.
    woxAFPFont* glyphSource = font.getCharacterSetFont();
    if (!glyphSource || !woxVisitor::getCodePageUsedCharObj(&text, glyphSource, false)) return nullptr;
    if (visitor_.checkAFPResources(&text, &font) != 1) return nullptr;
    woxAFPFont& characterSet = *font.getCharacterSetFont();
    tagCODEPAGE_USEDCHAR* record = woxVisitor::getCodePageUsedCharObj(&text, &characterSet, true);
    const woxAFPFontRepresentation* glyphs = characterSet.getAFPRepresentation();
    const woxCodePage* codePage = codePageOf(text, font);
    const std::string key = formatText("afp|%s|%s|%d", orEmpty(characterSet.getCharacterSetName()),
                                       record->codePageName.c_str(), record->fontSubsetId);

    switch (glyphs->getPatTechId()) {
    case woxPatternTechnology::Raster: {
        auto* type3 = static_cast<Type3Font*>(find(key));
        if (!type3) {
            // The procedures are drawn in thousandths of the character set's own size.
            const std::string name = orEmpty(characterSet.getCharacterSetName());
            const double pointSize = glyphs->getHeight() / 10.0;
            type3 = static_cast<Type3Font*>(
                &keep(key, std::make_unique<Type3Font>(canvas_.file().reserve(), name, pointSize), true));
        }
        type3->update(characterSet, codePage, *record);
        record->outputFontType = WOX_OP_FONT_TYPE::Type3;
        record->outputFontName = type3->name();
        return type3;
    }
    case woxPatternTechnology::Type1: {
        auto* type1 = static_cast<Type1Font*>(find(key));
        if (!type1) {
            type1 = static_cast<Type1Font*>(
                &keep(key, std::make_unique<Type1Font>(canvas_.file(), canvas_.file().reserve(), characterSet), true));
        }
        type1->update(*record);
        record->outputFontType = WOX_OP_FONT_TYPE::Type1;
        record->renderingFlag = WOX_MD_CSR_FLAG::AFPFont;
        record->outputFontName = type1->name();
        return type1;
    }
    default: return nullptr;
    }
}

std::vector<woxPDFOutputFont*> woxPDFFonts::chunkFonts(woxTextObject& text) {
    woxAFPFont* font = fontOf(text);
    woxAFPFont* characterSet = font ? font->getCharacterSetFont() : nullptr;
    const woxAFPFontRepresentation* glyphs = characterSet ? characterSet->getAFPRepresentation() : nullptr;
    if (!glyphs || glyphs->getPatTechId() != woxPatternTechnology::CIDKeyed || !glyphs->isValidCIDFontData()) return {};

    const woxCodePage* codePage = codePageOf(text, *font);
    const int wholeText = text.getFontSubsetId();
    std::vector<woxPDFOutputFont*> fonts;
    for (const _zul_text_chunk& chunk : text.getTextChunks()) {
        text.setFontSubsetId(chunk.fontSubsetId);
        woxPDFOutputFont* component = componentFont(text, *font, *characterSet, codePage, chunk);
        text.setFontSubsetId(wholeText);
        if (!component) {
            logText(LogFlag::Font, "\n==>CS=%s Warning! The font of subset %d is missing; the text is substituted",
                    orEmpty(characterSet->getCharacterSetName()), chunk.fontSubsetId);
            return {};
        }
        fonts.push_back(component);
    }
    return fonts;
}

woxPDFOutputFont* woxPDFFonts::componentFont(woxTextObject& text, woxAFPFont& font, woxAFPFont& characterSet,
                                             const woxCodePage* codePage, const _zul_text_chunk& chunk) {
    const _cid_raf_bfrange* range =
        characterSet.getAFPRepresentation()->getCIDFontData()->getFontRangeCollection(chunk.fontSubsetId);
    const _cid_font_entity* program = chunk.entity ? chunk.entity : range ? range->getEntity() : nullptr;
    if (!range || !program || program->data.empty()) return nullptr;
    tagCODEPAGE_USEDCHAR* record = woxVisitor::getCodePageUsedCharObj(&text, &characterSet, false);
    if (!record || visitor_.checkAFPResources(&text, &font) != 1) return nullptr;

    const std::string key = formatText("cid|%s|%s|%d", orEmpty(characterSet.getCharacterSetName()),
                                       record->codePageName.c_str(), record->fontSubsetId);
    auto* component = static_cast<CIDComponentFont*>(find(key));
    if (!component) {
        component = static_cast<CIDComponentFont*>(
            &keep(key, std::make_unique<CIDComponentFont>(canvas_.file(), canvas_.file().reserve(), *program), true));
    }
    component->update(characterSet, codePage, *range, *record);
    record->outputFontType = WOX_OP_FONT_TYPE::CIDOutline;
    record->renderingFlag = WOX_MD_CSR_FLAG::AFPFont;
    record->outputFontName = component->name();
    return component;
}

woxPDFOutputFont* woxPDFFonts::containerFont(woxAFPFont& font) {
    const std::string key = formatText("container|%s", orEmpty(font.getFontTypeFaceName()));
    if (woxPDFOutputFont* known = find(key)) return known;
    std::optional<woxBytes> data = containerData(font);
    if (!data || data->empty()) return nullptr;

    woxTTFParser parser;
    parser.setName(font.getFontTypeFaceName());
    parser.setLogStream(&theLog());
    parser.setQuietMode(theIni().isQuiet());
    const std::unique_ptr<woxTTFRepresentation> names = parser.parseFont(*data);
    return &keep(
        key, std::make_unique<TrueTypeFont>(canvas_.file(), canvas_.file().reserve(), std::move(*data), *names), true);
}

woxPDFOutputFont* woxPDFFonts::mappedFileFont(woxAFPFont& font, std::string& file, WOX_OP_FONT_TYPE& kind) {
    std::string metricFile, dataFile;
    WOX_FONT_TYPE type = WOX_FT_NONE;
    const int found =
        woxVisitor::findExternalFontFile(&font, nullptr, font.isBold(), font.isItalic(), font.getAliasNamesList(),
                                         metricFile, dataFile, true, true, &type, false);
    if (found != woxUtils::kFontFileFound) return nullptr;
    file = dataFile;
    kind = type == WOX_FT_TRUETYPE   ? WOX_OP_FONT_TYPE::TrueType
           : type == WOX_FT_OPENTYPE ? WOX_OP_FONT_TYPE::OpenType
                                     : WOX_OP_FONT_TYPE::Type1;
    return fileFont(dataFile, metricFile, type, glyphIdsOf(font),
                    font.isPDFFont() ? orEmpty(font.getFontTypeFaceName()) : nullptr);
}

woxPDFOutputFont* woxPDFFonts::embeddedFont(const woxTextObject& text, woxAFPFont& font, WOX_OP_FONT_TYPE& kind) {
    const char* path = font.getFontProgramFile();
    // The file is the input's, which a later input may use again for another font.
    const std::string key = formatText("embedded|%s", orEmpty(path));
    if (woxPDFOutputFont* known = find(key)) return known;
    if (unusable_.contains(key)) return nullptr;

    const char* name = orEmpty(font.getFontTypeFaceName());
    const auto unusable = [&](const std::string& reason) -> woxPDFOutputFont* {
        unusable_.insert(key);
        warnLineAndLog(LogFlag::Font,
                       "Warning! The program that the PDF embeds for the font %s cannot be used (%s); a standard "
                       "font stands in for it",
                       name, reason.c_str());
        theResources().countUndrawnObject();
        return nullptr;
    };
    errno = 0;
    std::optional<woxBytes> program = path ? woxUtils::readFile(path) : std::nullopt;
    if (!program) return unusable(formatText("%s: %s", orEmpty(path), std::strerror(errno)));

    const bool cidKeyed = de::tarn::ips::isCIDKeyed(font.getFontType());
    const ProgramKind programKind = programKindOf(*program);
    if (programKind == ProgramKind::Unknown) return unusable("it is no Type 1, CFF, TrueType or OpenType program");
    if (programKind == ProgramKind::TrueType) {
        kind = WOX_OP_FONT_TYPE::TrueType;
        std::vector<uint16_t> glyphIds = glyphIdsOf(font);
        // PDF input knows which glyph of its program each code or character id stands for, where the font's cmap
        // may say otherwise; without its map of a font of one byte per code, the cmap must do.
        std::optional<InputFontMetrics> input;
        if (cidKeyed || !glyphIds.empty()) input.emplace(font, text);
        try {
            const std::unique_ptr<woxTTFRepresentation> names = embeddedProgram(*program, path);
            if (!names) return unusable("its tables cannot be read");
            return &keep(key,
                         std::make_unique<TrueTypeFont>(canvas_.file(), canvas_.file().reserve(), std::move(*program),
                                                        *names, std::move(glyphIds), name, std::move(input)),
                         true);
        } catch (woxException* caught) {
            const std::unique_ptr<woxException> error(caught);
            return unusable(orEmpty(error->getExcMsg()));
        } catch (const zpdf::Error& error) {
            return unusable(error.what());
        }
    }

    // A Type 1 or CFF program, bare or in an OpenType file: its glyphs are named by the codes' glyph names, or by
    // character ids.
    if (cidKeyed && programKind == ProgramKind::Type1) return unusable("a CID-keyed Type 1 program");
    kind = cidKeyed                               ? WOX_OP_FONT_TYPE::CIDOutline
           : programKind == ProgramKind::OpenType ? WOX_OP_FONT_TYPE::OpenType
                                                  : WOX_OP_FONT_TYPE::Type1;
    std::string ownName = programKind == ProgramKind::Type1 ? programFontName(*program) : std::string();
    if (ownName.empty()) ownName = name;
    try {
        InputFontMetrics metrics(font, text);
        std::unique_ptr<woxPDFOutputFont> made;
        if (cidKeyed) {
            made = std::make_unique<EmbeddedCIDFont>(canvas_.file(), canvas_.file().reserve(), ownName, *program,
                                                     std::move(metrics), font);
        } else {
            made = std::make_unique<EmbeddedSimpleFont>(canvas_.file(), canvas_.file().reserve(), ownName, *program,
                                                        programKind, std::move(metrics), font);
        }
        return &keep(key, std::move(made), true);
    } catch (const zpdf::Error& error) {
        return unusable(error.what());
    }
}

woxPDFOutputFont* woxPDFFonts::fileFont(const std::string& path, const std::string& metricPath, int type,
                                        std::vector<uint16_t> glyphIds, const char* embeddedName) {
    const bool type1 = type == WOX_FT_TYPE1 || type == WOX_FT_PFM || type == WOX_FT_PFB;
    if (!type1 && type != WOX_FT_TRUETYPE && type != WOX_FT_OPENTYPE) {
        logText(LogFlag::Font, "\n==>Warning! Font file %s is not Type 1, TrueType or OpenType and is not embedded",
                path.c_str());
        return nullptr;
    }
    const std::string key = "file|" + path;
    if (woxPDFOutputFont* known = find(key)) return known;

    std::optional<woxBytes> data = woxUtils::readFile(path.c_str());
    if (!data) throwMessage(ErrorId::FileOpenFailed, path.c_str(), std::strerror(errno));
    if (type1) {
        const auto* metrics = dynamic_cast<const woxType1PFMRepresentation*>(
            visitor_.parseFontFile(metricPath.c_str(), WOX_FT_TYPE1, true));
        if (!metrics || !metrics->getPFMHeader() || !metrics->getPFMExtTextMetrics()) {
            failFont(metricPath.c_str(), "The font metrics cannot be read");
        }
        return &keep(key, std::make_unique<Type1FileFont>(canvas_.file(), canvas_.file().reserve(), *data, *metrics),
                     false);
    }
    std::unique_ptr<woxTTFRepresentation> program = embeddedName ? embeddedProgram(*data, path.c_str()) : nullptr;
    const auto* names = program ? program.get()
                                : dynamic_cast<const woxTTFRepresentation*>(
                                      visitor_.parseFontFile(path.c_str(), static_cast<WOX_FONT_TYPE>(type), false));
    if (!names) failFont(path.c_str(), "The font file cannot be read");
    return &keep(key,
                 std::make_unique<TrueTypeFont>(canvas_.file(), canvas_.file().reserve(), std::move(*data), *names,
                                                std::move(glyphIds), orEmpty(embeddedName)),
                 false);
}

woxPDFOutputFont& woxPDFFonts::standardFont(const std::string& name) {
    const std::string key = "standard|" + name;
    if (woxPDFOutputFont* known = find(key)) return *known;
    const woxPDFStandardFonts::Face* face = standardFaces_.find(name);
    const bool embedded = canvas_.embedsAllFonts();
    if (embedded && !face) {
        const std::string reason =
            "the font " + name + " cannot be embedded: its program is not in " + orEmpty(theIni().getExtFontDir());
        throwMessage(ErrorId::PdfLibrary, reason.c_str());
    }
    return keep(key, std::make_unique<StandardFont>(canvas_.file().reserve(), name, face, embedded, facePrograms_),
                false);
}

void woxPDFFonts::forgetResources() {
    for (const std::string& key : inputKeys_) current_.erase(key);
    inputKeys_.clear();
}

void woxPDFFonts::finish() {
    if (std::exchange(finished_, true)) return;
    for (const auto& font : fonts_) font->write(canvas_.file());
}
