#pragma once

// Type 3 fonts of the PDF input device: each is converted once, by running its glyph procedures through a glyph
// device, into a Type 3 representation of its model font, and fitted to the size at which it is first drawn. The
// five-character cuts of the names of the fonts' code pages and character sets are unique in the input.

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

class Dict;
class Gfx;
class Gfx8BitFont;
class GfxFont;
class woxAFPFont;
class woxCodePage;
class woxFontMetrics;
class woxFontRepresentation;
class woxIni;
class woxIPSOutputDev;
class woxType3OutputDev;

class woxIPSType3Fonts {
public:
    /// The device gives the document, the log and the resources in force when the fonts are converted.
    woxIPSType3Fonts(const woxIPSOutputDev& device, const woxIni& ini) : device_(device), ini_(ini) {}

    /// Runs every glyph procedure of the font through the glyph device, which captures them in the model font
    /// registered under `identifier`.
    void processType3Font(woxType3OutputDev& type3Device, Gfx& gfx, GfxFont* font, Dict* fontDict,
                          const std::string& identifier);
    /// Converts a Type 3 font met in a text run of the page whose model font has no Type 3 form yet.
    void convertType3FontOnUse(GfxFont* font, const std::string& identifier, int pageNum);
    /// Fits a Type 3 font's metrics to the size it is drawn at, once.
    void manipulateFontMetrics(woxAFPFont* font, GfxFont* pdfFont, double pointSize);
    /// The codes whose procedures in the font converted under `identifier` are garbage: they draw nothing and set
    /// no width. Null when there are none.
    const std::unordered_set<int>* blankGlyphsOf(const std::string& identifier) const;

private:
    /// The code and advance of the glyph that stands for a space, and its name.
    struct SpaceGlyph {
        int code = -1;
        float increment = 0;
        std::string name;
    };

    /// The model font under `identifier`, marked as a Type 3 font; null when there is none or it is converted.
    woxAFPFont* unconvertedModelFont(GfxFont* font, const std::string& identifier, const std::string& tagName);
    /// The code page of the given name, made when the registry has none, given to the font as its own.
    woxCodePage* codePageFor(woxAFPFont& afpFont, const std::string& codePageName);
    /// Runs the procedures of the font's codes between its first and last one.
    void runGlyphProcedures(woxType3OutputDev& type3Device, Gfx& gfx, Gfx8BitFont& font, Dict* fontDict);
    /// Gives the converted font the names under which the outputs know it.
    static void nameConvertedFont(woxAFPFont& afpFont, const std::string& cut, const std::string& fontName);
    /// Gives a Type 3 font without resolution the one that its glyphs' heights tell, and its height; the factor by
    /// which its metrics scale, 1 when no glyph tells.
    double fitType3Resolution(woxAFPFont& font, woxFontRepresentation& representation, const woxFontMetrics& metrics,
                              GfxFont& pdfFont, double pointSize);
    static void scaleMetrics(woxFontMetrics& metrics, double factor);
    /// The first glyph with one of the configured space names, else the code page's default character.
    SpaceGlyph spaceGlyphOf(const woxFontMetrics& metrics, int firstCode);
    static void setSpaceGlyph(woxAFPFont& font, woxFontMetrics& metrics, const SpaceGlyph& space);
    /// The configured space glyph names between commas, built on first use.
    const std::string& spaceGlyphNames();
    /// Five characters of a Type 3 font's identifier for its code page and character set names, unique in the
    /// input: the first font to claim a cut keeps it.
    std::string type3NameCut(const std::string& identifier);

    const woxIPSOutputDev& device_;
    const woxIni& ini_;
    /// Identifier to the five characters of its names, and the cuts taken.
    std::unordered_map<std::string, std::string> type3Cuts_;
    std::unordered_set<std::string> type3CutsTaken_;
    std::optional<std::string> spaceGlyphNames_;
    /// Identifier to its blank codes, for the fonts that have any.
    std::unordered_map<std::string, std::unordered_set<int>> blankGlyphs_;
};
