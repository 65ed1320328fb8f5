#pragma once

#include <gd.h>

// Shapes that libgd does not draw itself, in its manner: plain functions on an image, coordinates in pixels.

/// An outline whose corners are quarter ellipses of `cornerWidth` by `cornerHeight`.
void gdImageRoundedRectangle(gdImagePtr image, int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight,
                             int color);
/// One of the ten GOCA marker symbols in a cell of `width` by `height` around the centre; other types draw nothing.
void gdImageMarker(gdImagePtr image, unsigned char type, int centreX, int centreY, int width, int height, int color);
/// A cubic curve as `points` samples joined by straight lines; fewer than two draw nothing.
void gdImageBezierCurve(gdImagePtr image, int points, int color, float x0, float y0, float x1, float y1, float x2,
                        float y2, float x3, float y3);
