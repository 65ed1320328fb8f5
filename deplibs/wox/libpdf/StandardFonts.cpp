#include "deplibs/wox/libpdf/StandardFonts.h"

namespace zpdf {

std::optional<double> standardFontWidth(std::string_view fontName, uint8_t code) {
    if (code < detail::kFirstStandardCode) return std::nullopt;
    for (const detail::StandardFontWidths& font : detail::kStandardFontWidths) {
        if (fontName != font.name) continue;
        const uint16_t width = font.widths[code - detail::kFirstStandardCode];
        return width ? std::optional<double>(width) : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace zpdf
