#pragma once

#include <cstdint>

/// How the content of an object is fitted into its area, by MO:DCA's codes. A file may give any other value.
enum class woxMappingOption : uint8_t {
    Position = 0x00,
    PositionAndTrim = 0x10,
    ScaleToFit = 0x20,
    CenterAndTrim = 0x30,
    PointToPel = 0x41,
    PointToPelDoubleDot = 0x42,
    ReplicateAndTrim = 0x50,
    ScaleToFill = 0x60,
};
