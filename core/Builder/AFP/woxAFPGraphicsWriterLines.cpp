#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "core/Builder/AFP/woxAFPGraphicsWriter.h"

#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Builder/AFP/woxAFPColors.h"
#include "core/Builder/AFP/woxAFPPageContext.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/libafp/General/Error.h"
#include "deplibs/wox/libafp/Page/Page.h"
#include "deplibs/wox/libafp/Text/TextItems.h"

namespace {

/// The rule's place on a page that is turned with the axes: (x, y) seen from the corner where the I axis starts.
std::pair<int16_t, int16_t> placedByRotation(uint16_t inlineRotation, uint16_t baselineRotation, int16_t x, int16_t y,
                                             int16_t width, int16_t height) {
    if (inlineRotation == 90 && baselineRotation == 180) return {y, saturatingCast<int16_t>(width - x)};
    if (inlineRotation == 180 && baselineRotation == 270) {
        return {saturatingCast<int16_t>(width - x), saturatingCast<int16_t>(height - y)};
    }
    if (inlineRotation == 270 && baselineRotation == 0) return {saturatingCast<int16_t>(height - y), x};
    return {x, y};
}

/// At least the printable width in magnitude.
int16_t printable(int16_t value, int minimum) {
    if (value >= 0 && value < minimum) return saturatingCast<int16_t>(minimum);
    if (value < 0 && value > -minimum) return saturatingCast<int16_t>(-minimum);
    return value;
}

/// Where and how a rule stands, in page units, before the page's turn.
struct RulePlacement {
    wox::Placement flags;
    wox::afp::TextOrientation axes;
    int16_t x, y, rx, ry;
};

RulePlacement rulePlacementOf(const woxLineObject& line, float s) {
    return {.flags = {.xAbsolute = line.isIAbsolute(),
                      .yAbsolute = line.isBAbsolute(),
                      .xRelative = line.isIRelative(),
                      .yRelative = line.isBRelative()},
            .axes = {static_cast<int16_t>(line.getIAxisRot()), static_cast<int16_t>(line.getBAxisRot())},
            .x = saturatingCast<int16_t>(line.getAbsoluteXPos() * s),
            .y = saturatingCast<int16_t>(line.getAbsoluteYPos() * s),
            .rx = saturatingCast<int16_t>(static_cast<float>(line.getRelativeXPos()) * s),
            .ry = saturatingCast<int16_t>(static_cast<float>(line.getRelativeYPos()) * s)};
}

}  // namespace

int woxAFPGraphicsWriter::writeLineObject(woxLineObject* line) {
    if (!line || line->isRemoved() || context_.rasterArea || context_.inRasterBlock || line->hasTobeRasterized() ||
        !context_.afpPage)
        return 0;
    if (line->isGOCALine()) {
        writeGOCALineObject(line);
        return 0;
    }
    const _woxFloatPoint start = context_.coordinates().getNativePos();
    context_.visitor.moveAbsolutePosition(line);
    if (line->getLineLength() == 0 && line->getLineWidth() == 0) {
        writeEmptyRule(*line);
    } else {
        writeRule(*line, start);
    }
    return 0;
}

void woxAFPGraphicsWriter::writeEmptyRule(woxLineObject& line) {
    const RulePlacement place = rulePlacementOf(line, context_.scaleOf(line));
    wox::Placement placement = place.flags;
    placement.x = place.x;
    placement.y = place.y;
    auto rule = wox::make<wox::afp::Line>(0, 0, placement, place.axes, wox::Line::Direction::None);
    rule->setRelXPosition(place.rx);
    rule->setRelYPosition(place.ry);
    context_.addLine(rule);
    line.setIncludePos(0, 0);
    context_.visitor.outOfPageBounds({0, 0}, {0, 0}, line.getIAxisRot(), "", line.getType());
}

