#include <optional>

#include "core/Base/woxDiagnostics.h"
#include "core/DataStructures/Content/woxCoordinateSystem.h"
#include "core/DataStructures/Document/woxMedia.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxRes.h"

namespace {

using ResType = woxRes::ResType;

/// An overlay that includes itself is its own parent, and the way up to the page then has no end.
constexpr int kMaxOverlayNesting = 256;

_woxFloatPoint scaled(_woxFloatPoint point, float factor) {
    return {point.x * factor, point.y * factor};
}

std::optional<_woxFloatPoint> includedBy(const woxRes& resource, _woxFloatPoint local) {
    return includedAt(resource.getIncludePos(), local, resource.getIncludedRotation());
}

uint16_t resolutionOf(const woxRes& resource) {
    const auto* media = dynamic_cast<const woxMedia*>(&resource);
    return media ? media->getResolution() : 0;
}

/// From an overlay or a graphics object into the media, of that resolution, that includes it.
_woxFloatPoint placedByMedia(_woxFloatPoint position, const woxRes& resource, uint16_t resolution) {
    const uint16_t own = resolutionOf(resource);
    const float factor = own != 0 ? static_cast<float>(resolution) / own : 1;
    return includedBy(resource, scaled(position, factor)).value_or(_woxFloatPoint());
}

bool isPage(const woxMedia& media) {
    using enum woxMedia::mediaType;
    return media.getMediaType() == PDFPage || media.getMediaType() == AFPPage || media.getMediaType() == MixedModePage;
}

}  // namespace

void woxImageObject::positionInPage(const woxCoordinateSystem& coordinates) {
    _woxFloatPoint position = getAbsolutePos();
    if (isRasterOfCells()) position = scaled(position, scaleTo(coordinates.getResolution()));
    if (isGocaImage()) position = includedAt(getIncludePos(), position, getIAxisRot()).value_or(_woxFloatPoint());
    setNativeAbsPos(position);
}

void woxImageObject::positionInPage(woxRes* holder, woxRes* including) {
    for (int nesting = 0; holder && nesting < kMaxOverlayNesting; ++nesting) {
        setNativeAbsPos(positionInHolder(*holder, including));
        woxMedia* parent = holder->getParent();
        if (!parent) return;
        if (isPage(*parent)) return positionInPage(parent, holder);
        if (parent->getMediaType() != woxMedia::mediaType::Overlay) return;
        including = holder;
        holder = dynamic_cast<woxRes*>(parent);
    }
}

void woxImageObject::positionInPage(woxMedia* page, woxRes* holder) {
    if (!page || !holder) return;
    switch (holder->getType()) {
    case ResType::Overlay:
    case ResType::GOCA: return setNativeAbsPos(placedByMedia(getNativeAbsPos(), *holder, page->getResolution()));
    case ResType::PageSegment:
    case ResType::ObjectContainer:
        return setNativeAbsPos(placedBySegment(getNativeAbsPos(), *holder, page->getResolution()));
    default: return setNativeAbsPos({});
    }
}

_woxFloatPoint woxImageObject::positionInHolder(woxRes& holder, woxRes* including) const {
    switch (holder.getType()) {
    case ResType::Overlay: return positionInOverlay(holder, including);
    case ResType::PageSegment:
    case ResType::ObjectContainer: return getAbsolutePos();
    case ResType::GOCA: return including ? _woxFloatPoint() : getAbsolutePos();
    default: return {};
    }
}

_woxFloatPoint woxImageObject::positionInOverlay(woxRes& overlay, woxRes* including) const {
    const uint16_t resolution = resolutionOf(overlay);
    if (!including) return isRasterOfCells() ? scaled(getAbsolutePos(), scaleTo(resolution)) : getAbsolutePos();
    switch (including->getType()) {
    case ResType::Overlay:
    case ResType::GOCA: return placedByMedia(getNativeAbsPos(), *including, resolution);
    case ResType::PageSegment: return placedBySegment(getAbsolutePos(), *including, resolution);
    default: return {};
    }
}

/// From a resource without units of its own into the media, of that resolution, that includes it.
_woxFloatPoint woxImageObject::placedBySegment(_woxFloatPoint position, const woxRes& segment,
                                               uint16_t resolution) const {
    if (isRasterOfCells()) return includedBy(segment, scaled(position, scaleTo(resolution))).value_or(_woxFloatPoint());
    const bool relativeToInclusion = refCoordinateSystem_ <= 1;
    return relativeToInclusion ? includedBy(segment, position).value_or(position) : position;
}

void woxImageObject::findBBox() {
    if (hasBBox()) return;
    const auto [x, y] = getAbsolutePos();
    const auto width = static_cast<float>(size_.cx);
    const auto height = static_cast<float>(size_.cy);

    _BBox box;
    switch (woxOrientation{getIAxisRot()}) {
    case woxOrientation::Deg90: box = {{x - height, y}, {x, y + width}}; break;
    case woxOrientation::Deg180: box = {{x - width, y - height}, {x, y}}; break;
    case woxOrientation::Deg270: box = {{x, y - width}, {x + height, y}}; break;
    default: box = {{x, y}, {x + width, y + height}};
    }
    setBBox(&box);

    if (theLog().isLevelAll()) {
        theLog().log("\n\t@(%.2f,%.2f)>Image< Name=%s, Rot=%d, TL=(%.2f,%.2f), BR=(%.2f,%.2f), RF=%s", x, y,
                     name_.orElse("NULL"), getIAxisRot(), box.min.x, box.min.y, box.max.x, box.max.y,
                     hasTobeRasterized() ? "Y" : "N");
    }
}
