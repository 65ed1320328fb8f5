#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"

/// How the rows that libtiff delivers for a page become rows of the library's bitmap and of its mask. Samples of 16
/// bits become samples of 8, which every output can write.
class woxImgTIFFPixelLayout {
public:
    enum class Colors { Indexes, Rgb, Cmyk };

    /// `width` is the page's or a tile's. With `asRGB`, palette and CMYK pixels become red, green and blue.
    woxImgTIFFPixelLayout(const _woxImgInfo& page, int width, woxImgPaletteSpan colorTable, bool asRGB);

    /// Whether the rows can be converted. Only the sizes mean anything when they cannot.
    bool isSupported() const;
    Colors colors() const { return colors_; }
    bool convertsToRGB() const { return convertsToRGB_; }
    /// Whether a stored row is the bitmap's row already.
    bool keepsRows() const { return !convertsToRGB_ && !narrows() && storedSamples_ == colorSamples(); }

    int bitsPerPixel() const;
    size_t rowSize() const { return bytesPerRow(width_, bitsPerPixel()); }
    size_t storedRowSize() const { return bytesPerRow(width_, static_cast<uint64_t>(storedSamples_) * sampleBits_); }
    /// What a row that libtiff leaves untouched is made of.
    uint8_t blankByte() const { return blankByte_; }

    /// Converts as many rows as `pixels` holds. `mask` has as many, or is empty.
    void convert(woxByteSpan stored, std::span<uint8_t> pixels, std::span<uint8_t> mask) const;
    /// Makes the bits behind the last pixel of 1-bit rows white.
    void blankPadding(std::span<uint8_t> pixels) const;

private:
    bool narrows() const { return sampleBits_ == kWideSampleBits; }
    /// The stored rows with each sample of 16 bits cut to its high byte.
    static woxBytes narrowed(woxByteSpan stored);
    int colorSamples() const;
    void copyColorSamples(const uint8_t* stored, uint8_t* row) const;
    void copyExtraSamples(const uint8_t* stored, std::span<uint8_t> maskRow) const;
    void convertToRGB(const uint8_t* colors, uint8_t* row) const;

    static constexpr int kWideSampleBits = 16;

    int width_;
    int sampleBits_;  ///< As stored.
    bool palette_;
    int pageSamples_;  ///< Without the extra ones.
    int storedSamples_;
    Colors colors_;
    bool convertsToRGB_;
    uint8_t blankByte_;
    woxImgPaletteSpan colorTable_;
};
