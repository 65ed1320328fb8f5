#pragma once

#include <optional>
#include <string>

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

}  // namespace woxPDFFontProgram
