#include "deplibs/wox/libfont/Parser/woxTTFParser.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxConsole.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxFontUtils.h"
#include "deplibs/wox/libfont/Parser/woxTTFCMapParser.h"
#include "deplibs/wox/libfont/Parser/woxTTFGlyphParser.h"

namespace {

enum NameId : uint16_t { kFamilyName = 1, kPostScriptName = 6 };
enum Platform : uint16_t { kMacintosh = 1, kWindows = 3 };
constexpr uint16_t kMacRoman = 0;
constexpr uint16_t kWindowsUnicode = 1;
constexpr uint16_t kWindowsWansung = 5;
constexpr uint16_t kAnyLanguage = 0xFFFF;
constexpr uint16_t kNameBufferLength = 256;

constexpr uint16_t kItalicSelection = 0x0001;
constexpr uint16_t kBoldSelection = 0x0020;
constexpr uint16_t kBoldStyle = 0x0001;
constexpr uint16_t kItalicStyle = 0x0002;

enum PostVersion : uint32_t {
    kPostNames = 0x00010000,
    kPostOwnNames = 0x00020000,
    kPostOffsets = 0x00025000,
    kPostNoNames = 0x00030000,
};

const std::array<const char*, 258> kStandardMacNames = {
    ".notdef",
    ".null",
    "nonmarkingreturn",
    "space",
    "exclam",
    "quotedbl",
    "numbersign",
    "dollar",
    "percent",
    "ampersand",
    "quotesingle",
    "parenleft",
    "parenright",
    "asterisk",
    "plus",
    "comma",
    "hyphen",
    "period",
    "slash",
    "zero",
    "one",
    "two",
    "three",
    "four",
    "five",
    "six",
    "seven",
    "eight",
    "nine",
    "colon",
    "semicolon",
    "less",
    "equal",
    "greater",
    "question",
    "at",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "bracketleft",
    "backslash",
    "bracketright",
    "asciicircum",
    "underscore",
    "grave",
    "a",
    "b",
    "c",
    "d",
    "e",
    "f",
    "g",
    "h",
    "i",
    "j",
    "k",
    "l",
    "m",
    "n",
    "o",
    "p",
    "q",
    "r",
    "s",
    "t",
    "u",
    "v",
    "w",
    "x",
    "y",
    "z",
    "braceleft",
    "bar",
    "braceright",
    "asciitilde",
    "Adieresis",
    "Aring",
    "Ccedilla",
    "Eacute",
    "Ntilde",
    "Odieresis",
    "Udieresis",
    "aacute",
    "agrave",
    "acircumflex",
    "adieresis",
    "atilde",
    "aring",
    "ccedilla",
    "eacute",
    "egrave",
    "ecircumflex",
    "edieresis",
    "iacute",
    "igrave",
    "icircumflex",
    "idieresis",
    "ntilde",
    "oacute",
    "ograve",
    "ocircumflex",
    "odieresis",
    "otilde",
    "uacute",
    "ugrave",
    "ucircumflex",
    "udieresis",
    "dagger",
    "degree",
    "cent",
    "sterling",
    "section",
    "bullet",
    "paragraph",
    "germandbls",
    "registered",
    "copyright",
    "trademark",
    "acute",
    "dieresis",
    "notequal",
    "AE",
    "Oslash",
    "infinity",
    "plusminus",
    "lessequal",
    "greaterequal",
    "yen",
    "mu",
    "partialdiff",
    "summation",
    "product",
    "pi",
    "integral",
    "ordfeminine",
    "ordmasculine",
    "Omega",
    "ae",
    "oslash",
    "questiondown",
    "exclamdown",
    "logicalnot",
    "radical",
    "florin",
    "approxequal",
    "Delta",
    "guillemotleft",
    "guillemotright",
    "ellipsis",
    "nonbreakingspace",
    "Agrave",
    "Atilde",
    "Otilde",
    "OE",
    "oe",
    "endash",
    "emdash",
    "quotedblleft",
    "quotedblright",
    "quoteleft",
    "quoteright",
    "divide",
    "lozenge",
    "ydieresis",
    "Ydieresis",
    "fraction",
    "currency",
    "guilsinglleft",
    "guilsinglright",
    "fi",
    "fl",
    "daggerdbl",
    "periodcentered",
    "quotesinglbase",
    "quotedblbase",
    "perthousand",
    "Acircumflex",
    "Ecircumflex",
    "Aacute",
    "Edieresis",
    "Egrave",
    "Iacute",
    "Icircumflex",
    "Idieresis",
    "Igrave",
    "Oacute",
    "Ocircumflex",
    "apple",
    "Ograve",
    "Uacute",
    "Ucircumflex",
    "Ugrave",
    "dotlessi",
    "circumflex",
    "tilde",
    "macron",
    "breve",
    "dotaccent",
    "ring",
    "cedilla",
    "hungarumlaut",
    "ogonek",
    "caron",
    "Lslash",
    "lslash",
    "Scaron",
    "scaron",
    "Zcaron",
    "zcaron",
    "brokenbar",
    "Eth",
    "eth",
    "Yacute",
    "yacute",
    "Thorn",
    "thorn",
    "minus",
    "multiply",
    "onesuperior",
    "twosuperior",
    "threesuperior",
    "onehalf",
    "onequarter",
    "threequarters",
    "franc",
    "Gbreve",
    "gbreve",
    "Idotaccent",
    "Scedilla",
    "scedilla",
    "Cacute",
    "cacute",
    "Ccaron",
    "ccaron",
    "dcroat",
};

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

/// A string of a Windows name record, which is UTF-16BE. Stray surrogates become U+FFFD.
std::string fromUtf16(std::string_view bytes) {
    std::string text;
    const auto unit = [&](size_t i) { return static_cast<char16_t>(uint8_t(bytes[i]) << 8 | uint8_t(bytes[i + 1])); };
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t first = unit(i);
        if (first >= 0xD800 && first < 0xDC00 && i + 3 < bytes.size()) {
            const char16_t second = unit(i + 2);
            if (second >= 0xDC00 && second < 0xE000) {
                appendUtf8(text, 0x10000 + ((char32_t{first} - 0xD800) << 10) + (second - 0xDC00));
                i += 2;
                continue;
            }
        }
        appendUtf8(text, first >= 0xD800 && first < 0xE000 ? U'\uFFFD' : first);
    }
    return text;
}

