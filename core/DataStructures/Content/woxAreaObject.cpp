#include "core/DataStructures/Content/woxAreaObject.h"

#include <cstddef>
#include <unordered_set>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxFormats.h"
#include "core/Base/woxIni.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Content/woxControlObjects.h"
#include "core/DataStructures/Content/woxCurveObject.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxText.h"

namespace {

constexpr woxGOCAOrderCount kAreaBracket = {.orders = 1, .bytes = 2};
/// What every area needs, but for the bytes of its colour order.
constexpr woxGOCAOrderCount kAreaOverhead = {.orders = 3, .bytes = 20};
constexpr int64_t kMaxFieldBytes = 8192;
constexpr int64_t kOrdersPerField = 2;

/// A single segment stands between two control objects.
constexpr int kObjectsOfOneSegment = 3;
constexpr size_t kMaxUniqueColors = 0xFFFFFF;

woxGOCAOrderCount ordersOf(const woxGraphicObject& object, bool filled, const woxIni& settings) {
    const auto bracketIf = [filled](bool marked) { return filled && marked ? kAreaBracket : woxGOCAOrderCount(); };

    switch (object.getType()) {
    case GraphObjectType::Line: return static_cast<const woxLineObject&>(object).getGOCAOrderCount(settings);
    case GraphObjectType::Curve:
        return static_cast<const woxCurveObject&>(object).getGOCAOrderCount(settings.getCurveSamplingFactor());
    case GraphObjectType::BeginControl:
        return bracketIf(
            hasAny(static_cast<const woxBeginControlObject&>(object).getFlags(), ControlFlag::FirstSubpath));
    case GraphObjectType::EndControl:
        return bracketIf(hasAny(static_cast<const woxEndControlObject&>(object).getFlags(), ControlFlag::LastSubpath));
    default: return {};
    }
}

int64_t colorOrderBytes(woxColorSpace space, bool interchangeSet2) {
    if (interchangeSet2) return 4;
    switch (space) {
    case woxColorSpace::RGB: return 15;
    case woxColorSpace::CMYK:
    case woxColorSpace::Highlight:
    case woxColorSpace::CIELab: return 16;
    default: return 0;
    }
}

bool isControlObject(const woxGraphicObject& object) {
    return object.getType() == GraphObjectType::BeginControl || object.getType() == GraphObjectType::EndControl;
}

}  // namespace

woxAreaObject::woxAreaObject(bool drawBoundary, LineType lineType, float lineWidth, uint8_t patternSet, long color,
                             PatternSymbolType patternSymbol, ColorMixType patternForeMix, ColorMixType patternBackMix)
    : patternSymbol_(patternSymbol),
      patternForeMix_(patternForeMix),
      patternBackMix_(patternBackMix),
      lineWidth_(lineWidth),
      lineType_(lineType),
      patternSet_(patternSet),
      drawBoundary_(drawBoundary) {
    setForeColor(color);
}

void woxAreaObject::addObject(std::unique_ptr<woxGraphicObject> object) {
    addToOwningList(objects_, std::move(object));
}

void woxAreaObject::write(woxVisitor* visitor) {
    woxTraceScope trace("AreaObject", "write");
    if (isSuppressed() && theLog().isLevelAll()) {
        theLog().logInfo("\n @(%.2f,%.2f) Area Object is Skipped!", getAbsoluteXPos(), getAbsoluteYPos());
    }
    // A removed area takes its children out with it.
    if (isSuppressed() || isRemoved() || !objects_) return trace.dismiss();

    visitor->beginAreaObject(this);
    for (woxGraphicObject* object : *objects_) {
        if (!object) {
            warnLineAndLog(LogFlag::Detail, "Warning! Cannot display null goca object.");
            continue;
        }
        object->setIncludePos(getIncludePos());
        object->write(visitor);
    }
    visitor->endAreaObject(this);
}

void woxAreaObject::fixAbsPosition(woxCoordinateSystem& coordinates) {
    if (!objects_) return;
    for (woxGraphicObject* object : *objects_) {
        if (!object) continue;
        object->setPresentationMedia(MediaType::Graphics);
        object->fixAbsPosition(coordinates);
    }
}

int woxAreaObject::getGOCAObjectCount(const woxIni& settings) {
    if (!gocaObjectCount_) gocaObjectCount_ = objects_ ? countGOCAObjects(settings) : 0;
    return *gocaObjectCount_;
}

int woxAreaObject::countGOCAObjects(const woxIni& settings) const {
    woxGOCAOrderCount count = kAreaOverhead;
    for (const woxGraphicObject* object : *objects_) {
        if (object) count += ordersOf(*object, fillType_ != eFillType::None, settings);
    }

    const bool interchangeSet2 = equalsIgnoringCase(orEmpty(settings.getAFPComplianceLevel()), "modcais2");
    count.bytes += colorOrderBytes(getFGColorSpace(), interchangeSet2);
    if (lineWidth_ != 0) count += {.orders = 1, .bytes = interchangeSet2 ? 2 : 4};

    const int64_t fields = (count.bytes + kMaxFieldBytes - 1) / kMaxFieldBytes;
    return saturatingCast<int>(static_cast<double>(count.orders + fields * kOrdersPerField));
}

bool woxAreaObject::hasObjectTobeRasterized(int extraObjectCount, const woxIni& settings) {
    const int limit = settings.getMaxVectorObjects();
    if (limit == 0) return true;
    if (limit != kNoLimit && int64_t{getGOCAObjectCount(settings)} + extraObjectCount > limit) return true;
    if (!objects_) return true;
    // PDF output draws every path as the input gives it: a lone slanted segment, and a fill by either rule.
    if (isPDFOutput(settings.getOutputFormat())) return false;

    if (subPathCount_ == 1) {
        if (rectangle_) return false;
        if (objects_->getCount() <= kObjectsOfOneSegment) return !horizontalLine_ && !verticalLine_;
    }
    // GOCA fills by the even-odd rule alone.
    return fillType_ == eFillType::NonZeroWinding && !rectangle_ && !rectangleOfMinSize_;
}

int woxAreaObject::getUniqueColorsCount(int limit, const woxIni& settings) const {
    if (limit == 0) return 0;
    if (limit < kNoLimit) return -1;
    if (!objects_) return 1;

    const size_t enough = limit == kNoLimit ? kMaxUniqueColors : static_cast<size_t>(limit);
    std::unordered_set<uint32_t> colors = {static_cast<uint32_t>(getColor(settings))};
    for (const woxGraphicObject* object : *objects_) {
        if (colors.size() >= enough) break;
        if (object && !isControlObject(*object)) colors.insert(static_cast<uint32_t>(object->getColor(settings)));
    }
    return static_cast<int>(colors.size());
}
