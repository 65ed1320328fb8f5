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
/// The four numbers of the program's /FontBBox, when its clear text gives them.
std::optional<zpdf::Rect> boundingBoxOf(woxByteSpan program);
/// The first font of a TrueType collection as a program of its own, which is the font that PDF readers draw from a
/// collection. Nothing when the bytes are no collection, or when its first font or a table of it is not all there.
std::optional<woxBytes> firstFontOfCollection(woxByteSpan program);

}  // namespace woxPDFFontProgram
