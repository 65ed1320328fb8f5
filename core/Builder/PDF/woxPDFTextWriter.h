#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Builder/PDF/woxPDFStandardFonts.h"
#include "deplibs/wox/libpdf/Fonts.h"

class woxAFPFont;
class woxMappedRes;
class woxPDFCanvas;
class woxTextObject;
class woxVisitor;

/// Draws the texts of one PDF file and writes their fonts.
///
/// The visitor passes on only texts that are to be seen, has opened their marked content, and has turned the page
/// for those of a rotated overlay or page segment. It translates a `zpdf::Error`.
class woxPDFTextWriter {
public:
    woxPDFTextWriter(woxVisitor& visitor, woxPDFCanvas& canvas);
    ~woxPDFTextWriter();

    /// Moves to the text's position and leaves the coordinate system at its end. Writes its log lines.
    void write(woxTextObject& text);
    /// For a suppressed or removed text: moves the position as `write` does, but draws nothing.
    void skip(woxTextObject& text);
    /// How far the text advances, in page units. Leaves the position alone.
    float measure(woxTextObject& text);
    /// Only called when a watermark text is configured.
    void writeWatermark();
    /// A line of Latin-1 text in a standard font, centred on its baseline at `centre`; the readable text of bar codes.
    void writeCentred(const std::string& fontName, std::string_view text, zpdf::Point centre, double size,
                      const zpdf::Color& color);
    void logFontDetails(woxTextObject* text, woxMappedRes* mappedFont, woxAFPFont* font, bool presented);

    /// A further input begins; the inline resources of the one before have been deleted.
    void forgetResources();
    /// Writes the fonts, after the last page. The model's fonts may be gone by then.
    void finish();

private:
    /// A PDF font as the pages use it: the standard font that stands for an AFP character set and code page.
    struct OutputFont {
        zpdf::Ref object;
        zpdf::SimpleFont font;
        /// The program to embed in its place, where every font must be embedded.
        const woxPDFStandardFonts::Face* face = nullptr;
    };
    struct Glyph {
        uint8_t code = 0;  ///< In the output font.
        char32_t unicode = 0;
        double advance = 0;  ///< In points.
    };

    /// Lays the run out: its glyphs and how far each moves on.
    std::vector<Glyph> layOut(woxTextObject& text, double pointSize) const;
    double pointSizeOf(const woxTextObject& text) const;
    OutputFont& fontFor(woxTextObject& text);
    /// A standard font, embedded where every font must be; fails where it cannot be.
    OutputFont& standardFont(const std::string& key, const std::string& name);
    /// What a code advances in the font, in thousandths of the em; `wanted` unless the font has its own widths.
    static double widthIn(const OutputFont& font, uint8_t code, double wanted);
    void draw(woxTextObject& text, const std::vector<Glyph>& glyphs, double pointSize);

    woxVisitor& visitor_;
    woxPDFCanvas& canvas_;
    std::map<std::string, OutputFont> fonts_;
    woxPDFStandardFonts standardFonts_;
    bool finished_ = false;
};
