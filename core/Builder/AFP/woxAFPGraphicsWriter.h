#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "core/Base/woxColorSpace.h"
#include "core/Base/woxGeometry.h"
#include "core/DataStructures/Content/woxGraphicTypes.h"
#include "deplibs/wox/libafp/Graphics/Orders.h"

class woxAFPColors;
class woxAreaObject;
class woxBeginControlObject;
class woxCurveObject;
class woxEndControlObject;
class woxIni;
class woxLineObject;
class woxLogStream;
struct woxAFPPageContext;

namespace wox::afp {
class GOCA;
}

/// Writes the rules, lines, curves and areas of the pages of one AFP print file.
///
/// A rule along an axis is a rule of the text controls. GOCA lines, dashed lines and curves are orders of the graphics
/// object of the area in hand, which spans the page; without one they are lost. The areas of a page share one graphics
/// object, each setting only the colour, pattern and line width that differ from those the object holds: a page of
/// thousands of strokes is then one object instead of thousands. An area joins the object only where that leaves the
/// page as it is: across text only when it keeps clear of all the text that came after the object, and across
/// nothing else. Nothing is written within a rasterised area or clip, whose content the input's rasteriser draws.
class woxAFPGraphicsWriter {
public:
    woxAFPGraphicsWriter(woxAFPPageContext& context, woxAFPColors& colors);

    /// A page begins: no graphics object and no area are open on it.
    void beginPage();
    /// The page ends; the detail log tells how many orders its graphics objects held.
    void endPage();
    /// The graphics objects are counted from the start again.
    void forgetGraphics();

    int writeLineObject(woxLineObject* line);
    void writeCurveObject(woxCurveObject* curve);
    void addCurvePoint(float x, float y, bool connect);
    int beginAreaObject(woxAreaObject* area);
    void endAreaObject(woxAreaObject* area);
    void beginControlObject(woxBeginControlObject* marker);
    void endControlObject(woxEndControlObject* marker);

private:
    class DashedLinePen;

    /// What the orders of a graphics object have set so far; nothing stands for what the object began with.
    struct DrawingState {
        std::optional<std::pair<woxColorSpace, long>> color;
        std::optional<int> patternSymbol;
        std::optional<std::pair<float, long>> lineWidth;  ///< as given, with its units per inch
        bool lineTypeSet = false;
    };

    /// The graphics object that the area draws in: the page's open one when it can take the area, else a new one on
    /// the page.
    wox::afp::GOCA& graphicsFor(woxAreaObject& area);
    /// Whether the area keeps clear of the text and rules that the page took after its last graphics object, so
    /// that drawing it beneath them in that object leaves the page as it is.
    bool clearOfWhatFollowsGraphics(woxAreaObject& area) const;
    wox::afp::GOCA& newGraphics();

    /// A rule of no length and no width, which only moves the position.
    void writeEmptyRule(woxLineObject& line);
    /// From `start`, the position before the rule was placed.
    void writeRule(woxLineObject& line, _woxFloatPoint start);
    /// Where the rule ends, the position left as the rule leaves it.
    _woxFloatPoint ruleEndOf(const woxLineObject& line, float s, _woxFloatPoint start);
    void writeGOCALineObject(woxLineObject* line);
    void writeGOCADashedLineObject(woxLineObject* line);
    /// Draws the dashes that reach onto the page, and true when the line reaches beyond it. `lineWidth` is in the
    /// line's units, as its points.
    bool drawDashedLine(_woxFloatPoint start, _woxFloatPoint end, long unitsPerInch, std::span<const float> dashes,
                        int startPosition, bool newLine, float lineWidth);

    /// The GOCA point of a point of the area in output units; a filled area thinner than a unit keeps one unit.
    wox::afp::_SPOINT areaPoint(float x, float y) const;
    /// Notes the axes on which the filled area spans less than a unit, which the points then widen to one.
    void noteThinArea(woxAreaObject& area);

    void addGOCALineOrder(_woxFloatPoint from, _woxFloatPoint to, long unitsPerInch);
    void addGOCALineAtCPOrder(_woxFloatPoint from, _woxFloatPoint to, long unitsPerInch);
    void addGOCAColorOrder(woxColorSpace space, long value);
    void addGOCALineWidthOrder(float width, long unitsPerInch);
    void addGOCALineTypeOrder(wox::afp::SetLineTypeOrder::eLineType type);
    void addGOCAPatternSymbolOrder(const woxAreaObject& area);
    void addOrder(wox::afp::GOCAOrder* order);
    void initializeRasterBlock(woxBeginControlObject* marker);
    void finalizeRasterBlock(woxEndControlObject* marker);

    /// AFP holds a position in 16 bits. An object with points beyond them, in output units, is written at the end of
    /// the range, off the page, and reported as beyond the page as every output reports such an object.
    void reportBeyondAFPRange(std::span<const _woxFloatPoint> points, GraphObjectType type);
    /// Reports the object whose points, in output units, are not all on the page.
    void reportOutOfPageBounds(std::span<const _woxFloatPoint> points, GraphObjectType type);

    woxAFPPageContext& context_;
    woxAFPColors& colors_;
    woxIni& ini_;
    woxLogStream& log_;
    wox::Ref<wox::afp::LineAtCPOrder> curveOrder_;
    wox::afp::GOCA* goca_ = nullptr;  ///< the page owns it
    /// The graphics object that `drawn_` describes, the last one made on the page; it takes more areas while the page
    /// keeps it open.
    wox::afp::GOCA* lastGraphics_ = nullptr;
    DrawingState drawn_;
    int32_t ordersBeforeArea_ = 0;
    woxColorSpace lastColorSpace_ = woxColorSpace::None;
    unsigned long lastColorValue_ = 0;
    uint32_t gocaCount_ = 0;
    woxAreaObject* clipArea_ = nullptr;
    int32_t gocaOrderCount_ = 0;
    /// On each axis of a filled area thinner than a unit: the unit the area starts in and its middle, in output units.
    struct ThinSpan {
        float unit, middle;
    };
    std::optional<ThinSpan> thinX_, thinY_;
};
