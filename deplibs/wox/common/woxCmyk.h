#pragma once

#include <cstdint>

/// The red, green or blue that cyan, magenta or yellow ink leaves together with black ink, rounded.
constexpr uint8_t lightThroughInk(uint8_t ink, uint8_t black) {
    return static_cast<uint8_t>(((255 - ink) * (255 - black) + 127) / 255);
}
