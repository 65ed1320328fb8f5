#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "core/Base/woxColor.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/AFP/woxAFPVisitor.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxControlObjects.h"
#include "core/DataStructures/Content/woxCurveObject.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/libafp/Graphics/GOCA.h"
#include "deplibs/wox/libafp/Page/Page.h"

namespace {

using Space = wox::Drawable::ColorSpace;
using ProcessSpace = wox::afp::SetProcessColorOrder::eColorSpace;

unsigned long greyOf(woxColorSpace space, unsigned long value) {
    uint8_t level = 0;
    switch (space) {
    case woxColorSpace::RGB: level = woxColor::RGB2GS(value); break;
    case woxColorSpace::CMYK: level = woxColor::CMYK2GS(value); break;
    case woxColorSpace::Highlight: level = woxColor::HIGHLIGHT2GS(value); break;
    case woxColorSpace::CIELab: level = woxColor::CIELAB2GS(value); break;
    default: break;
    }
    return level * 0x010101UL;
}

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

bool hasFlag(ControlFlag flags, ControlFlag flag) {
    return (static_cast<int32_t>(flags) & static_cast<int32_t>(flag)) != 0;
}

}  // namespace

int16_t woxAFPVisitor::monochrome(int16_t oca) const {
    if (ini_->isColor() || oca == woxOCAColor::White || oca == woxOCAColor::Gray) return oca;
    return woxOCAColor::Black;
}

int woxAFPVisitor::nearestTableColor(woxColorSpace space, unsigned long value, const char* kind) {
    woxColor* const* table = ini_->getAFPColorTable();
    woxColor* found = nullptr;
    double distance = 0;
    if (table && space == woxColorSpace::CMYK) {
        found = woxUtils::getNearestSOCAColorFromCMYK(table, woxCMYK::unpack(value), &distance);
    } else if (table && space == woxColorSpace::RGB) {
        found = woxUtils::getNearestSOCAColorFromRGB(table, woxRGB::unpack(value), &distance);
    }
    if (found) return found->getSpotColorValue();
    if (log_->wants(LogFlag::Detail)) {
        log_->log("Warning! Color (0x%08X) of %s, does not match with any IBM SOCA color values. Using black color. ",
                  static_cast<unsigned>(value), kind);
    }
    return woxOCAColor::Black;
}

namespace {

/// A highlight or CIELab colour as RGB, the way the nearest standard colour is looked for.
unsigned long rgbForMatching(const woxGraphicObject& object, woxColorSpace space, unsigned long value) {
    switch (space) {
    case woxColorSpace::Highlight:
        return woxColor::HIGHLIGHT2RGB(woxUtils::toRGB(woxColorSpace::SOCA, value), object.getColorPercentage());
    case woxColorSpace::CIELab: return woxColor::CIELAB2RGB(value);
    case woxColorSpace::CMYK: return woxColor::CMYK2RGB(value);
    default: return value;
    }
}

_woxAFPColor standardColor(unsigned long value) {
    return {Space::StandardOCA, value};
}

/// A standard colour without colour output: white and grey stay, any other becomes black.
_woxAFPColor lightOrBlack(unsigned long value) {
    return value == woxOCAColor::White || value == woxOCAColor::Gray ? standardColor(value)
                                                                     : standardColor(woxOCAColor::Black);
}

/// A colour judged as the RGB value it stands for, without colour output: white, grey where the output has greys,
/// else black.
_woxAFPColor standardGreyOf(unsigned long rgb, bool bilevel) {
    const bool grey =
        rgb != 0 && !bilevel && (rgb & 0xFF) == ((rgb >> 8) & 0xFF) && (rgb & 0xFF) == ((rgb >> 16) & 0xFF);
    if (rgb == 0xFFFFFF) return standardColor(woxOCAColor::White);
    return standardColor(grey ? woxOCAColor::Gray : woxOCAColor::Black);
}

}  // namespace

