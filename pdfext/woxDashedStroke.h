#pragma once

// A dashed stroke cut down to what can reach the clip box.
//
// The library cuts a dashed path into its dashes over its whole length before anything is clipped, so a line that a
// page draws far beyond itself costs time and memory in proportion to its length. `cutDashedStroke` keeps of each
// subpath only the runs that come within reach of the clip box (half the line width, widened for caps and miter
// joins, and a few pixels for stroke adjustment), in device space. The library starts the pattern of every subpath
// at the dash phase, so each run starts a whole number of dash periods before the point where it comes within reach:
// the dashes that it draws there are the ones of the whole path, and what lies beyond reach never shows. Curves are
// flattened as the library flattens them before it dashes.
//
// Dashes that are still too many after the cut, and too fine for a device pixel to tell them apart, are stroked as
// a solid line: the library would spend time and memory on them that no page can show.

#include <GfxState.h>

#include <memory>
#include <optional>
#include <vector>

/// What the library strokes with: all of it in user space except the matrix's image and the clip box.
struct woxStrokeGeometry {
    double matrix[6] = {1, 0, 0, 1, 0, 0};  ///< user space to device space
    double flatness = 1;                    ///< of curves, in device pixels
    double clipXMin = 0, clipYMin = 0, clipXMax = 0, clipYMax = 0;
    double lineWidth = 1;
    int lineJoin = 0;  ///< 0 miter, 1 round, 2 bevel
    double miterLimit = 10;
    std::vector<double> dash;
    double dashPhase = 0;
};

/// A path to stroke in place of the one of the page.
struct woxDashedStroke {
    std::unique_ptr<GfxPath> path;  ///< straight segments only; without subpath when nothing comes within reach
    bool solid = false;             ///< stroke it without the dash
};

/// Null when the path is best stroked as it stands: without dash, or within reach and without too many dashes.
std::optional<woxDashedStroke> cutDashedStroke(const GfxPath& path, const woxStrokeGeometry& geometry);
