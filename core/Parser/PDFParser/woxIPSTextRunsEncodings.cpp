#include "core/Parser/PDFParser/woxIPSTextRuns.h"

// The encodings, glyph names and widths that the text of a run goes by.

#include <CharCodeToUnicode.h>
#include <GfxFont.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Fonts/Model/EncodingTableResource.h"
#include "core/DataStructures/Fonts/Model/FontHeader.h"
#include "core/DataStructures/Fonts/Model/FontResource.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/Parser/PDFParser/woxIPSFontSetup.h"
#include "core/Parser/PDFParser/woxIPSOutputDev.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "deplibs/wox/common/woxText.h"

namespace {

using de::tarn::ips::FONT_TYPE;

constexpr float kPointsPerInch = 72;
constexpr int kNoBreakSpace = 0xA0;
/// The code page of most text of simple fonts, known by this very name.
constexpr char kWinAnsi[] = "WinAnsi";

/// The letters of each character of the string, of which the Unicode text has the first; none at all when no
/// character has several.
std::vector<std::u32string> lettersOf(const woxShownString& shown) {
    std::vector<std::u32string> letters;
    if (!shown.hasLetters()) return letters;
    letters.resize(static_cast<size_t>(shown.getCodePointsCount()));
    for (size_t i = 0; i < letters.size(); ++i) {
        const std::span<const uint32_t> values = shown.getLetters(static_cast<int>(i));
        letters[i].assign(values.begin(), values.end());
    }
    return letters;
}

/// Whether one of the bytes has a code of the font's own encoding in the table; none beyond its end.
bool customCodesIn(const de::tarn::ips::EncodingTableResource* table, const unsigned char* bytes, int length) {
    if (!table || table->getEncondingTableLength() <= 0 || !table->hasCustomBytes()) return false;
    const int tableLength = table->getEncondingTableLength();
    for (const unsigned char byte :
         std::span<const unsigned char>(bytes, length > 0 ? static_cast<size_t>(length) : 0)) {
        if (byte >= tableLength) return false;
        if (table->isCustomByte(byte)) return true;
    }
    return false;
}

/// The font as a warning names it: by its name, or by its name in the page's resources when it has none, as a
/// Type 3 font often has not.
std::string warnedNameOf(GfxFont* font) {
    std::string name = woxIPSFontSetup::fontNameOf(font);
    if (name.empty()) name = font->getTag();
    return name;
}

}  // namespace

// ---- Encodings

bool woxIPSTextRuns::isCIDIdentityEncoding(const char* name) {
    return equalsIgnoringCase(name, "identity-h") || equalsIgnoringCase(name, "identity-v");
}

bool woxIPSTextRuns::chkEncSupported(GfxFont* font, const char* name) {
    if (!font) return false;
    return !font->isCIDFont() || isCIDIdentityEncoding(name);
}

bool woxIPSTextRuns::isTextUsesCustomEncoding(woxAFPFont* font, const unsigned char* bytes, int length) {
    if (!font || !bytes) return false;
    const de::tarn::ips::FontResource* resource = font->getFontResource();
    const de::tarn::ips::EncodingCollection* collection = resource ? resource->getEncodingCollection() : nullptr;
    const size_t tables = collection ? collection->size() : 0;
    const char* encoding = font->getEncoding();
    const auto same = [&](const EncodingTable& last) {
        return last.font == font && last.resource == resource && last.collection == collection &&
               last.tables == tables && encoding && last.encoding == encoding;
    };
    if (!lastEncodingTable_ || !same(*lastEncodingTable_)) {
        lastEncodingTable_.reset();
        const auto* table = font->getEncodingTableResource(encoding);
        if (!encoding) return customCodesIn(table, bytes, length);
        lastEncodingTable_ = EncodingTable{font, resource, collection, tables, encoding, table};
    }
    return customCodesIn(lastEncodingTable_->table, bytes, length);
}

