#pragma once

// Text runs of the PDF input device: each string that the library shows becomes a text object of the page, bound to
// a model font and its code page, with its text in the font's code page and in Unicode. A string whose font the
// outputs cannot write becomes an area that is rasterised in its place.

#include <GfxFont.h>
#include <GfxState.h>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/Base/woxColorSpace.h"
#include "pdfext/woxShownString.h"

struct woxPDFFontFacts;
class GooString;
class woxAFPFont;
class woxCodePage;
class woxIni;
class woxIPSFontSetup;
class woxIPSOutputDev;
class woxIPSType3Fonts;
class woxTextObject;
namespace de::tarn::ips {
class EncodingCollection;
class EncodingTableResource;
class FontResource;
}  // namespace de::tarn::ips

/// The recorded entries of a shown string; empty when the array is absent.
template <typename T>
std::span<const T> entriesOf(const T* values, int count) {
    return values && count > 0 ? std::span<const T>(values, static_cast<size_t>(count)) : std::span<const T>();
}

class woxIPSTextRuns {
public:
    /// The device gives the page, the log, the fill colour and the clip in force, and counts the text it loses.
    woxIPSTextRuns(woxIPSOutputDev& device, const woxIni& ini, woxIPSFontSetup& fonts, woxIPSType3Fonts& type3)
        : device_(device), ini_(ini), fonts_(fonts), type3_(type3) {}

    /// One string that the library shows, as a text object of the page; one whose font the outputs cannot write, as
    /// an area to be rasterised in its place.
    void drawString(GfxState* state, const GooString* s);
    /// The spacing is logged with the next run after it changed.
    void charSpaceChanged() { charSpaceChanged_ = true; }
    void wordSpaceChanged() { wordSpaceChanged_ = true; }
    /// Marked content whose /ActualText tells what its glyphs stand for where the font's Unicode values do not, as
    /// browsers mark the shaped forms of Arabic letters and the CJK glyphs that their fonts share with radicals. The
    /// outermost span governs: the first string shown in it takes its text, and later strings keep their own.
    void beginActualText(const GooString* text);
    void endActualText();
    /// Each page logs its fonts anew.
    void beginPage();
    void endPage() { lastPdfFontId_ = -1; }

private:
    /// What a shown string is drawn with, and where it begins on the device, lifted by the rise.
    struct Run {
        GfxState* state = nullptr;
        GfxFont* font = nullptr;
        /// The facts of the font, valid while the page is drawn; null without a font.
        const woxPDFFontFacts* facts = nullptr;
        const char* encodingName = nullptr;
        /// Whether the outputs can write the font's text.
        bool handled = false;
        woxColorSpace space = woxColorSpace::RGB;
        unsigned long color = 0;
        int resolution = 0;
        double pointSize = 0;
        /// In tenths of a point.
        int height = 0;
        float rotation = 0;
        bool invisible = false;
        /// Whether the render mode adds the text to the clip.
        bool clips = false;
        double x = 0, y = 0;
        /// How far a unit of text space reaches on the device, and how much wider than high the glyphs come out.
        double textScale = 0;
        double horizontalScale = 1;
    };
    /// The AFP font of a text run, and the id of its PDF font on the page.
    struct RunFont {
        woxAFPFont* afpFont = nullptr;
        int pdfFontId = 0;
    };
    /// What a run shows: its text in the font's code page and in Unicode. Control codes of the standard encodings
    /// become blanks in the shown bytes.
    struct RunText {
        std::vector<int> unicode;
        std::string text;
        /// The letters of each ligature (see `woxTextObject::getLetters`) where `text` spells them out.
        std::vector<std::u32string> letters;
        bool glyphNamesExist = true;
        bool customEncoding = false;
        /// The code page that `text` is in.
        const char* codePage = nullptr;
    };
    /// The character and word spacing of a run, in device units.
    struct RunSpacing {
        double character = 0, word = 0;
    };

