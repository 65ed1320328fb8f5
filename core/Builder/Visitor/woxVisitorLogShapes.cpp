#include "core/Base/woxLogStream.h"
#include "core/Builder/Visitor/woxLogMeasure.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "deplibs/wox/common/woxText.h"

namespace {

constexpr char kInput[] = "==>";
constexpr char kOutput[] = "-->";
constexpr char kHorizontal[] = "HLine";
constexpr char kVertical[] = "VLine";

_woxFloatPoint endOfRule(const char* orientation, _woxFloatPoint start, float width, float length) {
    if (equalsIgnoringCase(orEmpty(orientation), kHorizontal)) return {start.x + length, start.y + width};
    if (equalsIgnoringCase(orEmpty(orientation), kVertical)) return {start.x + width, start.y + length};
    return {};
}

void logRuleEnds(woxLogStream& log, _woxFloatPoint start, _woxFloatPoint end, woxMillimetres mm) {
    log.log(", StartPos=(X:%0.2f[%0.2fmm], Y:%0.2f[%0.2fmm]), EndPos=(X:%0.2f[%0.2fmm], Y:%0.2f[%0.2fmm])", start.x,
            mm(start.x), start.y, mm(start.y), end.x, mm(end.x), end.y, mm(end.y));
}

void logGOCALine(woxLogStream& log, const char* arrow, float width, float length, _woxFloatPoint start,
                 _woxFloatPoint end, const char* orientation, float resolution, LineType type) {
    const woxMillimetres mm(resolution);
    log.log(
        "\n%sGLine Orn=%s, Width=%0.2f[%0.2fmm], Length=%0.2f[%0.2fmm], StartPos=(X:%0.2f[%0.2fmm], Y:%0.2f[%0.2fmm] "
        "), "
        "EndPos=(X:%0.2f[%0.2fmm], Y:%0.2f[%0.2fmm] ), LT=%s",
        arrow, orUnknown(orientation), width, mm(width), length, mm(length), start.x, mm(start.x), start.y, mm(start.y),
        end.x, mm(end.x), end.y, mm(end.y), woxVisitor::fetchLineTypeAsString(type));
}

void logArc(woxLogStream& log, const char* arrow, const char* kind, _woxFloatPoint center, float resolution,
            LineType type, int xRadius, int yRadius, int startAngle, int endAngle) {
    const woxMillimetres mm(resolution);
    log.log("\n%sArc T=%s, CP=(%0.2f[%0.2fmm],%0.2f[%0.2fmm]), Hr=%d[%0.2fmm], Vr=%d[%0.2fmm], LT=%s", arrow,
            orUnknown(kind), center.x, mm(center.x), center.y, mm(center.y), xRadius, mm(xRadius), yRadius, mm(yRadius),
            woxVisitor::fetchLineTypeAsString(type));
    if (startAngle > 0 && endAngle > 0) log.log(", Start Angle = %d, End Angle = %d", startAngle, endAngle);
}

void logBox(woxLogStream& log, const char* arrow, _woxFloatPoint first, _woxFloatPoint diagonal, float resolution,
            LineType type, bool rounded, float xRadius, float yRadius) {
    const woxMillimetres mm(resolution);
    log.log("\n%sBox T=%c, FP=(%0.2f[%0.2fmm], %0.2f[%0.2fmm]), DP=(%0.2f[%0.2fmm],%0.2f[%0.2fmm]), LT=%s", arrow,
            rounded ? 'R' : 'S', first.x, mm(first.x), first.y, mm(first.y), diagonal.x, mm(diagonal.x), diagonal.y,
            mm(diagonal.y), woxVisitor::fetchLineTypeAsString(type));
    if (rounded) log.log(", XR=(%0.2f[%0.2fmm]), YR=(%0.2f[%0.2fmm])", xRadius, mm(xRadius), yRadius, mm(yRadius));
}

void logFillet(woxLogStream& log, const char* arrow, _woxFloatPoint start, _woxFloatPoint end, float resolution,
               LineType type) {
    const woxMillimetres mm(resolution);
    log.log("\n%sFillet, SP=(%0.2f[%0.2fmm], %0.2f[%0.2fmm]), EP=(%0.2f[%0.2fmm],%0.2f[%0.2fmm]), LT=%s", arrow,
            start.x, mm(start.x), start.y, mm(start.y), end.x, mm(end.x), end.y, mm(end.y),
            woxVisitor::fetchLineTypeAsString(type));
}

void logMarker(woxLogStream& log, const char* arrow, MarkerSymbol symbol, _woxFloatPoint position, float cellWidth,
               float cellHeight, float resolution) {
    const woxMillimetres mm(resolution);
    log.log("\n%sMarker, Name=%s, Pos=(%0.2f[%0.2fmm], %0.2f[%0.2fmm]), CW=%0.2f[%0.2fmm], CH=%0.2f[%0.2fmm]", arrow,
            woxVisitor::fetchMarkerSymbolAsString(symbol), position.x, mm(position.x), position.y, mm(position.y),
            cellWidth, mm(cellWidth), cellHeight, mm(cellHeight));
}

const char* colorSpaceName(woxColorSpace space) {
    switch (space) {
    case woxColorSpace::RGB: return "RGB";
    case woxColorSpace::CMYK: return "CMYK";
    case woxColorSpace::Highlight: return "HIGHLIGHT";
    case woxColorSpace::CIELab: return "CIELAB";
    case woxColorSpace::SOCA: return "SOCA";
    default: return "";
    }
}

void logColor(woxLogStream& log, const char* arrow, const char* spaceName, unsigned long color) {
    log.log("\n%sColorSpace=%s, Color=%lu[0x%X]", arrow, spaceName, color, static_cast<unsigned>(color));
}

}  // namespace

