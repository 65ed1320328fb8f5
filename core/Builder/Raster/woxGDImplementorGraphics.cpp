#include <gd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/Base/woxColor.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Builder/Raster/woxGDImplementor.h"
#include "core/Builder/woxPatternTiles.h"
#include "deplibs/wox/common/woxText.h"
#include "gdext/woxGDShapes.h"

namespace {

constexpr char kNoPatternWarning[] = "Warning! Unable to set line dash pattern, using default (SOLID) pattern";

int truncated(float value) {
    return static_cast<int>(value);
}

}  // namespace

int woxGDImplementor::resolveStrokeColour(woxColorSpace space, unsigned long colour, double pixels) const {
    const unsigned long rgb = space == woxColorSpace::CMYK ? woxColor::CMYK2RGB(colour) : colour;
    return pageColour(woxColorSpace::RGB, lineInkOf(rgb, pixels));
}

void woxGDImplementor::writeRectangle(_woxFloatPoint p1, _woxFloatPoint p2, woxColorSpace space, unsigned long colour,
                                      bool fill) {
    if (!image_) return;
    const _woxFloatPoint a = mapPoint(p1), b = mapPoint(p2);
    const int resolved = pageColour(space, colour);
    (fill ? gdImageFilledRectangle : gdImageRectangle)(image_.get(), truncated(a.x), truncated(a.y), truncated(b.x),
                                                       truncated(b.y), resolved);
}

int woxGDImplementor::setLinePattern(int colour, LineType type, const int* dashes, int dashCount) {
    if (!dashes || dashCount <= 0) return -1;
    const int kind = static_cast<int>(type);
    if (kind < 1 || kind > 6 || dashCount % 2 != 0) return 0;
    long length = 0;
    for (int i = 0; i < dashCount; i += 2) length += dashes[i] != 0 ? dashes[i] + dashes[i + 1] : 2L * dashes[i + 1];
    if (length <= 0) return 0;

    std::vector<int> style(static_cast<size_t>(length), gdTransparent);
    size_t index = 0;
    for (int i = 0; i < dashCount; i += 2) {
        const int on = dashes[i] != 0 ? dashes[i] : dashes[i + 1];
        for (int k = 0; k < on && index < style.size(); ++k) style[index++] = colour;
        index += static_cast<size_t>(dashes[i + 1]);
    }
    if (ini_->isDevTest()) {
        std::string pairs, pattern;
        for (int i = 0; i < dashCount; ++i) pairs += formatText("%d ", dashes[i]);
        for (const int entry : style) pattern += entry == gdTransparent ? "0 " : "1 ";
        logText(LogFlag::Any, "\nDash Specification: %s", pairs.c_str());
        logText(LogFlag::Any, "\nColor Pattern     : %s ", pattern.c_str());
    }
    gdImageSetStyle(image_.get(), style.data(), static_cast<int>(style.size()));
    return 1;
}

void woxGDImplementor::writeLine(_woxFloatPoint p1, _woxFloatPoint p2, woxColorSpace space, unsigned long colour,
                                 long* outColour, float width, LineType type, const int* dashes, int dashCount) {
    if (!image_ || type == LineType::Invisible) return;
    const _woxFloatPoint a = mapPoint(p1), b = mapPoint(p2);
    float pixels = mapValue(width);
    int drawColour = resolveStrokeColour(space, colour, pixels);
    const int resolved = drawColour;

    const int pattern = setLinePattern(drawColour, type, dashes, dashCount);
    if (pattern == 1) {
        drawColour = gdStyled;
        pixels = 1;
    } else if (pattern == -1) {
        logLine(LogFlag::General, kNoPatternWarning);
    }
    if (truncated(pixels) == 0) pixels = 1;
    const int thickness = std::abs(truncated(pixels));
    if (pattern != 1 && thickness > 2 && a.x != b.x && a.y != b.y) {
        gdImageFilledBand(image_.get(), a.x, a.y, b.x, b.y, thickness, drawColour);
        reportColour(outColour, resolved);
        return;
    }
    gdImageSetThickness(image_.get(), thickness);
    const float half = pixels / 2;
    int x1 = truncated(a.x), y1 = truncated(a.y), x2 = truncated(b.x), y2 = truncated(b.y);
    if (half >= 1 && a.y == b.y) {
        y1 = truncated(a.y + half), y2 = truncated(b.y + half);
    } else if (half >= 1 && a.x == b.x) {
        x1 = truncated(a.x + half), x2 = truncated(b.x + half);
    }
    // Rules and table lines run along an axis; libgd would set their pixels one by one.
    if (!gdImageAxisLine(image_.get(), x1, y1, x2, y2, drawColour))
        gdImageLine(image_.get(), x1, y1, x2, y2, drawColour);
    gdImageSetThickness(image_.get(), 1);
    // A styled line names no colour of the image; its solid colour is what it draws with.
    reportColour(outColour, resolved);
}

