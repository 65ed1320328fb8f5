#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libimage/Kit/woxKitColors.h"
#include "deplibs/wox/libimage/Kit/woxKitFilters.h"
#include "deplibs/wox/libimage/Kit/woxKitGeometry.h"
#include "deplibs/wox/libimage/Kit/woxKitRows.h"

namespace wox::kit {
namespace {

/// A quarter turn makes each source row a column of the result, and each source column a row.
struct QuarterTurn {
    const Raster& source;
    CxImage& result;
    bool clockwise;

    const uint8_t* rowOfColumn(int64_t x) const {
        return source.row(static_cast<int>(clockwise ? source.height - 1 - x : x));
    }
    uint8_t* resultRow(int64_t sourceColumn) const {
        return result.row(static_cast<int>(clockwise ? sourceColumn : source.width - 1 - sourceColumn));
    }
};

/// Mirrors 8 x 8 bits, a row to a byte, on their diagonal.
uint64_t transposed(uint64_t block) {
    const auto exchange = [&block](int distance, uint64_t mask) {
        const uint64_t differing = (block ^ block >> distance) & mask;
        block ^= differing ^ differing << distance;
    };
    exchange(7, 0x00AA00AA00AA00AA);
    exchange(14, 0x0000CCCC0000CCCC);
    exchange(28, 0x00000000F0F0F0F0);
    return block;
}

void turnBits(const QuarterTurn& turn) {
    const Raster& source = turn.source;
    for (int64_t x = 0; x < source.height; x += 8) {
        std::array<const uint8_t*, 8> rows = {};
        for (int i = 0; i < 8 && x + i < source.height; ++i) rows[i] = turn.rowOfColumn(x + i);
        for (int64_t column = 0; column < source.width; column += 8) {
            uint64_t block = 0;
            for (const uint8_t* row : rows) block = block << 8 | (row ? row[column / 8] : 0);
            block = transposed(block);
            for (int i = 0; i < 8 && column + i < source.width; ++i) {
                turn.resultRow(column + i)[x / 8] = static_cast<uint8_t>(block >> (56 - 8 * i));
            }
        }
    }
}

/// Works on a band of source rows at a time, so that the bytes read stay in the cache.
template <typename CopyPixel>
void turnPixels(const QuarterTurn& turn, const CopyPixel& copyPixel) {
    constexpr int64_t kBand = 64;
    for (int64_t left = 0; left < turn.source.height; left += kBand) {
        const int64_t count = std::min(kBand, turn.source.height - left);
        const uint8_t* rows[kBand];
        for (int64_t i = 0; i < count; ++i) rows[i] = turn.rowOfColumn(left + i);
        for (int64_t column = 0; column < turn.source.width; ++column) {
            uint8_t* target = turn.resultRow(column);
            for (int64_t i = 0; i < count; ++i) copyPixel(rows[i], column, target, left + i);
        }
    }
}

CxImage quarterTurned(const Raster& source, bool clockwise) {
    CxImage result = CxImage::like(source, source.height, source.width);
    result.setResolution(source.yDpi, source.xDpi);
    const QuarterTurn turn{source, result, clockwise};
    if (source.bits == 1) {
        turnBits(turn);
    } else if (source.bits == 4) {
        turnPixels(turn, [](const uint8_t* from, int64_t column, uint8_t* to, int64_t x) {
            to[x / 2] |= (column % 2 ? from[column / 2] & 0x0F : from[column / 2] >> 4) << (x % 2 ? 0 : 4);
        });
    } else if (source.bits == 8) {
        turnPixels(turn, [](const uint8_t* from, int64_t column, uint8_t* to, int64_t x) { to[x] = from[column]; });
    } else {
        turnPixels(turn, [](const uint8_t* from, int64_t column, uint8_t* to, int64_t x) {
            std::memcpy(to + x * kRgbSize, from + column * kRgbSize, kRgbSize);
        });
    }
    return result;
}

CxImage halfTurned(const Raster& source) {
    CxImage result = CxImage::like(source, source.width, source.height);
    for (int y = 0; y < source.height; ++y) {
        std::memcpy(result.row(y), source.row(source.height - 1 - y), source.rowSize());
        mirrorRow(result.row(y), source.width, source.bits);
    }
    return result;
}

void interpolate(const Raster& rgb, const Taps& columns, const Taps& rows, uint8_t* pixel) {
    std::array<float, kRgbSize> sums = {};
    int y = rows.first;
    for (const float rowWeight : rows.weights) {
        const uint8_t* sample = rgb.row(y++) + static_cast<size_t>(columns.first) * kRgbSize;
        for (const float columnWeight : columns.weights) {
            for (float& sum : sums) sum += rowWeight * columnWeight * *sample++;
        }
    }
    std::ranges::transform(sums, pixel, toSample);
}

CxImage freelyTurned(const Raster& source, int degrees, WOXIMG_IPM filter) {
    if (source.isIndexed()) {
        const CxImage turned = freelyTurned(toRgb(source).raster(), degrees, filter);
        return reduceToPalette(turned.raster(), source.bits, source.palette);
    }
    const Kernel kernel = Kernel::of(filter).value_or(*Kernel::of(WOXIMG_IPM::Box));
    const double sine = std::sin(degrees * std::numbers::pi / 180);
    const double cosine = std::cos(degrees * std::numbers::pi / 180);
    const double centerX = source.width / 2.0;
    const double centerY = source.height / 2.0;

    CxImage result = CxImage::like(source, source.width, source.height);
    Taps columns;
    Taps rows;
    for (int y = 0; y < source.height; ++y) {
        uint8_t* pixel = result.row(y);
        for (int x = 0; x < source.width; ++x, pixel += kRgbSize) {
            const double fromX = centerX + (x + 0.5 - centerX) * cosine + (y + 0.5 - centerY) * sine;
            const double fromY = centerY - (x + 0.5 - centerX) * sine + (y + 0.5 - centerY) * cosine;
            if (fromX < 0 || fromX >= source.width || fromY < 0 || fromY >= source.height) {
                std::fill_n(pixel, kRgbSize, 255);
                continue;
            }
            kernel.findTaps(fromX, 1, source.width, columns);
            kernel.findTaps(fromY, 1, source.height, rows);
            interpolate(source, columns, rows, pixel);
        }
    }
    return result;
}

}  // namespace

CxImage rotate(const Raster& source, int degrees, WOXIMG_IPM filter) {
    if (source.bits > 24) return rotate(toRgb(source).raster(), degrees, filter);
    switch ((degrees % 360 + 360) % 360) {
    case 0: return CxImage::copyOf(source);
    case 90: return quarterTurned(source, true);
    case 180: return halfTurned(source);
    case 270: return quarterTurned(source, false);
    default: return freelyTurned(source, degrees, filter);
    }
}

}  // namespace wox::kit
