#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/DataStructures/Content/woxGraphicTypes.h"

/// A GOCA fill pattern as a printer lays it down: eight rows of eight pixels of the page's resolution, the leftmost
/// pixel in the highest bit, repeated from the top left of the sheet. Page images and PDF output draw the same tiles,
/// so that a pattern looks alike in both.
using woxPatternTile = std::array<uint8_t, 8>;

/// Dots of falling density, then lines; nothing for a solid fill, no fill, or a symbol that names no pattern.
std::optional<woxPatternTile> patternTileOf(PatternSymbolType pattern);