    Run runOf(GfxState* state);
    /// What the matrices of a run come to, which strings of one line share.
    struct TextSpace {
        std::array<double, 4> ctm{};
        std::array<double, 4> textMatrix{};
        bool turned = false;
        double horizScaling = 0;
        float rotation = 0;
        double scale = 0;
        double horizontalScale = 1;
    };
    const TextSpace& textSpaceOf(GfxState* state);
    /// The font's name among the model's fonts, as the font set-up gives it.
    const std::string& keyOf(GfxFont* font);
    /// The advance of the font's space in device units; 0 when the font has no space.
    double spaceWidthOf(GfxState* state, GfxFont& font, bool identityEncoding, double pointSize, int resolution);
    /// Finds or makes the fonts of a run in a font that the device handles, and readies them for the run's outputs.
    RunFont fontOfRun(const Run& run);
    RunFont setUpFontOfRun(const Run& run, const std::string& key);
    /// The codes of a Type 3 font whose procedures are garbage; null for any other font.
    const std::unordered_set<int>* blankGlyphsOf(GfxFont* font);
    RunText textOfRun(const Run& run, woxAFPFont* afpFont, woxShownString& shown);
    /// Gives the run the actual text in force, where the run is the first string of its span: each glyph one of its
    /// characters, or a single glyph all of them, as a ligature its letters. Where several glyphs share a text of
    /// another length, which glyph stands for which is not told, and they keep the font's values.
    void applyActualText(const woxShownString& shown, RunText& run);
    /// Logs the spacing where it changed, and the render mode.
    RunSpacing spacingOf(const Run& run);
    void addTextObject(const Run& run, const RunFont& font, const woxShownString& shown, RunText& text,
                       const RunSpacing& spacing);
    std::unique_ptr<woxTextObject> newTextObject(const Run& run, const RunFont& font, const std::string& text,
                                                 int length, const RunSpacing& spacing) const;
    /// Draws the place of a run whose font coded output cannot write as an image of its colour.
    void drawRunAsImage(GfxState* state, GfxFont* font, const woxShownString& shown, woxColorSpace space,
                        unsigned long color);
    /// Logs the character and word spacing where they changed, and the render mode.
    void logSpacing(GfxState* state, double charSpacing, double spaceWidth, double wordSpacing);
    /// Whether a text run's font must have a font file, since its text may come out rasterised.
    bool mustPrepareForRasterization(const std::string& typeface, const std::string& parsed, bool bold, bool italic,
                                     int height, woxColorSpace space, unsigned long color);
    void logFont(GfxFont* font, float height, bool handled, const char* encodingName, bool encodingSupported);
    void logText(const woxShownString& shown, const std::string& text, double x, double y, float rotation);
    /// Type 1, Type 1C, Type 3 and TrueType fonts, and CID fonts of an identity collection or character map.
    bool chkFontHandled(GfxFont* font);
    /// Degrees in [0, 360), from the text matrix under the transformation; multiples of 90 are snapped to.
    static float getTextRotation(GfxState* state);

    // ---- Encodings, glyph names and widths

    static bool isCIDIdentityEncoding(const char* name);
    static bool chkEncSupported(GfxFont* font, const char* name);
    bool isTextUsesCustomEncoding(woxAFPFont* font, const unsigned char* bytes, int length);
    /// 0 done, -1 missing argument, -3 no mapping file for the encoding (the text is then to be rasterised).
    int getUnicodeANSIText(GfxFont* font, const woxPDFFontFacts& facts, woxAFPFont* afpFont,
                           const woxShownString& shown, RunText& run);
    /// The text of a simple font of a custom encoding with glyph names of its own, by its glyph names.
    int textOfCustomGlyphNames(GfxFont* font, const woxShownString& shown, const char* codePage, RunText& run);
    /// The text of a font whose Unicode values the library knows.
    int textOfUnicodeValues(GfxFont* font, const woxShownString& shown, const woxPDFFontFacts& facts, RunText& run);
    /// The text of a font without Unicode values, by the names of its glyphs.
    int textOfGlyphNames(GfxFont* font, woxAFPFont* afpFont, const woxShownString& shown, const char* codePage,
                         RunText& run);
    int getANSIText(const char* codePage, const std::vector<int>& unicode, std::string& ansi);
    /// The code page of the name; that of most runs is looked up once a page.
    woxCodePage* codePageNamed(const char* name);
    /// The number of names mapped, 0 when the code page is unknown, -1 without a name.
    static int getUnicodeANSI(const char* codePage, const std::vector<std::string>& names, std::vector<int>& unicode,
                              std::string& ansi);
    static int getCharName(GfxFont* font, const woxShownString& shown, std::vector<std::string>& names);
    static int getCIDAsGlyphName(const woxShownString& shown, std::vector<std::string>& names);
    /// Once for each font: its text keeps the glyphs, and may be lost to searching and copying.
    void warnOfTextWithoutUnicode(GfxFont* font);
    /// Once for each font whose text coded output cannot write, where the output would have kept its words: they
    /// are lost, which counts for the exit status.
    void warnOfTextNotWritten(GfxFont* font);
    /// Once for each font, on output that keeps only the characters of text: those of glyph names without a
    /// Unicode value are lost, which counts for the exit status.
    void warnOfCharactersLeftOut(GfxFont* font);
    /// Whether the font's text is first found lost, which then counts once for the exit status.
    bool countFirstLossOf(GfxFont* font);
    /// Once for each input, on output that leaves invisible text out: its words are lost, which counts for the exit
    /// status.
    void warnOfInvisibleTextLeftOut(const RunText& text);
    /// The names of the glyphs of the string's CIDs in the model font's file: 0, or -1 without file or names.
    int getCharNameFromCIDFont(GfxFont* font, woxAFPFont* afpFont, const woxShownString& shown,
                               std::vector<std::string>& names);
    static bool doesEncodingFileExist(const char* codePage);
    void readAndStoreGlyphWidths(GfxFont* font, woxAFPFont* afpFont);

