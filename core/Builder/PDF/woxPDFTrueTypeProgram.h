#pragma once

#include <optional>

#include "deplibs/wox/common/woxBytes.h"

/// The repair of a TrueType program whose table of glyph locations strict readers refuse, cut short or of a format
/// other than short or long, or whose post table lacks the glyph names it counts, as some producers' subsets have
/// them.
namespace woxPDFTrueTypeProgram {

/// The program written again with its glyphs where FreeType finds them, in order, under a table of long locations
/// that counts every glyph, a post table that lacks its names made one that names none, and the rest as it was;
/// nothing when both tables are sound, or when the program is not one that can be written so (no glyph data, or
/// tables that do not lie within the bytes).
std::optional<woxBytes> withReadableLocations(woxByteSpan program);

/// Whether the horizontal header counts no metrics, which leaves FreeType and strict readers each a width of its own
/// for every glyph, as in a damaged program.
bool countsNoAdvances(woxByteSpan program);

}  // namespace woxPDFTrueTypeProgram
