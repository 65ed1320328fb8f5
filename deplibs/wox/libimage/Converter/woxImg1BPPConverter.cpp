#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "deplibs/wox/libimage/Converter/woxImgConverters.h"
#include "deplibs/wox/libimage/Decoder/woxImgDIBDecoder.h"
#include "deplibs/wox/libimage/Decoder/woxImgDecoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgEncoder.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"
#include "deplibs/wox/libimage/Kit/woxKitRows.h"

namespace kit = wox::kit;

namespace {

constexpr const char* kClass = "woxImg1BPPConverter";
constexpr int kDefaultThreshold = 128;
constexpr int kWhite = 255;

constexpr uint8_t kBayerThresholds[4][4] = {
    {0, 192, 48, 240},
    {128, 64, 176, 112},
    {32, 224, 16, 208},
    {160, 96, 144, 80},
};

/// The order in which the dots of a cell turn white.
constexpr uint8_t kClusteredDotRanks[8][8] = {
    {18, 27, 26, 23, 13, 4, 5, 8},    //
    {20, 28, 31, 25, 11, 3, 0, 6},    //
    {19, 29, 30, 24, 12, 2, 1, 7},    //
    {16, 22, 21, 17, 15, 9, 10, 14},  //
    {13, 4, 5, 8, 18, 27, 26, 23},    //
    {11, 3, 0, 6, 20, 28, 31, 25},    //
    {12, 2, 1, 7, 19, 29, 30, 24},    //
    {15, 9, 10, 14, 16, 22, 21, 17},
};
constexpr int kLevelsPerRank = 8;

constexpr std::array<uint8_t, 256> kReversedBytes = [] {
    std::array<uint8_t, 256> reversed = {};
    for (size_t byte = 0; byte < reversed.size(); ++byte) {
        reversed[byte] = woxImgUtils::reverseByte(static_cast<uint8_t>(byte));
    }
    return reversed;
}();

/// Turns rows of grey levels, from the top down, into rows of bits.
class Ditherer {
public:
    Ditherer(const woxImgParams* parameters, int width)
        : method_(parameters ? parameters->ditherMethod() : WOXIMG_DITHER::ClusteredDot),
          threshold_(parameters ? parameters->getInt(WOXIMG_PARAM::Threshold) : kDefaultThreshold),
          white_(width),
          errors_(white_.size() + 2),
          errorsBelow_(errors_) {
        if (method_ == WOXIMG_DITHER::FloydSteinberg) imgTrace(kClass, "fsDither");
        if (method_ == WOXIMG_DITHER::Bayer) imgTrace(kClass, "bayerOrderedDither");
    }

    void ditherRow(const uint8_t* gray, uint8_t* bits) {
        switch (method_) {
        case WOXIMG_DITHER::FloydSteinberg:
            fsDither(gray);
            kit::packIndexes(white_.data(), static_cast<int>(white_.size()), 1, bits);
            break;
        default: orderedDither(gray, thresholdsOfRow(), bits);
        }
        ++y_;
    }

    /// Whether each pixel's bit depends on its own level alone, so that `ditherIndexes` can take the row.
    bool isOrdered() const { return method_ != WOXIMG_DITHER::FloydSteinberg; }

    /// Dithers a row of palette indexes as `ditherRow` dithers their grey `levels`, which stay the same for every
    /// row. Each index makes, in each row of the pattern's period, one byte of 8 pixels, worked out once.
    void ditherIndexes(const uint8_t* indexes, const kit::GrayLevels& levels, uint8_t* bits) {
        if (patterns_.empty()) makePatterns(levels);
        const uint8_t* const pattern = patterns_[y_ % kPatternRows].data();
        const size_t width = white_.size();
        size_t x = 0;
#if defined(__SSE2__)
        // Pages are mostly blank: 64 pixels of one index are 8 bytes of its pattern, found with one look.
        for (; x + 64 <= width; x += 64) {
            const __m128i first = _mm_set1_epi8(static_cast<char>(indexes[x]));
            const auto same = [&](size_t offset) {
                return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(indexes + x + offset)), first);
            };
            const __m128i all = _mm_and_si128(_mm_and_si128(same(0), same(16)), _mm_and_si128(same(32), same(48)));
            if (_mm_movemask_epi8(all) == 0xFFFF) {
                std::memset(bits, pattern[indexes[x]], 8);
                bits += 8;
                continue;
            }
            for (size_t sixteen = x; sixteen < x + 64; sixteen += 16) {
                bits = patternOfSixteen(indexes + sixteen, pattern, bits);
            }
        }
#endif
        for (; x + 8 <= width; x += 8) *bits++ = patternOfEight(indexes + x, pattern);
        if (x < width) *bits = patternOf(indexes + x, width - x, pattern);
        ++y_;
    }

