#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zpdf {

namespace detail {
struct StandardFontWidths;
}  // namespace detail

/// The widths of one of the twelve Latin standard fonts (Courier, Helvetica and Times with their styles) by
/// WinAnsiEncoding code, found by the font's name once for all the codes of a run.
class StandardFontMetrics {
public:
    /// Knows no width of a font of another name.
    explicit StandardFontMetrics(std::string_view fontName);

    /// In thousandths of the em; nothing for a code that has no glyph in the font.
    std::optional<double> widthOf(uint8_t code) const;

private:
    const detail::StandardFontWidths* font_ = nullptr;
};

/// The width of a WinAnsiEncoding code in one of the twelve Latin standard fonts, in thousandths of the em. Nothing
/// for another font, or for a code that has no glyph in it.
std::optional<double> standardFontWidth(std::string_view fontName, uint8_t code);

namespace detail {

constexpr uint8_t kFirstStandardCode = 0x20;
constexpr size_t kStandardFontCount = 12;

struct StandardFontWidths {
    std::string_view name;
    std::array<uint16_t, 0x100 - kFirstStandardCode> widths;  ///< 0 where the font has no glyph.
};

extern const StandardFontWidths kStandardFontWidths[kStandardFontCount];

}  // namespace detail

}  // namespace zpdf