void woxGDImplementor::writeMarker(woxColorSpace space, unsigned long colour, unsigned char markerType,
                                   _woxFloatPoint centre, float width, float height, long* outColour) {
    if (!image_) return;
    const _woxFloatPoint c = mapPoint(centre);
    const int resolved = pageColour(space, colour);
    gdImageSetThickness(image_.get(), 1);
    gdImageMarker(image_.get(), markerType, truncated(c.x), truncated(c.y), truncated(mapValue(width)),
                  truncated(mapValue(height)), resolved);
    reportColour(outColour, resolved);
}

void woxGDImplementor::writeFullArc(woxColorSpace space, unsigned long colour, LineType type, _woxFloatPoint p1,
                                    _woxFloatPoint p2, _woxFloatPoint p3, float multiplier, float width,
                                    long* outColour, const int* dashes, int dashCount) {
    writeArc(space, colour, type, p1, p2, p3, 0, 360, multiplier, width, outColour, dashes, dashCount);
}

void woxGDImplementor::writePartialArc(woxColorSpace space, unsigned long colour, LineType type, _woxFloatPoint p1,
                                       _woxFloatPoint p2, _woxFloatPoint p3, float start, float end, float multiplier,
                                       float width, long* outColour, const int* dashes, int dashCount) {
    writeArc(space, colour, type, p1, p2, p3, start, end, multiplier, width, outColour, dashes, dashCount);
}

void woxGDImplementor::writeArc(woxColorSpace space, unsigned long colour, LineType type, _woxFloatPoint p1,
                                _woxFloatPoint p2, _woxFloatPoint p3, float start, float end, float multiplier,
                                float width, long* outColour, const int* dashes, int dashCount) {
    if (!image_) return;
    const _woxFloatPoint a = mapPoint(p1), b = mapPoint(p2), centre = mapPoint(p3);
    float pixels = mapValue(width);
    if (pixels == 0) pixels = 1;
    pixels = std::fabs(pixels);
    const int ellipseWidth = static_cast<int>(static_cast<float>(static_cast<int>(2 * (a.x - b.x))) * multiplier);
    const int ellipseHeight = static_cast<int>(static_cast<float>(static_cast<int>(2 * (a.y - b.y))) * multiplier);
    const int resolved = resolveStrokeColour(space, colour, pixels);
    int drawColour = resolved;
    const int pattern = setLinePattern(resolved, type, dashes, dashCount);
    if (pattern == 1) {
        drawColour = gdStyled;
        pixels = 1;
    } else if (pattern == -1) {
        logLine(LogFlag::General, kNoPatternWarning);
    }
    gdImageSetThickness(image_.get(), truncated(pixels));
    gdImageArc(image_.get(), truncated(centre.x), truncated(centre.y), std::abs(ellipseWidth), std::abs(ellipseHeight),
               truncated(start), truncated(end), drawColour);
    reportColour(outColour, resolved);
    gdImageSetThickness(image_.get(), 1);
}

