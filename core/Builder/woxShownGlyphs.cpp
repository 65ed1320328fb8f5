#include "core/Builder/woxShownGlyphs.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "core/DataStructures/Text/woxTextObject.h"

namespace {

/// An axis of the page that a run's axis runs along: across the page or down it, and forwards (1) or backwards (-1)
/// along it, on a page whose y grows downwards.
struct PageAxis {
    bool vertical = false;
    float sign = 1;
};

/// The page axis of a run's axis turned clockwise by `degrees`; none off the right angles.
std::optional<PageAxis> pageAxisOf(int degrees) {
    constexpr int kTurn = 360;
    switch (degrees % kTurn) {
    case 0: return PageAxis{.vertical = false, .sign = 1};
    case 90: return PageAxis{.vertical = true, .sign = 1};
    case 180: return PageAxis{.vertical = false, .sign = -1};
    case 270: return PageAxis{.vertical = true, .sign = -1};
    default: return std::nullopt;
    }
}

/// The text spells a ligature of PDF input out, so it can have more letters than the run has glyphs.
size_t glyphCountOf(const woxTextObject& text) {
    const size_t letters = std::string_view(text.getText() ? text.getText() : "").size();
    return text.hasLetters() ? std::min(letters, text.getUnicodeText().size()) : letters;
}

}  // namespace

woxShownGlyphs woxShownGlyphs::of(const woxTextObject& text, const _BBox& clip, float clipResolution,
                                  float horizontalScale) {
    const woxShownGlyphs whole;
    if (clipResolution <= 0 || horizontalScale <= 0 || text.getUnitsPerInch() <= 0) return whole;
    const std::optional<PageAxis> along = pageAxisOf(text.getIAxisRot());
    const std::optional<PageAxis> across = pageAxisOf(text.getBAxisRot());
    if (!along || !across || along->vertical == across->vertical) return whole;
    const std::vector<float> widths = text.getGlyphWidthsUsingFontWidthInfo();
    if (widths.empty() || widths.size() != glyphCountOf(text)) return whole;

    const auto coordinate = [](_woxFloatPoint point, const PageAxis& axis) {
        return axis.vertical ? point.y : point.x;
    };
    const auto low = [&clip](const PageAxis& axis) { return axis.vertical ? clip.min.y : clip.min.x; };
    const auto high = [&clip](const PageAxis& axis) { return axis.vertical ? clip.max.y : clip.max.x; };
    const float toClip = clipResolution / static_cast<float>(text.getUnitsPerInch());
    const _woxFloatPoint at = text.getAbsolutePos();
    constexpr float kTenthsOfAPointPerInch = 720;
    // Capitals rise to about seven tenths of the size, descenders hang to about a fifth of it, against and along
    // the direction in which lines follow one another.
    constexpr float kAscentInEms = 0.7F, kDescentInEms = 0.2F;
    const float em =
        static_cast<float>(std::max(0, text.getCurrentFontHeight())) * clipResolution / kTenthsOfAPointPerInch;
    const float baseline = coordinate(at, *across) * toClip;
    const float rise = baseline - across->sign * kAscentInEms * em, fall = baseline + across->sign * kDescentInEms * em;
    if (std::max(rise, fall) < low(*across) || std::min(rise, fall) > high(*across)) return {.kind = Kind::Hidden};

    const float origin = coordinate(at, *along);
    const float increment = text.getInterCharacterIncrement();
    const float spacing = increment == woxTextObject::kIncrementNotSet ? 0 : increment;
    woxShownGlyphs shown{.kind = Kind::Hidden};
    float advanced = 0;
    for (size_t glyph = 0; glyph < widths.size(); ++glyph) {
        const float advance = widths[glyph] * horizontalScale;
        const float centre = (origin + along->sign * (advanced + advance / 2)) * toClip;
        if (centre >= low(*along) && centre <= high(*along)) {
            if (shown.kind == Kind::Hidden) shown = {.kind = Kind::Part, .first = glyph, .from = advanced};
            shown.end = glyph + 1;
            shown.to = advanced + advance;
        }
        advanced += advance + spacing;
    }
    if (shown.kind == Kind::Part && shown.first == 0 && shown.end == widths.size()) return whole;
    return shown;
}