private:
    /// For each of 8 pixels in a row, the least grey level that turns it white.
    using Thresholds = std::array<uint8_t, 8>;
    /// Both ordered patterns repeat within 8 rows.
    static constexpr size_t kPatternRows = 8;

    Thresholds thresholdsOfRow() const {
        return method_ == WOXIMG_DITHER::Bayer ? bayerRow() : clusteredDotRow();
    }

    void makePatterns(const kit::GrayLevels& levels) {
        const size_t firstRow = y_;
        patterns_.resize(kPatternRows);
        for (size_t row = 0; row < kPatternRows; ++row) {
            y_ = row;
            const Thresholds least = thresholdsOfRow();
            for (size_t index = 0; index < levels.size(); ++index) {
                unsigned byte = 0;
                for (const uint8_t reach : least) byte = byte << 1 | unsigned{levels[index] >= reach};
                patterns_[row][index] = static_cast<uint8_t>(byte);
            }
        }
        y_ = firstRow;
    }

    /// The bits of `count` pixels from the top bit down, the rest 0.
    static uint8_t patternOf(const uint8_t* indexes, size_t count, const uint8_t* pattern) {
        unsigned byte = 0;
        for (size_t bit = 0; bit < count; ++bit) byte |= pattern[indexes[bit]] & (0x80U >> bit);
        return static_cast<uint8_t>(byte);
    }

#if defined(__SSE2__)
    /// The two bytes of 16 pixels. Text and rules on a page mostly meet its background alone, so where the pixels
    /// hold no more than two indexes each byte takes the bits of one pattern where the first index is, and the
    /// other's elsewhere.
    static uint8_t* patternOfSixteen(const uint8_t* indexes, const uint8_t* pattern, uint8_t* bits) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indexes));
        const uint8_t first = indexes[0];
        const auto ofFirst =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(pixels, _mm_set1_epi8(static_cast<char>(first)))));
        const uint8_t other = indexes[std::countr_one(ofFirst) & 15];
        const auto ofOther =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(pixels, _mm_set1_epi8(static_cast<char>(other)))));
        if ((ofFirst | ofOther) != 0xFFFF) {
            *bits++ = patternOfEight(indexes, pattern);
            *bits++ = patternOfEight(indexes + 8, pattern);
            return bits;
        }
        // The masks hold the first pixel in their lowest bit, a byte the other way round.
        const unsigned firstPattern = pattern[first], otherPattern = pattern[other];
        for (const unsigned half : {ofFirst & 0xFF, ofFirst >> 8}) {
            const unsigned where = kReversedBytes[half];
            *bits++ = static_cast<uint8_t>((firstPattern & where) | (otherPattern & ~where));
        }
        return bits;
    }
#endif

    static uint8_t patternOfEight(const uint8_t* indexes, const uint8_t* pattern) {
        constexpr uint64_t kEveryByte = 0x0101010101010101;
        uint64_t eight = 0;
        std::memcpy(&eight, indexes, sizeof eight);
        return eight == indexes[0] * kEveryByte ? pattern[indexes[0]] : patternOf(indexes, 8, pattern);
    }

    void fsDither(const uint8_t* gray) {
        errors_.swap(errorsBelow_);
        std::ranges::fill(errorsBelow_, 0);
        int* here = errors_.data() + 1;
        int* below = errorsBelow_.data() + 1;
        for (uint8_t& white : white_) {
            const int level = std::clamp(*gray++ + *here, 0, kWhite);
            white = level > threshold_;
            const int error = white ? level - kWhite : level;
            here[1] += 7 * error / 16;
            below[-1] += 3 * error / 16;
            below[0] += 5 * error / 16;
            below[1] += error / 16;
            ++here;
            ++below;
        }
    }

    /// A pixel turns white where its level exceeds its threshold; the thresholds repeat every 4 pixels.
    Thresholds bayerRow() const {
        const uint8_t* row = kBayerThresholds[y_ % 4];
        Thresholds least;
        for (size_t x = 0; x < least.size(); ++x) least[x] = static_cast<uint8_t>(row[x % 4] + 1);
        return least;
    }

    /// A pixel turns white where its level passes its dot's rank, so that black stays solid as white does.
    Thresholds clusteredDotRow() const {
        const uint8_t* ranks = kClusteredDotRanks[y_ % 8];
        Thresholds least;
        for (size_t x = 0; x < least.size(); ++x) least[x] = static_cast<uint8_t>(kLevelsPerRank * ranks[x] + 1);
        return least;
    }

    /// Packs 8 pixels into each byte at once: the thresholds repeat with the bytes, as their period divides 8.
    void orderedDither(const uint8_t* gray, const Thresholds& least, uint8_t* bits) const {
        const size_t width = white_.size();
        size_t x = 0;
#if defined(__SSE2__)
        // 16 pixels at a time: their mask holds the first pixel in its lowest bit, a byte the other way round.
        const __m128i reach = _mm_set1_epi64x(std::bit_cast<int64_t>(least));
        for (; x + 16 <= width; x += 16) {
            const __m128i levels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(gray + x));
            const auto white =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(levels, reach), levels)));
            *bits++ = kReversedBytes[white & 0xFF];
            *bits++ = kReversedBytes[white >> 8];
        }