/// A 16.16 angle in whole degrees, cut toward zero.
int italicAngleOf(uint32_t fixed) {
    double angle = (fixed >> 16) + (fixed & 0xFFFF) / 65536.0;
    if ((fixed >> 16) > 0x7FFF) angle -= 65536;
    return static_cast<int>(angle);
}

}  // namespace

const std::array<const char*, 258>& woxTTFParser::standardMacGlyphNames() {
    return kStandardMacNames;
}

int woxTTFParser::getFontType(const char* path, WOX_FONT_TYPE* type) {
    return woxFontUtils::getTrueTypeFontType(path, type);
}

std::unique_ptr<woxFontRepresentation> woxTTFParser::parse(const char* path) {
    if (!path) {
        constexpr const char* kNoName = "Error! NULL Filename parameter passed to woxTTFParser::parse()";
        if (logWants(LogFlag::Detail)) getLogStream()->logInfo("%s", kNoName);
        if (!getQuietMode()) std::fprintf(pSTDERR, "%s\n", kNoName);
        return nullptr;
    }
    setName(path);
    if (tracing()) getLogStream()->log("\n\tParsing True Type File \"%s\"", path);
    errno = 0;
    const std::optional<woxBytes> file = woxUtils::readFile(path);
    if (!file) throwMessage(ErrorId::FileOpenFailed, path, std::strerror(errno));
    return parseFont(*file);
}

std::unique_ptr<woxFontRepresentation> woxTTFParser::parse(woxIOStream* stream) {
    if (!stream) {
        const std::string text =
            formatText("Error! NULL IOStream passed to woxTTFParser::parse(). Name:%s", orEmpty(getName()));
        if (logWants(LogFlag::Detail)) getLogStream()->logInfo("%s", text.c_str());
        if (!getQuietMode()) std::fprintf(pSTDERR, "%s\n", text.c_str());
        return nullptr;
    }
    return parseFont(woxFontUtils::readRest(*stream));
}

