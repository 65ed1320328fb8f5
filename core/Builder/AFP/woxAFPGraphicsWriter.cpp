#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "core/Builder/AFP/woxAFPGraphicsWriter.h"

#include "core/Base/woxColor.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/AFP/woxAFPColors.h"
#include "core/Builder/AFP/woxAFPPageContext.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxControlObjects.h"
#include "core/DataStructures/Content/woxCurveObject.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/libafp/Graphics/GOCA.h"
#include "deplibs/wox/libafp/Page/Page.h"

namespace {

using Space = wox::Drawable::ColorSpace;
using ProcessSpace = wox::afp::SetProcessColorOrder::eColorSpace;

/// A point of the page in the 16 bits of GOCA, whose y grows upwards.
wox::afp::_SPOINT gocaPoint(float x, float y) {
    return {saturatingCast<int16_t>(std::trunc(x)), saturatingCast<int16_t>(-std::trunc(y))};
}

/// Appends at least `width` digits of the value, zeros in front, as printf's "%0*d" does: a sign counts in the width.
char* appendPadded(char* out, long long value, int width) {
    if (value < 0) {
        *out++ = '-';
        --width;
    }
    char digits[24];
    const char* const end = std::to_chars(digits, std::end(digits), value < 0 ? 0ULL - value : value).ptr;
    for (auto count = end - digits; count < width; ++count) *out++ = '0';
    return std::copy<const char*>(digits, end, out);
}

/// "G%04d%03u" of the page number and the object's count on the page, without the cost of printf, which is more
/// than that of the object.
void nameGraphics(char (&name)[32], int pageNumber, uint32_t count) {
    char* out = name;
    *out++ = 'G';
    out = appendPadded(appendPadded(out, pageNumber, 4), count, 3);
    *out = '\0';
}

/// The pattern symbol that the orders write for the area: GOCA's own, else none.
int patternSymbolOf(const woxAreaObject& area) {
    const int symbol = static_cast<int>(area.getPatternSymbol());
    return (symbol >= 1 && symbol <= 16) || symbol == 64 ? symbol : 0;
}

bool hasFlag(ControlFlag flags, ControlFlag flag) {
    return (static_cast<int32_t>(flags) & static_cast<int32_t>(flag)) != 0;
}

}  // namespace

woxAFPGraphicsWriter::woxAFPGraphicsWriter(woxAFPPageContext& context, woxAFPColors& colors)
    : context_(context), colors_(colors), ini_(context.ini), log_(context.log) {}

void woxAFPGraphicsWriter::beginPage() {
    forgetGraphics();
    clipArea_ = nullptr;
    gocaOrderCount_ = 0;
    context_.rasterArea = false;
    context_.inRasterBlock = false;
}

void woxAFPGraphicsWriter::endPage() {
    forgetGraphics();
    if (gocaOrderCount_ > 0 && context_.isLevelAll()) {
        log_.log("\n==>GOCA Order Count in Page=%d", gocaOrderCount_);
        gocaOrderCount_ = 0;
    }
}

void woxAFPGraphicsWriter::forgetGraphics() {
    goca_ = nullptr;
    lastGraphics_ = nullptr;
    drawn_ = {};
    context_.drawnAfterGraphics = {};
    gocaCount_ = 0;
}

void woxAFPGraphicsWriter::reportBeyondAFPRange(std::span<const _woxFloatPoint> points, GraphObjectType type) {
    const auto fits = [](float value) { return std::fabs(std::trunc(value)) <= INT16_MAX; };
    if (std::ranges::all_of(points, [&](_woxFloatPoint p) { return fits(p.x) && fits(p.y); })) return;
    reportOutOfPageBounds(points, type);
}

