#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Image/woxImageSupport.h"

namespace {

void requireData(const _woxImgInfo* info, woxByteSpan data) {
    if (!info || data.empty()) throwMessage(ErrorId::EmptyImageBuffer);
}

long lessTrim(long extent, int pixels, int trim) {
    if (trim <= 0 || pixels <= 0) return extent;
    return saturatingCast<long>(static_cast<double>(extent) * (pixels - trim) / pixels);
}

}  // namespace

std::unique_ptr<woxImgProcessor> woxImageObject::openForTransform(const _woxImgInfo& info, woxByteSpan data,
                                                                  woxImgPaletteSpan palette) const {
    auto processor = openImageData(info, data, palette);
    requireBitmapDepth(*processor->getInfo());
    applyResolutionFallback(*processor->getInfo());
    if (info.imageType == WOXIMG_IMGTYPE::Dib) {
        setResolution(*processor, settings_.getPageResolution(), settings_.getPageResolution());
    } else {
        setResolution(*processor, xResolution_ / 10, yResolution_ / 10);
    }
    return processor;
}

woxImgDIBPtr woxImageObject::resizeImage(const _woxImgInfo* info, woxByteSpan data, woxImgPaletteSpan palette) const {
    if (!info || data.empty()) return nullptr;
    return callImageLibrary([&] {
        const auto processor = openForTransform(*info, data, palette);
        const _woxImgInfo& source = *processor->getInfo();
        const float factor =
            info->imageType == WOXIMG_IMGTYPE::Dib ? scaleTo(static_cast<float>(settings_.getPageResolution())) : 1;
        const int width = saturatingCast<int>(woxUtils::round(static_cast<float>(size_.cx) * factor));
        const int height = saturatingCast<int>(woxUtils::round(static_cast<float>(size_.cy) * factor));

        processor->setParameter(WOXIMG_PARAM::ResizeFilter,
                                resizeFilterFor(settings_, sizeOf(source), {width, height}));
        if (theLog().isLevelAll()) {
            theLog().log("\nResize Image: Name=%s IW=%d IH=%d NW=%d NH=%d", name_.orElse(""), source.width,
                         source.height, width, height);
        }
        return processor->resize(getImgName(), width, height);
    });
}

woxImgDIBPtr woxImageObject::cropImage(const _woxImgInfo* info, woxByteSpan data, woxImgPaletteSpan palette) {
    requireData(info, data);
    return callImageLibrary([&] {
        const auto processor = openForTransform(*info, data, palette);
        const _woxImgDIB* decoded = processor->getDIBData();
        const int width = decoded->width();
        const int height = decoded->height();
        woxImgDIBPtr cropped = woxImgProcessor::crop(decoded, leftTrim_, topTrim_, width - 1, height - 1);
        if (!cropped) return cropped;

        size_ = {lessTrim(size_.cx, width, leftTrim_), lessTrim(size_.cy, height, topTrim_)};
        logText(LogFlag::All,
                "Crop Image: Name=%s Width=%d Height=%d NewWidth=%d NewHeight=%d PWidth=%ld PHeight=%ld\r\n",
                name_.orElse(""), width, height, cropped->width(), cropped->height(), size_.cx, size_.cy);
        return cropped;
    });
}

woxImgDIBPtr woxImageObject::rotateImage(const _woxImgInfo* info, woxByteSpan data, woxImgPaletteSpan palette) {
    requireData(info, data);
    const int degrees = getIAxisRot();
    if (degrees == 0 || degrees == 360) return nullptr;
    if (!isRightAngle(woxOrientation{degrees})) {
        logText(LogFlag::Any, "Warning! AutoRotateImge is \"on\". But Image Rotation failed. Name=%s Rot=%d\r\n",
                name_.orElse(""), degrees);
        return nullptr;
    }
    return callImageLibrary([&] {
        const auto processor = openForTransform(*info, data, palette);
        const _woxImgDIB* decoded = processor->getDIBData();
        const WOXIMG_ROTATION angle{degrees};
        woxImgDIBPtr rotated = processor->rotateDIB(decoded, angle, WOXIMG_IPM::None);
        if (!rotated) return rotated;

        if (angle != WOXIMG_ROTATION::Degrees180) size_ = {size_.cy, size_.cx};
        logText(LogFlag::All,
                "\nRotate Image: Name=%s Rot=%d, Width=%d, Height=%d NewWidth=%d, NewHeight=%d, PWidth=%ld, "
                "PHeight=%ld\r\n",
                name_.orElse(""), degrees, decoded->width(), decoded->height(), rotated->width(), rotated->height(),
                size_.cx, size_.cy);
        return rotated;
    });
}
