#pragma once

// Font set-up of the PDF input device: the model font of every font of a page, and for fonts that may be rasterised a
// font file on disk with the glyph id of each code. It also knows each font of the input by the identifier under
// which its model font is registered, and keeps what the PDF states of it.

#include <GfxFont.h>
#include <Object.h>
#include <fofi/FoFiTrueType.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/Parser/PDFParser/woxFlateInflater.h"
#include "core/Parser/PDFParser/woxFreeTypeFaces.h"
#include "core/Parser/PDFParser/woxPDFFontIdentity.h"
#include "pdfext/woxPDFFontFacts.h"

class Page;
class woxAFPFont;
class woxIni;
class woxIPSOutputDev;
class woxIPSType3Fonts;

namespace de::tarn::ips {
class FontResource;
}  // namespace de::tarn::ips

class woxIPSFontSetup {
public:
    /// The device gives the document and the log, and the number of the form being drawn, which the set-up of a
    /// page changes as it walks the forms.
    woxIPSFontSetup(woxIPSOutputDev& device, const woxIni& ini, woxIPSType3Fonts& type3)
        : device_(device), ini_(ini), type3_(type3) {}

    /// Sets up every font of the page's resources and of the forms they use: Type 3 fonts are converted, and fonts
    /// that may be rasterised get a font file and the glyph id of each code.
    void chkFontsForRasterization(int pageNum);
    /// The page being drawn, for fonts that are set up when met.
    int pageNumber() const { return pageNum_; }
    /// Makes sure that the model font of a text run that is to be rasterised has a font file.
    void chkAndProcessFontForRasterization(GfxFont* font, woxAFPFont* afpFont);
    /// Whether `chkAndProcessFontForRasterization` would look for a font file for the model font: it has none, and
    /// the output draws glyphs.
    bool needsFontFile(const woxAFPFont* afpFont) const;

    const woxPDFFontFacts& factsOf(GfxFont* font);
    /// The identifier under which the model font of the font is registered.
    std::string getFontResourceId(GfxFont* font);
    const char* getFontEncodingName(GfxFont* font);
    /// The subset prefix is dropped; empty without name.
    static std::string fontNameOf(GfxFont* font);
    /// The name without its style words, and the style that the name or the font states.
    static std::string parseFontname(GfxFont* font, const char* name, bool* bold, bool* italic);
    /// Whether the font sets every character in one width: as its widths show, or else as its descriptor says.
    bool isFixedPitch(GfxFont* font);
    /// The same, from the facts read of the font's dictionary.
    static bool isFixedPitch(GfxFont* font, const woxPDFFontFacts& facts);
    /// Whether the font's face has serifs: as its descriptor says, or as the name of its family does.
    static bool isSerif(GfxFont* font);
    /// The same, where the flag counts only when the font has a descriptor to state it.
    static bool isSerif(GfxFont* font, const woxPDFFontFacts& facts);
    /// The name of each glyph of the font file, as `woxFreeTypeFaces::glyphNames` gives them.
    std::optional<std::vector<std::string>> glyphNames(const char* path, std::span<const unsigned> glyphs) {
        return freeTypeFaces_.glyphNames(path, glyphs);
    }

private:
    void setupFontsFromResDict(Page* page, Dict* resources);
    /// The fonts of the /Font entry of one resource dictionary.
    void setupFonts(Page* page, Dict* resources);
    /// Whether every font of the /Font entry is an object of its own that is set up already.
    bool allFontsSetUp(const Object& fonts) const;
    /// Gives a font other than Type 3 the font file that its text may be rasterised from, where it may be.
    void setupFontFile(XRef* xref, GfxFont* font);
    /// Writes the font program to a temporary file of its own, which goes with the font unless in developer test.
    void processEmbFontsForRasterization(XRef* xref, GfxFont* font, const char* fontName, Ref embeddedId);
    /// The font file that "mapping.def" names for a font that is not embedded.
    void findExtFontFileForRasterization(GfxFont* font);
    /// The directory of temporary files, with its closing slash.
    std::string temporaryDirectory() const;
    /// `flatePath` names the zlib data, as the input stored them, that inflate to exactly the file, if any.
    static void createFontResourceWithFile(woxAFPFont* afpFont, const std::string& path, bool deleteFile,
                                           const std::string& flatePath = {});
    /// A header that carries widths already keeps its type, which tells how they are looked up.
    static void setFontTypeInIPSFont(de::tarn::ips::FontResource* resource, GfxFontType type);

    /// Whether a font file is one of the files that fonts share, which is read once for the input, or a file of one
    /// font alone.
    enum class FontFile { Shared, OfOneFont };
    /// Adds the encoding table of the font file to the resource.
    void readAndStoreGID(GfxFont* font, de::tarn::ips::FontResource* resource, const char* path, GfxFontType type,
                         FontFile file = FontFile::OfOneFont);
    /// The glyph id of each code, or of each CID; empty when the file cannot give them.
    std::vector<int> getGIDFromFont(GfxFont* font, const char* path, GfxFontType type, FontFile file);
    std::vector<int> readGIDFromFont(GfxFont* font, const char* path, GfxFontType type, FontFile file);
    static std::vector<int> getGIDFromType1Font(GfxFont* font, const char* path);
    std::vector<int> getGIDFromTrueTypeFont(GfxFont* font, const char* path, FontFile file);
    std::vector<int> getGIDFromCIDFont(GfxFont* font, const char* path);
    std::vector<int> getGIDFromCFFFont(GfxFont* font, const char* path);
    std::vector<int> getGIDFromCIDType2Font(GfxFont* font, const char* path);
    /// Whether the log takes the warnings of fonts whose glyph ids cannot be read.
    bool logsGlyphIdWarnings() const;

    /// The object number of a font, or that of the first equal font; fonts that are direct objects get numbers of
    /// their own above the document's.
    int fontNumber(const Ref& id);

    woxIPSOutputDev& device_;
    const woxIni& ini_;
    woxIPSType3Fonts& type3_;
    int pageNum_ = 0;
    /// The XObjects walked in the current page set-up.
    std::set<std::pair<int, int>> fontObjectList_;
    /// Identifiers whose fonts have been set up in this input.
    std::unordered_set<std::string> setUpFonts_;
    std::map<std::pair<int, int>, int> directFontNumbers_;
    woxPDFFontIdentity sameFonts_;
    woxFreeTypeFaces freeTypeFaces_;
    woxPDFFontFactsCache fontFacts_;
    /// The shared TrueType files read so far, null for one that did not load. The fonts of every document of a
    /// spool that "mapping.def" sends to one file would otherwise read and parse it each.
    std::map<std::string, std::unique_ptr<FoFiTrueType>, std::less<>> sharedTrueTypeFiles_;
    /// The temporary files of each embedded font program written in this input, by the program's object: the program
    /// and, where the input stored it as whole zlib data, those data.
    struct ProgramFiles {
        std::string program;
        std::string flate;
    };
    std::map<std::pair<int, int>, ProgramFiles> programFiles_;
    /// Inflates the embedded programs, whose bytes are written out from `program_`.
    woxFlateInflater inflater_;
    woxInflatedBytes program_;
    /// The file, the font object by its number and generation, and the font's type.
    using GlyphIdsKey = std::tuple<std::string, int, int, GfxFontType>;
    /// The glyph ids read of each font file for each font object.
    std::map<GlyphIdsKey, std::vector<int>> glyphIds_;
};
