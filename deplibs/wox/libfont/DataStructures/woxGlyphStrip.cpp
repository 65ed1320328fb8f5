#include "deplibs/wox/libfont/DataStructures/woxGlyphStrip.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/libfont/DataStructures/woxFontMetrics.h"

namespace {

void drawGlyph(const woxFontGlyph& glyph, std::span<uint8_t> band, size_t bandRowSize) {
    const size_t rowSize = glyph.getBytesPerRow();
    const size_t rows = std::min<size_t>(glyph.getHeight(), band.size() / bandRowSize);
    for (size_t row = 0; row < rows; ++row) {
        std::ranges::copy(clampedSpan(glyph.getData(), row * rowSize, std::min(rowSize, bandRowSize)),
                          &band[row * bandRowSize]);
    }
}

}  // namespace

std::optional<woxGlyphStrip> woxGlyphStrip::draw(const woxFontMetrics& metrics) {
    const int64_t width = (int64_t{metrics.getMaximumXBoundary()} + 31) / 32 * 32;
    const int bandHeight = metrics.getMaximumYBoundary();
    const int bands = metrics.getCharMetricsCount();
    const int pixelCount = checkedProduct<int>(width, bandHeight, bands).value_or(0);
    if (pixelCount == 0) return std::nullopt;

    woxGlyphStrip strip{static_cast<int>(width), bandHeight * bands, woxBytes(pixelCount / 8)};
    const size_t rowSize = width / 8;
    const size_t bandSize = rowSize * bandHeight;
    for (int band = 0; band < bands; ++band) {
        const auto& character = metrics.getCharMetricsArr()[band];
        if (!character || !character->getFontGlyph()) continue;
        drawGlyph(*character->getFontGlyph(), std::span(strip.pixels).subspan(band * bandSize, bandSize), rowSize);
    }
    return strip;
}

woxBytes woxGlyphStrip::toDIB() const {
    const tagBITMAPINFOHEADER header{.biWidth = width,
                                     .biHeight = height,
                                     .biBitCount = 1,
                                     .biSizeImage = static_cast<uint32_t>(pixels.size()),
                                     .biClrUsed = 2,
                                     .biClrImportant = 2};
    constexpr size_t kPixelsAt = sizeof header + sizeof kPalette;
    woxBytes dib(kPixelsAt + pixels.size());
    std::memcpy(dib.data(), &header, sizeof header);
    std::memcpy(dib.data() + sizeof header, kPalette, sizeof kPalette);
    std::copy(pixels.begin(), pixels.end(), dib.begin() + kPixelsAt);
    return dib;
}
