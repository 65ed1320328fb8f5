#pragma once

#include <type_traits>

/// The number behind an enumerator, for file formats, scripts and messages.
template <typename Enum>
requires std::is_enum_v<Enum>
constexpr std::underlying_type_t<Enum> toNumber(Enum value) {
    return static_cast<std::underlying_type_t<Enum>>(value);
}

/// Makes a scoped enumeration a set of bits: `a | b`, `a & b`, `~a`, `hasAny(set, bits)` and `hasAll(set, bits)`.
/// It stands after the enumeration, at namespace scope.
#define WOX_FLAG_ENUM(Enum)                                  \
    constexpr Enum operator|(Enum a, Enum b) {               \
        return static_cast<Enum>(toNumber(a) | toNumber(b)); \
    }                                                        \
    constexpr Enum operator&(Enum a, Enum b) {               \
        return static_cast<Enum>(toNumber(a) & toNumber(b)); \
    }                                                        \
    constexpr Enum operator~(Enum a) {                       \
        return static_cast<Enum>(~toNumber(a));              \
    }                                                        \
    constexpr Enum& operator|=(Enum& a, Enum b) {            \
        return a = a | b;                                    \
    }                                                        \
    constexpr Enum& operator&=(Enum& a, Enum b) {            \
        return a = a & b;                                    \
    }                                                        \
    constexpr bool hasAny(Enum set, Enum bits) {             \
        return toNumber(set & bits) != 0;                    \
    }                                                        \
    constexpr bool hasAll(Enum set, Enum bits) {             \
        return (set & bits) == bits;                         \
    }                                                        \
    static_assert(std::is_enum_v<Enum>)