int woxIPSTextRuns::getUnicodeANSIText(GfxFont* font, const woxPDFFontFacts& facts, woxAFPFont* afpFont,
                                       const woxShownString& shown, RunText& run) {
    if (shown.bytes().empty() || !font) return -1;
    const char* codePage = facts.textEncoding.standard ? fontEncodingName(font, facts) : "nostdencoding";
    if (facts.customEncoding && !font->isCIDFont() && !facts.unicodeTable && facts.nonStdGlyphs) {
        return textOfCustomGlyphNames(font, shown, codePage, run);
    }
    if (facts.unicodeValues) return textOfUnicodeValues(font, shown, facts, run);
    return textOfGlyphNames(font, afpFont, shown, codePage, run);
}

int woxIPSTextRuns::textOfCustomGlyphNames(GfxFont* font, const woxShownString& shown, const char* codePage,
                                           RunText& run) {
    run.codePage = codePage;
    if (!doesEncodingFileExist(codePage)) {
        run.glyphNamesExist = false;
        if (device_.logsAll()) {
            device_.logStream_->log("Mapping file for \"%s\" does not exist, rasterizing the text\n", codePage);
        }
        return -3;
    }
    std::vector<std::string> names;
    if (getCharName(font, shown, names) < 0) return 0;
    const int mapped = getUnicodeANSI(codePage, names, run.unicode, run.text);
    run.glyphNamesExist = mapped >= shown.getLength();
    if (!run.glyphNamesExist) warnOfCharactersLeftOut(font);
    if (!run.glyphNamesExist && device_.logsAll()) {
        device_.logStream_->log(
            "\nUnicode table not present. Non standard glyphnames used in text are not found in "
            "mapping file for encoding(%s), rasterizing the text >%s<\n",
            codePage, run.text.c_str());
    }
    return 0;
}

int woxIPSTextRuns::textOfUnicodeValues(GfxFont* font, const woxShownString& shown, const woxPDFFontFacts& facts,
                                        RunText& run) {
    const auto recorded = entriesOf(shown.getUnicodes(), shown.getCodePointsCount());
    run.unicode.assign(recorded.begin(), recorded.end());
    // Some producers map the glyphs that have no character, such as the italic letters of a mathematical font, to
    // U+0000, others to the replacement character U+FFFD, which tells no more. Such a glyph can be drawn only from the
    // font's own program, as the text of a font without Unicode values is.
    constexpr int kReplacementCharacter = 0xFFFD;
    Ref program;
    const bool embedded = font->getEmbeddedFontID(&program);
    bool replaced = false, unnamed = false;
    if (embedded) {
        for (int& value : run.unicode) {
            if (value == kReplacementCharacter) value = 0, replaced = true;
            if (value == 0) unnamed = true;
        }
    }
    if (unnamed) {
        run.glyphNamesExist = false;
        // The outputs of text alone lose such characters; the others keep their glyphs.
        const OutputFormat format = ini_.getOutputFormat();
        if (format == OutputFormat::ASCII || format == OutputFormat::HTML) {
            warnOfCharactersLeftOut(font);
        } else {
            warnOfTextWithoutUnicode(font);
        }
    }
    const woxPDFTextEncoding& encoding = facts.textEncoding;
    const char* codePage = "nostdencoding";
    if (facts.customEncoding) {
        codePage = kWinAnsi;
    } else if (encoding.symbolic) {
        codePage = fontEncodingName(font, facts);
    } else if (encoding.standard || encoding.cidIdentity || encoding.builtIn || font->getType() == fontType3 ||
               (font->isCIDFont() && fontEncodingName(font, facts))) {
        codePage = kWinAnsi;
    } else if (device_.logsInfo()) {
        device_.logStream_->log("Warning! Unknown Encoding Type\n");
    }
    run.codePage = codePage;
    // The single-byte text spells a ligature out, which it has no code for. Without one, the sequence holds the
    // recorded values, which the Unicode text holds too unless a replacement character became none.
    const std::vector<uint32_t>& sequence = shown.getUnicodeSequence();
    if (sequence.empty() || (!shown.hasLetters() && !replaced)) return getANSIText(codePage, run.unicode, run.text);
    run.letters = lettersOf(shown);
    sequenceCodes_.assign(sequence.begin(), sequence.end());
    return getANSIText(codePage, sequenceCodes_, run.text);
}

