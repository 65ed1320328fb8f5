#pragma once

#include <cstdint>

/// The standard OCA colour numbers. They convert to a packed colour value as they are.
struct woxOCAColor {
    enum Value : uint16_t {
        Default = 0x0000,
        Blue = 0x0001,
        Red = 0x0002,
        Magenta = 0x0003,
        Green = 0x0004,
        Cyan = 0x0005,
        Yellow = 0x0006,
        White = 0x0007,
        Black = 0x0008,
        DarkBlue = 0x0009,
        Orange = 0x000A,
        Purple = 0x000B,
        DarkGreen = 0x000C,
        DarkCyan = 0x000D,
        Mustard = 0x000E,
        Gray = 0x000F,
        Brown = 0x0010,
        DeviceDefault = 0xFF00,  ///< The six numbers after it are Blue to Yellow once more.
        PresentationDefault = 0xFF07,
        Medium = 0xFF08,
        CurrentDefault = 0xFFFF,  ///< Whatever colour is in force.
    };
};
