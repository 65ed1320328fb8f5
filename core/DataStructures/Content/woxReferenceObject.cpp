#include "core/DataStructures/Content/woxReferenceObject.h"

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "deplibs/wox/common/woxChecked.h"

namespace {

/// Whether the image's output, as it is placed now, is cropped or turned and so of no use to another placement.
bool hasSpecialOutput(const woxImageObject& image, const woxIni& settings) {
    const bool rotated = image.getIAxisRot() != 0 && image.getIAxisRot() != 360;
    return image.getLeftTrim() > 0 || image.getTopTrim() > 0 || (rotated && settings.isAutoRotateImage());
}

void dropOutput(woxImageObject& image) {
    image.setOPImageBuffer({});
    image.setOPImgInfo(nullptr);
}

/// Whole units, kept in full: a page of PDF input at 2880 units an inch passes 16 bits at 22.7 inches.
long toImageExtent(float extent) {
    return saturatingCast<int32_t>(extent);
}

_BBox boxOf(_woxFloatPoint position, _woxFloatPoint size, uint16_t rotation) {
    const auto [x, y] = position;
    const auto [width, height] = size;
    switch (woxOrientation{rotation}) {
    case woxOrientation::Deg90: return {{x - height, y}, {x, y + width}};
    case woxOrientation::Deg180: return {{x - width, y - height}, {x, y}};
    case woxOrientation::Deg270: return {{x, y - width}, {x + height, y}};
    default: return {{x, y}, {x + width, y + height}};
    }
}

}  // namespace

void woxReferenceObject::write(woxVisitor* visitor) {
    if (!visitor || !object_ || object_->getType() != GraphObjectType::Image) return;
    if (isSuppressed()) {
        if (theLog().isLevelAll()) {
            theLog().logInfo("\n @(%.2f,%.2f) Reference Object is Skipped!", getAbsoluteXPos(), getAbsoluteYPos());
        }
        return;
    }

    auto& image = static_cast<woxImageObject&>(*object_);
    if (hasSpecialOutput(image, visitor->settings())) dropOutput(image);
    place(image);
    if (hasSpecialOutput(image, visitor->settings())) {
        writeWithOwnOutput(image, *visitor);
    } else {
        image.write(visitor);
    }
}

void woxReferenceObject::place(woxImageObject& image) const {
    const tagSIZE size = {toImageExtent(size_.x), toImageExtent(size_.y)};
    image.setSize(size);
    image.setFullImageSize(size);
    image.setIncludePos(getIncludePos());
    // The shared image lies at the origin; each use places it at its include position, which is where the outputs,
    // reading the image's own position, must find it.
    image.setAbsoluteXPos(getIncludePos().x);
    image.setAbsoluteYPos(getIncludePos().y);
    image.setIAxisRot(getIAxisRot());
    image.setBAxisRot(getBAxisRot());
    image.setUnitsPerInch(getUnitsPerInch());
    image.setPresentationMedia(getPresentationMedia());
    image.setLeftTrim(leftTrim_);
    image.setTopTrim(topTrim_);
}

void woxReferenceObject::writeWithOwnOutput(woxImageObject& image, woxVisitor& visitor) {
    const bool firstWrite = output_.bytes.empty();
    image.setOPImageBuffer(std::exchange(output_.bytes, {}));
    image.setOPImgInfo(output_.info.get());

    image.write(&visitor);

    output_.bytes = image.takeOPImageBuffer();
    if (firstWrite) {
        output_.info.set(image.getOPImgInfo());
        size_ = {static_cast<float>(image.getSize().cx), static_cast<float>(image.getSize().cy)};
    }
    image.setOPImgInfo(nullptr);
}

void woxReferenceObject::findBBox() {
    if (hasBBox()) return;

    const _BBox box = boxOf(getIncludePos(), size_, getIAxisRot());
    setBBox(&box);
    if (theLog().isLevelAll()) {
        theLog().log("\n\t@(%.2f,%.2f)>Reference(Image)< Rot=%d, TL=(%.2f,%.2f), BR=(%.2f,%.2f), RF=%s",
                     getIncludePos().x, getIncludePos().y, getIAxisRot(), box.min.x, box.min.y, box.max.x, box.max.y,
                     hasTobeRasterized() ? "Y" : "N");
    }
}
