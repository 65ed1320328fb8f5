#pragma once

#include <array>
#include <cstddef>
#include <limits>

namespace de::tarn::ips {

enum class ORIENTATION : int { Deg0 = 0, Deg90 = 1, Deg180 = 2, Deg270 = 3 };

/// A metric that has a value for each rotation of the characters. The first value given also serves for 0 degrees.
class OrientedValue {
public:
    static constexpr int kNotSet = std::numeric_limits<int>::max();

    /// Anything that is no orientation reads as 0 degrees.
    int get(ORIENTATION orientation) const {
        const auto index = static_cast<size_t>(orientation);
        return values_[index < values_.size() ? index : 0];
    }

    void set(ORIENTATION orientation, int value) {
        const auto index = static_cast<size_t>(orientation);
        if (index < values_.size()) values_[index] = value;
        if (values_[0] == kNotSet) values_[0] = value;
    }

private:
    std::array<int, 4> values_ = {kNotSet, kNotSet, kNotSet, kNotSet};
};

}  // namespace de::tarn::ips
