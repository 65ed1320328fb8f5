#pragma once

#include <optional>

#include "core/Base/woxGeometry.h"

/// Tells the upright runs whose character spacing sets their glyphs a word's gap apart. Some producers write the
/// space between two words within one string that way, where the string holds the end of one word and the start of
/// the next. Letter spacing for its own sake is shared by the line, so only spacing wider than the least of the line's
/// runs parts words.
class woxWordSpacing {
public:
    /// Forgets the line, as at the start of a page.
    void reset() { line_.reset(); }
    /// For an upright run that starts at `start` with the given character spacing, in the units of the page, and the
    /// size `em` (0 where it is not known). Runs whose baselines are closer than `tolerance` share a line.
    bool partsWords(_woxFloatPoint start, float letterSpacing, float em, float tolerance);
    /// Whether a word's gap between two glyphs of such a run stands for a space. Chinese and Japanese set no space
    /// between words, and lines of theirs are justified by spacing every character: not where either glyph is one of
    /// theirs.
    static bool isSpaceBetween(int before, int after);

private:
    /// The baseline of the runs placed last, and the least character spacing among them.
    struct Line {
        float y = 0;
        float letterSpacing = 0;
    };
    std::optional<Line> line_;
};
