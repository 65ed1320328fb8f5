#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "deplibs/wox/common/woxNullableText.h"

/// One character of a character set or code page, as font-metric files need it.
struct _woxCharacterMap {
    /// Cuts the id to what the entry holds.
    void setName(std::string_view id) {
        const size_t length = std::min(id.size(), sizeof name - 1);
        std::copy_n(id.data(), length, name);
        name[length] = '\0';
    }

    char name[10] = {};  ///< the graphic character global id
    int16_t width = 0;
};

inline constexpr int kCharacterMapSize = 1024;
using woxCharacterMapTable = std::array<_woxCharacterMap, kCharacterMapSize>;

/// Owns the character maps of one resource, one for each of the rotations 0, 90, 180 and 270. A code page has only the
/// first.
class _woxCharMapArray {
public:
    static constexpr int kRotations = 4;

    const char* getName() const { return name_.get(); }
    void setName(const char* name) { name_ = name; }

    woxCharacterMapTable* getCharMapArray(int index) const { return holds(index) ? maps_[index].get() : nullptr; }
    /// With any other index than 0 to 3 the map stays with the caller.
    void setCharMapArray(int index, std::unique_ptr<woxCharacterMapTable>&& map) {
        if (holds(index)) maps_[index] = std::move(map);
    }

private:
    static bool holds(int index) { return index >= 0 && index < kRotations; }

    woxNullableText name_;
    std::array<std::unique_ptr<woxCharacterMapTable>, kRotations> maps_;
};
