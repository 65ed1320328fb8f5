#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Builder/PDF/woxPDFFonts.h"

class woxAFPFont;
class woxCodePage;
class woxCoordinateSystem;
class woxIni;
class woxMappedRes;
class woxPDFCanvas;
class woxTextObject;
class woxVisitor;

namespace zpdf {
class Content;
}  // namespace zpdf
struct _zul_text_chunk;

/// Draws the texts of one PDF file and writes their fonts.
///
/// The visitor passes on only texts that are to be seen, has opened their marked content, and has turned the page
/// for those of a rotated overlay or page segment. It translates a `zpdf::Error`. The settings are the run's, and
/// outlive the writer; the coordinate system, which belongs to the input, comes with each text.
class woxPDFTextWriter {
public:
    woxPDFTextWriter(woxVisitor& visitor, woxPDFCanvas& canvas, woxIni& settings);
    ~woxPDFTextWriter();

    /// Draws the text at the native position of `position` and leaves that at the text's end. Gives the name of the
    /// output font that shows the text (of its last chunk). Invisible text shows nothing but is found by searching.
    const std::string& write(woxTextObject& text, woxCoordinateSystem& position, bool invisible);
    /// For a suppressed or removed text: moves the position as `write` does, but draws nothing.
    void skip(woxTextObject& text, woxCoordinateSystem& position);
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
    using Glyph = woxPDFGlyph;

    /// What the text sets apart from its characters' widths, in points.
    struct Spacing {
        std::optional<double> space;  ///< The width of a space, where the text gives one.
        double extra = 0;             ///< What follows every character.
    };

    /// Lays the run out: its glyphs and how far each moves on, until the next call.
    /// Characters without metrics of the AFP font take the output font's widths.
    const std::vector<Glyph>& layOut(woxTextObject& text, double pointSize, const woxPDFOutputFont& font) const;
    /// The characters as the input gave them in UTF-16, else as the code page decodes the text's bytes.
    std::span<const int> unicodeTextOf(woxTextObject& text, const woxCodePage* codePage) const;
    Spacing spacingOf(const woxTextObject& text) const;
    /// Appends the letters of a ligature that the font has no glyph for, in the place of its one glyph: as wide as
    /// `width` where that is known, else as the font makes them; `extra` goes after the last.
    static void spellOut(std::u32string_view letters, std::optional<double> width, double extra, double size,
                         const woxPDFOutputFont& font, std::vector<Glyph>& glyphs);
    /// The same for one chunk of a text in a CID-keyed character set, whose codes are those of the chunk's font.
    std::vector<Glyph> layOutChunk(const woxTextObject& text, const _zul_text_chunk& chunk, double pointSize,
                                   const woxPDFOutputFont& font) const;
    /// Draws a text of a CID-keyed character set chunk by chunk, and names the font of its last chunk; null when its
    /// character set cannot show it.
    const std::string* writeChunks(woxTextObject& text, woxCoordinateSystem& position);
    double pointSizeOf(const woxTextObject& text) const;
    /// Draws the glyphs from `origin`, in points.
    void draw(woxTextObject& text, woxPDFOutputFont& font, const std::vector<Glyph>& glyphs, double pointSize,
              zpdf::Point origin);
    /// Draws the glyphs as `draw` does, but for those that it leaves out of PDF/A, from `lead` on along the baseline;
    /// in the invisible text mode where asked.
    void drawRun(woxTextObject& text, woxPDFOutputFont& font, const std::vector<Glyph>& shown, double lead,
                 double pointSize, zpdf::Point origin, bool invisible);
    /// Draws the line under the glyphs.
    void underscore(const woxTextObject& text, const std::vector<Glyph>& glyphs, double pointSize, zpdf::Point origin);
    /// Writes what the glyphs that the font shows as its .notdef stand for in blank glyphs at their places, such as
    /// small capitals that a subset lacks, so that searching and copying still find them.
    void drawUnseenText(woxTextObject& text, const woxPDFOutputFont& font, const std::vector<Glyph>& glyphs,
                        double pointSize, zpdf::Point origin);
    /// The glyphs without those that the font shows as its .notdef, each of whose advances goes to the glyph before
    /// it, or to `lead` before the first; the glyphs themselves where there is none. Until the next call.
    const std::vector<Glyph>& withoutNotdef(const woxPDFOutputFont& font, const std::vector<Glyph>& glyphs,
                                            double& lead);
    /// Shows the codes that `draw` encoded; those of glyphs that the font's map would copy as another text each in
    /// a span of their actual text.
    void showCodes(zpdf::Content& content, size_t codeSize, const std::vector<Glyph>& glyphs) const;
    /// The same for the glyphs from `first` to before `end`.
    void showCodes(zpdf::Content& content, size_t codeSize, const std::vector<Glyph>& glyphs, size_t first,
                   size_t end) const;
    /// How much wider than `width`, the font's own in thousandths of the em, a glyph of a font that stands in is drawn
    /// to fill the width that the input gives it at `size`.
    static double scaleToFit(const Glyph& glyph, double width, double size);
    /// Writes text that only readers see, over the image of its part of the page, in a font of blank glyphs.
    const std::string& writeInvisible(woxTextObject& text, woxCoordinateSystem& position);
    /// How much wider than the font draws them the text's glyphs are, 1 for none.
    static double stretchOf(const woxTextObject& text);
    /// Moves the position on by the glyphs' advances, stretched as the glyphs are.
    void advance(woxCoordinateSystem& position, const std::vector<Glyph>& glyphs, double stretch) const;

    woxVisitor& visitor_;
    woxPDFCanvas& canvas_;
    woxIni& settings_;
    woxPDFFonts fonts_;

    // Kept from text to text, so that a run allocates nothing once the longest has been seen.
    mutable std::vector<int> unicode_;
    mutable std::vector<Glyph> glyphs_;
    std::vector<Glyph> shown_;
    std::vector<Glyph> unseen_;
    std::string codes_;
    std::vector<double> extraAdvances_;
    /// The horizontal scaling of each glyph of a run fitted to the input's widths; empty for another run.
    std::vector<double> scales_;
    /// The width that the font gives each glyph, in thousandths of the em.
    std::vector<double> widths_;
    /// Where the codes of each glyph begin in `codes_`, and where the last ends.
    std::vector<size_t> codeStarts_;
    /// The glyphs whose codes the font maps to another text than theirs.
    std::vector<size_t> copiedOtherwise_;
    bool invisible_ = false;  ///< Of the text being written.
};