std::unique_ptr<woxTTFRepresentation> woxTTFParser::parseFont(woxByteSpan file) {
    font_ = woxTTFReader(file, getName());
    representation_ = std::make_unique<woxTTFRepresentation>();
    woxTTFRepresentation& font = *representation_;
    font.setName(getName());

    readTableDirectory();
    if (!mayLack("OS/2")) {
        const tt_os2__table os2 = readOS2Table();
        font.setOS2Table(os2);
        if (os2.usWeightClass >= 100 && os2.usWeightClass <= 300) font.setLight(true);
        if (os2.usWeightClass >= 600 && os2.usWeightClass <= 900) font.setBold(true);
        if (os2.fsSelection & kItalicSelection) font.setItalic(true);
        if (os2.fsSelection & kBoldSelection) font.setBold(true);
    }
    const tt_head_table head = readHeadTable();
    font.setHeadTable(head);
    if (!font.getOS2Table()) {
        // The style bits of `head` agree with those of `OS/2` in every font that has both.
        if (head.macStyle & kBoldStyle) font.setBold(true);
        if (head.macStyle & kItalicStyle) font.setItalic(true);
    }
    if (!mayLack("post")) {
        const tt_post_table post = readPostTable();
        if (post.isFixedPitch != 0) font.setFixedPitch(true);
        font.setPostTable(post);
    }

    const bool named = !mayLack("name");
    const std::string psName = named ? getFontName(kNameBufferLength, kPostScriptName) : "";
    if (psName.empty() && !embeddedInPDF_) raise("PostScript name is not given");
    if (!psName.empty()) font.setPSFontName(psName.c_str());
    const std::string winName = named ? getFontName(kNameBufferLength, kFamilyName) : "";
    if (winName.empty() && !embeddedInPDF_) raise("Windows font name is not given");
    if (!winName.empty()) font.setWinFontName(winName.c_str());

    if (isParseWidth()) {
        font.setHheaTable(readHheaTable());
        font.setMaxpTable(readMaxpTable());
        font.setVheaTable(readVheaTable());
        readBuiltinEncoding();
    }
    if (tracing()) {
        getLogStream()->log("\n\tPostScript Name: \"%s\"", psName.c_str());
        getLogStream()->log("\n\tWindows Font Name: \"%s\"", winName.c_str());
    }
    directory_ = {};
    return std::move(representation_);
}

bool woxTTFParser::mayLack(const char* tag) const {
    return embeddedInPDF_ && woxTTFUtils::findTableIndex(&directory_, tag) < 0;
}

void woxTTFParser::readTableDirectory() {
    woxTTFReader reader = font_;
    reader.seek(0);
    directory_ = woxTTFUtils::readTableDirectory(reader);
    const auto beyondTheEnd = [&](const sfnt_table& table) {
        return uint64_t{table.offset} + table.length > font_.bytes().size();
    };
    for (const sfnt_table& table : directory_.tables) {
        if (!beyondTheEnd(table)) continue;
        // A program that a PDF embeds is read as its readers read it: a directory entry beyond the data, which
        // producers leave behind when they drop tables, is none, and only a table that is needed and missing fails.
        if (!embeddedInPDF_) raise(formatText("Table %s lies beyond the end of the file", table.tag.data()));
        if (logWants(LogFlag::Detail)) {
            getLogStream()->logInfo("Warning! A table of the directory lies beyond the end of the font. Name:%s",
                                    orEmpty(getName()));
        }
    }
    std::erase_if(directory_.tables, beyondTheEnd);
    directory_.numTables = static_cast<uint16_t>(directory_.tables.size());
    if (!tracing()) return;
    getLogStream()->log("\n\t\tTable Information");
    for (size_t i = 0; i < directory_.tables.size(); ++i) {
        const sfnt_table& table = directory_.tables[i];
        getLogStream()->logInfo("Nr=%02zu. %4s - chksm= 0x%8X, offset= 0x%08X, len=0x%X (%u)", i, table.tag.data(),
                                table.checksum, table.offset, table.length, table.length);
    }
}

