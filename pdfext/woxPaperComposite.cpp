#include "pdfext/woxPaperComposite.h"

#include <splash/SplashBitmap.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

/// x / 255, rounded, for x up to 255 × 255: the library's rounding.
uint8_t div255(unsigned x) {
    return static_cast<uint8_t>((x + (x >> 8) + 0x80) >> 8);
}

uint8_t blend(uint8_t paper, uint8_t pixel, uint8_t alpha) {
    return div255((255u - alpha) * paper + unsigned{alpha} * pixel);
}

/// How 16 alpha values from `alpha` read: all transparent, all opaque, or mixed.
enum class Run { Blank, Opaque, Mixed };

Run runAt(const uint8_t* alpha) {
#if defined(__SSE2__)
    const __m128i values = _mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(values, _mm_setzero_si128())) == 0xFFFF) return Run::Blank;
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(values, _mm_set1_epi8(-1))) == 0xFFFF) return Run::Opaque;
    return Run::Mixed;
#else
    bool blank = true;
    bool opaque = true;
    for (int i = 0; i < 16; ++i) {
        blank = blank && alpha[i] == 0;
        opaque = opaque && alpha[i] == 255;
    }
    return blank ? Run::Blank : opaque ? Run::Opaque : Run::Mixed;
#endif
}

/// 16 grey pixels of mixed alpha at once, in 16-bit lanes: no sum of the blend or of the rounding passes 65535.
bool blendGrayRun(uint8_t* pixels, const uint8_t* alpha, uint8_t paper) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i paperLevel = _mm_set1_epi16(paper);
    const __m128i levels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    const __m128i alphas = _mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha));
    const auto blendHalf = [&](__m128i level, __m128i a) {
        const __m128i sum =
            _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(full, a), paperLevel), _mm_mullo_epi16(a, level));
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(sum, _mm_srli_epi16(sum, 8)), half), 8);
    };
    const __m128i low = blendHalf(_mm_unpacklo_epi8(levels, zero), _mm_unpacklo_epi8(alphas, zero));
    const __m128i high = blendHalf(_mm_unpackhi_epi8(levels, zero), _mm_unpackhi_epi8(alphas, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), _mm_packus_epi16(low, high));
    return true;
#else
    return false;
#endif
}

/// One row of `Channels` bytes a pixel.
template <int Channels>
void compositeRow(uint8_t* pixels, const uint8_t* alpha, int width, const SplashColor paper) {
    constexpr int kRun = 16;
    uint8_t blankRun[Channels * kRun];
    for (int i = 0; i < Channels * kRun; ++i) blankRun[i] = paper[i % Channels];

    const auto blendPixels = [&](int from, int to) {
        for (int x = from; x < to; ++x) {
            uint8_t* pixel = pixels + static_cast<ptrdiff_t>(Channels) * x;
            for (int c = 0; c < Channels; ++c) pixel[c] = blend(paper[c], pixel[c], alpha[x]);
        }
    };
    int x = 0;
    for (; x + kRun <= width; x += kRun) {
        switch (runAt(alpha + x)) {
        case Run::Blank: std::memcpy(pixels + static_cast<ptrdiff_t>(Channels) * x, blankRun, sizeof blankRun); break;
        case Run::Opaque: break;
        case Run::Mixed:
            if (Channels != 1 || !blendGrayRun(pixels + x, alpha + x, paper[0])) blendPixels(x, x + kRun);
            break;
        }
    }
    blendPixels(x, width);
}

}  // namespace

bool compositesOnPaper(SplashColorMode mode) {
    return mode == splashModeMono8 || mode == splashModeRGB8;
}

void compositeOnPaper(SplashBitmap& bitmap, const SplashColor paper) {
    uint8_t* alpha = bitmap.getAlphaPtr();
    uint8_t* data = bitmap.getDataPtr();
    if (!alpha || !data || !compositesOnPaper(bitmap.getMode())) return;
    const int width = bitmap.getWidth();
    const int rowSize = bitmap.getRowSize();
    for (int y = 0; y < bitmap.getHeight(); ++y) {
        uint8_t* row = data + static_cast<ptrdiff_t>(y) * rowSize;
        uint8_t* rowAlpha = alpha + static_cast<ptrdiff_t>(y) * width;
        if (bitmap.getMode() == splashModeMono8) {
            compositeRow<1>(row, rowAlpha, width, paper);
        } else {
            compositeRow<3>(row, rowAlpha, width, paper);
        }
        std::memset(rowAlpha, 255, static_cast<size_t>(width));
    }
}