// An inline rule leaves the position where the line began, a baseline rule where it was placed.
_woxFloatPoint woxAFPGraphicsWriter::ruleEndOf(const woxLineObject& line, float s, _woxFloatPoint start) {
    const _woxFloatPoint lineStart = context_.coordinates().getNativePos();
    if (line.isILine()) {
        context_.coordinates().incrementIValue(line.getLineLength() * s);
    } else {
        context_.coordinates().incrementBValue(line.getLineLength() * s);
    }
    const _woxFloatPoint lineEnd = context_.coordinates().getNativePos();
    context_.coordinates().setNativePos(line.isILine() ? start : lineStart);
    return lineEnd;
}

void woxAFPGraphicsWriter::writeRule(woxLineObject& line, _woxFloatPoint start) {
    const float s = context_.scaleOf(line);
    const RulePlacement place = rulePlacementOf(line, s);
    const int minimum = ini_.getPrintableLineWidth();
    const auto length = printable(saturatingCast<int16_t>(line.getLineLength() * s), minimum);
    float width = line.getLineWidth() * s;
    if (width == 0) width = 1;
    const _woxFloatPoint lineStart = context_.coordinates().getNativePos();
    const _woxFloatPoint lineEnd = ruleEndOf(line, s, start);
    if (line.isSuppressed()) {
        if (context_.isLevelAll()) {
            log_.log("\n @(%.2f,%.2f) Line Object is Skipped!", line.getAbsoluteXPos(), line.getAbsoluteYPos());
        }
        return;
    }

    const auto [px, py] =
        placedByRotation(line.getIAxisRot(), line.getBAxisRot(), place.x, place.y,
                         saturatingCast<int16_t>(context_.page.width), saturatingCast<int16_t>(context_.page.height));
    wox::Placement placement = place.flags;
    placement.x = px;
    placement.y = py;
    auto rule =
        wox::make<wox::afp::Line>(printable(saturatingCast<int16_t>(width), minimum), length, placement, place.axes,
                                  line.isILine() ? wox::Line::Direction::Inline : wox::Line::Direction::Baseline);
    const _woxAFPColor color = colors_.evaluate(line);
    rule->setColorSpace(color.space);
    rule->setColor(static_cast<long>(color.value));
    rule->setRelXPosition(place.rx);
    rule->setRelYPosition(place.ry);
    context_.addLine(rule);

    const char* orientation = line.isILine() ? "I Line" : "B Line";
    if (context_.wantsGeneral()) {
        context_.visitor.logIPLineDetails(&line, lineStart);
        context_.visitor.logOPLineDetails(line.isILine() ? "HLine" : "VLine", width, length, place.x, place.y);
        orientation = line.isILine() ? "HLine" : "VLine";
    }
    if (log_.wants(LogFlag::OutputWarnings) && rule->getWarnings()) {
        log_.log("\n  %s", rule->getWarnings());
        rule->setWarnings(nullptr);
    }
    line.setIncludePos(0, 0);
    context_.visitor.outOfPageBounds({lineStart.x * s, lineStart.y * s}, {lineEnd.x * s, lineEnd.y * s},
                                     line.getIAxisRot(), orientation, line.getType());
}

void woxAFPGraphicsWriter::writeGOCALineObject(woxLineObject* line) {
    if (!line) return;
    if (line->isSuppressed()) {
        if (context_.isLevelAll()) {
            log_.log("\n @(%.2f,%.2f) GOCA Line Object is Skipped!", line->getAbsoluteXPos(), line->getAbsoluteYPos());
        }
        return;
    }
    if (!context_.inArea) {
        addGOCAColorOrder(line->getFGColorSpace(), line->getForeColor());
        addGOCALineWidthOrder(line->getLineWidth(), line->getUnitsPerInch());
    }
    const _woxFloatPoint start = line->getAbsolutePos();
    const _woxFloatPoint end = line->getLineTo();
    if (line->getDashArrayLength() > 0) {
        writeGOCADashedLineObject(line);
        return;
    }
    const float s = context_.scaleOf(*line);
    reportBeyondAFPRange(std::array{_woxFloatPoint{start.x * s, start.y * s}, _woxFloatPoint{end.x * s, end.y * s}},
                         line->getType());
    if (line->isConsecutive()) {
        addGOCALineAtCPOrder(start, end, line->getUnitsPerInch());
    } else {
        addGOCALineOrder(start, end, line->getUnitsPerInch());
    }
    if (context_.wantsGeneral()) {
        const char* orientation = line->isILine() ? "HLine" : "VLine";
        const float length = line->isILine() ? end.x - start.x : end.y - start.y;
        const auto resolution = static_cast<float>(context_.page.resolution);
        context_.visitor.logGOCAIPLineObjectDetails(line->getLineWidth(), length, start.x, start.y, end.x, end.y,
                                                    orientation, resolution, line->getLineType());
        context_.visitor.logGOCAOPLineObjectDetails(line->getLineWidth(), length, start.x, start.y, end.x, end.y,
                                                    orientation, resolution, line->getLineType());
    }
}