_woxAFPColor woxAFPVisitor::evaluateAFPColor(const woxGraphicObject& object) {
    const woxColorSpace space = object.getFGColorSpace();
    const auto c = static_cast<unsigned long>(object.getForeColor());
    const bool known = space >= woxColorSpace::None && space <= woxColorSpace::SOCA;
    _woxAFPColor result;
    if (!known) {
        result = {Space::None, c};
    } else if (complianceLevel_ == ComplianceLevel::ModcaP) {
        result = presentationColorOf(space, c);
    } else {
        result = interchangeColorOf(object, space, c);
    }
    if (wantsGeneral()) {
        logIPColorSpace(&object);
        logOPColorSpace(static_cast<woxColorSpace>(result.space), result.value);
    }
    return result;
}

_woxAFPColor woxAFPVisitor::presentationColorOf(woxColorSpace space, unsigned long c) const {
    const bool color = ini_->isColor();
    if (space == woxColorSpace::SOCA) return color ? standardColor(c) : lightOrBlack(c);
    if (space == woxColorSpace::None || color) return {static_cast<Space>(space), c};
    if (ini_->getFormatType() != woxIni::kFormatTypeBW) return {Space::RGB, greyOf(space, c)};
    if (space == woxColorSpace::RGB)
        return c == 0xFFFFFF ? _woxAFPColor{Space::RGB, c} : standardColor(woxOCAColor::Black);
    return c == 0 ? _woxAFPColor{static_cast<Space>(space), 0} : standardColor(woxOCAColor::Black);
}

// Without standard colours enabled, the interchange sets write the presentation device's default for a colour of any
// space.
_woxAFPColor woxAFPVisitor::interchangeColorOf(const woxGraphicObject& object, woxColorSpace space, unsigned long c) {
    const bool color = ini_->isColor();
    const bool soca = ini_->isIS2SOCAColorEnabled();
    const bool is2 = complianceLevel_ == ComplianceLevel::ModcaIS2;
    woxColorSpace effective = space;
    if (!soca) {
        if (space == woxColorSpace::None) {
            effective = woxColorSpace::None;
        } else if (space == woxColorSpace::RGB || space == woxColorSpace::CMYK) {
            effective = woxColorSpace::Gray;  // marks the device default below
        } else {
            effective = woxColorSpace::SOCA;
            c = woxOCAColor::PresentationDefault;
        }
    }
    _woxAFPColor result;
    if (effective == woxColorSpace::Gray) {
        result = standardColor(woxOCAColor::PresentationDefault);
    } else if (effective == woxColorSpace::None) {
        result = standardColor(!soca && is2 ? woxOCAColor::PresentationDefault : woxOCAColor::Black);
    } else if (effective == woxColorSpace::SOCA) {
        result = color ? standardColor(c) : lightOrBlack(c);
    } else if (!color) {
        result = standardGreyOf(rgbForMatching(object, effective, c), ini_->getFormatType() == woxIni::kFormatTypeBW);
    } else if (ini_->isIS2AllowFullRangeOfColorsForPTOCA() && object.getType() == GraphObjectType::Line) {
        result = {static_cast<Space>(effective), c};
    } else if (effective == woxColorSpace::CMYK) {
        result = standardColor(static_cast<unsigned long>(nearestTableColor(woxColorSpace::CMYK, c, "object")));
    } else {
        result = standardColor(static_cast<unsigned long>(
            nearestTableColor(woxColorSpace::RGB, rgbForMatching(object, effective, c), "object")));
    }
    if (is2 && soca && !ini_->isIS2AllowFullRangeOfColorsForPTOCA() && result.space == Space::StandardOCA &&
        result.value == woxOCAColor::White) {
        result.value = woxOCAColor::Medium;
    }
    return result;
}

void woxAFPVisitor::reportBeyondAFPRange(std::span<const _woxFloatPoint> points, GraphObjectType type) {
    const auto fits = [](float value) { return std::fabs(std::trunc(value)) <= INT16_MAX; };
    if (std::ranges::all_of(points, [&](_woxFloatPoint p) { return fits(p.x) && fits(p.y); })) return;
    reportOutOfPageBounds(points, type);
}

