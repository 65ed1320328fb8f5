#include "core/Builder/PDF/woxPDFStandardFonts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"

namespace {

/// The free faces with the metrics of the standard fonts.
constexpr std::pair<std::string_view, std::string_view> kFaces[] = {
    {"Helvetica", "NimbusSans-Regular"},
    {"Helvetica-Bold", "NimbusSans-Bold"},
    {"Helvetica-Oblique", "NimbusSans-Italic"},
    {"Helvetica-BoldOblique", "NimbusSans-BoldItalic"},
    {"Times-Roman", "NimbusRoman-Regular"},
    {"Times-Bold", "NimbusRoman-Bold"},
    {"Times-Italic", "NimbusRoman-Italic"},
    {"Times-BoldItalic", "NimbusRoman-BoldItalic"},
    {"Courier", "NimbusMonoPS-Regular"},
    {"Courier-Bold", "NimbusMonoPS-Bold"},
    {"Courier-Oblique", "NimbusMonoPS-Italic"},
    {"Courier-BoldOblique", "NimbusMonoPS-BoldItalic"},
    {"Symbol", "StandardSymbolsPS"},
    {"ZapfDingbats", "D050000L"},
};

/// The characters of Windows-1252 from 0x80 to 0x9F; the rest of it is Latin-1.
constexpr std::array<char16_t, 32> kWinAnsiHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

/// From 0x20; empty where WinAnsiEncoding has no glyph.
constexpr std::array<std::string_view, 224> kWinAnsiNames = {
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quotesingle", "parenleft",
    "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash", "zero", "one", "two", "three", "four",
    "five", "six", "seven", "eight", "nine", "colon", "semicolon", "less", "equal", "greater", "question", "at", "A",
    "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X",
    "Y", "Z", "bracketleft", "backslash", "bracketright", "asciicircum", "underscore", "grave", "a", "b", "c", "d", "e",
    "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "braceleft", "bar", "braceright", "asciitilde", "",
    // 0x80
    "Euro", "", "quotesinglbase", "florin", "quotedblbase", "ellipsis", "dagger", "daggerdbl", "circumflex",
    "perthousand", "Scaron", "guilsinglleft", "OE", "", "Zcaron", "", "", "quoteleft", "quoteright", "quotedblleft",
    "quotedblright", "bullet", "endash", "emdash", "tilde", "trademark", "scaron", "guilsinglright", "oe", "", "zcaron",
    "Ydieresis",
    // 0xA0
    "space", "exclamdown", "cent", "sterling", "currency", "yen", "brokenbar", "section", "dieresis", "copyright",
    "ordfeminine", "guillemotleft", "logicalnot", "hyphen", "registered", "macron", "degree", "plusminus",
    "twosuperior", "threesuperior", "acute", "mu", "paragraph", "periodcentered", "cedilla", "onesuperior",
    "ordmasculine", "guillemotright", "onequarter", "onehalf", "threequarters", "questiondown",
    // 0xC0
    "Agrave", "Aacute", "Acircumflex", "Atilde", "Adieresis", "Aring", "AE", "Ccedilla", "Egrave", "Eacute",
    "Ecircumflex", "Edieresis", "Igrave", "Iacute", "Icircumflex", "Idieresis", "Eth", "Ntilde", "Ograve", "Oacute",
    "Ocircumflex", "Otilde", "Odieresis", "multiply", "Oslash", "Ugrave", "Uacute", "Ucircumflex", "Udieresis",
    "Yacute", "Thorn", "germandbls", "agrave", "aacute", "acircumflex", "atilde", "adieresis", "aring", "ae",
    "ccedilla", "egrave", "eacute", "ecircumflex", "edieresis", "igrave", "iacute", "icircumflex", "idieresis", "eth",
    "ntilde", "ograve", "oacute", "ocircumflex", "otilde", "odieresis", "divide", "oslash", "ugrave", "uacute",
    "ucircumflex", "udieresis", "yacute", "thorn", "ydieresis"};

/// The words of a line, into `words`, whose room serves every line of a file of metrics.
void splitWords(std::string_view line, std::vector<std::string_view>& words) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    words.clear();
    for (size_t at = 0; at < line.size();) {
        if (isBlank(line[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < line.size() && !isBlank(line[end])) ++end;
        words.push_back(line.substr(at, end - at));
        at = end;
    }
}

double numberOf(std::string_view word) {
    double value = 0;
    std::from_chars(word.data(), word.data() + word.size(), value);
    return value;
}

/// Reads what a font descriptor needs and the widths from Adobe font metrics.
void readMetrics(std::string_view text, woxPDFStandardFonts::Face& face) {
    zpdf::FontDescriptor& descriptor = face.descriptor;
    std::vector<std::string_view> words;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // Most lines are pairs of kerning, which the output does not use.
        if (line.starts_with("KPX ")) continue;
        splitWords(line, words);
        if (words.size() < 2) continue;
        const std::string_view key = words[0];
        if (key == "FontName") {
            face.name = words[1];
        } else if (key == "FontBBox" && words.size() >= 5) {
            descriptor.boundingBox = {numberOf(words[1]), numberOf(words[2]), numberOf(words[3]), numberOf(words[4])};
        } else if (key == "Ascender") {
            descriptor.ascent = numberOf(words[1]);
        } else if (key == "Descender") {
            descriptor.descent = numberOf(words[1]);
        } else if (key == "CapHeight") {
            descriptor.capHeight = numberOf(words[1]);
        } else if (key == "ItalicAngle") {
            descriptor.italicAngle = numberOf(words[1]);
            descriptor.italic = descriptor.italicAngle != 0;
        } else if (key == "StdVW") {
            descriptor.stemV = numberOf(words[1]);
        } else if (key == "IsFixedPitch") {
            descriptor.fixedPitch = words[1] == "true";
        } else if (key == "Weight") {
            descriptor.bold = words[1] == "Bold";
        } else if (key == "C") {
            // C code ; WX width ; N name ; B ...
            std::string_view name;
            double width = -1;
            // Each field is a key and its values, ended by a semicolon; a glyph may be named "N" itself.
            for (size_t i = 1; i + 1 < words.size(); ++i) {
                if (words[i - 1] != ";") continue;
                if (words[i] == "WX") width = numberOf(words[i + 1]);
                if (words[i] == "N") name = words[i + 1];
            }
            if (!name.empty() && width >= 0) face.widths.emplace(name, width);
        }
    }
}

}  // namespace

