#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Builder/PDF/woxPDFOutputFont.h"
#include "core/Builder/PDF/woxPDFStandardFonts.h"
#include "core/DataStructures/Fonts/woxFontRendering.h"
#include "deplibs/wox/libpdf/Fonts.h"

class woxAFPFont;
class woxCodePage;
class woxIni;
class woxMappedRes;
class woxPDFCanvas;
class woxPDFInvisibleFont;
struct _zul_text_chunk;

class woxTextObject;
class woxVisitor;

/// Chooses and keeps the fonts of one PDF file.
///
/// A text whose AFP character set is complete is drawn with it: a raster set becomes a Type 3 font, an outline set is
/// embedded as Type 1. A TrueType or OpenType font of an object container, or the file that the mapping definition
/// names for a font (TrueType, OpenType, or a Type 1 program with its metrics), is embedded whole. Any other font is
/// the nearest standard PDF font; where all fonts must be embedded, with the program of its metrically equal face.
///
/// Each font is written once, after the last page, but built from the input's resources as texts use it: those may
/// be gone by the end.
class woxPDFFonts {
public:
    /// `settings` name the font folder and say whether the console is quiet.
    woxPDFFonts(woxVisitor& visitor, woxPDFCanvas& canvas, woxIni& settings);
    ~woxPDFFonts();

    /// Also notes on the font's used-character record what the output made of it.
    woxPDFOutputFont& fontFor(woxTextObject& text);
    /// The fonts of the chunks of a text in a CID-keyed character set, in their order. Empty when the character set
    /// cannot show the text, which then takes the font of `fontFor`.
    std::vector<woxPDFOutputFont*> chunkFonts(woxTextObject& text);
    /// A font of blank glyphs with room for `glyphs` at `size` points, for text that only readers see.
    woxPDFOutputFont& invisibleFont(std::span<const woxPDFGlyph> glyphs, double size);
    /// Whether the output cannot write the glyphs of the text's font: the procedures of a Type 3 font of PDF input.
    static bool hasNoOutputGlyphs(const woxTextObject& text);
    /// The advance of a code of such a font, in ems, as its glyph procedure sets it; nothing where it has none.
    static std::optional<double> type3AdvanceOf(const woxTextObject& text, int code);
    /// The watermark's font, which is named by the settings.
    woxPDFOutputFont& namedFont(const char* name);
    /// The standard PDF font that looks most like the AFP font.
    static std::string standardFontFor(const woxAFPFont* font);

    /// A further input begins: fonts built from the resources of the one before serve no later text.
    void forgetResources();
    void finish();

private:
    woxPDFOutputFont* find(const std::string& key) const;
    woxPDFOutputFont& keep(const std::string& key, std::unique_ptr<woxPDFOutputFont> font, bool fromInput);

    woxPDFOutputFont* characterSetFont(woxTextObject& text, woxAFPFont& font);
    woxPDFOutputFont* componentFont(woxTextObject& text, woxAFPFont& font, woxAFPFont& characterSet,
                                    const woxCodePage* codePage, const _zul_text_chunk& chunk);
    woxPDFOutputFont* containerFont(woxAFPFont& font);
    /// The program that PDF input embedded for the font, and the kind of font it holds. It shows the input's codes
    /// with the input's widths. Null, with a warning that names the font, for a program that cannot be used.
    woxPDFOutputFont* embeddedFont(const woxTextObject& text, woxAFPFont& font, WOX_OP_FONT_TYPE& kind);
    /// A CID font of a Chinese, Japanese or Korean collection that PDF input named without a program, named again;
    /// null for any other font.
    woxPDFOutputFont* namedCIDFont(const woxTextObject& text, woxAFPFont& font);
    /// Also gives the file and the kind of font it holds.
    woxPDFOutputFont* mappedFileFont(woxAFPFont& font, std::string& file, WOX_OP_FONT_TYPE& kind);
    woxPDFOutputFont& standardFont(const std::string& name);
    woxPDFOutputFont& madeStandardFont(const std::string& name);
    /// `standardFontFor` the font, which the texts of one font that follow ask again.
    const std::string& standardNameFor(const woxAFPFont& font);
    /// `glyphIds` gives the glyph of each character id where the file cannot map characters itself. `embeddedName`
    /// names a program that PDF input embedded, and that therefore need not name itself; null for any other file.
    woxPDFOutputFont* fileFont(const std::string& path, const std::string& metricPath, int type,
                               std::vector<uint16_t> glyphIds = {}, const char* embeddedName = nullptr);

    woxVisitor& visitor_;
    woxPDFCanvas& canvas_;
    woxIni& settings_;
    std::map<std::string, woxPDFOutputFont*> current_;
    std::vector<std::unique_ptr<woxPDFOutputFont>> fonts_;
    /// The last font of blank glyphs, which takes new texts until it is full.
    woxPDFInvisibleFont* invisible_ = nullptr;
    int invisibleCount_ = 0;
    woxPDFStandardFonts standardFaces_;
    std::map<const woxPDFStandardFonts::Face*, zpdf::FontProgram> facePrograms_;
    std::vector<std::string> inputKeys_;  ///< Of fonts built from the input's own resources.
    std::set<std::string> unusable_;      ///< Programs of the input that were replaced, each said once.
    std::map<std::string, WOX_OP_FONT_TYPE> embeddedTypes_;  ///< What each program of the input was embedded as.
    /// The program of the input that the last text's font embedded, by what its key is made of.
    struct LastEmbedded {
        std::string path;
        std::string object;
        woxPDFOutputFont* font = nullptr;
        WOX_OP_FONT_TYPE kind = WOX_OP_FONT_TYPE::NotSet;
    } lastEmbedded_;
    /// The font chosen for the texts of a font of PDF input, where the choice depends on nothing of the text but what
    /// the used-character record that notes it depends on.
    struct FontChoice {
        const woxMappedRes* mapped = nullptr;
        int subsetId = 0;
        woxPDFOutputFont* chosen = nullptr;

        bool operator==(const FontChoice& other) const { return mapped == other.mapped && subsetId == other.subsetId; }
    };
    std::unordered_map<const woxAFPFont*, FontChoice> choices_;
    /// The standard font that the last text's font stood for, by what it was chosen by.
    struct LastStandard {
        std::string face;
        std::string name;
        bool bold = false;
        bool italic = false;
        std::string standard;
        bool known = false;
    } lastStandard_;
    std::string lastStandardFontName_;
    woxPDFOutputFont* lastStandardFont_ = nullptr;
    bool finished_ = false;
};