void woxAFPVisitor::reportOutOfPageBounds(std::span<const _woxFloatPoint> points, GraphObjectType type) {
    _woxFloatPoint low = points.front(), high = points.front();
    for (const _woxFloatPoint p : points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    outOfPageBounds(low, high, 0, nullptr, type);
}

void woxAFPVisitor::addOrder(wox::afp::GOCAOrder* order) {
    if (goca_) goca_->addOrder(order);
}

void woxAFPVisitor::addGOCALineOrder(_woxFloatPoint from, _woxFloatPoint to, long unitsPerInch) {
    if (!goca_) return;
    const float s = unitsPerInch ? static_cast<float>(pageResolution_) / static_cast<float>(unitsPerInch) : 1.0f;
    auto order = wox::make<wox::afp::LineOrder>();
    order->setFirstLineStartPoint(gocaPoint(from.x * s, from.y * s));
    order->addEndPoint(gocaPoint(to.x * s, to.y * s));
    addOrder(order);
}

void woxAFPVisitor::addGOCALineAtCPOrder(_woxFloatPoint /*from*/, _woxFloatPoint to, long unitsPerInch) {
    if (!goca_) return;
    const float s = unitsPerInch ? static_cast<float>(pageResolution_) / static_cast<float>(unitsPerInch) : 1.0f;
    auto order = wox::make<wox::afp::LineAtCPOrder>();
    order->addEndPoint(gocaPoint(to.x * s, to.y * s));
    addOrder(order);
}

void woxAFPVisitor::addGOCALineTypeOrder(wox::afp::SetLineTypeOrder::eLineType type) {
    if (goca_) addOrder(wox::make<wox::afp::SetLineTypeOrder>(type));
}

void woxAFPVisitor::addGOCAPatternSymbolOrder(const woxAreaObject& area) {
    if (!goca_) return;
    addOrder(wox::make<wox::afp::SetPatternSetOrder>(0));
    const int symbol = static_cast<int>(area.getPatternSymbol());
    const int written = (symbol >= 1 && symbol <= 16) || symbol == 64 ? symbol : 0;
    addOrder(wox::make<wox::afp::SetPatternSymbolOrder>(
        static_cast<wox::afp::SetPatternSymbolOrder::eSymbolCodePoint>(written)));
}

void woxAFPVisitor::addGOCALineWidthOrder(float width, long unitsPerInch) {
    if (!goca_) return;
    float factor = ini_->getGOCALineWidthFactor();
    if (factor <= 0) factor = woxIni::kDefaultGOCALineWidthFactor;
    float multiplier = width / (static_cast<float>(unitsPerInch ? unitsPerInch : 1) * factor);
    const auto least = static_cast<float>(ini_->getGOCALineWidth());
    multiplier = multiplier >= 0 ? std::max(multiplier, least) : std::min(multiplier, -least);
    const float whole = std::trunc(multiplier);
    if (complianceLevel_ == ComplianceLevel::ModcaIS2) {
        addOrder(wox::make<wox::afp::SetLineWidthOrder>(saturatingCast<uint8_t>(whole)));
        return;
    }
    const float fraction = multiplier - whole;
    const auto part = fraction > 0 ? static_cast<uint8_t>(static_cast<int>(256 * fraction) % 256) : uint8_t{0};
    addOrder(wox::make<wox::afp::SetFractionalLineWidthOrder>(saturatingCast<uint8_t>(whole), part));
}

void woxAFPVisitor::addGOCAColorOrder(woxColorSpace space, long value) {
    if (!goca_) return;
    const auto c = static_cast<unsigned long>(value);
    if (space == woxColorSpace::None && c == 0) return;
    const bool color = ini_->isColor();
    const auto extended = [&](int oca) {
        addOrder(wox::make<wox::afp::SetExtendedColorOrder>(static_cast<wox::afp::SetExtendedColorOrder::eColor>(oca)));
    };
    if (space == woxColorSpace::SOCA) return extended(monochrome(static_cast<int16_t>(c)));
    const auto process = [&](ProcessSpace target, unsigned long written) {
        addOrder(wox::make<wox::afp::SetProcessColorOrder>(target, static_cast<uint32_t>(written)));
    };
    const auto grey = [&] { process(ProcessSpace::RGB, greyOf(space, c)); };
    if (complianceLevel_ == ComplianceLevel::ModcaIS2) {
        if (ini_->isIS2AllowFullRangeOfColorsForGOCA()) {
            if (!color && (space == woxColorSpace::RGB || space == woxColorSpace::CMYK)) return grey();
            return process(space == woxColorSpace::CMYK ? ProcessSpace::CMYK : ProcessSpace::RGB, c);
        }
        int oca = woxOCAColor::Black;
        if (space == woxColorSpace::RGB || space == woxColorSpace::CMYK) {
            oca = nearestTableColor(space, c, "GOCA object");
        } else if (log_->wants(LogFlag::Detail)) {
            log_->log(
                "Warning! Color (0x%08X) of GOCA object, does not match with any IBM SOCA color values. Using "
                "black color. ",
                static_cast<unsigned>(c));
        }
        oca = monochrome(static_cast<int16_t>(oca));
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

int woxAFPVisitor::beginAreaObject(woxAreaObject* area) {
    if (!area || !afpPage_ || inRasterBlock_) return 0;
    if (area->hasTobeRasterized()) {
        rasterArea_ = true;
        return 0;
    }
    if (wantsGeneral()) logContainerBegin(area);
    if (area->isSuppressed()) {
        if (isLevelAll()) {
            log_->log("\n @(%.2f,%.2f) Begin Area Object is Skipped!", area->getAbsoluteXPos(),
                      area->getAbsoluteYPos());
        }
        return 0;
    }
    clipArea_ = area;
    inArea_ = true;
    ++gocaCount_;
    char name[32];
    nameGraphics(name, currentPageNo_, gocaCount_);
    const auto units = saturatingCast<uint16_t>(pageResolution_ * 10);
    const wox::Image::Geometry geometry{.xUnits = units, .yUnits = units, .xRotation = 0, .yRotation = 90};
    const wox::afp::GraphicsWindow window{.pictureFrameSize = 0,
                                          .unitBase = 0,
                                          .xResolution = units,
                                          .yResolution = units,
                                          .imageResolution = 0,
                                          .left = 0,
                                          .right = saturatingCast<int16_t>(pageWidth_),
                                          .bottom = saturatingCast<int16_t>(-pageHeight_),
                                          .top = 0,
                                          .flags = 0};
    auto graphics = wox::make<wox::afp::GOCA>(name, geometry, window);
    graphics->setObjectAreaDescriptorDetails({.descriptorPositionId = 1,
                                              .xSize = saturatingCast<uint16_t>(pageWidth_),
                                              .ySize = saturatingCast<uint16_t>(pageHeight_),
                                              .color = 0,
                                              .positionId = 1,
                                              .referenceCoordinateSystem = 1,
                                              .sizeType = 16,
                                              .windowUnitBase = 2,
                                              .colorSpace = {}});
    goca_ = graphics;
    addGOCAColorOrder(area->getFGColorSpace(), area->getForeColor());
    addGOCAPatternSymbolOrder(*area);
    if (area->getLineWidth() != 0) addGOCALineWidthOrder(area->getLineWidth(), area->getUnitsPerInch());
    afpPage_->addGraphicObject(graphics);
    return 0;
}

void woxAFPVisitor::endAreaObject(woxAreaObject* area) {
    if (!area || inRasterBlock_) return;
    if (rasterArea_) {
        rasterArea_ = false;
        return;
    }
    if (area->isSuppressed()) {
        if (isLevelAll()) {
            log_->log("\n @(%.2f,%.2f) End Area Object is Skipped!", area->getAbsoluteXPos(), area->getAbsoluteYPos());
        }
        return;
    }
    inArea_ = false;
    lastColorSpace_ = woxColorSpace::None;
    lastColorValue_ = 0;
    if (goca_ && isLevelAll()) {
        gocaOrderCount_ += goca_->getOrderCount();
        log_->log("\n==>GOCA=%s, Order Count=%d", goca_->getName() ? goca_->getName() : "(NoName)",
                  goca_->getOrderCount());
    }
    goca_ = nullptr;
    clipArea_ = nullptr;
    if (wantsGeneral()) logContainerEnd(area);
}

void woxAFPVisitor::beginControlObject(woxBeginControlObject* marker) {
    if (!marker || inRasterBlock_) return;
    const ControlFlag flags = marker->getFlags();
    if (marker->hasTobeRasterized() && hasFlag(flags, ControlFlag::ClipBegin)) {
        inRasterBlock_ = true;
    } else if (marker->isSuppressed()) {
        if (isLevelAll()) {
            log_->log("\n @(%.2f,%.2f) Begin Control Object is Skipped!", marker->getAbsoluteXPos(),
                      marker->getAbsoluteYPos());
        }
    } else if (hasFlag(flags, ControlFlag::RasterBlockBegin)) {
        initializeRasterBlock(marker);
    } else if (hasFlag(flags, ControlFlag::FirstSubpath) && clipArea_ &&
               clipArea_->getFillType() != woxAreaObject::eFillType::None && goca_) {
        addOrder(wox::make<wox::afp::BeginAreaOrder>(hasFlag(flags, ControlFlag::Stroked) ? 0xC0 : 0x80));
    }
}

void woxAFPVisitor::endControlObject(woxEndControlObject* marker) {
    if (!marker) return;
    const ControlFlag flags = marker->getFlags();
    if (rasterArea_ || inRasterBlock_) {
        if (hasFlag(flags, ControlFlag::ClipEnd)) inRasterBlock_ = false;
        return;
    }
    if (marker->isSuppressed()) {
        if (isLevelAll()) {
            log_->log("\n @(%.2f,%.2f) End Control Object is Skipped!", marker->getAbsoluteXPos(),
                      marker->getAbsoluteYPos());
        }
    } else if (hasFlag(flags, ControlFlag::RasterBlockEnd)) {
        finalizeRasterBlock(marker);
    } else if (hasFlag(flags, ControlFlag::LastSubpath) && clipArea_ &&
               clipArea_->getFillType() != woxAreaObject::eFillType::None && goca_) {
        addOrder(wox::make<wox::afp::EndAreaOrder>());
    }
}

void woxAFPVisitor::initializeRasterBlock(woxBeginControlObject* /*marker*/) {
    // The rasteriser of PDF input draws raster blocks and hands them over as images: nothing reaches this.
    if (ini_->isDevTest()) log_->log("\nProgramError: woxAFPVisitor::initializeRasterBlock called");
}

void woxAFPVisitor::finalizeRasterBlock(woxEndControlObject* /*marker*/) {
    if (ini_->isDevTest()) log_->log("\nProgramError: woxAFPVisitor::finalizeRasterBlock called");
}

void woxAFPVisitor::writeCurveObject(woxCurveObject* curve) {
    if (!curve || rasterArea_ || inRasterBlock_ || curve->hasTobeRasterized()) return;
    if (curve->isSuppressed()) {
        if (isLevelAll()) {
            log_->log("\n @(%.2f,%.2f) Curve Object is Skipped!", curve->getAbsoluteXPos(), curve->getAbsoluteYPos());
        }
        return;
    }
    const std::span<const _woxFloatPoint> points = curve->getPointsList();
    if (curve->getCurveType() != woxCurveObject::CurveType::CubicBezier || points.size() != 4) return;
    const float s = scaleOf(*curve);
    const std::array scaled{
        _woxFloatPoint{points[0].x * s, points[0].y * s}, _woxFloatPoint{points[1].x * s, points[1].y * s},
        _woxFloatPoint{points[2].x * s, points[2].y * s}, _woxFloatPoint{points[3].x * s, points[3].y * s}};
    // The curve lies within its four points.
    reportBeyondAFPRange(scaled, curve->getType());
    curveOrder_.reset();
    computeBezierCurvePoints(scaled[0], scaled[1], scaled[2], scaled[3], ini_->getCurveSamplingFactor(),
                             curve->isConsecutive());
    if (curveOrder_) addOrder(curveOrder_);
    curveOrder_.reset();
}

void woxAFPVisitor::addCurvePoint(float x, float y, bool connect) {
    if (!goca_) return;
    const wox::afp::_SPOINT point = gocaPoint(x, y);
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
