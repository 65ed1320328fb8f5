#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libfont/DataStructures/woxTTFTables.h"
#include "deplibs/wox/libpdf/Types.h"

class woxProgramFace;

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
/// The table directory of a TrueType or OpenType program that stands at `at`: 0 for a program of its own, a face's
/// offset in a collection. Nothing when the directory, or one of the tables that it lists, does not lie within the
/// bytes. Unlike the font library's reader, it raises nothing: a program that it refuses is embedded as it stands.
std::optional<sfnt_table_directory> tableDirectoryOf(woxByteSpan program, uint64_t at = 0);
/// The bytes of the table that the directory lists.
inline woxByteSpan bytesOf(woxByteSpan program, const sfnt_table& table) {
    return program.subspan(table.offset, table.length);
}
/// Tables begin on four bytes, as the format asks: the size that puts the next one there.
constexpr size_t paddedToFour(size_t size) {
    return (size + 3) & ~size_t{3};
}
/// The four numbers of the program's /FontBBox, when its clear text gives them.
std::optional<zpdf::Rect> boundingBoxOf(woxByteSpan program);

/// The advance widths that a Type 1 or CFF program gives its glyphs, in thousandths of the em. A simple font's
/// /Widths must be these, as PDF/A asks: the metrics of an AFP character set or of a PDF's dictionary may differ.
class Widths {
public:
    /// Knows no width of a program that FreeType does not open. A program that this thread opened lately, as the
    /// inputs of a run embed the same programs again and again, is not opened again.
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
    std::shared_ptr<const woxProgramFace> face_;
};

}  // namespace woxPDFFontProgram