void woxTTFParser::traceFields(const char* format, std::initializer_list<std::pair<const char*, long>> fields) const {
    if (!tracing()) return;
    for (const auto& [name, value] : fields) getLogStream()->logInfo(format, name, value);
}

tt_os2__table woxTTFParser::readOS2Table() {
    woxTTFReader reader = table("OS/2");
    tt_os2__table os2{};
    os2.version = reader.u16();
    os2.xAvgCharWidth = reader.s16();
    os2.usWeightClass = reader.u16();
    os2.usWidthClass = reader.u16();
    for (int16_t* field :
         {&os2.fsType, &os2.ySubscriptXSize, &os2.ySubscriptYSize, &os2.ySubscriptXOffset, &os2.ySubscriptYOffset,
          &os2.ySuperscriptXSize, &os2.ySuperscriptYSize, &os2.ySuperscriptXOffset, &os2.ySuperscriptYOffset,
          &os2.yStrikeoutSize, &os2.yStrikeoutPosition, &os2.sFamilyClass}) {
        *field = reader.s16();
    }
    std::ranges::copy(reader.take(os2.panose.size()), os2.panose.begin());
    os2.ulUnicodeRange1 = reader.u32();
    os2.ulUnicodeRange2 = reader.u32();
    os2.ulUnicodeRange3 = reader.u32();
    os2.ulUnicodeRange4 = reader.u32();
    std::ranges::copy(reader.take(os2.achVendID.size()), os2.achVendID.begin());
    os2.fsSelection = reader.u16();
    os2.usFirstCharIndex = reader.u16();
    os2.usLastCharIndex = reader.u16();
    os2.sTypoAscender = reader.s16();
    os2.sTypoDescender = reader.s16();
    os2.sTypoLineGap = reader.s16();
    os2.usWinAscent = reader.u16();
    os2.usWinDescent = reader.u16();
    // Some producers of PDF subsets write the table of version 0 under a later version number; the fields that such
    // a table lacks stay 0.
    constexpr size_t kVersion1Fields = 8, kVersion2Fields = 10;
    if (os2.version >= 1 && reader.remaining() >= kVersion1Fields) {
        os2.ulCodePageRange1 = reader.u32();
        os2.ulCodePageRange2 = reader.u32();
    }
    if (os2.version >= 2 && reader.remaining() >= kVersion2Fields) {
        os2.sxHeight = reader.s16();
        os2.sCapHeight = reader.s16();
        os2.usDefaultChar = reader.u16();
        os2.usBreakChar = reader.u16();
        os2.usMaxContext = reader.u16();
    }
    traceOS2Table(os2);
    return os2;
}

