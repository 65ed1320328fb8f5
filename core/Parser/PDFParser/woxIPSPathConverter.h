#pragma once

#include <GfxState.h>

#include <array>
#include <memory>
#include <vector>

#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxGraphicObject.h"

class woxIni;
class woxIPSClip;
class woxIPSOutputDev;
class woxLineObject;
class woxCurveObject;

/// The stroked and filled paths of a page that `woxIPSOutputDev` draws. A path of one axis line or one rectangle
/// becomes rules; every other path an area of GOCA lines and curves, bracketed by control objects per subpath. The
/// current dash goes with every line made.
class woxIPSPathConverter {
public:
    using woxColorSpace = woxGraphicObject::woxColorSpace;

    woxIPSPathConverter(woxIPSOutputDev& device, const woxIni& settings, woxIPSClip& clip);
    woxIPSPathConverter(const woxIPSPathConverter&) = delete;
    woxIPSPathConverter& operator=(const woxIPSPathConverter&) = delete;

    /// No dash is carried over from the page before.
    void startPage();
    /// Takes the state's dash, lengths and phase alike, in device units; the phase as the PDF gives it.
    double readLineDash(GfxState* state);
    /// Takes the state's dash and logs it.
    void updateLineDash(GfxState* state);

    /// Whether the output, or a script, has a use for the page's strokes and fills; `renderPath` makes none without.
    bool keepsPaths() const;
    /// Makes rules of an axis line or a rectangle and an area of every other path; nothing for an empty one.
    void renderPath(GfxState* state, woxAreaObject::eFillType fillType);

    /// How the objects of a subpath are made.
    struct SubpathStyle {
        woxAreaObject::eFillType fillType;
        double lineWidth;
        woxColorSpace space;
        long color;
        bool curveColor;   ///< Whether curves are given the colour too.
        double thinLimit;  ///< The largest side of a thin rectangle.
    };
    /// What every converted subpath of a path is.
    struct PathShape {
        bool rectangles = true, horizontal = true, vertical = true, thinRectangles = true;
        int totalPoints = 0;
    };
    /// The bounds of the points and of the curves flattened to the given tolerance.
    struct PathBounds {
        double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
        bool empty = true;

        void add(double x, double y);
        void addCurve(const double* x, const double* y, double flatness);
    };
    /// Appends each subpath with points to the area between its brackets; the bounds, when asked, grow with it.
    PathShape convertSubpaths(GfxState* state, woxAreaObject* area, const SubpathStyle& style, PathBounds* bounds);

private:
    /// Rules for a path of one subpath that is an axis line, or a rectangle that may be drawn as rules; false where
    /// the path is left to an area.
    bool renderAsRules(GfxState* state, woxAreaObject::eFillType fillType);
    void renderArea(GfxState* state, woxAreaObject::eFillType fillType, double lineWidth);
    /// The largest side of a thin rectangle, in the page's units.
    double thinLimit() const;
    /// Gives the area the box of the path, which a stroke widens by its reach.
    static void placeArea(woxAreaObject& area, const PathBounds& bounds, bool filled, double lineWidth);

    /// The lines and curves of a subpath with points; the points they count.
    int addSegments(GfxState* state, woxAreaObject& area, const GfxSubpath& subpath, const SubpathStyle& style,
                    PathBounds* bounds);
    /// A GOCA line from (x, y) to (nx, ny).
    std::unique_ptr<woxLineObject> lineSegment(double x, double y, double nx, double ny, const SubpathStyle& style,
                                               bool first) const;
    std::unique_ptr<woxCurveObject> curveSegment(const double* x, const double* y, const SubpathStyle& style,
                                                 bool first) const;
    /// Narrows the shape by what the subpath is.
    void describeSubpath(const GfxSubpath& subpath, const SubpathStyle& style, PathShape& shape);

    /// Every step keeps the whole-number y.
    static bool isHLine(const GfxSubpath* subpath);
    /// Every step keeps the exact x.
    static bool isVLine(const GfxSubpath* subpath);
    /// Two horizontal and two vertical sides, collinear runs counted once.
    bool isRectangle(const GfxSubpath* subpath);
    /// The device-space box of the subpath's points; nothing for a null subpath.
    void evaluateRectBoundary(GfxState* state, const GfxSubpath* subpath, double* xMin, double* yMin, double* xMax,
                              double* yMax);
    /// Whether a filled rectangle is drawn as a rule: its shorter side is at most a fifth of the page height.
    bool doesRectCanBeLine(double pageHeight, double xMin, double yMin, double xMax, double yMax);

    /// The corners of a rectangle in whole device units, clockwise from the top left one.
    struct Corners {
        long x1, x2, x3, x4, y1, y2, y3, y4;
    };
    /// One rule for a filled or thin rectangle, four for the outline of any other.
    void drawRectangle(GfxState* state, bool filled, bool horizontal, double xMin, double yMin, double xMax,
                       double yMax);
    /// The one rule of a filled or thin rectangle.
    void drawFilledRectangle(GfxState* state, bool filled, bool horizontal, const Corners& corners);
    struct OutlineRule {
        long x, y, width, length;
        bool iLine;
    };
    /// The four rules of an outline from its corners, one variant per orientation.
    void drawRect1(GfxState* state, const Corners& c, woxColorSpace space, unsigned long color);
    void drawRect2(GfxState* state, const Corners& c, woxColorSpace space, unsigned long color);
    void drawRect3(GfxState* state, const Corners& c, woxColorSpace space, unsigned long color);
    void drawRect4(GfxState* state, const Corners& c, woxColorSpace space, unsigned long color);
    void outlineRules(const std::array<OutlineRule, 4>& rules, woxColorSpace space, unsigned long color);
    /// Adds one rule to the page, with the current dash.
    void createLineObject(_woxFloatPoint position, float width, float length, woxColorSpace space, unsigned long color,
                          bool iLine);
    /// One rule from a two-point line that runs along an axis of the device; a diagonal one is dropped.
    void drawLine(GfxState* state, const GfxSubpath* subpath);
    /// Gives a line the current dash.
    void applyDash(woxLineObject& line) const;
    /// Takes the dash that the path being rendered draws with: for a stroke with round or projecting square ends,
    /// each dash reaches half a line width beyond both its ends (dashes of no length are dots as wide as the line),
    /// and grows by one line width, centred where it was, at the cost of the gap after it.
    void chooseDrawnDash(GfxState* state, woxAreaObject::eFillType fillType);

    bool logsInfo() const;
    bool logsDevTest() const;
    bool skipsPDFContent() const;

    woxIPSOutputDev& device_;
    const woxIni& settings_;
    woxIPSClip& clip_;
    std::vector<double> dashArray_;
    double dashPhase_ = 0;
    std::vector<double> drawnDash_;
    double drawnDashPhase_ = 0;
};
