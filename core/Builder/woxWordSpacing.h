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

private:
    /// The baseline of the runs placed last, and the least character spacing among them.
    struct Line {
        float y = 0;
        float letterSpacing = 0;
    };
    std::optional<Line> line_;
};
