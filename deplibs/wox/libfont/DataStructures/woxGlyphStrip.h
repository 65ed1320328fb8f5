#pragma once

#include <optional>

#include "deplibs/wox/common/woxBitmapHeader.h"
#include "deplibs/wox/common/woxBytes.h"

class woxFontMetrics;

/// All glyphs of a raster font as one 1-bit image: a band as high as the font box for each character, from the top.
struct woxGlyphStrip {
    static constexpr _woxRGBQuad kPalette[] = {{0xFF, 0xFF, 0xFF, 0xFF}, {0, 0, 0, 0}};

    /// A glyph larger than its band is clipped. Nothing for an empty font box, or one too large for any image.
    static std::optional<woxGlyphStrip> draw(const woxFontMetrics& metrics);

    /// Header, palette and pixels.
    woxBytes toDIB() const;

    int width = 0;  ///< A multiple of 32, so rows need no padding.
    int height = 0;
    woxBytes pixels;
};