const char* woxVisitor::fetchLineTypeAsString(LineType type) {
    switch (type) {
    case LineType::Default: return "Default";
    case LineType::Dotted: return "Dotted";
    case LineType::ShortDashed: return "Short Dashed";
    case LineType::DashDot: return "Dash Dot";
    case LineType::DoubleDotted: return "Double Dot";
    case LineType::LongDashed: return "Long Dash";
    case LineType::DashDoubleDot: return "Dash Double Dot";
    case LineType::Solid: return "Solid";
    case LineType::Invisible: return "Invisible";
    case LineType::ExtendedWithStartPos: return "Extended WithStart Pos";
    case LineType::NotApplicable: return "Not Applicable";
    }
    return "Unknown";
}

const char* woxVisitor::fetchMarkerSymbolAsString(MarkerSymbol symbol) {
    switch (symbol) {
    case MarkerSymbol::Default:
    case MarkerSymbol::Cross: return "Cross";
    case MarkerSymbol::Plus: return "Plus";
    case MarkerSymbol::Diamond: return "Diamond";
    case MarkerSymbol::Square: return "Square";
    case MarkerSymbol::SixPointStar: return "6 PT Star";
    case MarkerSymbol::EightPointStar: return "8 PT Star";
    case MarkerSymbol::FilledDiamond: return "Fill Diamond";
    case MarkerSymbol::FilledSquare: return "Fill Square";
    case MarkerSymbol::Dot: return "Dot";
    case MarkerSymbol::Circle: return "Circle";
    case MarkerSymbol::Blank: return "Blank";
    }
    return "Unknown";
}

void woxVisitor::logIPLineDetails(const woxLineObject* line, _woxFloatPoint start) {
    if (!line) return log_->logInfo("Warning! Invalid Line object to log");

    const woxMillimetres mm(coordinateSystem_->getResolution());
    const char* orientation = line->isILine() ? kHorizontal : kVertical;
    const float width = line->getLineWidth();
    const float length = line->getLineLength();
    log_->log("\n==>Line Orn=%s, Width=%0.2f[%0.2fmm], Length=%0.2f[%0.2fmm]", orientation, width, mm(width), length,
              mm(length));
    logRuleEnds(*log_, start, endOfRule(orientation, start, width, length), mm);
}

void woxVisitor::logOPLineDetails(const char* orientation, float width, int32_t length, float x, float y) {
    const woxMillimetres mm(pageResolution_);
    log_->log("\n-->Line Orn=%s, Width=%0.2f[%0.2fmm], Length=%d[%0.2fmm]", orUnknown(orientation), width, mm(width),
              length, mm(length));
    logRuleEnds(*log_, {x, y}, endOfRule(orientation, {x, y}, width, length), mm);
}