int woxIPSTextRuns::textOfGlyphNames(GfxFont* font, woxAFPFont* afpFont, const woxShownString& shown,
                                     const char* codePage, RunText& run) {
    run.codePage = codePage;
    std::vector<std::string> names;
    if (!font->isCIDFont()) {
        if (getCharName(font, shown, names) >= 0) getUnicodeANSI(codePage, names, run.unicode, run.text);
        return 0;
    }
    const int count = shown.getCodePointsCount();
    int mapped = 0;
    if (getCharNameFromCIDFont(font, afpFont, shown, names) >= 0) {
        mapped = getUnicodeANSI(codePage, names, run.unicode, run.text);
        run.glyphNamesExist = mapped >= count;
    } else {
        run.glyphNamesExist = false;
        getCIDAsGlyphName(shown, names);
        mapped = getUnicodeANSI(codePage, names, run.unicode, run.text);
    }
    // Without a model font the run is not written as text, which is said otherwise.
    if (mapped < count && afpFont) warnOfTextWithoutUnicode(font);
    return 0;
}

int woxIPSTextRuns::getANSIText(const char* codePage, const std::vector<int>& unicode, std::string& ansi) {
    if (!codePage) return -1;
    if (woxCodePage* page = codePageNamed(codePage)) ansi = page->mapUnicodeToASCII(unicode);
    return 0;
}

woxCodePage* woxIPSTextRuns::codePageNamed(const char* name) {
    if (name != kWinAnsi) return theResources().getCodePage(name);
    if (!winAnsi_) winAnsi_ = theResources().getCodePage(name);
    return winAnsi_;
}

int woxIPSTextRuns::getUnicodeANSI(const char* codePage, const std::vector<std::string>& names,
                                   std::vector<int>& unicode, std::string& ansi) {
    if (!codePage) return -1;
    woxCodePage* page = theResources().getCodePage(codePage);
    if (!page) return 0;
    std::vector<const char*> pointers;
    pointers.reserve(names.size());
    for (const std::string& name : names) pointers.push_back(name.empty() ? nullptr : name.c_str());
    int mapped = page->mapCharNameToUnicodeANSI(pointers, unicode, ansi);
    if (mapped < 0) return mapped;
    // A name with a period, such as "e.sc" or "one.oldstyle", names a form of the glyph before the period and shows
    // its character, unless the mapping knows the whole name.
    for (size_t i = 0; i < names.size() && i < unicode.size(); ++i) {
        const size_t period = names[i].find('.');
        if (unicode[i] != 0 || period == 0 || period == std::string::npos) continue;
        const std::string base = names[i].substr(0, period);
        const char* const baseName[] = {base.c_str()};
        std::vector<int> value;
        std::string byte;
        if (page->mapCharNameToUnicodeANSI(baseName, value, byte) != 1) continue;
        unicode[i] = value.front();
        ansi[i] = byte.front();
        ++mapped;
    }
    return mapped;
}

int woxIPSTextRuns::getCharName(GfxFont* font, const woxShownString& shown, std::vector<std::string>& names) {
    if (!font || font->isCIDFont() || shown.bytes().empty()) return -1;
    const auto* eightBit = static_cast<Gfx8BitFont*>(font);
    names.clear();
    for (unsigned char byte : shown.bytes()) {
        const char* name = eightBit->getCharName(byte);
        names.emplace_back(name ? name : "");
    }
    return static_cast<int>(names.size());
}

