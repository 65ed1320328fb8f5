#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Container/woxContainerObject.h"
#include "deplibs/wox/common/woxChecked.h"

namespace {

_woxFloatPoint scaled(tagSIZE size, float scale) {
    return {static_cast<float>(size.cx) * scale, static_cast<float>(size.cy) * scale};
}

/// The size of a container's image in output units. Without a resolution, its pixels are the container's units.
_woxFloatPoint imageSize(const woxContainerObject& container, tagSIZE pixels, long pixelsPerInch, float resolution) {
    return scaled(pixels,
                  pixelsPerInch > 0 ? resolution / static_cast<float>(pixelsPerInch) : container.scaleTo(resolution));
}

}  // namespace

void woxVisitor::writeContainerObject(woxContainerObject* container) {
    if (!container) return;
    if (!container->isImage() && !container->isPDF()) {
        return warnAndLog(LogFlag::Detail,
                          "Warning! Object Container Data is not a supported Image Format. Cannot process.\r\n");
    }

    const bool onDisk = ini_->isSaveOCDataOnDisk();
    if (onDisk && !container->isDataSavedToDisk()) storeOCDataToDisk(container);
    container->createOPImage(this);
    onDisk ? writeExtContainerObject(container) : writeIntContainerObject(container);
}

void woxVisitor::storeOCDataToDisk(woxContainerObject* container) {
    if (!container->isImage()) return;
    container->saveObjCntrDataToDisk();
    container->compress(this);
}

void woxVisitor::moveToContainer(const woxContainerObject& container, _woxFloatPoint point) {
    const float scale = container.scaleTo(coordinateSystem_->getResolution());
    coordinateSystem_->setAxisRotations(container.getIAxisRot(), container.getBAxisRot());
    const _woxFloatPoint origin = coordinateSystem_->translatePointAxis(container.getIncludePos());
    moveInlineWithOffset(point.x * scale + origin.x);
    moveBaselineWithOffset(point.y * scale + origin.y);
}

_woxFloatPoint woxVisitor::placeContainer(woxContainerObject& container, _woxFloatPoint size, bool startAtBottom) {
    moveToContainer(container, container.getAbsolutePos());
    container.setIncludePos({});

    _woxFloatPoint start = coordinateSystem_->getNativePos();
    coordinateSystem_->incrementBValue(size.y);
    if (startAtBottom) start.y = coordinateSystem_->getNativeYPos();
    coordinateSystem_->incrementIValue(size.x);

    outOfPageBounds(start, coordinateSystem_->getNativePos(), saturatingCast<uint16_t>(container.getRotation()),
                    container.getName(), GraphObjectType::Container);
    return start;
}

_woxFloatPoint woxVisitor::calculateNativePos(woxContainerObject* container, bool startAtBottom) {
    if (!container) return {};

    const tagBITMAPINFOHEADER* header = container->getBitmapInfoHdr();
    const tagSIZE pixels = header ? tagSIZE{header->biWidth, header->biHeight} : container->getSize();
    const long pixelsPerInch = header ? header->biXPelsPerMeter : 0;
    return placeContainer(*container, imageSize(*container, pixels, pixelsPerInch, coordinateSystem_->getResolution()),
                          startAtBottom);
}

_woxFloatPoint woxVisitor::calculateNativePos(woxContainerObject* container, tagSIZE size, bool startAtBottom) {
    return container ? placeContainer(*container, scaled(size, 1), startAtBottom) : _woxFloatPoint();
}

void woxVisitor::getObjImgEndPt(woxContainerObject* container, _woxFloatPoint* objectEnd, _woxFloatPoint* imageEnd) {
    if (!container) return;
    woxCoordinateSystem& coordinates = *coordinateSystem_;
    const auto origin = coordinates.getNativeAxisOrgin();
    coordinates.setNativeAxisOrgin(woxCoordinateSystem::nativeAxisOrigin::TopLeft);

    moveToContainer(*container, scaled(container->getSize(), 1));
    *objectEnd = coordinates.getNativePos();

    const _woxImgInfo* info = container->getOPImgInfo();
    const tagSIZE pixels = info ? tagSIZE{info->width, info->height} : container->getSize();
    moveToContainer(*container, container->getAbsolutePos());
    coordinates.relativeMoveTo(
        imageSize(*container, pixels, info ? info->xResolution : 0, coordinates.getResolution()));
    *imageEnd = coordinates.getNativePos();

    coordinates.setNativeAxisOrgin(origin);
}