    woxIPSOutputDev& device_;
    const woxIni& ini_;
    woxIPSFontSetup& fonts_;
    woxIPSType3Fonts& type3_;
    int lastPdfFontId_ = -1;
    GfxFont* lastFont_ = nullptr;
    /// What a run asks of its font's set-up.
    struct FontAsked {
        const GfxFont* font = nullptr;
        int height = 0;
        double pointSize = 0;
        woxColorSpace space = woxColorSpace::RGB;
        unsigned long color = 0;
        bool clipped = false;

        bool operator==(const FontAsked&) const = default;
    };
    /// What the fonts of the runs on the page were set up with, and came to, the latest last. Runs switch among a few
    /// fonts and sizes, a glyph each in some files, and setting a font up again gives the same; but the metrics of a
    /// Type 3 font follow the size it was last set up at, so that one is set up again unless it was the last.
    struct SetUpFont {
        FontAsked asked;
        std::string key;
        RunFont result;
    };
    std::vector<SetUpFont> setUps_;
    /// What the last run asked for its font, by the font's object and id and the form it is drawn in, and the answer.
    struct LastRunFont {
        FontAsked asked;
        Ref id{};
        int form = 0;
        RunFont result;

        bool asksAsWell(const LastRunFont& other) const {
            return asked == other.asked && id == other.id && form == other.form;
        }
    };
    std::optional<LastRunFont> lastRunFont_;
    std::optional<TextSpace> lastTextSpace_;
    // The last font asked for its key, its space or its facts is known by its object as well: another font of a form
    // may take the place in memory of one that is gone.
    struct FontKey {
        const GfxFont* font = nullptr;
        Ref id{};
        int form = 0;
        std::string key;
    };
    std::optional<FontKey> lastKey_;
    struct SpaceAdvance {
        const GfxFont* font = nullptr;
        Ref id{};
        bool identity = false;
        /// In text space; none when the font has no space.
        std::optional<double> advance;
    };
    std::optional<SpaceAdvance> lastSpace_;
    /// What the last run's font is, for the page: its facts stay valid while the page is drawn.
    struct FontFacts {
        const GfxFont* font = nullptr;
        Ref id{};
        const woxPDFFontFacts* facts = nullptr;
        const char* encodingName = nullptr;
        bool handled = false;
    };
    std::optional<FontFacts> lastFacts_;
    /// The encoding table that the last run's model font had for its encoding, known by what it was found among:
    /// tables are added to a font, never changed.
    struct EncodingTable {
        const woxAFPFont* font = nullptr;
        const de::tarn::ips::FontResource* resource = nullptr;
        const de::tarn::ips::EncodingCollection* collection = nullptr;
        size_t tables = 0;
        std::string encoding;
        const de::tarn::ips::EncodingTableResource* table = nullptr;
    };
    std::optional<EncodingTable> lastEncodingTable_;
    woxCodePage* winAnsi_ = nullptr;
    /// Room for the Unicode values that the code page's text is mapped from, kept from string to string.
    std::vector<int> sequenceCodes_;
    /// The record of the string being drawn, kept from string to string so that its arrays keep their room; a
    /// string shown while it is in use (by a glyph of a Type 3 font) takes a record of its own.
    woxShownString recorded_;
    bool recording_ = false;
    bool wordSpaceChanged_ = false;
    bool charSpaceChanged_ = false;
    /// How deep the spans of actual text are nested, and the outermost one's text until a string takes it.
    int actualTextDepth_ = 0;
    std::optional<std::u32string> actualText_;
    /// Identifiers of the fonts whose text was found to have no Unicode values, each said once.
    std::unordered_set<std::string> fontsWithoutUnicode_;
    /// Identifiers of the fonts whose text was drawn as an image or left out, each said once.
    std::unordered_set<std::string> fontsNotWritten_;
    bool invisibleTextLeftOut_ = false;
};