int woxIPSTextRuns::getCharNameFromCIDFont(GfxFont* font, woxAFPFont* afpFont, const woxShownString& shown,
                                           std::vector<std::string>& names) {
    if (!font || !font->isCIDFont() || !afpFont || shown.bytes().empty()) return -1;
    // A CID names a glyph through the font's map, or is the glyph's index itself; it is no character code.
    const auto* cidFont = static_cast<GfxCIDFont*>(font);
    const auto map = entriesOf(cidFont->getCIDToGID(), static_cast<int>(cidFont->getCIDToGIDLen()));
    std::vector<unsigned> glyphs;
    for (const uint32_t cid : entriesOf(shown.getCharIDs(), shown.getCodePointsCount())) {
        glyphs.push_back(map.empty() ? cid : cid < map.size() ? static_cast<unsigned>(map[cid]) : 0);
    }
    std::optional<std::vector<std::string>> found = fonts_.glyphNames(afpFont->getFontProgramFile(), glyphs);
    if (!found) return -1;
    names = std::move(*found);
    return 0;
}

int woxIPSTextRuns::getCIDAsGlyphName(const woxShownString& shown, std::vector<std::string>& names) {
    const auto cids = entriesOf(shown.getCharIDs(), shown.getCodePointsCount());
    names.resize(cids.size());
    char name[16];
    for (size_t i = 0; i < cids.size(); ++i) {
        if (!names[i].empty()) continue;
        std::snprintf(name, sizeof name, "%04X", cids[i]);
        names[i] = name;
    }
    return 0;
}

void woxIPSTextRuns::warnOfTextWithoutUnicode(GfxFont* font) {
    // ASCII output has no glyphs to keep, nor an image of them: the characters that no Unicode value names are gone.
    if (ini_.getOutputFormat() == OutputFormat::ASCII) return warnOfCharactersLeftOut(font);
    if (!fontsWithoutUnicode_.insert(fonts_.getFontResourceId(font)).second) return;
    warnLineAndLog(LogFlag::Font,
                   "Warning! The font %s gives its characters no Unicode values: its text keeps its glyphs, but "
                   "searching and copying may not find its characters",
                   warnedNameOf(font).c_str());
}

void woxIPSTextRuns::warnOfTextNotWritten(GfxFont* font) {
    // A page image shows such text as the page does; with coded output off every page is an image anyway.
    const woxIni& ini = ini_;
    if (!ini.isCodedOutput() || isRasterOutput(ini.getOutputFormat())) return;
    if (!countFirstLossOf(font)) return;
    warnLineAndLog(LogFlag::Font,
                   "Warning! The text of the font %s cannot be written as text: the page shows it as an image, "
                   "and searching and copying will not find its words",
                   warnedNameOf(font).c_str());
}

bool woxIPSTextRuns::countFirstLossOf(GfxFont* font) {
    if (!fontsNotWritten_.insert(fonts_.getFontResourceId(font)).second) return false;
    ++device_.unsupportedObjects_;
    return true;
}

void woxIPSTextRuns::warnOfCharactersLeftOut(GfxFont* font) {
    // ASCII and HTML output write the text by its Unicode values alone; the other roads draw such text as an image,
    // or keep its glyphs in their own font.
    if (const OutputFormat format = ini_.getOutputFormat();
        format != OutputFormat::ASCII && format != OutputFormat::HTML) {
        return;
    }
    if (!countFirstLossOf(font)) return;
    warnLineAndLog(LogFlag::Font,
                   "Warning! The font %s names glyphs that have no Unicode value: the text leaves their characters "
                   "out",
                   warnedNameOf(font).c_str());
}

void woxIPSTextRuns::warnOfInvisibleTextLeftOut(const RunText& text) {
    // PDF output keeps such text searchable and ASCII output writes it; page images show it as the page does.
    const OutputFormat format = ini_.getOutputFormat();
    if (invisibleTextLeftOut_ || !ini_.isCodedOutput() ||
        (format != OutputFormat::AFP && format != OutputFormat::HTML)) {
        return;
    }
    const auto isLetter = [](int character) { return character > ' ' && character != kNoBreakSpace; };
    const bool letters =
        text.unicode.empty()
            ? std::ranges::any_of(text.text, [](char c) { return static_cast<unsigned char>(c) > ' '; })
            : std::ranges::any_of(text.unicode, isLetter);
    if (!letters) return;
    invisibleTextLeftOut_ = true;
    ++device_.unsupportedObjects_;
    warnLineAndLog(LogFlag::InputWarnings,
                   "Warning! The PDF holds invisible text, such as the words that recognition lays over a scanned "
                   "page, which this output leaves out: searching and copying will not find them");
}

