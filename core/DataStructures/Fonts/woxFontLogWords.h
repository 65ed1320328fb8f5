#pragma once

#include <string>

#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "deplibs/wox/common/woxText.h"

// What the log's descriptions of input and of output fonts have in common.

namespace fontLog {

inline constexpr char kUndefinedFont[] = "CS=Undefined, TF=Undefined, CP=Undefined";

/// "B", "L" and "I" as they apply, else "M".
inline std::string weight(bool bold, bool light, bool italic) {
    const std::string letters = std::string(bold ? "B" : "") + (light ? "L" : "") + (italic ? "I" : "");
    return letters.empty() ? "M" : letters;
}

inline std::string weight(const woxAFPFont& font) {
    return weight(font.isBold(), font.isLight(), font.isItalic());
}

/// In points, from a height in tenths of one.
inline std::string size(int height) {
    return height == -1 ? "10.00(D)" : formatText("%.2f", (height == 0 ? 1 : height) / 10.0);
}

/// The mark behind the name of a resource that was not found.
inline const char* missing(bool found) {
    return found ? "" : "(*)";
}

inline const char* typeface(const char* name) {
    return isNullOrEmpty(name) ? " " : name;
}

/// Whether the output has turned the text in a font of PDF input into an image.
inline bool isRasterized(const woxAFPFont& font, const tagCODEPAGE_USEDCHAR* record) {
    return font.getFontResource() && record && record->outputFontType == WOX_OP_FONT_TYPE::RasterImage;
}

}  // namespace fontLog
