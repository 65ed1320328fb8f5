#include <algorithm>
#include <array>
#include <vector>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libimage/Kit/woxKitColors.h"
#include "deplibs/wox/libimage/Kit/woxKitFilters.h"
#include "deplibs/wox/libimage/Kit/woxKitGeometry.h"
#include "deplibs/wox/libimage/Kit/woxKitRows.h"

namespace wox::kit {
namespace {

int64_t nearestSource(int64_t position, int64_t length, int64_t sourceLength) {
    return (2 * position + 1) * sourceLength / (2 * length);
}

void pickNearest(const Raster& source, CxImage& result) {
    const Raster& target = result.raster();
    std::vector<size_t> columns(target.width);
    for (int x = 0; x < target.width; ++x) columns[x] = nearestSource(x, target.width, source.width);

    woxBytes indexes(source.width);
    woxBytes picked(target.width);
    for (int y = 0; y < target.height; ++y) {
        const uint8_t* row = source.row(static_cast<int>(nearestSource(y, target.height, source.height)));
        if (source.isIndexed()) {
            unpackIndexes(row, source.width, source.bits, indexes.data());
            for (int x = 0; x < target.width; ++x) picked[x] = indexes[columns[x]];
            packIndexes(picked.data(), target.width, source.bits, result.row(y));
        } else {
            uint8_t* pixel = result.row(y);
            for (const size_t column : columns) pixel = std::copy_n(row + column * kRgbSize, kRgbSize, pixel);
        }
    }
}

std::vector<Taps> tapsFor(const Kernel& kernel, int sourceLength, int length) {
    const double ratio = static_cast<double>(sourceLength) / length;
    std::vector<Taps> all(length);
    for (int i = 0; i < length; ++i) kernel.findTaps((i + 0.5) * ratio, std::max(ratio, 1.0), sourceLength, all[i]);
    return all;
}

/// Filters each source row once, and keeps only the rows that the vertical filter still reaches. Grey images have
/// one channel, all others three.
template <int Channels>
class Resampler {
public:
    Resampler(const Raster& source, const Kernel& kernel, CxImage& result)
        : source_(source),
          result_(result),
          columns_(tapsFor(kernel, source.width, result.raster().width)),
          rows_(tapsFor(kernel, source.height, result.raster().height)),
          sourceRow_(static_cast<size_t>(source.width) * Channels),
          sums_(columns_.size() * Channels),
          indexes_(columns_.size()),
          matcher_(source.palette) {
        size_t reach = 0;
        for (const Taps& taps : rows_) reach = std::max(reach, taps.weights.size());
        window_.assign(reach, sums_);
    }

    void run() {
        int nextRow = 0;
        for (int y = 0; y < std::ssize(rows_); ++y) {
            const auto& [first, weights] = rows_[y];
            for (; nextRow < first + std::ssize(weights); ++nextRow) filterRow(nextRow);

            std::ranges::fill(sums_, 0.0f);
            float* sums = sums_.data();
            for (size_t tap = 0; tap < weights.size(); ++tap) {
                const float weight = weights[tap];
                const float* row = window_[(first + tap) % window_.size()].data();
                for (size_t i = 0, count = sums_.size(); i < count; ++i) sums[i] += weight * row[i];
            }
            storeRow(y);
        }
    }

private:
    void filterRow(int y) {
        (Channels == 1 ? readGrayRow : readRgbRow)(source_, y, sourceRow_.data());
        float* filtered = window_[y % window_.size()].data();
        for (const auto& [first, weights] : columns_) {
            const uint8_t* sample = sourceRow_.data() + static_cast<size_t>(first) * Channels;
            std::array<float, Channels> pixel = {};
            for (const float weight : weights) {
                for (float& channel : pixel) channel += weight * *sample++;
            }
            for (const float channel : pixel) *filtered++ = channel;
        }
    }

    void storeRow(int y) {
        if (!source_.isIndexed()) {
            std::ranges::transform(sums_, result_.row(y), toSample);
            return;
        }
        const float* pixel = sums_.data();
        for (uint8_t& index : indexes_) {
            index = matcher_.nearest(toSample(pixel[0]), toSample(pixel[Channels / 2]), toSample(pixel[Channels - 1]));
            pixel += Channels;
        }
        packIndexes(indexes_.data(), result_.raster().width, source_.bits, result_.row(y));
    }

    const Raster& source_;
    CxImage& result_;
    std::vector<Taps> columns_;
    std::vector<Taps> rows_;
    woxBytes sourceRow_;
    std::vector<float> sums_;
    woxBytes indexes_;
    PaletteMatcher matcher_;
    std::vector<std::vector<float>> window_;
};

bool isGray(const Raster& source) {
    return source.isIndexed() && std::ranges::all_of(source.palette, [](const _woxRGBQuad& color) {
               return color.red == color.green && color.green == color.blue;
           });
}

}  // namespace

CxImage resample(const Raster& source, int width, int height, WOXIMG_IPM filter) {
    if (source.bits > 24) return resample(toRgb(source).raster(), width, height, filter);
    CxImage result = CxImage::like(source, width, height);
    const std::optional<Kernel> kernel = Kernel::of(filter);
    if (!kernel) {
        pickNearest(source, result);
    } else if (isGray(source)) {
        Resampler<1>(source, *kernel, result).run();
    } else {
        Resampler<kRgbSize>(source, *kernel, result).run();
    }
    return result;
}

}  // namespace wox::kit
