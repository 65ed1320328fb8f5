#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libpdf/Types.h"

/// What the PDF output reads from the bytes of a font program that it embeds.
namespace woxPDFFontProgram {

enum class Kind { Unknown, Type1, CFF, TrueType, OpenType };

/// By its first bytes.
Kind kindOf(woxByteSpan program);
/// The name that a Type 1 program gives itself, or empty.
std::string nameOf(woxByteSpan program);
/// The first face of a TrueType or OpenType collection ("ttcf"), made a program of its own: its table directory and
/// tables, each at an offset of the new file. Nothing for other bytes, or for a collection whose first face or one
/// of its tables does not lie within the bytes.
std::optional<woxBytes> firstFaceOf(woxByteSpan collection);
/// The four numbers of the program's /FontBBox, when its clear text gives them.
std::optional<zpdf::Rect> boundingBoxOf(woxByteSpan program);

/// The advance widths that a Type 1 or CFF program gives its glyphs, in thousandths of the em. A simple font's
/// /Widths must be these, as PDF/A asks: the metrics of an AFP character set or of a PDF's dictionary may differ.
class Widths {
public:
    /// Knows no width of a program that FreeType does not open.
    explicit Widths(woxByteSpan program);
    ~Widths();
    Widths(const Widths&) = delete;
    Widths& operator=(const Widths&) = delete;

    /// Of the glyph of that name or, without a name, of the one that the program's own encoding puts at the code.
    std::optional<double> of(std::string_view glyphName, uint8_t code) const;
    /// As `of`, refined by the width that the text is set with: FreeType gives the program's widths in whole units,
    /// where a program may give fractions of them, so a given width within a unit of it stands for it. PDF/A allows
    /// the unit, and the text then needs no correction after each glyph.
    std::optional<double> of(std::string_view glyphName, uint8_t code, std::optional<double> given) const;
    /// Whether the program opens and has no such glyph.
    bool lacks(std::string_view glyphName, uint8_t code) const;
    /// The advance of a character id's glyph in the program, as `of` gives a glyph's.
    std::optional<double> ofCharacter(uint16_t cid, std::optional<double> given) const;
    /// Whether the program opens and draws the character id of a CID-keyed font with no glyph but .notdef, as it
    /// draws 0. The glyph index stands for the id in a program that is not CID-keyed.
    bool lacksCharacter(uint16_t cid) const;
    /// Whether FreeType opens the program: one that it does not is damaged beyond what readers take.
    bool opens() const;
    /// The names of the program's glyphs but .notdef, in its order; none when it gives no names.
    std::vector<std::string> glyphNames() const;

private:
    struct Face;
    std::unique_ptr<Face> face_;
};

}  // namespace woxPDFFontProgram
