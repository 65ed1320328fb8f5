#pragma once

#include <gd.h>

#include <cstdint>
#include <span>
#include <vector>

// Shapes that libgd does not draw itself, in its manner: plain functions on an image, coordinates in pixels.

/// An outline whose corners are quarter ellipses of `cornerWidth` by `cornerHeight`.
void gdImageRoundedRectangle(gdImagePtr image, int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight,
                             int color);
/// One of the ten GOCA marker symbols in a cell of `width` by `height` around the centre; other types draw nothing.
void gdImageMarker(gdImagePtr image, unsigned char type, int centreX, int centreY, int width, int height, int color);
/// The band that a line `thickness` pixels wide covers from (x0, y0) to (x1, y1), its ends square to it. libgd draws
/// a wide line as spans along one axis, which cuts its ends along that axis.
void gdImageFilledBand(gdImagePtr image, float x0, float y0, float x1, float y1, int thickness, int color);
/// A cubic curve as `points` samples joined by straight lines; fewer than two draw nothing.
void gdImageBezierCurve(gdImagePtr image, int points, int color, float x0, float y0, float x1, float y1, float x2,
                        float y2, float x3, float y3);

/// Draws what `gdImageLine` draws for a line along an axis at the image's thickness, a row at a time instead of a
/// pixel at a time. It draws only colours that need no more than a store: of a palette image, or opaque colours of a
/// true-colour image that does not overlay or multiply; for any other it draws nothing and gives false.
bool gdImageAxisLine(gdImagePtr image, int x1, int y1, int x2, int y2, int color);

/// Copies the whole of a palette image, scaled to `width` by `height`, onto another palette image at (x, y): what
/// `gdImageCopyResized` copies, pixel for pixel and palette entry for entry, without its calls for each pixel. For an
/// image of true colour it copies nothing and gives false.
bool gdImageCopyScaledPalette(gdImagePtr image, gdImagePtr source, int x, int y, int width, int height);

/// A point of a path in pixels, not rounded.
struct gdPathPoint {
    double x = 0, y = 0;
};

/// Fills the figures, each closed by itself, by the even-odd or the non-zero winding rule: a pixel is filled when its
/// centre lies inside. A pattern of eight rows of eight pixels, the leftmost in the highest bit, repeats from the top
/// left of the image and fills only its set pixels; without one the fill is solid.
void gdImageFilledPath(gdImagePtr image, std::span<const std::vector<gdPathPoint>> figures, bool evenOdd, int color,
                       const uint8_t* pattern = nullptr);

/// Strokes a polyline at its width in pixels, with round joins, dashed by a pattern of alternating on and off lengths
/// in pixels that begins `phase` pixels in; an empty pattern strokes it solid. Only the part on the image is drawn,
/// so a line that reaches far beyond it costs no more than one across it: where the line enters the image, the
/// pattern begins again at the phase.
void gdImageWidePolyline(gdImagePtr image, std::span<const gdPathPoint> points, bool closed, double width,
                         std::span<const double> pattern, double phase, int color);
