#pragma once

#include <optional>

#include "deplibs/wox/common/woxBytes.h"

/// The repair of a bare CFF program of one font, which some producers write with real numbers that strict readers
/// refuse, such as "E-0" without a digit before its exponent.
namespace woxPDFCFFProgram {

/// The program written again with each number of its top and private dictionaries as FreeType reads it, without
/// their reserved operators, and the rest as it was; nothing when every number reads as it is, or when the program is
/// not one that can be written so (a font set, a CID-keyed font, or dictionaries and indexes that do not lie within the
/// bytes).
std::optional<woxBytes> withReadableNumbers(woxByteSpan program);

}  // namespace woxPDFCFFProgram