#endif
        for (; x + 8 <= width; x += 8) {
            unsigned byte = 0;
            for (size_t bit = 0; bit < 8; ++bit) byte = byte << 1 | unsigned{gray[x + bit] >= least[bit]};
            *bits++ = static_cast<uint8_t>(byte);
        }
        if (x == width) return;
        unsigned byte = 0;
        for (size_t bit = 0; bit < 8; ++bit)
            byte = byte << 1 | unsigned{x + bit < width && gray[x + bit] >= least[bit]};
        *bits = static_cast<uint8_t>(byte);
    }

    WOXIMG_DITHER method_;
    int threshold_;
    size_t y_ = 0;
    woxBytes white_;
    /// By row of the period, the byte that each index makes, for `ditherIndexes`.
    std::vector<std::array<uint8_t, 256>> patterns_;
    std::vector<int> errors_;  ///< With a spare entry at each end for the shares that fall off the image.
    std::vector<int> errorsBelow_;
};

void requireGray(int bitsPerPixel) {
    if (bitsPerPixel != 8) throwImgError(woxImgMsg::UnsupportedBlackWhiteDepth, bitsPerPixel);
}

}  // namespace

woxImgDIBPtr woxImg1BPPConverter::convert(const _woxImgDIB* dib, const woxImgParams* parameters) {
    imgTrace(kClass, "convert(woxImgDIB*, woxImgParamValue)");
    if (!dib) return nullptr;
    if (parameters) parameters_ = parameters;
    requireGray(dib->bitCount());

    woxImgDIBPtr result = createResult(*dib, 1, parameters);
    result->setPalette(woxImgDIBUtils::getGrayColorTable(2, true));
    Ditherer ditherer(parameters_, dib->width());
    for (int y = 0; y < dib->height(); ++y) ditherer.ditherRow(dib->row(y).data(), result->row(y).data());
    imgWriteDebugFile("mono.dib", result->block());
    return result;
}

int woxImg1BPPConverter::convert(woxImgDecoder* decoder, woxImgEncoder* encoder, const woxImgParams* parameters) {
    imgTrace(kClass, "convert(woxImgDecoder*, woxImgEncoder*, woxImgParamValue)");
    if (!decoder) throwImgError(woxImgMsg::DecoderIsNull, "");
    if (!encoder) return kFailed;
    if (parameters) parameters_ = parameters;
    const _woxImgInfo info = *decoder->getInfo();
    requireGray(info.bitsPerPixel);

    // The decoder's own parameters may have it expand its palette.
    const bool deliversRgb = decoder->getDecodeBPS() == 24;
    const bool deliversIndexes = !deliversRgb && !indexedColors_.empty();
    // Indexes that a bitmap in memory holds are made grey where they lie, not copied out first.
    auto* const inPlace = deliversIndexes ? dynamic_cast<woxImgDIBDecoder*>(decoder) : nullptr;
    woxBytes row(std::max<size_t>(decoder->getScanLineSize(), info.width));
    // The reader keeps a reference to the row, whose pixels move to each row read in place.
    kit::Raster delivered = {.width = info.width,
                             .height = 1,
                             .bits = deliversRgb ? 24 : 8,
                             .pixels = row.data(),
                             .palette = deliversIndexes ? indexedColors_ : woxImgPaletteSpan{}};
    const kit::GrayRowReader grays(delivered);
    const auto readRow = [&] {
        if (!inPlace) return decoder->readNextLine(row);
        const woxByteSpan stored = inPlace->takeStoredLine();
        delivered.pixels = stored.data();
        return stored.empty() ? woxImgRowStatus::End : woxImgRowStatus::Delivered;
    };
    woxBytes bits(bytesPerRow(info.width, 1));
    Ditherer ditherer(parameters_, info.width);
    for (int y = 0; y < info.height; ++y) {
        const woxImgRowStatus status = readRow();
        if (status == woxImgRowStatus::Failed) return kFailed;
        if (status == woxImgRowStatus::End) {
            std::ranges::fill(row, kWhite);
        } else if (deliversIndexes && ditherer.isOrdered()) {
            ditherer.ditherIndexes(delivered.pixels, grays.levels(), bits.data());
            encoder->writeLine(bits);
            continue;
        } else if (deliversRgb || deliversIndexes) {
            grays.read(0, row.data());
        }
        ditherer.ditherRow(row.data(), bits.data());
        encoder->writeLine(bits);
    }
    return kConverted;
}