bool woxIPSTextRuns::doesEncodingFileExist(const char* codePage) {
    woxCodePage* page = codePage ? theResources().getCodePage(codePage) : nullptr;
    const char* file = page ? page->getMapFileName() : nullptr;
    return file && *file;
}

void woxIPSTextRuns::readAndStoreGlyphWidths(GfxFont* font, woxAFPFont* afpFont) {
    if (!font || !afpFont || !device_.pdfPage_) return;
    const double resolution = device_.pdfPage_->getResolution();
    de::tarn::ips::FontHeader::Widths widths;
    double defaultWidth = 0;
    if (font->isCIDFont()) {
        // Without a /W array every character id has the default width.
        const woxPDFFontFacts& facts = fonts_.factsOf(font);
        if (device_.logsAll()) device_.logStream_->log("fwd> WC=%d\n", static_cast<int>(facts.widths.size()));
        // The W array gives thousandths of the text space unit; the widths of a simple font come in whole ones.
        constexpr double kGlyphSpaceUnits = 1000;
        defaultWidth = facts.defaultWidth / kGlyphSpaceUnits * resolution / kPointsPerInch;
        for (const woxCIDWidthException& range : facts.widths) {
            widths.push_back(de::tarn::ips::_WidthExcept{static_cast<int>(range.first), static_cast<int>(range.last),
                                                         range.width / kGlyphSpaceUnits * resolution / kPointsPerInch});
            if (device_.logsAll()) {
                device_.logStream_->log("  FC=%d(0x%02X),  LC=%d(0x%02X), W=%0.2f\n", range.first, range.first,
                                        range.last, range.last, range.width);
            }
        }
    } else {
        // The library gives the widths of a Type 3 font in text space too, through its font matrix, whatever the
        // units of its glyphs: the advances that place a string of each glyph, as browsers write such fonts.
        const auto* eightBit = static_cast<Gfx8BitFont*>(font);
        widths.resize(256);
        if (device_.logsAll()) device_.logStream_->log("fwd> WC=%d\n", 256);
        for (int code = 0; code < 256; ++code) {
            const double width = eightBit->getWidth(static_cast<unsigned char>(code));
            if (width <= 0) continue;
            widths[code] =
                de::tarn::ips::_WidthExcept{code, code, static_cast<float>(width * resolution / kPointsPerInch)};
            if (device_.logsAll()) {
                device_.logStream_->log("  FC=%d(0x%02X),  LC=%d(0x%02X), WC=%0.2f\n", code, code, code, code, width);
            }
        }
    }
    if (!afpFont->getFontResource()) afpFont->setFontResource(std::make_unique<de::tarn::ips::FontResource>());
    de::tarn::ips::FontResource* resource = afpFont->getFontResource();
    if (!resource->getHeader()) resource->setHeader(std::make_unique<de::tarn::ips::FontHeader>());
    de::tarn::ips::FontHeader* header = resource->getHeader();
    if (font->isCIDFont()) {
        header->setFontType(FONT_TYPE::CIDWithRanges);
    } else if (font->getType() == fontType1 || font->getType() == fontType1C) {
        header->setFontType(FONT_TYPE::Type1);
    } else if (font->getType() == fontTrueType) {
        header->setFontType(FONT_TYPE::TrueType);
    } else if (font->getType() == fontType3) {
        header->setFontType(FONT_TYPE::Type3);
    }
    header->setWidthExcept(std::move(widths));
    header->setDefaultWidth(defaultWidth);
    header->setWidthArrayExists(fonts_.factsOf(font).widthArrayExists);
}