void woxGDImplementor::writeBezier(woxColorSpace space, unsigned long colour, _woxFloatPoint p0, _woxFloatPoint p1,
                                   _woxFloatPoint p2, _woxFloatPoint p3, int steps, float width, LineType type,
                                   const int* dashes, int dashCount, long* outColour) {
    if (!image_) return;
    const _woxFloatPoint a = mapPoint(p0), b = mapPoint(p1), c = mapPoint(p2), d = mapPoint(p3);
    float pixels = mapValue(width);
    if (pixels == 0) pixels = 1;
    pixels = std::fabs(pixels);
    const int resolved = resolveStrokeColour(space, colour, pixels);
    if (outColour) *outColour = resolved;
    int drawColour = resolved;
    if (setLinePattern(resolved, type, dashes, dashCount) == 1) {
        drawColour = gdStyled;
        pixels = 1;
    }
    gdImageSetThickness(image_.get(), truncated(pixels));
    gdImageBezierCurve(image_.get(), steps, drawColour, a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y);
    reportColour(outColour, resolved);
    gdImageSetThickness(image_.get(), 1);
}

void woxGDImplementor::writeBox(woxColorSpace space, unsigned long colour, _woxFloatPoint p1, _woxFloatPoint p2,
                                float width, LineType type, float cornerX, float cornerY, bool rounded, long* outColour,
                                const int* dashes, int dashCount) {
    if (!image_) return;
    const _woxFloatPoint a = mapPoint(p1), b = mapPoint(p2);
    const int resolved = resolveStrokeColour(space, colour, mapValue(width));
    int drawColour = resolved;
    int thickness = std::abs(truncated(mapValue(width)));
    const int pattern = setLinePattern(resolved, type, dashes, dashCount);
    if (pattern == 1) {
        drawColour = gdStyled;
        thickness = 1;
    } else if (pattern == -1) {
        logLine(LogFlag::General, kNoPatternWarning);
    }
    gdImageSetThickness(image_.get(), thickness);
    if (rounded) {
        gdImageRoundedRectangle(image_.get(), truncated(a.x), truncated(a.y), truncated(b.x), truncated(b.y),
                                truncated(mapValue(cornerX)), truncated(mapValue(cornerY)), drawColour);
    } else {
        gdImageRectangle(image_.get(), truncated(a.x), truncated(a.y), truncated(b.x), truncated(b.y), drawColour);
    }
    reportColour(outColour, resolved);
    gdImageSetThickness(image_.get(), 1);
}

void woxGDImplementor::fillPath(std::span<const std::vector<_woxFloatPoint>> figures, bool evenOdd,
                                PatternSymbolType pattern, woxColorSpace space, unsigned long colour, long* outColour) {
    if (!image_) return;
    std::vector<std::vector<gdPathPoint>> pixels;
    pixels.reserve(figures.size());
    for (const std::vector<_woxFloatPoint>& figure : figures) {
        std::vector<gdPathPoint>& mapped = pixels.emplace_back();
        mapped.reserve(figure.size());
        for (const _woxFloatPoint p : figure) mapped.push_back({double{p.x} * scale_, double{p.y} * scale_});
    }
    const int resolved = pageColour(space, colour);
    const std::optional<woxPatternTile> tile = patternTileOf(pattern);
    gdImageFilledPath(image_.get(), pixels, evenOdd, resolved, tile ? tile->data() : nullptr);
    reportColour(outColour, resolved);
}

void woxGDImplementor::strokePath(std::span<const _woxFloatPoint> points, bool closed, woxColorSpace space,
                                  unsigned long colour, float width, std::span<const float> dashes, float phase,
                                  long* outColour) {
    if (!image_) return;
    std::vector<gdPathPoint> pixels;
    pixels.reserve(points.size());
    for (const _woxFloatPoint p : points) pixels.push_back({double{p.x} * scale_, double{p.y} * scale_});
    std::vector<double> pattern;
    pattern.reserve(dashes.size());
    for (const float length : dashes) pattern.push_back(double{length} * scale_);
    const int resolved = resolveStrokeColour(space, colour, double{width} * scale_);
    gdImageWidePolyline(image_.get(), pixels, closed, std::fabs(double{width} * scale_), pattern,
                        double{phase} * scale_, resolved);
    reportColour(outColour, resolved);
}
