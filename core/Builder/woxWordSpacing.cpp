#include "core/Builder/woxWordSpacing.h"

#include <algorithm>
#include <cmath>

namespace {

// A space is a fifth of the size or more, even in narrow fonts; a kerning or a change of tracking is far less.
constexpr float kWordGapInEms = 0.1F;

// Ideographs, kana and the punctuation, symbols and full-width forms set among them.
bool isOfUnspacedScript(int character) {
    return (character >= 0x2E80 && character <= 0x9FFF) || (character >= 0xF900 && character <= 0xFAFF) ||
           (character >= 0xFE30 && character <= 0xFE4F) || (character >= 0xFF00 && character <= 0xFFEF) ||
           (character >= 0x20000 && character <= 0x3FFFF);
}

}  // namespace

bool woxWordSpacing::partsWords(_woxFloatPoint start, float letterSpacing, float em, float tolerance) {
    if (!line_ || std::abs(start.y - line_->y) >= tolerance) {
        line_ = Line{.y = start.y, .letterSpacing = letterSpacing};
        return false;
    }
    const float lineLetterSpacing = line_->letterSpacing;
    line_->letterSpacing = std::min(lineLetterSpacing, letterSpacing);
    // Glyphs that stand closer than a word gap do not part words, however tight a string before them on the line.
    return em > 0 && std::min(letterSpacing, letterSpacing - lineLetterSpacing) >= kWordGapInEms * em;
}

bool woxWordSpacing::isSpaceBetween(int before, int after) {
    return !isOfUnspacedScript(before) && !isOfUnspacedScript(after);
}