void woxTTFParser::traceOS2Table(const tt_os2__table& os2) const {
    if (!tracing()) return;
    woxLogStream& log = *getLogStream();
    const auto fields = [&](std::initializer_list<std::pair<const char*, long>> values) {
        for (const auto& [name, value] : values) {
            // These two are written without the blank that ends the others.
            const bool bare =
                std::string_view(name) == "ySuperscriptXOffset" || std::string_view(name) == "ySuperscriptYOffset";
            log.logInfo(bare ? "%s:%ld" : "%s:%ld ", name, value);
        }
    };
    log.log("\n\t\tOS2 Table Information:");
    log.logInfo("version:0x%08X ", os2.version);
    fields({{"xAvgCharWidth", os2.xAvgCharWidth},
            {"usWeightClass", os2.usWeightClass},
            {"usWidthClass", os2.usWidthClass},
            {"fsType", os2.fsType},
            {"ySubscriptXSize", os2.ySubscriptXSize},
            {"ySubscriptYSize", os2.ySubscriptYSize},
            {"ySubscriptXOffset", os2.ySubscriptXOffset},
            {"ySubscriptYOffset", os2.ySubscriptYOffset},
            {"ySuperscriptXSize", os2.ySuperscriptXSize},
            {"ySuperscriptYSize", os2.ySuperscriptYSize},
            {"ySuperscriptXOffset", os2.ySuperscriptXOffset},
            {"ySuperscriptYOffset", os2.ySuperscriptYOffset},
            {"yStrikeoutSize", os2.yStrikeoutSize},
            {"yStrikeoutPosition", os2.yStrikeoutPosition},
            {"sFamilyClass", os2.sFamilyClass}});
    log.log("\n\t\t\t\t\tpanose: ");
    for (const uint8_t value : os2.panose) log.log("%d ", value);
    fields({{"ulUnicodeRange1", os2.ulUnicodeRange1},
            {"ulUnicodeRange2", os2.ulUnicodeRange2},
            {"ulUnicodeRange3", os2.ulUnicodeRange3},
            {"ulUnicodeRange4", os2.ulUnicodeRange4}});
    log.log("\n\t\t\tachVendID: ");
    for (const uint8_t value : os2.achVendID) log.log("%c ", value);
    fields({{"fsSelection", os2.fsSelection},
            {"usFirstCharIndex", os2.usFirstCharIndex},
            {"usLastCharIndex", os2.usLastCharIndex},
            {"sTypoAscender", os2.sTypoAscender},
            {"sTypoDescender", os2.sTypoDescender},
            {"sTypoLineGap", os2.sTypoLineGap},
            {"usWinAscent", os2.usWinAscent},
            {"usWinDescent", os2.usWinDescent},
            {"ulCodePageRange1", os2.ulCodePageRange1},
            {"ulCodePageRange2", os2.ulCodePageRange2},
            {"sxHeight", os2.sxHeight},
            {"sCapHeight", os2.sCapHeight},
            {"usDefaultChar", os2.usDefaultChar},
            {"usBreakChar", os2.usBreakChar},
            {"usMaxContext", os2.usMaxContext}});
}

tt_head_table woxTTFParser::readHeadTable() {
    woxTTFReader reader = table("head");
    tt_head_table head{};
    head.version = reader.u32();
    head.fontRevision = reader.u32();
    head.checkSumAdjustment = reader.u32();
    head.magicNumber = reader.u32();
    head.flags = reader.u16();
    head.unitsPerEm = reader.u16();
    std::ranges::copy(reader.take(8), head.created.begin());
    std::ranges::copy(reader.take(8), head.modified.begin());
    head.xMin = reader.s16();
    head.yMin = reader.s16();
    head.xMax = reader.s16();
    head.yMax = reader.s16();
    head.macStyle = reader.u16();
    head.lowestRecPPEM = reader.u16();
    head.fontDirectionHint = reader.s16();
    head.indexToLocFormat = reader.s16();
    head.glyphDataFormat = reader.s16();
    if (tracing()) {
        getLogStream()->log("\n\t\tHead Table Information");
        getLogStream()->logInfo("version:0x%08X", head.version);
    }
    traceFields("%s:%ld", {{"fontRevision", head.fontRevision},
                           {"checkSumAdjustment", head.checkSumAdjustment},
                           {"magicNumber", head.magicNumber},
                           {"flags", head.flags},
                           {"unitsPerEm", head.unitsPerEm},
                           {"xMin", head.xMin},
                           {"yMin", head.yMin},
                           {"xMax", head.xMax},
                           {"yMax", head.yMax},
                           {"macStyle", head.macStyle},
                           {"lowestRecPPEM", head.lowestRecPPEM},
                           {"fontDirectionHint", head.fontDirectionHint},
                           {"indexToLocFormat", head.indexToLocFormat},
                           {"glyphDataFormat", head.glyphDataFormat}});
    return head;
}

tt_maxp_table woxTTFParser::readMaxpTable() {
    constexpr uint32_t kTrueTypeVersion = 0x00010000;
    woxTTFReader reader = table("maxp");
    tt_maxp_table maxp{};
    maxp.version = reader.u32();
    maxp.numGlyphs = reader.u16();
    if (maxp.version != kTrueTypeVersion) return maxp;
    for (uint16_t* field :
         {&maxp.maxPoints, &maxp.maxContours, &maxp.maxComponentPoints, &maxp.maxComponentContours, &maxp.maxZones,
          &maxp.maxTwilightPoints, &maxp.maxStorage, &maxp.maxFunctionDefs, &maxp.maxInstructionDefs,
          &maxp.maxStackElements, &maxp.maxSizeOfInstructions, &maxp.maxComponentElements, &maxp.maxComponentDepth}) {
        *field = reader.u16();
    }
    return maxp;
}

