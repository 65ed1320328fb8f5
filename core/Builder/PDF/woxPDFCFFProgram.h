#pragma once

#include <optional>
#include <string>

#include "deplibs/wox/common/woxBytes.h"

/// The repair of a bare CFF program of one font, which some producers write with real numbers that strict readers
/// refuse, such as "E-0" without a digit before its exponent, and what of such a program they refuse beyond repair.
namespace woxPDFCFFProgram {

/// Why strict readers refuse the whole program, which FreeType reads: a header longer than four bytes, an empty name
/// index, or a font dictionary of a CID-keyed program without its private dictionary; nothing when they do not, or
/// when the program cannot be read so far.
std::optional<std::string> whatStrictReadersRefuse(woxByteSpan program);

/// The program written again with each number of its top and private dictionaries as FreeType reads it, without
/// their reserved operators, and the rest as it was; nothing when every number reads as it is, or when the program is
/// not one that can be written so (a font set, a CID-keyed font, or dictionaries and indexes that do not lie within the
/// bytes).
std::optional<woxBytes> withReadableNumbers(woxByteSpan program);

}  // namespace woxPDFCFFProgram
