#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

/// The product of sizes from a file, if none is negative and it fits `Result`.
template <std::integral Result = uint64_t>
constexpr std::optional<Result> checkedProduct(std::integral auto... factors) {
    Result product = 1;
    const bool fits = ((factors >= decltype(factors){} && !__builtin_mul_overflow(product, factors, &product)) && ...);
    return fits ? std::optional(product) : std::nullopt;
}

/// The sum of sizes from a file, if none is negative and it fits `Result`.
template <std::integral Result = uint64_t>
constexpr std::optional<Result> checkedSum(std::integral auto... terms) {
    Result sum = 0;
    const bool fits = ((terms >= decltype(terms){} && !__builtin_add_overflow(sum, terms, &sum)) && ...);
    return fits ? std::optional(sum) : std::nullopt;
}

/// Truncates towards zero as a cast does, but is defined for every value: the range's ends hold, and NaN gives 0.
template <std::integral Result>
constexpr Result saturatingCast(double value) {
    using Limits = std::numeric_limits<Result>;
    if (value != value) return 0;
    if (value <= static_cast<double>(Limits::min())) return Limits::min();
    if (value >= static_cast<double>(Limits::max())) return Limits::max();
    return static_cast<Result>(value);
}

/// Narrows as a cast does where the value fits; beyond the range, its nearer end holds instead of the wrapped value.
template <std::integral Result>
constexpr Result saturatingCast(std::integral auto value) {
    using Limits = std::numeric_limits<Result>;
    if (std::cmp_less(value, Limits::min())) return Limits::min();
    if (std::cmp_greater(value, Limits::max())) return Limits::max();
    return static_cast<Result>(value);
}

/// The whole bytes that a row of pixels takes.
constexpr uint64_t bytesPerRow(uint64_t width, uint64_t bitsPerPixel) {
    return (width * bitsPerPixel + 7) / 8;
}

inline constexpr uint64_t kBytesPerMiB = uint64_t{1} << 20;

/// The most bytes that the rows of one bitmap made from outside data may take. An image whose stated size needs
/// more is left out before anything is allocated or decoded; an A3 page at 600 dpi in RGB (about 208 MB) fits.
inline constexpr uint64_t kMaxBitmapBytes = 256 * kBytesPerMiB;

/// The bytes of `rows` rows of `rowBytes` each, when they fit kMaxBitmapBytes.
constexpr std::optional<uint64_t> boundedBitmapBytes(std::integral auto rowBytes, std::integral auto rows) {
    const std::optional<uint64_t> bytes = checkedProduct(rowBytes, rows);
    return bytes && *bytes <= kMaxBitmapBytes ? bytes : std::nullopt;
}
