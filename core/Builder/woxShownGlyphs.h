#pragma once

#include <cstddef>

#include "core/DataStructures/Content/woxGraphicObject.h"

class woxTextObject;

/// What the box of a clip shows of a run that reads along the page's axes, as the text outputs leave the rest out.
/// A glyph shows where the middle of its advance lies inside the box and where any of its height does, so that a
/// field that cuts the foot of its text still shows it; the glyphs that show are taken as one stretch, as a cell's
/// clip cuts a run that overflows it.
struct woxShownGlyphs {
    enum class Kind {
        Whole,   ///< the clip cuts nothing, or the run's font or axes do not tell where its glyphs lie
        Hidden,  ///< the clip hides every glyph
        Part,    ///< glyphs `first` up to `end` show
    };
    Kind kind = Kind::Whole;
    size_t first = 0;
    size_t end = 0;
    /// Where the first glyph that shows begins and the last one ends, along the line from the run's position, in the
    /// run's own units.
    float from = 0;
    float to = 0;

    /// `clip` is in units of `clipResolution` per inch, `horizontalScale` the scale that sets the run's glyphs along
    /// its line (positive).
    static woxShownGlyphs of(const woxTextObject& text, const _BBox& clip, float clipResolution, float horizontalScale);
};
