#include "pdfext/woxPDFFontFacts.h"

#include <GlobalParams.h>
#include <XRef.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

#include "deplibs/wox/common/woxText.h"

namespace {

/// Direct font objects have made-up ids from this generation on.
constexpr int kDirectObjectGeneration = 100000;

struct EncodingName {
    const char* library;
    const char* ours;
};

/// The library's names of a base encoding, and ours.
constexpr EncodingName kBaseEncodings[] = {
    {"WinAnsi", "WinAnsi"}, {"MacRoman", "MacRoman"},         {"MacExpert", "MacExpert"}, {"Standard", "Standard"},
    {"Symbol", "Symbol"},   {"ZapfDingbats", "zapfDingbats"}, {"Builtin", "Built-in"},
};

constexpr EncodingName kTextEncodings[] = {
    {"WinAnsi", "WinAnsi"},   {"MacRoman", "MacRoman"}, {"MacExpert", "MacExpert"},       {"Standard", "AdobeStandard"},
    {"Built-in", "Built-in"}, {"Symbol", "Symbol"},     {"zapfDingbats", "zapfDingbats"},
};

/// Adobe's standard encoding, whose table the library keeps to itself.
constexpr std::array<const char*, 256> kStandardEncoding = [] {
    std::array<const char*, 256> names{};
    constexpr const char* kPrintable[] = {
        "space",       "exclam",
        "quotedbl",    "numbersign",
        "dollar",      "percent",
        "ampersand",   "quoteright",
        "parenleft",   "parenright",
        "asterisk",    "plus",
        "comma",       "hyphen",
        "period",      "slash",
        "zero",        "one",
        "two",         "three",
        "four",        "five",
        "six",         "seven",
        "eight",       "nine",
        "colon",       "semicolon",
        "less",        "equal",
        "greater",     "question",
        "at",          "A",
        "B",           "C",
        "D",           "E",
        "F",           "G",
        "H",           "I",
        "J",           "K",
        "L",           "M",
        "N",           "O",
        "P",           "Q",
        "R",           "S",
        "T",           "U",
        "V",           "W",
        "X",           "Y",
        "Z",           "bracketleft",
        "backslash",   "bracketright",
        "asciicircum", "underscore",
        "quoteleft",   "a",
        "b",           "c",
        "d",           "e",
        "f",           "g",
        "h",           "i",
        "j",           "k",
        "l",           "m",
        "n",           "o",
        "p",           "q",
        "r",           "s",
        "t",           "u",
        "v",           "w",
        "x",           "y",
        "z",           "braceleft",
        "bar",         "braceright",
        "asciitilde",
    };
    for (int i = 0; i < 95; ++i) names[32 + i] = kPrintable[i];
    constexpr std::pair<int, const char*> kHigh[] = {
        {161, "exclamdown"},
        {162, "cent"},
        {163, "sterling"},
        {164, "fraction"},
        {165, "yen"},
        {166, "florin"},
        {167, "section"},
        {168, "currency"},
        {169, "quotesingle"},
        {170, "quotedblleft"},
        {171, "guillemotleft"},
        {172, "guilsinglleft"},
        {173, "guilsinglright"},
        {174, "fi"},
        {175, "fl"},
        {177, "endash"},
        {178, "dagger"},
        {179, "daggerdbl"},
        {180, "periodcentered"},
        {182, "paragraph"},
        {183, "bullet"},
        {184, "quotesinglbase"},
        {185, "quotedblbase"},
        {186, "quotedblright"},
        {187, "guillemotright"},
        {188, "ellipsis"},
        {189, "perthousand"},
        {191, "questiondown"},
        {193, "grave"},
        {194, "acute"},
        {195, "circumflex"},
        {196, "tilde"},
        {197, "macron"},
        {198, "breve"},
        {199, "dotaccent"},
        {200, "dieresis"},
        {202, "ring"},
        {203, "cedilla"},
        {205, "hungarumlaut"},
        {206, "ogonek"},
        {207, "caron"},
        {208, "emdash"},
        {225, "AE"},
        {227, "ordfeminine"},
        {232, "Lslash"},
        {233, "Oslash"},
        {234, "OE"},
        {235, "ordmasculine"},
        {241, "ae"},
        {245, "dotlessi"},
        {248, "lslash"},
        {249, "oslash"},
        {250, "oe"},
        {251, "germandbls"},
    };
    for (const auto& [code, name] : kHigh) names[code] = name;
    return names;
}();

/// Whether the encoding names the code's glyph as the standard encoding does.
bool isStandardName(int code, const char* name) {
    const char* standard = kStandardEncoding[code];
    const bool blank = !name || std::string_view(name) == ".notdef";
    return standard ? !blank && std::string_view(name) == standard : blank;
}

/// Whether each of the 256 names of the encoding is that of the standard encoding.
bool isStandardEncoding(char** names) {
    for (int code = 0; code < 256; ++code) {
        if (!isStandardName(code, names[code])) return false;
    }
    return true;
}

/// The font file's own encoding is called the standard one when it is exactly that.
std::string ourBaseName(const std::string& libraryName, GfxFont* font) {
    if (libraryName == "Builtin" && font && !font->isCIDFont() &&
        isStandardEncoding(static_cast<Gfx8BitFont*>(font)->getEncoding())) {
        return "Standard";
    }
    for (const EncodingName& name : kBaseEncodings) {
        if (libraryName == name.library) return name.ours;
    }
    return "Standard";
}

/// The library calls an encoding "Custom" as soon as it has /Differences, so the base comes from the font loaded
/// again without them.
std::string baseEncodingWithoutDifferences(GfxFont* font, XRef* xref, Dict* fontDict) {
    // The library names the base of the font as loaded, so it is loaded once more without the differences.
    Object copy(fontDict->copy(xref));
    Object encoding = copy.dictLookup("Encoding");
    if (encoding.isDict()) {
        Object base = encoding.dictLookup("BaseEncoding");
        if (base.isName()) {
            copy.dictSet("Encoding", std::move(base));
        } else {
            copy.dictRemove("Encoding");
        }
    }
    const std::unique_ptr<GfxFont> plain =
        GfxFont::makeFont(xref, font->getTag().c_str(), *font->getID(), copy.getDict());
    return plain ? ourBaseName(plain->getEncodingName(), plain.get()) : "Standard";
}

/// Whether /Encoding is a name or a dictionary with a /BaseEncoding name.
bool namesBaseEncoding(Dict* fontDict) {
    const Object encoding = fontDict->lookup("Encoding");
    return encoding.isName() || (encoding.isDict() && encoding.dictLookup("BaseEncoding").isName());
}

/// The base encoding that the /Encoding dictionary names, as the library takes it over the font program's own; null
/// when it names none that the library knows.
const char* namedBaseEncoding(Dict* fontDict) {
    const Object encoding = fontDict->lookup("Encoding");
    const Object base = encoding.isDict() ? encoding.dictLookup("BaseEncoding") : Object();
    if (!base.isName()) return nullptr;
    constexpr EncodingName kNamedBases[] = {
        {"WinAnsiEncoding", "WinAnsi"}, {"MacRomanEncoding", "MacRoman"}, {"MacExpertEncoding", "MacExpert"}};
    for (const EncodingName& name : kNamedBases) {
        if (base.isName(name.library)) return name.ours;
    }
    return nullptr;
}

/// Whether the base under the font's differences is its program's own encoding, and not the standard one, as a code
/// that the differences leave shows. Without a base named, the library takes a Type 1 program's own encoding, or the
/// standard one when the program does not load: a code left unlike the standard encoding's tells the first.
bool keepsAnEncodingOfItsProgram(GfxFont* font, const woxPDFFontFacts& facts, Dict* fontDict) {
    const GfxFontType type = font->getType();
    Ref program;
    if ((type != fontType1 && type != fontType1C) || !font->getEmbeddedFontID(&program) ||
        namesBaseEncoding(fontDict)) {
        return false;
    }
    char** names = static_cast<Gfx8BitFont*>(font)->getEncoding();
    for (int code = 0; code < 256; ++code) {
        if (!facts.customEncodingFlag[code] && !isStandardName(code, names[code])) return true;
    }
    return false;
}

/// The base encoding under the differences: the one named, or the font program's own where a code that they leave
/// tells it; the font is loaded again without them to tell the rest, which reads its program once more.
std::string baseEncodingUnderDifferences(GfxFont* font, const woxPDFFontFacts& facts, XRef* xref, Dict* fontDict) {
    if (const char* named = namedBaseEncoding(fontDict)) return named;
    if (keepsAnEncodingOfItsProgram(font, facts, fontDict)) return "Built-in";
    return baseEncodingWithoutDifferences(font, xref, fontDict);
}

void readDifferences(woxPDFFontFacts& facts, Dict* fontDict) {
    Object encoding = fontDict->lookup("Encoding");
    if (!encoding.isDict()) return;
    Object differences = encoding.dictLookup("Differences");
    if (!differences.isArray()) return;
    facts.customEncoding = true;
    int code = 0;
    for (int i = 0; i < differences.arrayGetLength(); ++i) {
        Object item = differences.arrayGet(i);
        if (item.isInt()) {
            code = item.getInt();
        } else if (item.isName()) {
            if (code >= 0 && code <= 255) facts.customEncodingFlag[code] = 1;
            ++code;
        }
    }
}

void readCIDWidths(woxPDFFontFacts& facts, Dict* fontDict) {
    Object descendants = fontDict->lookup("DescendantFonts");
    if (!descendants.isArray() || descendants.arrayGetLength() < 1) return;
    Object descendant = descendants.arrayGet(0);
    if (!descendant.isDict()) return;
    Object defaultWidth = descendant.dictLookup("DW");
    if (defaultWidth.isNum()) facts.defaultWidth = defaultWidth.getNum();
    Object system = descendant.dictLookup("CIDSystemInfo");
    if (Object supplement = system.isDict() ? system.dictLookup("Supplement") : Object(); supplement.isInt()) {
        facts.supplement = std::max(0, supplement.getInt());
    }
    Object widths = descendant.dictLookup("W");
    if (!widths.isArray()) return;
    facts.widthArrayExists = true;
    for (int i = 0; i + 1 < widths.arrayGetLength();) {
        Object first = widths.arrayGet(i);
        Object next = widths.arrayGet(i + 1);
        if (!first.isInt()) break;
        if (next.isArray()) {
            for (int k = 0; k < next.arrayGetLength(); ++k) {
                Object width = next.arrayGet(k);
                if (!width.isNum()) continue;
                const auto cid = static_cast<uint32_t>(first.getInt() + k);
                facts.widths.push_back({cid, cid, width.getNum()});
            }
            i += 2;
        } else if (next.isInt() && i + 2 < widths.arrayGetLength()) {
            Object width = widths.arrayGet(i + 2);
            if (width.isNum()) {
                facts.widths.push_back(
                    {static_cast<uint32_t>(first.getInt()), static_cast<uint32_t>(next.getInt()), width.getNum()});
            }
            i += 3;
        } else {
            break;
        }
    }
    // A /W array may list its ranges in any order; widths are looked up by binary search on the first CID.
    std::stable_sort(facts.widths.begin(), facts.widths.end(),
                     [](const woxCIDWidthException& a, const woxCIDWidthException& b) { return a.first < b.first; });
}

/// Whether the widths of a CID font of an identity map set one of the narrow characters and one of the wide ones
/// apart. Each code of the font's widths is read through the font for its Unicode value; no more than a Unicode plane
/// of them, so that a range of widths over every code costs no more than a font of that many glyphs.
bool readsNarrowAndWideApart(const GfxCIDFont& font, const woxPDFFontFacts& facts) {
    constexpr std::string_view kNarrow = "iIl.,:;!|", kWide = "mMwW@";
    constexpr uint32_t kCodesRead = 0x10000;
    std::vector<double> narrow, wide;
    uint32_t read = 0;
    for (const woxCIDWidthException& range : facts.widths) {
        for (uint32_t cid = range.first; cid <= range.last && cid < kCodesRead && read < kCodesRead; ++cid, ++read) {
            const char bytes[] = {static_cast<char>(cid >> 8), static_cast<char>(cid & 0xFF)};
            CharCode code = 0;
            const Unicode* unicode = nullptr;
            int length = 0;
            double dx = 0, dy = 0, ox = 0, oy = 0;
            if (font.getNextChar(bytes, sizeof bytes, &code, &unicode, &length, &dx, &dy, &ox, &oy) != sizeof bytes ||
                code != cid || length != 1 || !unicode || unicode[0] > 0x7F || range.width <= 0) {
                continue;
            }
            const char character = static_cast<char>(unicode[0]);
            if (kNarrow.find(character) != std::string_view::npos) narrow.push_back(range.width);
            if (kWide.find(character) != std::string_view::npos) wide.push_back(range.width);
        }
    }
    return std::ranges::any_of(
        narrow, [&wide](double n) { return std::ranges::any_of(wide, [n](double w) { return n != w; }); });
}

bool hasGlyphNamesWithoutUnicode(GfxFont* font) {
    if (font->isCIDFont() || !globalParams) return false;
    char** names = static_cast<Gfx8BitFont*>(font)->getEncoding();
    for (int code = 0; code < 256; ++code) {
        const char* name = names[code];
        if (name && std::string_view(name) != ".notdef" && globalParams->mapNameToUnicodeAll(name) == 0) return true;
    }
    return false;
}

/// The encoding name of `fontEncodingName`, from the facts read.
const char* nameOfTextEncoding(GfxFont* font, const woxPDFFontFacts& facts) {
    if (font->isCIDFont()) return facts.cMapName.empty() ? nullptr : facts.cMapName.c_str();
    const GfxFontType type = font->getType();
    if (type == fontType3 || type == fontUnknownType) return nullptr;
    if ((type == fontTrueType || type == fontTrueTypeOT) && !facts.encodingEntry) {
        return "Built-in";
    }
    for (const EncodingName& name : kTextEncodings) {
        if (equalsIgnoringCase(facts.baseEncodingName, name.library)) return name.ours;
    }
    return "Built-in";
}

bool isAnyOf(const char* name, std::initializer_list<const char*> names) {
    return std::ranges::any_of(names, [name](const char* each) { return equalsIgnoringCase(name, each); });
}

void sortTextEncoding(GfxFont* font, woxPDFFontFacts& facts) {
    woxPDFTextEncoding& encoding = facts.textEncoding;
    encoding.ofCMap = font->isCIDFont();
    const char* name = nameOfTextEncoding(font, facts);
    if (!encoding.ofCMap) encoding.name = name;
    encoding.symbolic = isAnyOf(name, {"Symbol", "zapfDingbats"});
    encoding.latin = isAnyOf(name, {"WinAnsi", "MacRoman", "MacExpert", "AdobeStandard"});
    encoding.standard = encoding.symbolic || encoding.latin;
    encoding.cidIdentity = isAnyOf(name, {"identity-h", "identity-v"});
    encoding.builtIn = equalsIgnoringCase(name, "Built-in");

    if (encoding.symbolic) return;
    if (!font->isCIDFont() || facts.unicodeTable) {
        facts.unicodeValues = true;
        return;
    }
    const GooString* collection = static_cast<GfxCIDFont*>(font)->getCollection();
    facts.unicodeValues =
        font->getToUnicode() && !isAnyOf(collection ? collection->c_str() : "", {"Adobe-Identity", "Adobe-UCS"});
}

woxPDFFontFacts readFromDictionary(GfxFont* font, XRef* xref, Dict* fontDict) {
    woxPDFFontFacts facts;
    facts.nonStdGlyphs = hasGlyphNamesWithoutUnicode(font);
    if (font->isCIDFont()) {
        facts.cMapName = font->getEncodingName();
    } else if (font->getType() != fontType3) {
        facts.baseEncodingName = ourBaseName(font->getEncodingName(), font);
    }
    if (!fontDict) {
        facts.customEncoding = !font->isCIDFont() && font->getEncodingName() == "Custom";
        facts.unicodeTable = font->hasToUnicodeCMap();
        return facts;
    }
    Object descriptor = fontDict->lookup("FontDescriptor");
    if (!descriptor.isDict()) {
        const Object descendants = fontDict->lookup("DescendantFonts");
        if (descendants.isArray() && descendants.arrayGetLength() > 0) {
            const Object first = descendants.arrayGet(0);
            if (first.isDict()) descriptor = first.dictLookup("FontDescriptor");
        }
    }
    facts.fontDescriptor = descriptor.isDict();
    Object toUnicode = fontDict->lookup("ToUnicode");
    facts.unicodeTable = toUnicode.isStream();
    if (font->isCIDFont()) {
        readCIDWidths(facts, fontDict);
        return facts;
    }
    facts.encodingEntry = !fontDict->lookup("Encoding").isNull();
    Object widths = fontDict->lookup("Widths");
    facts.widthArrayExists = widths.isArray();
    readDifferences(facts, fontDict);
    // Differences alone name no base either, so they leave a TrueType font on its own one.
    if ((font->getType() == fontTrueType || font->getType() == fontTrueTypeOT) && !namesBaseEncoding(fontDict)) {
        facts.baseEncodingName = "WinAnsi";
    } else if (facts.customEncoding && font->getType() != fontType3) {
        facts.baseEncodingName = baseEncodingUnderDifferences(font, facts, xref, fontDict);
    }
    return facts;
}

}  // namespace