void woxAFPGraphicsWriter::writeGOCADashedLineObject(woxLineObject* line) {
    const std::span<const float> dashes = line->getDashArray();
    if (dashes.empty()) return;
    const _woxFloatPoint start = line->getAbsolutePos();
    const _woxFloatPoint end = line->getLineTo();
    const bool cut = drawDashedLine(start, end, line->getUnitsPerInch(), dashes, line->getDashStartPos(),
                                    !line->isConsecutive(), std::fabs(line->getLineWidth()));
    if (cut) {
        const float s = context_.scaleOf(*line);
        reportOutOfPageBounds(
            std::array{_woxFloatPoint{start.x * s, start.y * s}, _woxFloatPoint{end.x * s, end.y * s}},
            line->getType());
    }
    if (context_.wantsGeneral()) {
        const float mm = 25.4f / static_cast<float>(context_.page.resolution ? context_.page.resolution : 1);
        log_.log("\n==>Line StartPos=(X:%0.2f[%0.2fmm], Y:%0.2f[%0.2fmm] )", start.x, start.x * mm, start.y,
                 start.y * mm);
        log_.log("\n-->Line StartPos=(X:%0.2f[%0.2fmm], Y:%0.2f[%0.2fmm] )", start.x, start.x * mm, start.y,
                 start.y * mm);
    }
}

namespace {

/// How a dashed line runs, as the detail log names it; a slanted one at the angle whose tangent is one side over the
/// other.
struct DashedRun {
    const char* name;
    bool straight;
    double a = 0, b = 0;
    const char* segmentEnd = "";
};

DashedRun dashedRunOf(_woxFloatPoint s, _woxFloatPoint e) {
    if (s.y == e.y) return {"HDashLine", true};
    if (s.x == e.x) return {"VDashLine", true};
    if (e.x >= s.x && e.y >= s.y) return {"LRTBLine", false, e.x - s.x, e.y - s.y};
    if (s.x >= e.x && s.y >= e.y) return {"RLBTLine", false, s.x - e.x, s.y - e.y};
    if (s.x >= e.x && e.y >= s.y) return {"RLTBLine1", false, e.y - s.y, s.x - e.x};
    return {"LRBTLine1", false, s.y - e.y, e.x - s.x, "\n"};
}

/// The stretch of a line, as distances from its start, that lies within the box from (0, 0) to `corner`.
struct Stretch {
    double from = 0, to = 0;
};

std::optional<Stretch> stretchWithin(_woxFloatPoint start, _woxFloatPoint end, double length, _woxFloatPoint corner) {
    double low = 0, high = 1;
    // Each side of the box bounds the fraction of the line from one end.
    const auto bound = [&](double towards, double room) {
        if (towards == 0) return room >= 0;
        const double fraction = room / towards;
        if (towards < 0) {
            low = std::max(low, fraction);
        } else {
            high = std::min(high, fraction);
        }
        return low <= high;
    };
    const double dx = end.x - start.x, dy = end.y - start.y;
    if (!bound(-dx, start.x) || !bound(dx, corner.x - start.x) || !bound(-dy, start.y) ||
        !bound(dy, corner.y - start.y)) {
        return std::nullopt;
    }
    return Stretch{low * length, high * length};
}

/// The dash pattern as it is walked along a line: the element at hand and the distances from the line's start at
/// which it begins and ends.
struct DashWalk {
    std::span<const float> dashes;
    double period;
    int index;
    bool dash;
    double to;
    double from = 0;