tt_hhea_table woxTTFParser::readHheaTable() {
    woxTTFReader reader = table("hhea");
    tt_hhea_table hhea{};
    hhea.version = reader.u32();
    hhea.ascender = reader.s16();
    hhea.descender = reader.s16();
    hhea.lineGap = reader.s16();
    hhea.advanceWidthMax = reader.u16();
    for (int16_t* field : {&hhea.minLeftSideBearing, &hhea.minRightSideBearing, &hhea.xMaxExtent, &hhea.caretSlopeRise,
                           &hhea.caretSlopeRun}) {
        *field = reader.s16();
    }
    for (int16_t& field : hhea.reserved) field = reader.s16();
    hhea.metricDataFormat = reader.s16();
    hhea.numberOfHMetrics = reader.u16();
    return hhea;
}

std::optional<tt_vhea_table> woxTTFParser::readVheaTable() {
    if (woxTTFUtils::findTableIndex(&directory_, "vmtx") < 0) return std::nullopt;
    woxTTFReader reader = table("vhea");
    tt_vhea_table vhea{};
    vhea.version = reader.u32();
    for (int16_t* field : {&vhea.vertTypoAscender, &vhea.vertTypoDescender, &vhea.vertTypoLineGap,
                           &vhea.advanceHeightMax, &vhea.minTopSideBearing, &vhea.minBottomSideBearing,
                           &vhea.yMaxExtent, &vhea.caretSlopeRise, &vhea.caretSlopeRun, &vhea.caretOffset}) {
        *field = reader.s16();
    }
    for (int16_t& field : vhea.reserved) field = reader.s16();
    vhea.numOfLongVerMetrics = reader.u16();
    return vhea;
}

tt_VORG_table woxTTFParser::readVORGTable() {
    woxTTFReader reader = table("VORG");
    tt_VORG_table vorg{};
    if (reader.u16() == 1) reader.skip(2);
    vorg.defaultVertOriginY = reader.s16();
    const uint16_t count = reader.u16();
    reader.requireRecords(count, 4);
    vorg.entries.resize(count);
    for (tt_VORG_table::Entry& entry : vorg.entries) entry = {reader.u16(), reader.s16()};
    return vorg;
}

tt_post_table woxTTFParser::readPostTable() {
    woxTTFReader reader = table("post");
    tt_post_table post{};
    post.version = reader.u32();
    post.italicAngle = italicAngleOf(reader.u32());
    post.underlinePosition = reader.s16();
    post.underlineThickness = reader.s16();
    post.isFixedPitch = reader.u32();
    post.minMemType42 = reader.u32();
    post.maxMemType42 = reader.u32();
    post.minMemType1 = reader.u32();
    post.maxMemType1 = reader.u32();

    switch (post.version) {
    case kPostNames: post.glyphNames.assign(kStandardMacNames.begin(), kStandardMacNames.end()); break;
    case kPostOffsets:
        if (logWants(LogFlag::Detail))
            getLogStream()->logInfo("Warning! TrueType 'Post' version 2.5 found (deprecated)");
        break;
    case kPostOwnNames:
    case kPostNoNames: break;
    default:
        // The glyphs of a program that a PDF embeds are reached by its codes, not by these names: its readers draw
        // it whatever the version says.
        if (embeddedInPDF_) {
            if (logWants(LogFlag::Detail)) {
                getLogStream()->logInfo(
                    "Warning! Unknown Post Table Version: 0x%08X, read as one without names. "
                    "File Name:%s",
                    post.version, orEmpty(getName()));
            }
            post.version = kPostNoNames;
            break;
        }
        if (logWants(LogFlag::Detail)) {
            getLogStream()->logInfo("Error! Unknown Post Table Version: 0x%08X. File Name:%s", post.version,
                                    orEmpty(getName()));
        }
        raise("Unknown Post Table Version");
    }
    if (tracing()) {
        getLogStream()->log("\n\t\tPost Table Information");
        getLogStream()->logInfo("Version: 0x%08X", post.version);
    }
    traceFields("%s: %ld", {{"italicAngle", post.italicAngle},
                            {"underlinePosition", post.underlinePosition},
                            {"underlineThickness", post.underlineThickness},
                            {"isFixedPitch", post.isFixedPitch},
                            {"minMemType42", post.minMemType42},
                            {"maxMemType42", post.maxMemType42},
                            {"minMemType1", post.minMemType1},
                            {"maxMemType1", post.maxMemType1}});
    return post;
}

