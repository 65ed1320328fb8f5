#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "core/Base/woxGeometry.h"
#include "core/DataStructures/Content/woxGraphicTypes.h"
#include "deplibs/wox/libpdf/Types.h"

class woxAreaObject;
class woxArcObject;
class woxBeginControlObject;
class woxBoxObject;
class woxCurveObject;
class woxEndControlObject;
class woxFilletObject;
class woxGraphicObject;
class woxLineObject;
class woxMarkerObject;
class woxPDFCanvas;
class woxPartialArcObject;
class woxVisitor;

/// Draws the rules, GOCA shapes, areas and clips of one PDF file.
///
/// Inside an area the shapes add to the area's path, which `endArea` fills and strokes with the pen of the area's
/// first line. Points arrive as native positions of the visitor's position services, in page units from the bottom
/// left.
class woxPDFGraphicsWriter {
public:
    woxPDFGraphicsWriter(woxVisitor& visitor, woxPDFCanvas& canvas);

    /// A rule along an axis; it starts at the coordinate system's current position, which it leaves alone.
    void writeRule(woxLineObject& rule, _woxFloatPoint start);
    void writeLine(woxLineObject& line, _woxFloatPoint start, _woxFloatPoint end);
    void writeBox(woxBoxObject& box, _woxFloatPoint first, _woxFloatPoint diagonal);
    void writeFillet(woxFilletObject& fillet, const std::vector<_woxFloatPoint>& points);
    /// The piece of an ellipse that a partial arc draws, with the line from its start point.
    struct ArcPiece {
        _woxFloatPoint start;
        float startAngle = 0;  ///< In degrees, counter-clockwise from the major axis.
        float sweep = 0;
    };
    /// An ellipse about its centre. The arc's axis points are the vectors, in the object's units and with y going
    /// up, onto which its multiplier stretches the unit circle's axes.
    void writeArc(woxArcObject& arc, _woxFloatPoint center, std::optional<ArcPiece> piece);
    void writeMarker(woxMarkerObject& marker, _woxFloatPoint position, float cellWidth, float cellHeight);
    void writeCurve(woxCurveObject& curve, const std::vector<_woxFloatPoint>& points);

    void beginArea(woxAreaObject& area);
    void endArea(woxAreaObject& area);
    bool inArea() const { return area_ != nullptr; }

    /// One figure of a clip path: where it starts, then its straight segments, each by its end, and its cubic
    /// curves, each by its two control points and its end.
    struct ClipFigure {
        struct Segment {
            bool curve = false;
            std::array<_woxFloatPoint, 3> points{};  ///< A straight segment's end is the first.
        };
        _woxFloatPoint start{};
        std::vector<Segment> segments;
    };
    /// The path of one clip: its first `used` figures, filled by the even-odd rule or the non-zero one.
    struct ClipPath {
        std::vector<ClipFigure> figures;
        size_t used = 0;
        bool evenOdd = false;
    };
    /// The clip that a marker holds, in force until its end marker: what lies inside every one of the paths.
    void beginClip(std::span<const ClipPath> paths);
    void endClip();

private:
    zpdf::Point at(_woxFloatPoint native) const;
    /// Sets the pen of a line; false when nothing is to be drawn.
    bool setPen(const woxLineObject& line);
    /// The line's own pattern, or that of its line type in multiples of the width, in points.
    void setDash(const woxLineObject& line, double width);
    double strokeWidthOf(const woxAreaObject& area) const;
    /// The first line of an area, whose pattern strokes the area's whole path.
    static const woxLineObject* penOf(const woxAreaObject& area);
    static bool strokes(const woxAreaObject& area);
    /// Begins a piece of path: a fresh figure, or one that goes on from the current point of the area.
    void startAt(zpdf::Point p, bool continues);
    /// Closes the figure of a filled area that has come back to where it began, as the closed paths and rectangles
    /// that such figures mostly were: readers fit the edges of a closed rectangle to their pixels, so that a rule a
    /// fraction of a pixel thick still shows, and leave an open one to fade.
    void closeFilledFigure();
    void closePath();
    static bool fills(const woxAreaObject& area);
    void paint(bool fill, bool stroke, bool evenOdd = false);
    /// Sets the fill of an area: its colour, through its pattern when it has one.
    void setFill(const woxAreaObject& area);
    /// The tiling pattern that draws a GOCA pattern in a colour, made once for each colour and sheet height.
    zpdf::Ref patternOf(PatternSymbolType symbol, const zpdf::Color& color);

    woxVisitor& visitor_;
    woxPDFCanvas& canvas_;
    woxAreaObject* area_ = nullptr;
    std::optional<zpdf::Point> current_;
    /// Where the open figure of the path began; none once it is closed.
    std::optional<zpdf::Point> figureStart_;
    bool clipOpen_ = false;

    struct MadePattern {
        PatternSymbolType symbol;
        zpdf::Color color;
        double sheetHeight;
        zpdf::Ref pattern;
    };
    std::vector<MadePattern> patterns_;
};