    void step() {
        index = (index + 1) % static_cast<int>(dashes.size());
        dash = index % 2 == 0;
        from = to;
        to += dashes[static_cast<size_t>(index)];
    }
    /// Walks on until the element at hand ends beyond the distance, or at it when `reaching`. Whole periods, which
    /// bring the walk back to the same element, are passed at once; at least one element is stepped over after them.
    void passTo(double distance, bool reaching) {
        const auto before = [&] { return reaching ? to < distance : to <= distance; };
        if (!before()) return;
        const double periods = std::floor((distance - to) / period);
        if (periods > 1) to += (periods - 1) * period;
        while (before()) step();
    }
};

}  // namespace

/// Draws one dashed line as GOCA orders, walking its pattern from its start.
class woxAFPGraphicsWriter::DashedLinePen {
public:
    DashedLinePen(woxAFPGraphicsWriter& writer, _woxFloatPoint start, _woxFloatPoint end, double length,
                  long unitsPerInch, DashWalk walk)
        : writer_(writer),
          start_(start),
          end_(end),
          length_(length),
          unitsPerInch_(unitsPerInch),
          walk_(walk),
          run_(dashedRunOf(start, end)) {}

    /// Draws the elements of the pattern from `onPage.from` to `onPage.to` and the rest of the line invisibly; true
    /// when the line reaches beyond the stretch.
    bool drawStretch(Stretch onPage, bool newLine) {
        logRun(newLine);
        _woxFloatPoint current = start_;
        bool first = newLine;
        if (onPage.from > 0) {
            walk_.passTo(onPage.from, false);
            if (walk_.from > 0) {
                current = pointAt(walk_.from);
                writer_.addGOCALineTypeOrder(wox::afp::SetLineTypeOrder::Invisible);
                draw(start_, current, first);
                first = false;
            }
        }
        for (;;) {
            const bool last = walk_.to >= length_;
            const _woxFloatPoint next = last ? end_ : pointAt(walk_.to);
            logDash(next, last);
            writer_.addGOCALineTypeOrder(walk_.dash ? wox::afp::SetLineTypeOrder::Solid
                                                    : wox::afp::SetLineTypeOrder::Invisible);
            draw(current, next, first);
            first = false;
            if (last) return onPage.from > 0;
            current = next;
            if (walk_.to >= onPage.to) {
                finishInvisibly(current, false);
                return true;
            }
            walk_.step();
        }
    }

    /// Draws the line from `from` to its end as one invisible line, which leaves the line type as the pattern would.
    void finishInvisibly(_woxFloatPoint from, bool first) {
        walk_.passTo(length_, true);
        writer_.addGOCALineTypeOrder(wox::afp::SetLineTypeOrder::Invisible);
        draw(from, end_, first);
        if (walk_.dash) writer_.addGOCALineTypeOrder(wox::afp::SetLineTypeOrder::Solid);
    }

private:
    void draw(_woxFloatPoint from, _woxFloatPoint to, bool first) {
        if (first) {
            writer_.addGOCALineOrder(from, to, unitsPerInch_);
        } else {
            writer_.addGOCALineAtCPOrder(from, to, unitsPerInch_);
        }
    }

    _woxFloatPoint pointAt(double distance) const {
        return _woxFloatPoint{static_cast<float>(start_.x + (end_.x - start_.x) / length_ * distance),
                              static_cast<float>(start_.y + (end_.y - start_.y) / length_ * distance)};
    }

    bool logsDetail() const { return writer_.ini_.isDevTest(); }
    float angle() const { return static_cast<float>(run_.a == 0 || run_.b == 0 ? 0.0 : std::atan(run_.a / run_.b)); }