int woxTTFParser::readV2PostNames(tt_post_table& post) {
    constexpr size_t kFixedPart = 32;
    constexpr uint16_t kLastStandardIndex = 257;
    woxTTFReader reader = table("post");
    reader.seek(kFixedPart);
    const uint16_t glyphCount = reader.u16();
    reader.requireRecords(glyphCount, 2);
    std::vector<uint16_t> indexes(glyphCount);
    size_t ownNames = 0;
    for (uint16_t& index : indexes) {
        index = reader.u16();
        if (index > 0x7FFF) {
            if (logWants(LogFlag::Detail)) {
                getLogStream()->logInfo("Warning! TrueTypes post table name index %u > 32767", index);
            }
            index = 0;
        }
        if (index > kLastStandardIndex) ++ownNames;
    }
    std::vector<std::string> names;
    for (size_t i = 0; i < ownNames && reader.remaining() > 0; ++i) {
        names.emplace_back(asText(reader.take(reader.u8())));
    }
    post.glyphNames.clear();
    for (const uint16_t index : indexes) {
        if (index <= kLastStandardIndex) {
            post.glyphNames.emplace_back(kStandardMacNames[index]);
        } else if (index - kLastStandardIndex - 1u < names.size()) {
            post.glyphNames.push_back(names[index - kLastStandardIndex - 1u]);
        } else {
            if (logWants(LogFlag::Detail)) {
                getLogStream()->logInfo("Warning! Invalid glyph name index number: %u (>= %zu)", index,
                                        names.size() + kLastStandardIndex + 1);
            }
            return -1;
        }
    }
    return 0;
}

std::string woxTTFParser::getValueFromNameTable(uint16_t bufferLength, uint16_t platformID, uint16_t encodingID,
                                                uint16_t languageID, uint16_t nameID) {
    std::string value = rawValue(bufferLength, platformID, encodingID, languageID, nameID);
    // The text ends at its first zero byte, as a C string would.
    return value.substr(0, value.find('\0'));
}

std::string woxTTFParser::rawValue(uint16_t bufferLength, uint16_t platformID, uint16_t encodingID, uint16_t languageID,
                                   uint16_t nameID) {
    woxTTFReader reader = table("name");
    if (const uint16_t format = reader.u16(); format != 0 && logWants(LogFlag::Detail)) {
        getLogStream()->logInfo("Warning! Expecting Zero. Unexpected value:%d.", format);
    }
    constexpr uint64_t kRecordSize = 12;
    uint16_t count = reader.u16();
    const uint16_t stringOffset = reader.u16();
    // The names of a program that a PDF embeds may be missing, and so may those that its table cannot hold.
    if (embeddedInPDF_) count = static_cast<uint16_t>(std::min<uint64_t>(count, reader.remaining() / kRecordSize));
    reader.requireRecords(count, kRecordSize);
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t platform = reader.u16(), encoding = reader.u16(), language = reader.u16(), name = reader.u16();
        uint16_t length = reader.u16();
        const uint16_t offset = reader.u16();
        if (platform != platformID || encoding != encodingID || name != nameID ||
            (languageID != kAnyLanguage && language != languageID)) {
            continue;
        }
        if (bufferLength > 0 && length > bufferLength - 1) {
            if (logWants(LogFlag::Detail)) {
                getLogStream()->logInfo(
                    "Warning! Buffer passed to  woxTTFParser::getValueFromNameTable() to store value "
                    "of name id %d is small, trucating to a length of %d",
                    nameID, bufferLength);
            }
            length = static_cast<uint16_t>(bufferLength - 1);
        }
        woxTTFReader text = reader;
        text.seek(uint64_t{stringOffset} + offset);
        return std::string(asText(text.take(length)));
    }
    return {};
}

