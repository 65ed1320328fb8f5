#include "gdext/woxGDShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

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

namespace {

/// The part of the axis from `from` to `to` (in either order) within the clip; none when it lies beyond one end.
std::optional<std::pair<int, int>> clippedRun(int from, int to, int clipStart, int clipEnd) {
    if (from > to) std::swap(from, to);
    if (to < clipStart || from > clipEnd) return std::nullopt;
    return std::pair{std::max(from, clipStart), std::min(to, clipEnd)};
}

}  // namespace

bool gdImageAxisLine(gdImagePtr image, int x1, int y1, int x2, int y2, int color) {
    if (color < 0 || (x1 != x2 && y1 != y2)) return false;
    if (image->trueColor) {
        const bool stores = image->alphaBlendingFlag == gdEffectReplace || gdTrueColorGetAlpha(color) == gdAlphaOpaque;
        if (!stores || image->alphaBlendingFlag > gdEffectNormal) return false;
    } else if (color >= gdMaxColors) {
        return false;
    }
    int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    gdImageGetClip(image, &clipLeft, &clipTop, &clipRight, &clipBottom);

    // As libgd does, the line's middle is cut to the clip first, and the band around it to the image and the clip.
    const auto across = clippedRun(x1, x2, clipLeft, clipRight);
    const auto down = clippedRun(y1, y2, clipTop, clipBottom);
    if (!across || !down) return true;
    auto [left, right] = *across;
    auto [top, bottom] = *down;
    // What is left of the middle runs down when it is one pixel wide, a single pixel included.
    if (const int thick = image->thick; thick > 1) {
        const int half = thick >> 1;
        if (left == right) {
            left -= half, right = left + thick - 1;
        } else {
            top -= half, bottom = top + thick - 1;
        }
    }
    left = std::max({left, 0, clipLeft}), right = std::min({right, gdImageSX(image) - 1, clipRight});
    top = std::max({top, 0, clipTop}), bottom = std::min({bottom, gdImageSY(image) - 1, clipBottom});
    for (int y = top; y <= bottom && left <= right; ++y) {
        if (image->trueColor) {
            std::fill(image->tpixels[y] + left, image->tpixels[y] + right + 1, color);
        } else {
            std::fill(image->pixels[y] + left, image->pixels[y] + right + 1, static_cast<unsigned char>(color));
        }
    }
    return true;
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

void gdImageFilledBand(gdImagePtr image, float x0, float y0, float x1, float y1, int thickness, int color) {
    const double dx = x1 - x0, dy = y1 - y0, length = std::hypot(dx, dy);
    if (length == 0) return;
    // Half the thickness across the line.
    const double nx = -dy / length * thickness / 2, ny = dx / length * thickness / 2;
    const auto corner = [](double x, double y) {
        return gdPoint{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    };
    gdPoint corners[] = {corner(x0 + nx, y0 + ny), corner(x1 + nx, y1 + ny), corner(x1 - nx, y1 - ny),
                         corner(x0 - nx, y0 - ny)};
    // libgd fills a polygon with lines of the image's thickness.
    const int thick = image->thick;
    gdImageSetThickness(image, 1);
    gdImageFilledPolygon(image, corners, 4, color);
    gdImageSetThickness(image, thick);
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

namespace {

/// An edge of a filled path, from its upper end to its lower end, and which way the figure ran along it.
struct Edge {
    double x0, y0, x1, y1;
    int direction;
};

constexpr double kFarOff = 1e9;  ///< Beyond any image; keeps the conversions to int defined.

int pixelAt(double value) {
    return static_cast<int>(std::floor(std::clamp(value, -kFarOff, kFarOff)));
}

std::vector<Edge> edgesOf(std::span<const std::vector<gdPathPoint>> figures) {
    std::vector<Edge> edges;
    for (const std::vector<gdPathPoint>& figure : figures) {
        if (figure.size() < 3) continue;  // no area
        for (size_t i = 0; i < figure.size(); ++i) {
            const gdPathPoint a = figure[i], b = figure[(i + 1) % figure.size()];
            if (a.y == b.y || !std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
                continue;
            edges.push_back(a.y < b.y ? Edge{a.x, a.y, b.x, b.y, 1} : Edge{b.x, b.y, a.x, a.y, -1});
        }
    }
    std::ranges::sort(edges, {}, &Edge::y0);
    return edges;
}

/// The pixels of a row whose centres lie from `from` to before `to`. A span narrower than a pixel that holds no
/// centre inks the pixel it lies in, so that a shape is not lost for being thin.
void fillSpan(gdImagePtr image, int row, double from, double to, int color, const uint8_t* pattern) {
    from = std::clamp(from, -kFarOff, kFarOff), to = std::clamp(to, -kFarOff, kFarOff);
    int first = pixelAt(std::ceil(from - 0.5)), last = pixelAt(std::ceil(to - 0.5)) - 1;
    if (first > last && to > from) first = last = pixelAt((from + to) / 2);
    first = std::max(0, first), last = std::min(gdImageSX(image) - 1, last);
    if (first > last) return;
    if (!pattern) return gdImageFilledRectangle(image, first, row, last, row, color);
    const uint8_t bits = pattern[row % 8];
    for (int x = first; x <= last; ++x) {
        if (bits & (0x80 >> x % 8)) gdImageSetPixel(image, x, row, color);
    }
}

/// How a fill is painted: by which rule, in which colour, through which pattern.
struct FillPaint {
    bool evenOdd;
    int color;
    const uint8_t* pattern;
};

/// Fills the spans of a row that lie inside where the edges cross the height `y`.
void fillRow(gdImagePtr image, int row, double y, std::span<const Edge* const> edges, const FillPaint& paint,
             std::vector<std::pair<double, int>>& crossings) {
    crossings.clear();
    for (const Edge* edge : edges) {
        const double x = edge->x0 + (y - edge->y0) * (edge->x1 - edge->x0) / (edge->y1 - edge->y0);
        crossings.emplace_back(x, edge->direction);
    }
    std::ranges::sort(crossings);
    int winding = 0;
    double spanStart = 0;
    for (const auto& [x, direction] : crossings) {
        const bool wasInside = paint.evenOdd ? (winding & 1) != 0 : winding != 0;
        winding += paint.evenOdd ? 1 : direction;
        const bool inside = paint.evenOdd ? (winding & 1) != 0 : winding != 0;
        if (inside && !wasInside) spanStart = x;
        if (!inside && wasInside) fillSpan(image, row, spanStart, x, paint.color, paint.pattern);
    }
}

/// The first row whose centre lies at or below `y`.
int rowFrom(double y) {
    return pixelAt(std::ceil(std::clamp(y, -kFarOff, kFarOff) - 0.5));
}

/// A figure that lies between the centres of two rows, such as a level rule thinner than a pixel, is filled on the
/// row it lies in, across its middle.
void fillThinFigure(gdImagePtr image, const std::vector<gdPathPoint>& figure, const FillPaint& paint,
                    std::vector<std::pair<double, int>>& crossings) {
    if (figure.empty()) return;
    const auto [highest, lowest] = std::ranges::minmax_element(figure, {}, &gdPathPoint::y);
    const double middle = (highest->y + lowest->y) / 2;
    if (!std::isfinite(middle)) return;
    const int row = pixelAt(middle);
    if (rowFrom(highest->y) < rowFrom(lowest->y) || row < 0 || row >= gdImageSY(image)) return;
    const std::vector<Edge> edges = edgesOf(std::span(&figure, 1));
    std::vector<const Edge*> across;
    for (const Edge& edge : edges) {
        if (edge.y0 <= middle && middle < edge.y1) across.push_back(&edge);
    }
    fillRow(image, row, middle, across, paint, crossings);
}

}  // namespace

void gdImageFilledPath(gdImagePtr image, std::span<const std::vector<gdPathPoint>> figures, bool evenOdd, int color,
                       const uint8_t* pattern) {
    const std::vector<Edge> edges = edgesOf(figures);
    if (edges.empty()) return;
    const FillPaint paint{evenOdd, color, pattern};
    double bottom = edges.front().y1;
    for (const Edge& edge : edges) bottom = std::max(bottom, edge.y1);
    const int firstRow = std::max(0, rowFrom(edges.front().y0));
    const int lastRow = std::min(gdImageSY(image) - 1, rowFrom(bottom) - 1);

    std::vector<const Edge*> active;
    std::vector<std::pair<double, int>> crossings;
    size_t next = 0;
    for (int row = firstRow; row <= lastRow; ++row) {
        const double centre = row + 0.5;
        while (next < edges.size() && edges[next].y0 <= centre) active.push_back(&edges[next++]);
        std::erase_if(active, [centre](const Edge* edge) { return edge->y1 <= centre; });
        fillRow(image, row, centre, active, paint, crossings);
    }
    for (const std::vector<gdPathPoint>& figure : figures) fillThinFigure(image, figure, paint, crossings);
}

namespace {

/// Where a dash pattern stands: the element, and what is left of it.
class DashWalk {
public:
    DashWalk(std::span<const double> pattern, double phase) : pattern_(pattern) {
        double period = 0;
        for (const double length : pattern) period += length;
        phase_ = std::fmod(std::max(phase, 0.0), period);
        restart();
    }

    void restart() {
        index_ = 0;
        left_ = pattern_[0];
        for (double skip = phase_; skip > 0;) {
            const double step = std::min(skip, left_);
            skip -= step;
            advance(step);
        }
    }
    bool on() const { return index_ % 2 == 0; }
    double left() const { return left_; }
    void advance(double distance) {
        left_ -= distance;
        while (left_ <= 0) {
            index_ = (index_ + 1) % pattern_.size();
            left_ += pattern_[index_];
        }
    }

private:
    std::span<const double> pattern_;
    double phase_ = 0;
    size_t index_ = 0;
    double left_ = 0;
};

/// The part of the segment within the box, as the parameters of its ends; false when none is.
bool clipSegment(gdPathPoint a, gdPathPoint b, double left, double top, double right, double bottom, double& t0,
                 double& t1) {
    t0 = 0;
    t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - left, right - a.x, a.y - top, bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, r);
        } else {
            t1 = std::min(t1, r);
        }
        if (t0 > t1) return false;
    }
    return true;
}

gdPathPoint along(gdPathPoint a, gdPathPoint b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

/// One unbroken piece of a stroke.
void strokePiece(gdImagePtr image, const std::vector<gdPathPoint>& piece, double width, int color) {
    if (piece.size() < 2) return;
    if (width <= 1) {
        const int thickness = image->thick;
        gdImageSetThickness(image, 1);
        for (size_t i = 1; i < piece.size(); ++i) {
            gdImageLine(image, pixelAt(piece[i - 1].x), pixelAt(piece[i - 1].y), pixelAt(piece[i].x),
                        pixelAt(piece[i].y), color);
        }
        gdImageSetThickness(image, thickness);
        return;
    }
    const double half = width / 2;
    for (size_t i = 1; i < piece.size(); ++i) {
        const gdPathPoint a = piece[i - 1], b = piece[i];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length == 0) continue;
        const double nx = -(b.y - a.y) / length * half, ny = (b.x - a.x) / length * half;
        const std::vector<gdPathPoint> quad[1] = {
            {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}};
        gdImageFilledPath(image, quad, false, color);
        // A round join closes the gap between this segment and the next.
        if (i + 1 < piece.size()) {
            const int diameter = std::max(1, static_cast<int>(std::lround(width)));
            gdImageFilledEllipse(image, pixelAt(b.x), pixelAt(b.y), diameter, diameter, color);
        }
    }
}

}  // namespace

void gdImageWidePolyline(gdImagePtr image, std::span<const gdPathPoint> points, bool closed, double width,
                         std::span<const double> pattern, double phase, int color) {
    if (points.size() < 2) return;
    std::vector<double> lengths(pattern.begin(), pattern.end());
    // An odd pattern repeats once more with on and off exchanged.
    if (lengths.size() % 2 == 1) lengths.insert(lengths.end(), pattern.begin(), pattern.end());
    double period = 0;
    bool valid = !lengths.empty();
    for (const double length : lengths) {
        valid = valid && length >= 0 && std::isfinite(length);
        period += length;
    }
    // A pattern finer than a pixel looks solid, and would cost a dash for every pixel.
    const bool dashed = valid && period >= 1;
    std::optional<DashWalk> walk;
    if (dashed) walk.emplace(lengths, phase);

    const double margin = std::max(width, 1.0);
    const double left = -margin, top = -margin;
    const double right = gdImageSX(image) + margin, bottom = gdImageSY(image) + margin;
    std::vector<gdPathPoint> piece;
    const auto flush = [&] {
        strokePiece(image, piece, width, color);
        piece.clear();
    };
    const auto extendTo = [&](gdPathPoint from, gdPathPoint to) {
        if (piece.empty()) piece.push_back(from);
        piece.push_back(to);
    };

    const size_t segments = closed && points.size() > 2 ? points.size() : points.size() - 1;
    for (size_t i = 0; i < segments; ++i) {
        const gdPathPoint a = points[i], b = points[(i + 1) % points.size()];
        double t0 = 0, t1 = 1;
        if (!clipSegment(a, b, left, top, right, bottom, t0, t1)) {
            flush();
            continue;
        }
        if (t0 > 0) {
            flush();
            if (walk) walk->restart();
        }
        const gdPathPoint from = along(a, b, t0), to = along(a, b, t1);
        if (!walk) {
            extendTo(from, to);
        } else {
            const double length = std::hypot(to.x - from.x, to.y - from.y);
            for (double done = 0; done < length;) {
                const double step = std::min(walk->left(), length - done);
                if (walk->on()) extendTo(along(from, to, done / length), along(from, to, (done + step) / length));
                done += step;
                const bool wasOn = walk->on();
                walk->advance(step);
                if (wasOn && !walk->on()) flush();
            }
        }
        if (t1 < 1) flush();
    }
    flush();
}

bool gdImageCopyScaledPalette(gdImagePtr image, gdImagePtr source, int x, int y, int width, int height) {
    if (image->trueColor || source->trueColor || image == source) return false;
    const int sourceWidth = gdImageSX(source), sourceHeight = gdImageSY(source);
    if (sourceWidth <= 0 || sourceHeight <= 0) return true;
    // Each source pixel covers as many columns and rows as its share of the size gives it; the source's transparent
    // index is left out, and each other index is matched to the image's palette once, in the order libgd meets them.
    const auto shares = [](int64_t size, int64_t sourceSize) {
        std::vector<int> counts(static_cast<size_t>(sourceSize));
        for (int64_t i = 0; i < sourceSize; ++i) {
            counts[static_cast<size_t>(i)] = static_cast<int>(size * (i + 1) / sourceSize - size * i / sourceSize);
        }
        return counts;
    };
    const std::vector<int> columns = shares(width, sourceWidth), rows = shares(height, sourceHeight);
    // Locals, as the stores into the pixels could alias the fields.
    const int fromLeft = source->cx1, fromRight = source->cx2, fromTop = source->cy1, fromBottom = source->cy2;
    const int toLeft = image->cx1, toRight = image->cx2, toTop = image->cy1, toBottom = image->cy2;
    const int transparent = source->transparent;
    constexpr int kUnmatched = -1;
    std::array<int, gdMaxColors> matched;
    matched.fill(kUnmatched);
    const auto colourOf = [&](int index) {
        int& colour = matched[static_cast<size_t>(index)];
        if (colour == kUnmatched) {
            colour = gdImageColorResolveAlpha(image, source->red[index], source->green[index], source->blue[index],
                                              source->alpha[index]);
        }
        return colour;
    };
    // Where the whole width lies within both clips, as a page part drawn onto the page does, no pixel needs a look at
    // them.
    const bool withinClips =
        fromLeft <= 0 && fromRight >= sourceWidth - 1 && toLeft <= x && static_cast<int64_t>(x) + width - 1 <= toRight;
    int toY = y;
    for (int sourceY = 0; sourceY < sourceHeight; ++sourceY) {
        const unsigned char* sourceRow = source->pixels[sourceY];
        const bool sourceRowWithinClip = sourceY >= fromTop && sourceY <= fromBottom;
        for (int repeat = 0; repeat < rows[static_cast<size_t>(sourceY)]; ++repeat, ++toY) {
            unsigned char* row = toY >= toTop && toY <= toBottom ? image->pixels[toY] : nullptr;
            if (withinClips && sourceRowWithinClip && row) {
                int toX = x;
                for (int sourceX = 0; sourceX < sourceWidth; ++sourceX) {
                    const int count = columns[static_cast<size_t>(sourceX)];
                    if (count == 0) continue;
                    const int index = sourceRow[sourceX];
                    if (index != transparent) {
                        const int colour = colourOf(index);
                        if (colour >= 0 && count == 1) {
                            row[toX] = static_cast<unsigned char>(colour);
                        } else if (colour >= 0) {
                            std::memset(row + toX, colour, static_cast<size_t>(count));
                        } else {
                            for (int i = 0; i < count; ++i) gdImageSetPixel(image, toX + i, toY, colour);
                        }
                    }
                    toX += count;
                }
                continue;
            }
            int toX = x;
            for (int sourceX = 0; sourceX < sourceWidth; ++sourceX) {
                const int count = columns[static_cast<size_t>(sourceX)];
                if (count == 0) continue;
                const bool withinClip = sourceRowWithinClip && sourceX >= fromLeft && sourceX <= fromRight;
                const int index = withinClip ? sourceRow[sourceX] : 0;
                if (index == transparent) {
                    toX += count;
                    continue;
                }
                const int colour = colourOf(index);
                for (int i = 0; i < count; ++i, ++toX) {
                    if (colour < 0) {
                        gdImageSetPixel(image, toX, toY, colour);
                    } else if (row && toX >= toLeft && toX <= toRight) {
                        row[toX] = static_cast<unsigned char>(colour);
                    }
                }
            }
        }
    }
    return true;
}