    void logRun(bool newLine) const {
        if (!logsDetail()) return;
        woxLogStream& log = writer_.log_;
        if (run_.straight) {
            log.log("\n\t%s==> StartPos=(%.2f,%.2f), EndPos=(%.2f,%.2f), StartLine=%s", run_.name, start_.x, start_.y,
                    end_.x, end_.y, newLine ? "Y" : "N");
            return;
        }
        log.log("\n\t%s==>, StartPos=(%.2f,%.2f), EndPos=(%.2f,%.2f), Angle=%0.2f, Cos=%0.2f, Sin=%0.2f, StartLine=%s",
                run_.name, start_.x, start_.y, end_.x, end_.y, angle(), std::cos(angle()), std::sin(angle()),
                newLine ? "Y" : "N");
    }

    void logDash(_woxFloatPoint next, bool last) const {
        if (!logsDetail()) return;
        woxLogStream& log = writer_.log_;
        const float dashLength = walk_.dashes[static_cast<size_t>(walk_.index)];
        if (run_.straight) {
            log.log("\n\t\tDashArrayIndex=%d, DashLen=%0.2f, NextPoint=%0.2f,%0.2f, LastPoint=%s", walk_.index,
                    dashLength, next.x, next.y, last ? "Y" : "N");
            return;
        }
        const auto hypotenuse = static_cast<float>(std::min(walk_.to, length_));
        log.log(
            "\n\t\tDashArrayIndex=%d, DashLen=%0.2f(%s), Hypotenuse=%0.2f Base=%02.f, OPSide=%0.2f "
            "NextPoint=%0.2f,%0.2f, LastPoint=%s%s",
            walk_.index, dashLength, walk_.dash ? "Dash" : "Gap", hypotenuse, std::cos(angle()) * hypotenuse,
            std::sin(angle()) * hypotenuse, next.x, next.y, last ? "Y" : "N", run_.segmentEnd);
    }

    woxAFPGraphicsWriter& writer_;
    _woxFloatPoint start_, end_;
    double length_;
    long unitsPerInch_;
    DashWalk walk_;
    DashedRun run_;
};

bool woxAFPGraphicsWriter::drawDashedLine(_woxFloatPoint start, _woxFloatPoint end, long unitsPerInch,
                                          std::span<const float> dashes, int startPosition, bool newLine,
                                          float lineWidth) {
    // The line is walked from its start, whichever way it runs: a line drawn on from the current position begins
    // there, and the next one goes on from its end.
    const std::optional<woxAFPVisitor::DashStart> place = woxAFPVisitor::getStartDashLength(dashes, startPosition);
    const double length = std::hypot(end.x - start.x, end.y - start.y);
    if (!place || length == 0) {
        addGOCALineTypeOrder(wox::afp::SetLineTypeOrder::Solid);
        if (newLine) {
            addGOCALineOrder(start, end, unitsPerInch);
        } else {
            addGOCALineAtCPOrder(start, end, unitsPerInch);
        }
        return false;
    }
    const double period = std::accumulate(dashes.begin(), dashes.end(), 0.0);
    DashedLinePen pen(*this, start, end, length, unitsPerInch,
                      DashWalk{dashes, period, place->index, place->dash, place->remaining});

    // Dashes beyond the page cannot be seen, and a line far longer than the page would be cut into more of them than
    // memory holds. Only the dashes that reach onto the page, its edges widened by the line's width and one unit, are
    // drawn; the parts of the line before and after them become one invisible line each, which keeps the current
    // position, the shape of an area and the line type after the line as they would be.
    const float s =
        unitsPerInch ? static_cast<float>(context_.page.resolution) / static_cast<float>(unitsPerInch) : 1.0f;
    const float edge = lineWidth + 1 / s;
    const _woxFloatPoint offset{start.x + edge, start.y + edge};
    const _woxFloatPoint corner{static_cast<float>(context_.page.width) / s + 2 * edge,
                                static_cast<float>(context_.page.height) / s + 2 * edge};
    // Only a pattern that never walks back can be passed over by distance.
    const bool advancing = std::ranges::all_of(dashes, [](float element) { return element >= 0; });
    const std::optional<Stretch> onPage =
        advancing ? stretchWithin(offset, {end.x + edge, end.y + edge}, length, corner) : Stretch{0, length};
    if (!onPage) {
        pen.finishInvisibly(start, newLine);
        return true;
    }
    return pen.drawStretch(*onPage, newLine);
}