woxPDFFontFacts woxPDFFontFacts::read(GfxFont* font, XRef* xref) {
    const Ref id = *font->getID();
    if (xref && id.num > 0 && id.gen < kDirectObjectGeneration) {
        Object dict = xref->fetch(id);
        if (dict.isDict()) return read(font, xref, dict.getDict());
    }
    return read(font, xref, nullptr);
}

woxPDFFontFacts woxPDFFontFacts::read(GfxFont* font, XRef* xref, Dict* fontDict) {
    woxPDFFontFacts facts = readFromDictionary(font, xref, fontDict);
    sortTextEncoding(font, facts);
    if (font->isCIDFont() && font->isFixedWidth() && facts.textEncoding.cidIdentity) {
        facts.setsNarrowAndWideApart = readsNarrowAndWideApart(*static_cast<GfxCIDFont*>(font), facts);
    }
    return facts;
}

const woxPDFFontFacts& woxPDFFontFactsCache::get(GfxFont* font, XRef* xref, const std::function<Object()>& fontDict) {
    const Ref id = *font->getID();
    const auto key = std::make_pair(id.num, id.gen);
    if (const auto found = facts_.find(key); found != facts_.end()) {
        found->second.asked = true;
        return found->second.facts;
    }
    const Object dict = fontDict ? fontDict() : Object();
    return facts_
        .emplace(key, Entry{dict.isDict() ? woxPDFFontFacts::read(font, xref, dict.getDict())
                                          : woxPDFFontFacts::read(font, xref)})
        .first->second.facts;
}

void woxPDFFontFactsCache::beginPage() {
    if (facts_.size() > keptFonts_) std::erase_if(facts_, [](const auto& entry) { return !entry.second.asked; });
    for (auto& [key, entry] : facts_) entry.asked = false;
}

const char* fontEncodingName(GfxFont* font, const woxPDFFontFacts& facts) {
    if (!font) return nullptr;
    if (facts.textEncoding.ofCMap) return facts.cMapName.empty() ? nullptr : facts.cMapName.c_str();
    return facts.textEncoding.name;
}
