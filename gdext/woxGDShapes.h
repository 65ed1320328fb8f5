#pragma once

#include <gd.h>

#include <span>
#include <vector>

// Shapes that libgd does not draw itself, in its manner: plain functions on an image, coordinates in pixels.

/// An outline whose corners are quarter ellipses of `cornerWidth` by `cornerHeight`.
void gdImageRoundedRectangle(gdImagePtr image, int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight,
                             int color);
/// One of the ten GOCA marker symbols in a cell of `width` by `height` around the centre; other types draw nothing.
void gdImageMarker(gdImagePtr image, unsigned char type, int centreX, int centreY, int width, int height, int color);
/// A cubic curve as `points` samples joined by straight lines; fewer than two draw nothing.
void gdImageBezierCurve(gdImagePtr image, int points, int color, float x0, float y0, float x1, float y1, float x2,
                        float y2, float x3, float y3);

/// A point of a path in pixels, not rounded.
struct gdPathPoint {
    double x = 0, y = 0;
};

/// Fills the figures, each closed by itself, by the even-odd or the non-zero winding rule: a pixel is filled when its
/// centre lies inside.
void gdImageFilledPath(gdImagePtr image, std::span<const std::vector<gdPathPoint>> figures, bool evenOdd, int color);

/// Strokes a polyline at its width in pixels, with round joins, dashed by a pattern of alternating on and off lengths
/// in pixels that begins `phase` pixels in; an empty pattern strokes it solid. Only the part on the image is drawn,
/// so a line that reaches far beyond it costs no more than one across it: where the line enters the image, the
/// pattern begins again at the phase.
void gdImageWidePolyline(gdImagePtr image, std::span<const gdPathPoint> points, bool closed, double width,
                         std::span<const double> pattern, double phase, int color);
