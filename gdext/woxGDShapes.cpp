#include "gdext/woxGDShapes.h"

#include <algorithm>
#include <utility>

void gdImageRoundedRectangle(gdImagePtr image, int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight,
                             int color) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const int rw = cornerWidth, rh = cornerHeight;
    gdImageLine(image, x1 + rw, y1, x2 - rw, y1, color);
    gdImageArc(image, x2 - rw, y1 + rh, 2 * rw, 2 * rh, 270, 360, color);
    gdImageLine(image, x2, y1 + rh, x2, y2 - rh, color);
    gdImageArc(image, x2 - rw, y2 - rh, 2 * rw, 2 * rh, 0, 90, color);
    gdImageLine(image, x1 + rw, y2, x2 - rw, y2, color);
    gdImageArc(image, x1 + rw, y2 - rh, 2 * rw, 2 * rh, 90, 180, color);
    gdImageLine(image, x1, y1 + rh, x1, y2 - rh, color);
    gdImageArc(image, x1 + rw, y1 + rh, 2 * rw, 2 * rh, 180, 270, color);
}

void gdImageMarker(gdImagePtr image, unsigned char type, int centreX, int centreY, int width, int height, int color) {
    const float halfWidth = static_cast<float>(width) / 2, halfHeight = static_cast<float>(height) / 2;
    const int left = static_cast<int>(static_cast<float>(centreX) - halfWidth);
    const int right = static_cast<int>(static_cast<float>(centreX) + halfWidth);
    const int top = static_cast<int>(static_cast<float>(centreY) - halfHeight);
    const int bottom = static_cast<int>(static_cast<float>(centreY) + halfHeight);
    const auto diagonals = [&] {
        gdImageLine(image, left, top, right, bottom, color);
        gdImageLine(image, left, bottom, right, top, color);
    };
    const auto vertical = [&] { gdImageLine(image, centreX, top, centreX, bottom, color); };
    const auto horizontal = [&] { gdImageLine(image, left, centreY, right, centreY, color); };
    gdPoint diamond[4] = {{centreX, top}, {right, centreY}, {centreX, bottom}, {left, centreY}};

    switch (type) {
    case 1: diagonals(); break;
    case 2:
        vertical();
        horizontal();
        break;
    case 3: gdImagePolygon(image, diamond, 4, color); break;
    case 4: gdImageRectangle(image, left, top, right, bottom, color); break;
    case 5:
        diagonals();
        vertical();
        break;
    case 6:
        diagonals();
        vertical();
        horizontal();
        break;
    case 7: gdImageFilledPolygon(image, diamond, 4, color); break;
    case 8: gdImageFilledRectangle(image, left, top, right, bottom, color); break;
    case 9:
        gdImageFilledArc(image, centreX, centreY, static_cast<int>(halfWidth), static_cast<int>(halfHeight), 0, 360,
                         color, 0);
        break;
    case 10: gdImageArc(image, centreX, centreY, width, height, 0, 360, color); break;
    default: break;
    }
}

void gdImageBezierCurve(gdImagePtr image, int points, int color, float x0, float y0, float x1, float y1, float x2,
                        float y2, float x3, float y3) {
    if (points < 2) return;
    const float cx = 3 * (x1 - x0), bx = 3 * (x2 - x1) - cx, ax = x3 - x0 - cx - bx;
    const float cy = 3 * (y1 - y0), by = 3 * (y2 - y1) - cy, ay = y3 - y0 - cy - by;
    int lastX = static_cast<int>(x0), lastY = static_cast<int>(y0);
    for (int i = 1; i < points; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(points - 1);
        const int x = static_cast<int>(ax * u * u * u + bx * u * u + cx * u + x0);
        const int y = static_cast<int>(ay * u * u * u + by * u * u + cy * u + y0);
        gdImageLine(image, lastX, lastY, x, y, color);
        lastX = x;
        lastY = y;
    }
}
