#include "deplibs/wox/libpdf/StandardFonts.h"

namespace zpdf {

StandardFontMetrics::StandardFontMetrics(std::string_view fontName) {
    for (const detail::StandardFontWidths& font : detail::kStandardFontWidths) {
        if (fontName == font.name) {
            font_ = &font;
            return;
        }
    }
}

std::optional<double> StandardFontMetrics::widthOf(uint8_t code) const {
    if (!font_ || code < detail::kFirstStandardCode) return std::nullopt;
    const uint16_t width = font_->widths[code - detail::kFirstStandardCode];
    return width ? std::optional<double>(width) : std::nullopt;
}

std::optional<double> standardFontWidth(std::string_view fontName, uint8_t code) {
    return StandardFontMetrics(fontName).widthOf(code);
}

}  // namespace zpdf