void woxVisitor::logGOCAIPLineObjectDetails(float width, float length, float startX, float startY, float endX,
                                            float endY, const char* orientation, float resolution, LineType type) {
    logGOCALine(*log_, kInput, width, length, {startX, startY}, {endX, endY}, orientation, resolution, type);
}

void woxVisitor::logGOCAOPLineObjectDetails(float width, float length, float startX, float startY, float endX,
                                            float endY, const char* orientation, float resolution, LineType type) {
    logGOCALine(*log_, kOutput, width, length, {startX, startY}, {endX, endY}, orientation, resolution, type);
}

void woxVisitor::logIPArcDetails(const char* kind, _woxFloatPoint center, float resolution, LineType type, int xRadius,
                                 int yRadius, int startAngle, int endAngle) {
    logArc(*log_, kInput, kind, center, resolution, type, xRadius, yRadius, startAngle, endAngle);
}

void woxVisitor::logOPArcDetails(const char* kind, _woxFloatPoint center, float resolution, LineType type, int xRadius,
                                 int yRadius, int startAngle, int endAngle) {
    logArc(*log_, kOutput, kind, center, resolution, type, xRadius, yRadius, startAngle, endAngle);
}

void woxVisitor::logIPBoxDetails(_woxFloatPoint first, _woxFloatPoint diagonal, float resolution, LineType type,
                                 bool rounded, float xRadius, float yRadius) {
    logBox(*log_, kInput, first, diagonal, resolution, type, rounded, xRadius, yRadius);
}

void woxVisitor::logOPBoxDetails(_woxFloatPoint first, _woxFloatPoint diagonal, float resolution, LineType type,
                                 bool rounded, float xRadius, float yRadius) {
    logBox(*log_, kOutput, first, diagonal, resolution, type, rounded, xRadius, yRadius);
}

void woxVisitor::logIPFilletDetails(_woxFloatPoint start, _woxFloatPoint end, float resolution, LineType type) {
    logFillet(*log_, kInput, start, end, resolution, type);
}

void woxVisitor::logOPFilletDetails(_woxFloatPoint start, _woxFloatPoint end, float resolution, LineType type) {
    logFillet(*log_, kOutput, start, end, resolution, type);
}

void woxVisitor::logIPMarkerDetails(MarkerSymbol symbol, _woxFloatPoint position, float cellWidth, float cellHeight,
                                    float resolution) {
    logMarker(*log_, kInput, symbol, position, cellWidth, cellHeight, resolution);
}

void woxVisitor::logOPMarkerDetails(MarkerSymbol symbol, _woxFloatPoint position, float cellWidth, float cellHeight,
                                    float resolution) {
    logMarker(*log_, kOutput, symbol, position, cellWidth, cellHeight, resolution);
}

void woxVisitor::logIPColorSpace(const woxGraphicObject* object) {
    if (!object) return log_->logInfo("Warning! Invalid Object info to log");
    const woxColorSpace space = object->getFGColorSpace();
    logColor(*log_, kInput, space == woxColorSpace::None ? "NONE" : colorSpaceName(space),
             static_cast<unsigned long>(object->getForeColor()));
}

void woxVisitor::logOPColorSpace(woxColorSpace space, unsigned long color) {
    logColor(*log_, kOutput, colorSpaceName(space), color);
}

void woxVisitor::logOPColorSpace(const char* spaceName, unsigned long color) {
    if (!spaceName) return log_->logInfo("Warning! Invalid Colorspace info to log");
    logColor(*log_, kOutput, spaceName, color);
}

void woxVisitor::logChangedColor(const woxGraphicObject& object) {
    if (object.getFGColorSpace() == loggedColorSpace_ && object.getForeColor() == loggedColor_) return;

    loggedColorSpace_ = object.getFGColorSpace();
    loggedColor_ = object.getForeColor();
    logIPColorSpace(&object);
    logOPColorSpace(loggedColorSpace_, static_cast<unsigned long>(loggedColor_));
}
