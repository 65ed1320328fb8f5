#include "deplibs/wox/libimage/Converter/woxImgColorQuantizer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kit = wox::kit;

namespace {

/// A tree that keeps fewer leaves than this merges whole octants, which loses far more colours than it must.
constexpr unsigned kFewestLeaves = 16;

_woxRGBQuad meanColor(std::span<const kit::Octree::Leaf> leaves) {
    const auto mean = [leaves](uint8_t _woxRGBQuad::*channel) {
        uint64_t sum = 0;
        uint64_t count = 0;
        for (const auto& [color, pixels] : leaves) {
            sum += color.*channel * pixels;
            count += pixels;
        }
        return kit::meanOf(sum, count);
    };
    return {mean(&_woxRGBQuad::blue), mean(&_woxRGBQuad::green), mean(&_woxRGBQuad::red), mean(&_woxRGBQuad::reserved)};
}

}  // namespace

woxImgColorQuantizer::woxImgColorQuantizer(unsigned maxColors, unsigned colorBits)
    : tree_(std::max(maxColors, kFewestLeaves), colorBits), outputColors_(maxColors) {}

bool woxImgColorQuantizer::processImage(const _woxImgDIB* dib) {
    if (!dib || dib->width() <= 0 || dib->height() <= 0) return false;
    if (!kit::isKnownDepth(dib->bitCount()) || dib->bitCount() > 24) return false;
    tree_.add(kit::rasterOf(*dib));
    return true;
}

void woxImgColorQuantizer::setColorTable(std::span<_woxRGBQuad> palette) const {
    const std::vector<kit::Octree::Leaf> leaves = tree_.leaves();
    const size_t count = std::min<size_t>(leaves.size(), outputColors_);
    for (size_t i = 0; i < std::min(count, palette.size()); ++i) {
        palette[i] =
            meanColor({leaves.data() + i * leaves.size() / count, leaves.data() + (i + 1) * leaves.size() / count});
    }
}