woxPDFStandardFonts::woxPDFStandardFonts(std::string directory) : directory_(std::move(directory)) {
    if (!directory_.empty()) woxUtils::checkAndAddSlash(directory_);
}

std::optional<double> woxPDFStandardFonts::Face::widthOf(uint8_t code) const {
    return winAnsiWidths[code];
}

std::optional<double> woxPDFStandardFonts::Face::widthOf(std::string_view glyphName) const {
    const auto found = widths.find(glyphName);
    return found == widths.end() ? std::nullopt : std::optional(found->second);
}

bool woxPDFStandardFonts::isSymbolic(std::string_view standardName) {
    return standardName == "Symbol" || standardName == "ZapfDingbats";
}

const char* woxPDFStandardFonts::winAnsiGlyphName(uint8_t code) {
    const std::string_view name = winAnsiGlyphNameView(code);
    return name.empty() ? nullptr : name.data();
}

std::string_view woxPDFStandardFonts::winAnsiGlyphNameView(uint8_t code) {
    return code < 0x20 ? std::string_view() : kWinAnsiNames[code - 0x20];
}

uint8_t woxPDFStandardFonts::toWinAnsi(char32_t unicode) {
    if ((unicode >= 0x20 && unicode < 0x80) || (unicode >= 0xA0 && unicode <= 0xFF)) return unicode;
    for (size_t i = 0; i < kWinAnsiHigh.size(); ++i) {
        if (kWinAnsiHigh[i] != 0 && kWinAnsiHigh[i] == unicode) return static_cast<uint8_t>(0x80 + i);
    }
    return '?';
}

char32_t woxPDFStandardFonts::fromWinAnsi(uint8_t code) {
    if (code >= 0x80 && code < 0xA0) return kWinAnsiHigh[code - 0x80] ? kWinAnsiHigh[code - 0x80] : U'?';
    return code;
}

std::optional<woxBytes> woxPDFStandardFonts::Face::readProgram() const {
    std::optional<woxBytes> program = woxUtils::readFile(programPath.c_str());
    if (program && program->empty()) return std::nullopt;
    return program;
}

namespace {

bool isReadable(const std::string& path) {
    return std::ifstream(path, std::ios::binary).is_open();
}

/// Whether the file opens and holds at least a byte.
bool hasBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return file.is_open() && file.peek() != std::ifstream::traits_type::eof();
}

std::shared_ptr<const woxPDFStandardFonts::Face> readFace(const std::string& directory,
                                                          const std::string& standardName) {
    const auto* known = std::ranges::find(kFaces, standardName, &std::pair<std::string_view, std::string_view>::first);
    if (known == std::end(kFaces)) return nullptr;
    const std::string base = directory + std::string(known->second);
    std::string program = base + ".t1";
    if (!isReadable(program)) program = base + ".pfb";
    const std::optional<woxBytes> metrics = woxUtils::readFile((base + ".afm").c_str());
    if (!hasBytes(program) || !metrics) return nullptr;

    auto face = std::make_shared<woxPDFStandardFonts::Face>();
    face->name = known->second;
    face->programPath = std::move(program);
    face->descriptor.serif = standardName.starts_with("Times");
    face->descriptor.symbolic = woxPDFStandardFonts::isSymbolic(standardName);
    readMetrics(asText(*metrics), *face);
    if (face->widths.empty()) return nullptr;
    for (size_t code = 0; code < face->winAnsiWidths.size(); ++code) {
        if (const char* name = woxPDFStandardFonts::winAnsiGlyphName(static_cast<uint8_t>(code))) {
            face->winAnsiWidths[code] = face->widthOf(std::string_view(name));
        }
    }
    return face;
}

/// The faces read so far in this process, by folder and standard name.
std::shared_ptr<const woxPDFStandardFonts::Face> sharedFace(const std::string& directory,
                                                            const std::string& standardName) {
    static std::mutex guard;
    static std::map<std::pair<std::string, std::string>, std::shared_ptr<const woxPDFStandardFonts::Face>> faces;
    const std::scoped_lock lock(guard);
    auto [entry, added] = faces.try_emplace({directory, standardName});
    if (added) entry->second = readFace(directory, standardName);
    return entry->second;
}

}  // namespace

const woxPDFStandardFonts::Face* woxPDFStandardFonts::find(const std::string& standardName) {
    auto [entry, added] = faces_.try_emplace(standardName);
    if (added) entry->second = sharedFace(directory_, standardName);
    return entry->second.get();
}
