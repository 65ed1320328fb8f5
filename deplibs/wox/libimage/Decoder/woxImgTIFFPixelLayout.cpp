#include "deplibs/wox/libimage/Decoder/woxImgTIFFPixelLayout.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"

namespace {

using Colors = woxImgTIFFPixelLayout::Colors;

constexpr int kRgbSamples = 3;
constexpr int kCmykSamples = 4;

Colors colorsOf(const _woxImgInfo& page) {
    // A single colour plane comes with the photometric of its whole image.
    if (page.samplesPerPixel == 1) return Colors::Indexes;
    return page.photometric == WOXIMG_PHOTOMETRIC::Cmyk ? Colors::Cmyk : Colors::Rgb;
}

}  // namespace

woxImgTIFFPixelLayout::woxImgTIFFPixelLayout(const _woxImgInfo& page, int width, woxImgPaletteSpan colorTable,
                                             bool asRGB)
    : width_(width),
      sampleBits_(page.bitsPerSample),
      palette_(page.photometric == WOXIMG_PHOTOMETRIC::Palette),
      pageSamples_(page.samplesPerPixel),
      storedSamples_(page.samplesPerPixel + page.extraSamples),
      colors_(colorsOf(page)),
      convertsToRGB_(asRGB && (colors_ == Colors::Cmyk ||
                               (colors_ == Colors::Indexes && page.photometric == WOXIMG_PHOTOMETRIC::Palette))),
      blankByte_(colors_ == Colors::Rgb || page.photometric == WOXIMG_PHOTOMETRIC::BlackIsZero ? 0xFF : 0x00),
      colorTable_(colorTable) {}

int woxImgTIFFPixelLayout::colorSamples() const {
    if (colors_ == Colors::Indexes) return 1;
    return std::min(pageSamples_, colors_ == Colors::Rgb ? kRgbSamples : kCmykSamples);
}

bool woxImgTIFFPixelLayout::isSupported() const {
    switch (colors_) {
    case Colors::Indexes: {
        const bool packed = sampleBits_ == 1 || sampleBits_ == 4;
        // Grey levels only: a palette of 16 bits has more colours than a bitmap.
        return sampleBits_ == 8 || (narrows() && !palette_) || (packed && storedSamples_ <= 2 && width_ <= INT_MAX / 2);
    }
    case Colors::Rgb: return colorSamples() == kRgbSamples && (sampleBits_ == 8 || narrows());
    case Colors::Cmyk: return colorSamples() == kCmykSamples && (sampleBits_ == 8 || narrows());
    }
    return false;
}

int woxImgTIFFPixelLayout::bitsPerPixel() const {
    return convertsToRGB_ ? kRgbSamples * CHAR_BIT : colorSamples() * (narrows() ? CHAR_BIT : sampleBits_);
}

woxBytes woxImgTIFFPixelLayout::narrowed(woxByteSpan stored) {
    woxBytes bytes(stored.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        uint16_t sample = 0;
        std::memcpy(&sample, &stored[2 * i], sizeof sample);  // libtiff gives the samples in the host's order
        bytes[i] = static_cast<uint8_t>(sample >> CHAR_BIT);
    }
    return bytes;
}

void woxImgTIFFPixelLayout::convert(woxByteSpan stored, std::span<uint8_t> pixels, std::span<uint8_t> mask) const {
    if (narrows()) {
        woxImgTIFFPixelLayout eightBits = *this;
        eightBits.sampleBits_ = CHAR_BIT;
        return eightBits.convert(narrowed(stored), pixels, mask);
    }
    const size_t rowCount = pixels.size() / rowSize();
    const size_t maskRowSize = mask.size() / rowCount;
    const bool onlyColors = storedSamples_ == colorSamples();
    woxBytes colorRow(onlyColors ? 0 : bytesPerRow(width_, colorSamples() * sampleBits_));

    for (size_t y = 0; y < rowCount; ++y) {
        const uint8_t* source = &stored[y * storedRowSize()];
        uint8_t* row = &pixels[y * rowSize()];
        if (!mask.empty()) copyExtraSamples(source, mask.subspan(y * maskRowSize, maskRowSize));
        if (!onlyColors) {
            copyColorSamples(source, colorRow.data());
            source = colorRow.data();
        }
        if (convertsToRGB_) {
            convertToRGB(source, row);
        } else {
            std::copy_n(source, rowSize(), row);
        }
    }
}

void woxImgTIFFPixelLayout::blankPadding(std::span<uint8_t> pixels) const {
    if (bitsPerPixel() != 1 || width_ % CHAR_BIT == 0) return;
    const int padding = 0xFF >> width_ % CHAR_BIT;
    const size_t step = rowSize();
    for (size_t last = step - 1; last < pixels.size(); last += step) {
        pixels[last] = static_cast<uint8_t>((pixels[last] & ~padding) | (blankByte_ & padding));
    }
}

void woxImgTIFFPixelLayout::copyColorSamples(const uint8_t* stored, uint8_t* row) const {
    if (sampleBits_ < CHAR_BIT) {
        for (int x = 0; x < width_; ++x) {
            woxImgDIBUtils::setPixelIndex(row, x, sampleBits_,
                                          woxImgDIBUtils::getPixelIndex(stored, 2 * x, sampleBits_));
        }
        return;
    }
    const size_t colorBytes = colorSamples() * sampleBits_ / CHAR_BIT;
    const size_t storedBytes = storedSamples_ * sampleBits_ / CHAR_BIT;
    for (int x = 0; x < width_; ++x, stored += storedBytes) row = std::copy_n(stored, colorBytes, row);
}

void woxImgTIFFPixelLayout::copyExtraSamples(const uint8_t* stored, std::span<uint8_t> maskRow) const {
    uint8_t* mask = maskRow.data();
    if (sampleBits_ < CHAR_BIT) {
        for (int x = 0; x < width_; ++x) {
            woxImgDIBUtils::setPixelIndex(mask, x, sampleBits_,
                                          woxImgDIBUtils::getPixelIndex(stored, 2 * x + 1, sampleBits_));
        }
        return;
    }

    const size_t sampleBytes = sampleBits_ / CHAR_BIT;
    const size_t extraBytes = (storedSamples_ - pageSamples_) * sampleBytes;
    const size_t maskBytes = maskRow.size() / width_;
    for (int x = 0; x < width_; ++x, stored += storedSamples_ * sampleBytes) {
        const uint8_t* extra = stored + pageSamples_ * sampleBytes;
        // Where no bitmap has the depth of the extra samples, the mask is grey by the high byte of the first.
        mask = maskBytes == extraBytes ? std::copy_n(extra, extraBytes, mask)
                                       : std::fill_n(mask, maskBytes, extra[sampleBytes - 1]);
    }
}

void woxImgTIFFPixelLayout::convertToRGB(const uint8_t* colors, uint8_t* row) const {
    if (colors_ == Colors::Cmyk) {
        woxImgDIBUtils::convertCMYKtoRGB(colors, row, width_);
    } else {
        woxImgDIBUtils::changeDataAsRGB(colors, sampleBits_, width_, colorTable_, row);
    }
}
