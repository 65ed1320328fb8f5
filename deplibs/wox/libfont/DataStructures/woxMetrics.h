#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "deplibs/wox/libfont/DataStructures/woxFontTypes.h"

/// One value for each of the four character rotations. Anything but those four reads the value of 0 degrees.
template <typename T, T Unset>
class woxPerRotation {
public:
    using Rotation = WOX_FONTLIB_ORIENTATION;

    T get(Rotation r) const { return values_[isAngle(r) ? static_cast<size_t>(r) : 0]; }

    /// The first value given, even for `None`, stands in for 0 degrees until that gets its own.
    void set(Rotation r, T value) {
        if (values_[0] == Unset && (isAngle(r) || r == Rotation::None)) values_[0] = value;
        setOnly(r, value);
    }

    void setOnly(Rotation r, T value) {
        if (isAngle(r)) values_[static_cast<size_t>(r)] = value;
    }

private:
    static bool isAngle(Rotation r) { return r >= Rotation::Deg0 && r <= Rotation::Deg270; }

    std::array<T, 4> values_ = {Unset, Unset, Unset, Unset};
};

/// The root of font and character metrics. Values stay in the font's own units: pels at the metric resolution, or
/// thousandths of the em. A value that the font never gave reads as one of the two markers.
class woxMetrics {
public:
    using Rotation = WOX_FONTLIB_ORIENTATION;

    static constexpr int16_t kUnsetSigned = INT16_MIN;
    static constexpr uint16_t kUnsetUnsigned = UINT16_MAX;

    woxMetrics() = default;
    woxMetrics(const woxMetrics&) = delete;
    woxMetrics& operator=(const woxMetrics&) = delete;
    virtual ~woxMetrics() = default;
};
