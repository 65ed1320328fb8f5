#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zpdf {

/// The width of a WinAnsiEncoding code in one of the twelve Latin standard fonts (Courier, Helvetica and Times with
/// their styles), in thousandths of the em. Nothing for another font, or for a code that has no glyph in it.
std::optional<double> standardFontWidth(std::string_view fontName, uint8_t code);

namespace detail {

constexpr uint8_t kFirstStandardCode = 0x20;
constexpr size_t kStandardFontCount = 12;

struct StandardFontWidths {
    const char* name;
    std::array<uint16_t, 0x100 - kFirstStandardCode> widths;  ///< 0 where the font has no glyph.
};

extern const StandardFontWidths kStandardFontWidths[kStandardFontCount];

}  // namespace detail

}  // namespace zpdf
