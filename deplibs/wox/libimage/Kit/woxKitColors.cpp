#include "deplibs/wox/libimage/Kit/woxKitColors.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <optional>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libimage/Kit/woxKitOctree.h"
#include "deplibs/wox/libimage/Kit/woxKitRows.h"

namespace wox::kit {
namespace {

constexpr int kAnswerBits = 14;
constexpr int kLevels = 256;

using Histogram = std::array<uint64_t, kLevels>;

/// Midway between the two classes that Otsu's method finds; nothing where they differ by mere noise.
std::optional<float> otsuLevel(const Histogram& histogram) {
    constexpr double kLeastContrast = 32;
    double count = 0;
    double sum = 0;
    for (int level = 0; level < kLevels; ++level) {
        count += static_cast<double>(histogram[level]);
        sum += static_cast<double>(histogram[level] * level);
    }

    double darkCount = 0;
    double darkSum = 0;
    double bestVariance = 0;
    std::optional<float> best;
    for (int level = 0; level < kLevels; ++level) {
        darkCount += static_cast<double>(histogram[level]);
        darkSum += static_cast<double>(histogram[level] * level);
        if (histogram[level] == 0 || darkCount == count) continue;
        const double dark = darkSum / darkCount;
        const double light = (sum - darkSum) / (count - darkCount);
        const double variance = darkCount * (count - darkCount) * (light - dark) * (light - dark);
        if (variance <= bestVariance) continue;
        bestVariance = variance;
        best = light - dark >= kLeastContrast ? std::optional(static_cast<float>((dark + light) / 2)) : std::nullopt;
    }
    return best;
}

/// The threshold of each box, row by row. A box without contrast has no level of its own.
std::vector<std::vector<float>> boxLevels(const Raster& source, int boxSize, float globalShare) {
    std::vector<std::vector<std::optional<float>>> local;
    Histogram whole = {};
    woxBytes gray(source.width);
    const GrayRowReader reader(source);
    for (int64_t top = 0; top < source.height; top += boxSize) {
        std::vector<Histogram> boxes((source.width - 1) / boxSize + 1);
        for (auto y = static_cast<int>(top); y < std::min<int64_t>(top + boxSize, source.height); ++y) {
            reader.read(y, gray.data());
            for (int x = 0; x < source.width; ++x) ++boxes[x / boxSize][gray[x]];
        }
        local.emplace_back();
        for (const Histogram& box : boxes) {
            local.back().push_back(otsuLevel(box));
            for (int level = 0; level < kLevels; ++level) whole[level] += box[level];
        }
    }

    const float global = otsuLevel(whole).value_or(kLevels / 2);
    std::vector<std::vector<float>> levels;
    for (const auto& band : local) {
        levels.emplace_back();
        for (const std::optional<float>& level : band) {
            levels.back().push_back(std::lerp(level.value_or(global), global, globalShare));
        }
    }
    return levels;
}

/// Where a pixel lies between the centres of two boxes.
struct Between {
    size_t first;
    size_t second;
    float share;

    Between(int pixel, int boxSize, size_t boxes) {
        const float position = std::max((static_cast<float>(pixel) + 0.5f) / static_cast<float>(boxSize) - 0.5f, 0.0f);
        first = std::min(static_cast<size_t>(position), boxes - 1);
        second = std::min(first + 1, boxes - 1);
        share = position - static_cast<float>(first);
    }

    float mix(float a, float b) const { return a + (b - a) * share; }
};

/// `decide` turns the grey levels of a row into 0 and 1, in place.
template <typename Decide>
CxImage toBilevel(const Raster& source, const Decide& decide) {
    CxImage result = CxImage::bilevel(source.width, source.height);
    result.setResolution(source.xDpi, source.yDpi);
    woxBytes row(source.width);
    const GrayRowReader reader(source);
    for (int y = 0; y < source.height; ++y) {
        reader.read(y, row.data());
        decide(y, row);
        packIndexes(row.data(), source.width, 1, result.row(y));
    }
    return result;
}

}  // namespace

PaletteMatcher::PaletteMatcher(woxImgPaletteSpan palette) : palette_(palette), answers_(1 << kAnswerBits) {}

uint8_t PaletteMatcher::nearest(uint8_t red, uint8_t green, uint8_t blue) {
    constexpr uint32_t kGoldenRatio = 0x9E3779B1;
    const uint32_t color = red << 16 | green << 8 | blue;
    Answer& answer = answers_[color * kGoldenRatio >> (32 - kAnswerBits)];
    if (answer.color == color) return answer.index;

    answer.color = color;
    int least = INT_MAX;
    for (size_t i = 0; i < palette_.size() && least > 0; ++i) {
        const int r = palette_[i].red - red;
        const int g = palette_[i].green - green;
        const int b = palette_[i].blue - blue;
        if (const int distance = r * r + g * g + b * b; distance < least) {
            least = distance;
            answer.index = static_cast<uint8_t>(i);
        }
    }
    return answer.index;
}

CxImage reduceToPalette(const Raster& source, int bits, woxImgPaletteSpan palette) {
    CxImage result(source.width, source.height, bits);
    result.setPalette(palette);
    result.setResolution(source.xDpi, source.yDpi);
    PaletteMatcher matcher(result.palette());
    woxBytes rgb(bytesPerRow(source.width, 24));
    woxBytes indexes(source.width);
    for (int y = 0; y < source.height; ++y) {
        readRgbRow(source, y, rgb.data());
        const uint8_t* pixel = rgb.data();
        for (uint8_t& index : indexes) {
            index = matcher.nearest(pixel[0], pixel[1], pixel[2]);
            pixel += kRgbSize;
        }
        packIndexes(indexes.data(), source.width, bits, result.row(y));
    }
    return result;
}

CxImage reduceTo8Bits(const Raster& source) {
    if (source.bits > 24) return reduceTo8Bits(toRgb(source).raster());
    Octree tree(kLevels, 8);
    tree.add(source);
    woxImgPalette palette;
    for (const Octree::Leaf& leaf : tree.leaves()) palette.push_back(leaf.color);
    return reduceToPalette(source, 8, palette);
}

CxImage threshold(const Raster& source, uint8_t level) {
    return toBilevel(source, [level](int, woxBytes& row) {
        for (uint8_t& pixel : row) pixel = pixel >= level;
    });
}

CxImage adaptiveThreshold(const Raster& source, int boxSize, float globalShare) {
    const std::vector<std::vector<float>> levels = boxLevels(source, boxSize, globalShare);
    std::vector<float> band(levels.front().size());
    std::vector<Between> columns;
    for (int x = 0; x < source.width; ++x) columns.emplace_back(x, boxSize, band.size());

    return toBilevel(source, [&](int y, woxBytes& row) {
        const Between rows(y, boxSize, levels.size());
        for (size_t box = 0; box < band.size(); ++box) {
            band[box] = rows.mix(levels[rows.first][box], levels[rows.second][box]);
        }
        for (size_t x = 0; x < row.size(); ++x) {
            row[x] = row[x] >= columns[x].mix(band[columns[x].first], band[columns[x].second]);
        }
    });
}

}  // namespace wox::kit
