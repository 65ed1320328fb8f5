#include "core/Builder/woxPatternTiles.h"

std::optional<woxPatternTile> patternTileOf(PatternSymbolType pattern) {
    using enum PatternSymbolType;
    // The order in which an ordered dither inks the pixels of a tile.
    constexpr uint8_t kOrder[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                      {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                                      {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                                      {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
    constexpr int kDotsOf[] = {56, 48, 40, 32, 24, 16, 8, 4};
    woxPatternTile tile{};
    const auto draw = [&tile](auto inked) {
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                if (inked(x, y)) tile[y] |= static_cast<uint8_t>(0x80 >> x);
            }
        }
        return tile;
    };
    switch (pattern) {
    case DOTTED_PATTERN_1:
    case DOTTED_PATTERN_2:
    case DOTTED_PATTERN_3:
    case DOTTED_PATTERN_4:
    case DOTTED_PATTERN_5:
    case DOTTED_PATTERN_6:
    case DOTTED_PATTERN_7:
    case DOTTED_PATTERN_8: {
        const int dots = kDotsOf[static_cast<int>(pattern) - static_cast<int>(DOTTED_PATTERN_1)];
        return draw([&](int x, int y) { return kOrder[y][x] < dots; });
    }
    case VERTICAL_LINES: return draw([](int x, int) { return x % 4 == 0; });
    case HORIZONTAL_LINES: return draw([](int, int y) { return y % 4 == 0; });
    case DIAGONAL_BLTR_1: return draw([](int x, int y) { return (x + y) % 8 == 7; });
    case DIAGONAL_BLTR_2: return draw([](int x, int y) { return (x + y) % 4 == 3; });
    case DIAGONAL_TLBR_1: return draw([](int x, int y) { return (x - y + 8) % 8 == 0; });
    case DIAGONAL_TLBR_2: return draw([](int x, int y) { return (x - y + 8) % 4 == 0; });
    default: return std::nullopt;
    }
}
