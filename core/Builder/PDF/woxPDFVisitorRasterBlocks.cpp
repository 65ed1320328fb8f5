// What the rasteriser of PDF input shows instead of the objects: an object marked to be rasterised, the children of
// such an area and the content of such a clip are left out, since the image of their raster block, which the coded
// composite hands over at the end of the page, draws them.

#include <utility>

#include "core/Builder/PDF/woxPDFVisitor.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxControlObjects.h"
#include "core/DataStructures/Image/woxImageObject.h"

bool woxPDFVisitor::isRasterised(const woxGraphicObject& object) const {
    return rasterClipDepth_ > 0 || rasterArea_ || object.hasTobeRasterized();
}

bool woxPDFVisitor::isRasterised(const woxImageObject& image) const {
    // The image of a raster block is what stands for the rasterised objects.
    return !image.isRasterizedBlock() && isRasterised(static_cast<const woxGraphicObject&>(image));
}

bool woxPDFVisitor::beginsRasterisedArea(const woxAreaObject& area) {
    if (rasterArea_ || rasterClipDepth_ > 0) return true;
    rasterArea_ = area.hasTobeRasterized();
    return rasterArea_;
}

bool woxPDFVisitor::endsRasterisedArea() {
    if (rasterClipDepth_ > 0) return true;
    return std::exchange(rasterArea_, false);
}

bool woxPDFVisitor::beginsRasterisedClip(const woxBeginControlObject& marker) {
    const bool clip = hasAny(marker.getFlags(), ControlFlag::ClipBegin);
    if (rasterClipDepth_ > 0) {
        if (clip) ++rasterClipDepth_;
        return true;
    }
    if (rasterArea_) return true;
    if (!clip || !marker.hasTobeRasterized()) return false;
    rasterClipDepth_ = 1;
    return true;
}

bool woxPDFVisitor::endsRasterisedClip(const woxEndControlObject& marker) {
    if (rasterClipDepth_ == 0) return rasterArea_;
    if (hasAny(marker.getFlags(), ControlFlag::ClipEnd)) --rasterClipDepth_;
    return true;
}

void woxPDFVisitor::forgetRasterisedContent() {
    rasterArea_ = false;
    rasterClipDepth_ = 0;
}
