#pragma once

// Facts about a PDF font that the library works out while loading it but does not keep: whether the dictionary gave
// widths, a custom encoding (and which codes it changed), a ToUnicode stream or glyph names without a Unicode value,
// which base encoding was chosen, the widths of a CID font and the name of its character map.

#include <GfxFont.h>
#include <Object.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class XRef;

struct woxCIDWidthException {
    uint32_t first = 0;
    uint32_t last = 0;
    double width = 0;
};

/// How text conversion takes the encoding that `fontEncodingName` names, sorted once for the font: the text of every
/// string shown asks.
struct woxPDFTextEncoding {
    /// The name, unless it is the character map's.
    const char* name = nullptr;
    /// Whether the name is that of the character map, `cMapName`.
    bool ofCMap = false;
    /// WinAnsi, MacRoman, MacExpert, AdobeStandard, Symbol or zapfDingbats.
    bool standard = false;
    /// Symbol or zapfDingbats, whose codes name no letters.
    bool symbolic = false;
    /// WinAnsi, MacRoman, MacExpert or AdobeStandard, whose control codes show nothing.
    bool latin = false;
    /// Identity-H or Identity-V.
    bool cidIdentity = false;
    bool builtIn = false;
};

struct woxPDFFontFacts {
    bool widthArrayExists = false;
    bool customEncoding = false;
    bool unicodeTable = false;
    bool nonStdGlyphs = false;
    /// Whether the dictionary has an /Encoding entry at all.
    bool encodingEntry = false;
    /// One byte per code, 1 where /Differences named a glyph.
    std::array<uint8_t, 256> customEncodingFlag{};
    /// "WinAnsi", "MacRoman", "MacExpert", "Standard", "Built-in", "Symbol" or "zapfDingbats"; empty for CID fonts.
    std::string baseEncodingName;
    /// Of a CID font: its character map ("Identity-H") and its /DW and /W.
    std::string cMapName;
    double defaultWidth = 1000;
    /// The /Supplement of a CID font's /CIDSystemInfo.
    int supplement = 0;
    std::vector<woxCIDWidthException> widths;
    /// Of a CID font of an identity character map that its descriptor calls one of fixed pitch: whether its widths set
    /// a narrow Latin letter or sign and a wide one apart, as no font of fixed pitch does, by the Unicode values of its
    /// codes.
    bool setsNarrowAndWideApart = false;
    /// Whether the font, or the descendant of a composite one, has a font descriptor: without one the library takes
    /// the font for one with serifs, as it stands in for it with Times.
    bool fontDescriptor = false;
    woxPDFTextEncoding textEncoding;
    /// Whether the library's Unicode values of the font's codes tell its characters: it gives every simple font
    /// values, from its encoding when nothing else, but makes them up for an identity collection. A symbolic
    /// encoding's codes name no characters.
    bool unicodeValues = false;

    /// From the font's dictionary when the font is an indirect object; from the loaded font alone otherwise.
    static woxPDFFontFacts read(GfxFont* font, XRef* xref);
    static woxPDFFontFacts read(GfxFont* font, XRef* xref, Dict* fontDict);
};

/// The facts of each font of one document, read once while the font is in use.
///
/// A device that draws page by page calls `beginPage` at each page, which forgets the fonts that the page before
/// did not ask for: a spool joined from many statements holds font objects of its own for each statement, which
/// are not used again once it has passed. Facts of a font are read from the document alone, so a font met again
/// later gets the same facts. A document of no more fonts than `keptFonts` keeps them all, so that a font that
/// comes back after a page without it is not read again. What `get` gives stays valid until the second `beginPage`
/// after it was last asked for, or until `clear`; without `beginPage` it lasts as long as the cache.
class woxPDFFontFactsCache {
public:
    static constexpr size_t kKeptFonts = 64;
    explicit woxPDFFontFactsCache(size_t keptFonts = kKeptFonts) : keptFonts_(keptFonts) {}

    /// `fontDict` gives the font's dictionary where it is at hand already, for a font whose facts are not kept; the
    /// font's object is read where it gives none.
    const woxPDFFontFacts& get(GfxFont* font, XRef* xref, const std::function<Object()>& fontDict = {});
    void beginPage();
    void clear() { facts_.clear(); }
    /// The number of fonts whose facts are kept.
    size_t size() const { return facts_.size(); }

private:
    struct Entry {
        woxPDFFontFacts facts;
        /// Whether the font was asked for since the last `beginPage`.
        bool asked = true;
    };
    size_t keptFonts_;
    std::map<std::pair<int, int>, Entry> facts_;
};

/// The encoding name that text conversion and rendering go by: "WinAnsi", "MacRoman", "MacExpert", "AdobeStandard",
/// "Built-in", "Symbol", "zapfDingbats", a CID font's character map, or null (Type 3, unknown, or no map).
const char* fontEncodingName(GfxFont* font, const woxPDFFontFacts& facts);