void woxAFPGraphicsWriter::reportOutOfPageBounds(std::span<const _woxFloatPoint> points, GraphObjectType type) {
    _woxFloatPoint low = points.front(), high = points.front();
    for (const _woxFloatPoint p : points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    context_.visitor.outOfPageBounds(low, high, 0, nullptr, type);
}

void woxAFPGraphicsWriter::addOrder(wox::afp::GOCAOrder* order) {
    if (goca_) goca_->addOrder(order);
}

wox::afp::_SPOINT woxAFPGraphicsWriter::areaPoint(float x, float y) const {
    // A reader fills no pixel for an area of no height, where a printer or a PDF reader gives a hairline one.
    const auto widened = [](const std::optional<ThinSpan>& thin, float value) {
        return thin ? thin->unit + (value < thin->middle ? 0.0f : 1.0f) : value;
    };
    return gocaPoint(widened(thinX_, x), widened(thinY_, y));
}

void woxAFPGraphicsWriter::noteThinArea(woxAreaObject& area) {
    thinX_.reset();
    thinY_.reset();
    const _BBox* box = area.getBBox();
    if (!box || area.getFillType() == woxAreaObject::eFillType::None) return;
    const float s = context_.scaleOf(area);
    const auto thin = [](float a, float b) -> std::optional<ThinSpan> {
        const float low = std::min(a, b), high = std::max(a, b);
        if (high - low >= 1 || std::trunc(high) != std::trunc(low)) return std::nullopt;
        return ThinSpan{std::trunc(low), (low + high) / 2};
    };
    thinX_ = thin(box->min.x * s, box->max.x * s);
    thinY_ = thin(box->min.y * s, box->max.y * s);
}

void woxAFPGraphicsWriter::addGOCALineOrder(_woxFloatPoint from, _woxFloatPoint to, long unitsPerInch) {
    if (!goca_) return;
    const float s =
        unitsPerInch ? static_cast<float>(context_.page.resolution) / static_cast<float>(unitsPerInch) : 1.0f;
    auto order = wox::make<wox::afp::LineOrder>();
    order->setFirstLineStartPoint(areaPoint(from.x * s, from.y * s));
    order->addEndPoint(areaPoint(to.x * s, to.y * s));
    addOrder(order);
}

void woxAFPGraphicsWriter::addGOCALineAtCPOrder(_woxFloatPoint /*from*/, _woxFloatPoint to, long unitsPerInch) {
    if (!goca_) return;
    const float s =
        unitsPerInch ? static_cast<float>(context_.page.resolution) / static_cast<float>(unitsPerInch) : 1.0f;
    auto order = wox::make<wox::afp::LineAtCPOrder>();
    order->addEndPoint(areaPoint(to.x * s, to.y * s));
    addOrder(order);
}

void woxAFPGraphicsWriter::addGOCALineTypeOrder(wox::afp::SetLineTypeOrder::eLineType type) {
    if (!goca_) return;
    addOrder(wox::make<wox::afp::SetLineTypeOrder>(type));
    drawn_.lineTypeSet = type != wox::afp::SetLineTypeOrder::Default;
}

void woxAFPGraphicsWriter::addGOCAPatternSymbolOrder(const woxAreaObject& area) {
    if (!goca_) return;
    addOrder(wox::make<wox::afp::SetPatternSetOrder>(0));
    const int written = patternSymbolOf(area);
    drawn_.patternSymbol = written;
    addOrder(wox::make<wox::afp::SetPatternSymbolOrder>(
        static_cast<wox::afp::SetPatternSymbolOrder::eSymbolCodePoint>(written)));
}

void woxAFPGraphicsWriter::addGOCALineWidthOrder(float width, long unitsPerInch) {
    if (!goca_) return;
    drawn_.lineWidth = {width, unitsPerInch};
    float factor = ini_.getGOCALineWidthFactor();
    if (factor <= 0) factor = woxIni::kDefaultGOCALineWidthFactor;
    float multiplier = width / (static_cast<float>(unitsPerInch ? unitsPerInch : 1) * factor);
    const auto least = static_cast<float>(ini_.getGOCALineWidth());
    multiplier = multiplier >= 0 ? std::max(multiplier, least) : std::min(multiplier, -least);
    const float whole = std::trunc(multiplier);
    if (context_.complianceLevel == woxAFPVisitor::ComplianceLevel::ModcaIS2) {
        addOrder(wox::make<wox::afp::SetLineWidthOrder>(saturatingCast<uint8_t>(whole)));
        return;
    }
    const float fraction = multiplier - whole;
    const auto part = fraction > 0 ? static_cast<uint8_t>(static_cast<int>(256 * fraction) % 256) : uint8_t{0};
    addOrder(wox::make<wox::afp::SetFractionalLineWidthOrder>(saturatingCast<uint8_t>(whole), part));
}

void woxAFPGraphicsWriter::addGOCAColorOrder(woxColorSpace space, long value) {
    if (!goca_) return;
    const auto c = static_cast<unsigned long>(value);
    if (space == woxColorSpace::None && c == 0) return;
    drawn_.color = {space, value};
    const bool color = ini_.isColor();
    const auto extended = [&](int oca) {
        addOrder(wox::make<wox::afp::SetExtendedColorOrder>(static_cast<wox::afp::SetExtendedColorOrder::eColor>(oca)));
    };
    if (space == woxColorSpace::SOCA) return extended(colors_.monochrome(static_cast<int16_t>(c)));
    const auto process = [&](ProcessSpace target, unsigned long written) {
        addOrder(wox::make<wox::afp::SetProcessColorOrder>(target, static_cast<uint32_t>(written)));
    };
    const auto grey = [&] { process(ProcessSpace::RGB, woxAFPColors::greyOf(space, c)); };
    if (context_.complianceLevel == woxAFPVisitor::ComplianceLevel::ModcaIS2) {
        if (ini_.isIS2AllowFullRangeOfColorsForGOCA()) {
            if (!color && (space == woxColorSpace::RGB || space == woxColorSpace::CMYK)) return grey();
            return process(space == woxColorSpace::CMYK ? ProcessSpace::CMYK : ProcessSpace::RGB, c);
        }
        int oca = woxOCAColor::Black;
        if (space == woxColorSpace::RGB || space == woxColorSpace::CMYK) {
            oca = colors_.nearestTableColor(space, c, "GOCA object");
        } else if (log_.wants(LogFlag::Detail)) {
            log_.log(
                "Warning! Color (0x%08X) of GOCA object, does not match with any IBM SOCA color values. Using "
                "black color. ",
                static_cast<unsigned>(c));
        }
        oca = colors_.monochrome(static_cast<int16_t>(oca));
        return extended(oca == woxOCAColor::White ? woxOCAColor::Medium : oca);
    }
    switch (space) {
    case woxColorSpace::RGB: return color ? process(ProcessSpace::RGB, c) : grey();
    case woxColorSpace::CMYK: return color ? process(ProcessSpace::CMYK, c) : grey();
    case woxColorSpace::Highlight: return process(ProcessSpace::Highlight, c);
    case woxColorSpace::CIELab: return process(ProcessSpace::CIELab, c);
    default: return process(ProcessSpace::RGB, c);
    }
}

int woxAFPGraphicsWriter::beginAreaObject(woxAreaObject* area) {
    if (!area || !context_.afpPage || context_.inRasterBlock) return 0;
    if (area->hasTobeRasterized()) {
        context_.rasterArea = true;
        return 0;
    }
    if (context_.wantsGeneral()) context_.visitor.logContainerBegin(area);
    if (area->isSuppressed()) {
        if (context_.isLevelAll()) {
            log_.log("\n @(%.2f,%.2f) Begin Area Object is Skipped!", area->getAbsoluteXPos(), area->getAbsoluteYPos());
        }
        return 0;
    }
    clipArea_ = area;
    context_.inArea = true;
    goca_ = &graphicsFor(*area);
    context_.drawnAfterGraphics.areasBounded = area->getBBox() != nullptr;
    ordersBeforeArea_ = goca_->getOrderCount();
    noteThinArea(*area);
    const std::pair<woxColorSpace, long> color{area->getFGColorSpace(), area->getForeColor()};
    if (drawn_.color != color) addGOCAColorOrder(color.first, color.second);
    if (drawn_.patternSymbol != patternSymbolOf(*area)) addGOCAPatternSymbolOrder(*area);
    const std::pair<float, long> width{area->getLineWidth(), area->getUnitsPerInch()};
    if (width.first != 0 && drawn_.lineWidth != width) addGOCALineWidthOrder(width.first, width.second);
    if (drawn_.lineTypeSet) addGOCALineTypeOrder(wox::afp::SetLineTypeOrder::Default);
    return 0;
}

wox::afp::GOCA& woxAFPGraphicsWriter::graphicsFor(woxAreaObject& area) {
    wox::afp::GOCA* const open = context_.afpPage->getOpenGraphicObject();
    // An area that leaves a colour or a line width as a new object begins cannot follow one that set it.
    const bool defaultColor = area.getFGColorSpace() == woxColorSpace::None && area.getForeColor() == 0;
    if (!open || open != lastGraphics_ || (defaultColor && drawn_.color) ||
        (area.getLineWidth() == 0 && drawn_.lineWidth) || !clearOfWhatFollowsGraphics(area)) {
        return newGraphics();
    }
    return *open;
}

bool woxAFPGraphicsWriter::clearOfWhatFollowsGraphics(woxAreaObject& area) const {
    const woxAFPPageContext::DrawnAfterGraphics& drawn = context_.drawnAfterGraphics;
    if (drawn.unbounded) return false;
    if (!drawn.box) return true;
    const _BBox* box = area.getBBox();
    if (!box) return false;
    const float s = context_.scaleOf(area);
    const _BBox& other = *drawn.box;
    // The box holds the path with the reach of its strokes; a unit more takes the rounding of the orders.
    return std::max(box->min.x, box->max.x) * s + 1 < other.min.x ||
           std::min(box->min.x, box->max.x) * s - 1 > other.max.x ||
           std::max(box->min.y, box->max.y) * s + 1 < other.min.y ||
           std::min(box->min.y, box->max.y) * s - 1 > other.max.y;
}

wox::afp::GOCA& woxAFPGraphicsWriter::newGraphics() {
    ++gocaCount_;
    char name[32];
    nameGraphics(name, context_.page.number, gocaCount_);
    const auto units = saturatingCast<uint16_t>(context_.page.resolution * 10);
    const wox::Image::Geometry geometry{.xUnits = units, .yUnits = units, .xRotation = 0, .yRotation = 90};
    const wox::afp::GraphicsWindow window{.pictureFrameSize = 0,
                                          .unitBase = 0,
                                          .xResolution = units,
                                          .yResolution = units,
                                          .imageResolution = 0,
                                          .left = 0,
                                          .right = saturatingCast<int16_t>(context_.page.width),
                                          .bottom = saturatingCast<int16_t>(-context_.page.height),
                                          .top = 0,
                                          .flags = 0};
    auto graphics = wox::make<wox::afp::GOCA>(name, geometry, window);
    graphics->setObjectAreaDescriptorDetails({.descriptorPositionId = 1,
                                              .xSize = saturatingCast<uint16_t>(context_.page.width),
                                              .ySize = saturatingCast<uint16_t>(context_.page.height),
                                              .color = 0,
                                              .positionId = 1,
                                              .referenceCoordinateSystem = 1,
                                              .sizeType = 16,
                                              .windowUnitBase = 2,
                                              .colorSpace = {}});
    context_.afpPage->addGraphicObject(graphics);
    lastGraphics_ = graphics;
    drawn_ = {};
    context_.drawnAfterGraphics = {};
    return *graphics;
}

void woxAFPGraphicsWriter::endAreaObject(woxAreaObject* area) {
    if (!area || context_.inRasterBlock) return;
    if (context_.rasterArea) {
        context_.rasterArea = false;
        return;
    }
    if (area->isSuppressed()) {
        if (context_.isLevelAll()) {
            log_.log("\n @(%.2f,%.2f) End Area Object is Skipped!", area->getAbsoluteXPos(), area->getAbsoluteYPos());
        }
        return;
    }
    context_.inArea = false;
    lastColorSpace_ = woxColorSpace::None;
    lastColorValue_ = 0;
    if (goca_ && context_.isLevelAll()) {
        gocaOrderCount_ += goca_->getOrderCount() - ordersBeforeArea_;
        log_.log("\n==>GOCA=%s, Order Count=%d", goca_->getName() ? goca_->getName() : "(NoName)",
                 goca_->getOrderCount());
    }
    goca_ = nullptr;
    clipArea_ = nullptr;
    thinX_.reset();
    thinY_.reset();
    if (context_.wantsGeneral()) context_.visitor.logContainerEnd(area);
}

void woxAFPGraphicsWriter::beginControlObject(woxBeginControlObject* marker) {
    if (!marker || context_.inRasterBlock) return;
    const ControlFlag flags = marker->getFlags();
    if (marker->hasTobeRasterized() && hasFlag(flags, ControlFlag::ClipBegin)) {
        context_.inRasterBlock = true;
    } else if (marker->isSuppressed()) {
        if (context_.isLevelAll()) {
            log_.log("\n @(%.2f,%.2f) Begin Control Object is Skipped!", marker->getAbsoluteXPos(),
                     marker->getAbsoluteYPos());
        }
    } else if (hasFlag(flags, ControlFlag::RasterBlockBegin)) {
        initializeRasterBlock(marker);
    } else if (hasFlag(flags, ControlFlag::FirstSubpath) && clipArea_ &&
               clipArea_->getFillType() != woxAreaObject::eFillType::None && goca_) {
        using wox::afp::BeginAreaOrder;
        uint8_t areaFlags =
            hasFlag(flags, ControlFlag::Stroked) ? BeginAreaOrder::kWithBoundary : BeginAreaOrder::kWithoutBoundary;
        if (clipArea_->getFillType() == woxAreaObject::eFillType::NonZeroWinding) {
            areaFlags |= BeginAreaOrder::kNonZeroWinding;
        }
        addOrder(wox::make<BeginAreaOrder>(areaFlags));
    }
}

void woxAFPGraphicsWriter::endControlObject(woxEndControlObject* marker) {
    if (!marker) return;
    const ControlFlag flags = marker->getFlags();
    if (context_.rasterArea || context_.inRasterBlock) {
        if (hasFlag(flags, ControlFlag::ClipEnd)) context_.inRasterBlock = false;
        return;
    }
    if (marker->isSuppressed()) {
        if (context_.isLevelAll()) {
            log_.log("\n @(%.2f,%.2f) End Control Object is Skipped!", marker->getAbsoluteXPos(),
                     marker->getAbsoluteYPos());
        }
    } else if (hasFlag(flags, ControlFlag::RasterBlockEnd)) {
        finalizeRasterBlock(marker);
    } else if (hasFlag(flags, ControlFlag::LastSubpath) && clipArea_ &&
               clipArea_->getFillType() != woxAreaObject::eFillType::None && goca_) {
        addOrder(wox::make<wox::afp::EndAreaOrder>());
    }
}

void woxAFPGraphicsWriter::initializeRasterBlock(woxBeginControlObject* /*marker*/) {
    // The rasteriser of PDF input draws raster blocks and hands them over as images: nothing reaches this.
    if (ini_.isDevTest()) log_.log("\nProgramError: woxAFPVisitor::initializeRasterBlock called");
}

void woxAFPGraphicsWriter::finalizeRasterBlock(woxEndControlObject* /*marker*/) {
    if (ini_.isDevTest()) log_.log("\nProgramError: woxAFPVisitor::finalizeRasterBlock called");
}

void woxAFPGraphicsWriter::writeCurveObject(woxCurveObject* curve) {
    if (!curve || context_.rasterArea || context_.inRasterBlock || curve->hasTobeRasterized()) return;
    if (curve->isSuppressed()) {
        if (context_.isLevelAll()) {
            log_.log("\n @(%.2f,%.2f) Curve Object is Skipped!", curve->getAbsoluteXPos(), curve->getAbsoluteYPos());
        }
        return;
    }
    const std::span<const _woxFloatPoint> points = curve->getPointsList();
    if (curve->getCurveType() != woxCurveObject::CurveType::CubicBezier || points.size() != 4) return;
    const float s = context_.scaleOf(*curve);
    const std::array scaled{
        _woxFloatPoint{points[0].x * s, points[0].y * s}, _woxFloatPoint{points[1].x * s, points[1].y * s},
        _woxFloatPoint{points[2].x * s, points[2].y * s}, _woxFloatPoint{points[3].x * s, points[3].y * s}};
    // The curve lies within its four points.
    reportBeyondAFPRange(scaled, curve->getType());
    curveOrder_.reset();
    context_.visitor.computeBezierCurvePoints(scaled[0], scaled[1], scaled[2], scaled[3], ini_.getCurveSamplingFactor(),
                                              curve->isConsecutive());
    if (curveOrder_) addOrder(curveOrder_);
    curveOrder_.reset();
}

void woxAFPGraphicsWriter::addCurvePoint(float x, float y, bool connect) {
    if (!goca_) return;
    const wox::afp::_SPOINT point = areaPoint(x, y);
    if (!connect) {
        addOrder(wox::make<wox::afp::SetCurrentPositionOrder>(point));
        return;
    }
    if (!curveOrder_) curveOrder_ = wox::make<wox::afp::LineAtCPOrder>();
    if (curveOrder_->addEndPoint(point) != 0) {
        addOrder(curveOrder_);
        curveOrder_ = wox::make<wox::afp::LineAtCPOrder>();
        curveOrder_->addEndPoint(point);
    }
}
