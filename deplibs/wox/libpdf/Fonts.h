#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libpdf/Types.h"

// Pages name a font by a reserved `Ref`. It is written once, when all its characters are known. Every measure is in
// thousandths of the em.

namespace zpdf {

class File;

/// One code of a font that the pages have used.
struct Character {
    double width = 0;
    std::u32string unicode;  ///< What searching and copying give; may be empty.
    std::string glyphName;   ///< Simple and Type 3 fonts. Empty leaves a simple font's base encoding in force.
    uint16_t glyphId = 0;    ///< Composite fonts.
};

using Characters = std::map<uint16_t, Character>;

/// An embedded font file. Several fonts may share one.
struct FontProgram {
    enum class Kind { Type1, TrueType, CFF, CIDKeyedCFF };

    Kind kind = Kind::Type1;
    Ref stream;
};

/// A program as a PDF stored it: one whole zlib stream that inflates to exactly `decoded`.
struct StoredProgram {
    woxByteSpan decoded;
    woxByteSpan flate;
};

/// Type 1 data may be in PFB segments or plain. The CFF kinds take the bare table or a whole OpenType file. Where the
/// file compresses its streams and embeds the program as `stored` decodes it, byte for byte, it takes the stored data
/// as they are rather than compressing the program again.
FontProgram addFontProgram(File& file, FontProgram::Kind kind, woxByteSpan data, const StoredProgram* stored = nullptr);

struct FontDescriptor {
    Rect boundingBox{0, -200, 1000, 900};
    double ascent = 750;
    double descent = -250;
    double capHeight = 700;
    double italicAngle = 0;
    double stemV = 80;
    bool fixedPitch = false;
    bool serif = false;
    bool symbolic = false;
    bool italic = false;
    bool bold = false;
    /// The glyph names of a Type 1 program, each after a slash, which a subset of one must list.
    std::string charSet;
    std::optional<FontProgram> program;
};

/// A Type 1 or TrueType font with one byte per character.
struct SimpleFont {
    std::string name;
    bool isTrueType = false;
    bool winAnsiBase = true;  ///< Else the font's own encoding is the base.
    /// Only the fourteen standard fonts do without.
    std::optional<FontDescriptor> descriptor;
    Characters characters;
};

/// The character collection whose CIDs a composite font's codes are.
struct CharacterCollection {
    std::string registry = "Adobe";
    std::string ordering = "Identity";
    int supplement = 0;
};

/// A TrueType or CFF font with two bytes per character. With TrueType any code stands for any glyph; with CFF the
/// code must be the glyph id, or the CID in a CID-keyed font. A font without a program is named only: the code is
/// a CID of the collection, whose glyph the reader finds in a face of its own.
struct CompositeFont {
    std::string name;
    FontDescriptor descriptor;
    Characters characters;
    CharacterCollection collection;
};

/// A font whose glyphs are drawing procedures.
struct Type3Font {
    Rect boundingBox;                               ///< All zero when unknown.
    std::map<std::string, std::string> procedures;  ///< By glyph name.
    Characters characters;
};

void writeFont(File& file, Ref object, const SimpleFont& font);
void writeFont(File& file, Ref object, const CompositeFont& font);
void writeFont(File& file, Ref object, const Type3Font& font);

}  // namespace zpdf