std::string woxTTFParser::getFontName(uint16_t bufferLength, int nameID) {
    const auto id = static_cast<uint16_t>(nameID);
    const auto windows = [&](uint16_t encoding, uint16_t language) {
        return fromUtf16(rawValue(bufferLength, kWindows, encoding, language, id));
    };
    std::string name = getValueFromNameTable(bufferLength, kMacintosh, kMacRoman, 0, id);
    if (name.empty()) name = windows(kWindowsUnicode, 0x409);
    if (name.empty()) name = windows(kWindowsWansung, 0x412);
    if (!name.empty()) return name;
    if (logWants(LogFlag::Detail)) {
        getLogStream()->logInfo("Warning! No valid %s name available",
                                nameID == kPostScriptName ? "PostScript" : "Windows font");
    }
    name = getValueFromNameTable(bufferLength, kMacintosh, kMacRoman, kAnyLanguage, id);
    if (name.empty()) name = getValueFromNameTable(bufferLength, kMacintosh, kMacRoman, 0, kFamilyName);
    return name;
}

void woxTTFParser::readBuiltinEncoding() {
    woxTTFRepresentation& font = *representation_;
    const woxTTFCMapParser cmaps(font_, &directory_, getLogStream());
    const char* mapName = "MAC-Roman";
    std::unique_ptr<tt_cmap> cmap = cmaps.cmapRead(kMacintosh, kMacRoman);
    if (!cmap) {
        mapName = "Windows-UCS2";
        cmap = cmaps.cmapRead(kWindows, kWindowsUnicode);
    }
    if (!cmap) raise("Neither MAC-Roman nor Windows-UCS-2 cmap sub table exists in given font");

    constexpr int kCodes = 256;
    const woxTTFGlyphParser subset(font_, &directory_, getLogStream());
    tt_glyphs glyphs = subset.buildInit();
    std::array<uint16_t, kCodes> newIds{};
    for (int code = 0; code < kCodes; ++code) {
        const uint16_t fontGid = cmaps.cmapLookup(cmap.get(), code);
        if (fontGid == 0) continue;
        const uint16_t known = woxTTFGlyphParser::findGlyph(glyphs, fontGid);
        newIds[code] = known != 0 ? known : subset.addGlyph(glyphs, fontGid, static_cast<uint16_t>(code + 1));
    }

    tt_head_table head = *font.getHeadTable();
    tt_hhea_table hhea = *font.getHheaTable();
    tt_maxp_table maxp = *font.getMaxpTable();
    // Without `OS/2` the vertical metrics of glyphs without `vmtx` come from the horizontal header.
    tt_os2__table os2{};
    if (font.getOS2Table()) {
        os2 = *font.getOS2Table();
    } else {
        os2.sTypoAscender = hhea.ascender;
        os2.sTypoDescender = hhea.descender;
    }
    if (subset.buildTables(glyphs, head, hhea, maxp, os2, font.getVheaTable()) < 0) {
        raise(formatText("Unable to read %s CMAP sub table", mapName));
    }
    font.setHeadTable(head);
    font.setHheaTable(hhea);
    font.setMaxpTable(maxp);

    std::vector<int16_t> widths(kCodes);
    for (int code = 0; code < kCodes; ++code) {
        const tt_glyph_record& record = glyphs.records[woxTTFGlyphParser::getIndex(glyphs, newIds[code])];
        widths[code] = static_cast<int16_t>(std::floor(0.5 + record.advanceWidth * 1000.0 / glyphs.unitsPerEm));
    }
    font.setFirstUsedChar(0);
    font.setLastUsedChar(kCodes - 1);
    font.setUsedCharWidthArray(std::move(widths));
}

std::string woxTTFParser::convertTag(uint32_t value) {
    std::string tag(4, ' ');
    for (size_t i = 0; i < 4; ++i) tag[i] = static_cast<char>(value >> (24 - 8 * i));
    return tag;
}
