#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Builder/PDF/woxPDFStandardFonts.h"
#include "core/DataStructures/Fonts/woxFontRendering.h"
#include "deplibs/wox/libpdf/Fonts.h"

class woxAFPFont;
class woxCodePage;
class woxPDFCanvas;
struct _zul_text_chunk;

class woxTextObject;
class woxVisitor;

/// One character of a text as the PDF output draws it.
struct woxPDFGlyph {
    int codePoint = -1;  ///< In the text's code page; -1 for a text without one.
    int cid = -1;        ///< The character id that PDF input read for it; -1 for other input.
    char32_t unicode = 0;
    double advance = 0;  ///< In points.
    /// What the character stands for where that is more than `unicode`: the letters of a ligature. It borrows them
    /// from the text.
    std::u32string_view letters = {};
};

/// A font of the PDF file, as texts use it. It collects the characters shown with it and is written once.
class woxPDFOutputFont {
public:
    virtual ~woxPDFOutputFont() = default;

    zpdf::Ref object() const { return object_; }
    const std::string& name() const { return name_; }
    /// The bytes of each code in a shown text.
    virtual size_t codeSize() const { return 1; }
    /// Appends the code of the glyph to `codes`, and gives the width that the font has for it, in thousandths of the
    /// em. `wanted` is the width that the layout asks for; a font without widths of its own takes it.
    virtual double encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) = 0;
    /// The width of the glyph in the font's own metrics, in thousandths of the em, when it has one.
    virtual std::optional<double> widthOf(const woxPDFGlyph& /*glyph*/) const { return std::nullopt; }
    /// The size in points of a font that has only one, such as a raster character set.
    virtual std::optional<double> fixedSize() const { return std::nullopt; }
    /// What a code of the font stands for, where the font knows better than the text; 0 when it does not.
    virtual char32_t characterOf(int /*codePoint*/) const { return 0; }
    /// Whether the font draws a glyph by the code or character id that the input gave it, so that it shows a
    /// ligature as the input did; a font that draws by the Unicode value has no glyph for one.
    virtual bool drawsByCode() const { return false; }
    virtual void write(zpdf::File& file) = 0;

protected:
    woxPDFOutputFont(zpdf::Ref object, std::string name) : object_(object), name_(std::move(name)) {}

private:
    zpdf::Ref object_;
    std::string name_;
};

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
    woxPDFFonts(woxVisitor& visitor, woxPDFCanvas& canvas);
    ~woxPDFFonts();

    /// Also notes on the font's used-character record what the output made of it.
    woxPDFOutputFont& fontFor(woxTextObject& text);
    /// The fonts of the chunks of a text in a CID-keyed character set, in their order. Empty when the character set
    /// cannot show the text, which then takes the font of `fontFor`.
    std::vector<woxPDFOutputFont*> chunkFonts(woxTextObject& text);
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
    /// Also gives the file and the kind of font it holds.
    woxPDFOutputFont* mappedFileFont(woxAFPFont& font, std::string& file, WOX_OP_FONT_TYPE& kind);
    woxPDFOutputFont& standardFont(const std::string& name);
    /// `glyphIds` gives the glyph of each character id where the file cannot map characters itself. `embeddedName`
    /// names a program that PDF input embedded, and that therefore need not name itself; null for any other file.
    woxPDFOutputFont* fileFont(const std::string& path, const std::string& metricPath, int type,
                               std::vector<uint16_t> glyphIds = {}, const char* embeddedName = nullptr);

    woxVisitor& visitor_;
    woxPDFCanvas& canvas_;
    std::map<std::string, woxPDFOutputFont*> current_;
    std::vector<std::unique_ptr<woxPDFOutputFont>> fonts_;
    woxPDFStandardFonts standardFaces_;
    std::map<const woxPDFStandardFonts::Face*, zpdf::FontProgram> facePrograms_;
    std::vector<std::string> inputKeys_;  ///< Of fonts built from the input's own resources.
    std::set<std::string> unusable_;      ///< Programs of the input that were replaced, each said once.
    bool finished_ = false;
};
