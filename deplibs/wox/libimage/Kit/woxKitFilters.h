#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "deplibs/wox/libimage/General/woxImgEnums.h"

namespace wox::kit {

/// The weights of the source pixels `first`, `first + 1` and so on; they add up to 1.
struct Taps {
    int first = 0;
    std::vector<float> weights;
};

/// An interpolation filter in one dimension.
struct Kernel {
    double support;
    double (*weight)(double distance);

    /// Nothing for the filters that pick the nearest pixel.
    static std::optional<Kernel> of(WOXIMG_IPM filter);

    /// The taps around `center` in a line of `length` pixels, where pixel i covers i to i + 1. `scale` widens the
    /// filter for a reduction.
    void findTaps(double center, double scale, int length, Taps& taps) const;
};

inline uint8_t toSample(float value) {
    return static_cast<uint8_t>(value <= 0 ? 0 : value >= 255 ? 255 : value + 0.5f);
}

}  // namespace wox::kit
