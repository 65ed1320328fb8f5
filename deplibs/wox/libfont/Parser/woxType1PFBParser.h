#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libfont/DataStructures/woxType1Representations.h"
#include "deplibs/wox/libfont/Parser/woxFontParser.h"

/// Reads a Type 1 font program in PFB segments: the clear text, the encrypted part and the trailer.
///
/// Consecutive segments of one kind form one part, so a program whose encrypted part comes in several segments reads
/// as one with a single segment. A part whose stated length runs past the data is left empty, and reading stops there.
/// Line ends of the clear-text parts become LF. A bad marker or segment type is logged.
class woxType1PFBParser : public woxFontParser {
public:
    int open() override { return 1; }
    Type getType() const override { return Type::Type1PFB; }

    /// Reads the stream from its current position to its end. Null for a null stream.
    std::unique_ptr<woxFontRepresentation> parse(woxIOStream* stream) override;
    /// Raises E098 for a file that cannot be read.
    std::unique_ptr<woxFontRepresentation> parse(const char* path) override;

    std::unique_ptr<woxType1PFBRepresentation> parseProgram(woxByteSpan program) const;

    /// The names of the glyphs that a Type 1 program in one piece (as a PDF holds one, with its encrypted part in
    /// binary or hexadecimal) defines, .notdef left out, in the program's order. Empty for a program whose
    /// glyphs cannot be read.
    static std::vector<std::string> glyphNames(woxByteSpan program);
    /// Why strict readers refuse a Type 1 program in one piece or in segments, which FreeType reads: a glyph of an
    /// empty name, or a subroutine or glyph whose data runs on past the length that it states; nothing when they do
    /// not.
    static std::optional<std::string> whatStrictReadersRefuse(woxByteSpan program);

private:
    /// Whether a segment header of the expected kind stands at the reader; logs it when not.
    bool checkType(woxByteReader& reader, int expectedType, int section) const;
    [[gnu::format(printf, 2, 3)]] void warn(const char* format, ...) const;
};
