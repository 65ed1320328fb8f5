#include <memory>
#include <optional>

#include "core/Builder/Raster/woxRasterVisitor.h"
#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/DataStructures/Content/woxCoordinateSystem.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Image/woxImageSupport.h"
#include "core/DataStructures/woxColor.h"
#include "core/General/woxDiagnostics.h"
#include "core/General/woxIni.h"
#include "core/General/woxUtils.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"

namespace {

constexpr int kNoTransparency = -1;

unsigned long foregroundOf(const woxGraphicObject& object) {
    return woxUtils::toRGB(object.getFGColorSpace(), static_cast<unsigned long>(object.getForeColor()));
}

/// White for clear bits, the foreground for set ones.
std::array<_woxRGBQuad, 2> bilevelPalette(const woxGraphicObject& object) {
    unsigned long rgb = foregroundOf(object);
    if (object.getFGColorSpace() == woxColorSpace::CMYK)
        rgb = woxColor::CMYK2RGB(static_cast<unsigned long>(object.getForeColor()));
    const woxRGB colour = woxRGB::unpack(rgb);
    return {_woxRGBQuad{255, 255, 255, 255}, _woxRGBQuad{colour.blue, colour.green, colour.red, 0}};
}

/// Keeps the decoded rows of a bitmap as the image's output image.
void keepBitmap(woxImageObject& image, const _woxImgInfo& source, const _woxImgDIB& bitmap) {
    _woxImgInfo info = source;
    describeRows(info, bitmap);
    image.setOPImgInfo(&info);
    const woxByteSpan rows = bitmap.pixels();
    image.setOPImageBuffer(woxBytes(rows.begin(), rows.end()));
}

}  // namespace

int woxRasterVisitor::writeImageObject(woxImageObject* image) {
    if (!initialized_ || !image || skipPageContent_) return 0;
    image->setRotation(image->getIAxisRot(), woxGraphicObject::rotation::Clockwise);
    coordinateSystem_->setAxisRotations(0, 90);
    coordinateSystem_->setNativePos(coordinateSystem_->translatePoint(image->getNativeAbsPos()));
    if (pageOffset_.cx != 0 || pageOffset_.cy != 0) {
        coordinateSystem_->incrementIValue(static_cast<float>(pageOffset_.cx));
        coordinateSystem_->incrementBValue(static_cast<float>(pageOffset_.cy));
    }
    switch (image->getImageType()) {
    case WOXIMG_IMGTYPE::Im:
    case WOXIMG_IMGTYPE::Goca: {
        if (image->getImageType() == WOXIMG_IMGTYPE::Im && !image->getCellList()) break;
        if (image->getImageBuffer().empty()) {
            displaySolidRect(image);
            break;
        }
        const float r = image->scaleTo(coordinateSystem_->getResolution());
        const _woxFloatPoint start = coordinateSystem_->getNativePos();
        float x = 0, y = 0;
        calculateIOCAImagePosition(image, &x, &y);
        createDIB(image);
        implementor_->writeImage(
            image->getFGColorSpace(), foregroundOf(*image), static_cast<float>(image->getFullImageWidth()) * r,
            static_cast<float>(image->getFullImageHeight()) * r, x, y, image, 0, ColorMixType::LeaveAlone, 0);
        outOfPageBounds(start, coordinateSystem_->getNativePos(), static_cast<uint16_t>(image->getIAxisRot()),
                        image->getImgName(), image->getType());
        break;
    }
    case WOXIMG_IMGTYPE::Ioca: displayIOCAImage(image); break;
    case WOXIMG_IMGTYPE::Jpeg:
    case WOXIMG_IMGTYPE::Tiff:
    case WOXIMG_IMGTYPE::Dib: displayTIFFImage(image); break;
    default: break;
    }
    image->setInAbsPosition(false);
    return 1;
}

void woxRasterVisitor::calculateIOCAImagePosition(woxImageObject* image, float* x, float* y) {
    const float r = image->scaleTo(coordinateSystem_->getResolution());
    const float w = static_cast<float>(image->getFullImageWidth()) * r;
    const float h = static_cast<float>(image->getFullImageHeight()) * r;
    const _woxFloatPoint start = coordinateSystem_->getNativePos();
    *x = start.x;
    *y = start.y;
    switch (image->getIAxisRot() % 360) {
    case 90:
        coordinateSystem_->incrementIValue(-h);
        coordinateSystem_->incrementBValue(w);
        *x = coordinateSystem_->getNativeXPos();
        break;
    case 180:
        coordinateSystem_->incrementIValue(-w);
        coordinateSystem_->incrementBValue(-h);
        *x = coordinateSystem_->getNativeXPos();
        *y = coordinateSystem_->getNativeYPos();
        break;
    case 270:
        coordinateSystem_->incrementIValue(h);
        coordinateSystem_->incrementBValue(-w);
        *y = coordinateSystem_->getNativeYPos();
        break;
    default:
        coordinateSystem_->incrementIValue(w);
        coordinateSystem_->incrementBValue(h);
        break;
    }
}

void woxRasterVisitor::createDIB(woxImageObject* image) {
    if (!image || !image->getOPImageBuffer().empty()) return;
    const woxByteSpan source = image->getImageBuffer();
    if (source.empty()) return;
    const auto palette = bilevelPalette(*image);
    callImageLibrary([&] {
        switch (image->getImageType()) {
        case WOXIMG_IMGTYPE::Im:
        case WOXIMG_IMGTYPE::Goca: {
            _woxImgInfo info;
            info.width = static_cast<int>(image->getFullImageWidth());
            info.height = static_cast<int>(image->getFullImageHeight());
            info.bitsPerPixel = info.bitsPerSample = 1;
            info.colorCount = 2;
            info.photometric = WOXIMG_PHOTOMETRIC::WhiteIsZero;
            info.xResolution = info.yResolution = image->getUnitsPerInch();
            image->setOPImgInfo(&info);
            image->setOPImageBuffer(woxBytes(source.begin(), source.end()));
            image->setOPColorTable(palette);
            break;
        }
        case WOXIMG_IMGTYPE::Ioca: {
            woxImgProcessor processor(source);
            processor.setParameter(WOXIMG_PARAM::IgnoreDecompressionError, ignoresImageErrors() ? 1 : 0);
            processor.setParameter(WOXIMG_PARAM::Photometric, image->getPhotometric());
            processor.setParameter(WOXIMG_PARAM::ColorSpace,
                                   ini_->isColor() ? WOXIMG_COLORSPACE::Rgb : WOXIMG_COLORSPACE::GrayScale);
            _woxImgInfo info = *processor.getInfo();
            if (info.xResolution == 0) {
                const int units =
                    info.relativeResolution == 1 ? image->getUnitsPerInch() : image->getUnitsPerInch() / 2;
                info.xResolution = info.yResolution = units;
            }
            const _woxImgDIB* bitmap = processor.getDIBData();
            if (!bitmap) return;
            keepBitmap(*image, info, *bitmap);
            if (bitmap->bitCount() == 1) {
                image->setOPColorTable(palette);
            } else if (bitmap->bitCount() <= 8) {
                image->setOPColorTable(bitmap->palette());
            }
            break;
        }
        default: break;
        }
    });
}

void woxRasterVisitor::displayIOCAImage(woxImageObject* image) {
    if (!image) return;
    if (image->getImageBuffer().empty()) return displaySolidRect(image);
    if (image->getOPImageBuffer().empty() && !image->getImgBandData()) createDIB(image);
    const _woxImgInfo* output = image->getOPImgInfo();
    if (!output) return;
    const float resolution = coordinateSystem_->getResolution();
    const float r = image->scaleTo(resolution);
    const woxMappingOption mapping = image->getMappingOption();
    float width = 0, height = 0;
    if (mapping == woxMappingOption::Position || mapping == woxMappingOption::PositionAndTrim) {
        // The height at the vertical resolution, unless the image has none.
        const float xRes = output->xResolution > 0 ? static_cast<float>(output->xResolution) : resolution;
        const float yRes = output->yResolution > 0 ? static_cast<float>(output->yResolution) : xRes;
        width = static_cast<float>(output->width) * resolution / xRes;
        height = static_cast<float>(output->height) * resolution / yRes;
    } else {
        width = static_cast<float>(image->getFullImageWidth()) * r;
        height = static_cast<float>(image->getFullImageHeight()) * r;
    }
    const _woxFloatPoint start = coordinateSystem_->getNativePos();
    float x = 0, y = 0;
    calculateIOCAImagePosition(image, &x, &y);
    implementor_->writeImage(image->getFGColorSpace(), foregroundOf(*image), width, height, x, y, image,
                             kNoTransparency, ColorMixType::LeaveAlone, static_cast<unsigned char>(mapping));
    outOfPageBounds(start, coordinateSystem_->getNativePos(), static_cast<uint16_t>(image->getIAxisRot()),
                    image->getImgName(), image->getType());
}

void woxRasterVisitor::displayTIFFImage(woxImageObject* image) {
    if (!image) return;
    float x = 0, y = 0;
    calculateIOCAImagePosition(image, &x, &y);
    const float resolution = coordinateSystem_->getResolution();
    const _woxImgInfo* input = image->getIPImgInfo();
    const float xRes = input && input->xResolution > 0 ? static_cast<float>(input->xResolution) : resolution;
    const float yRes = input && input->yResolution > 0 ? static_cast<float>(input->yResolution) : resolution;
    const float width = static_cast<float>(image->getSize().cx) * resolution / xRes;
    const float height = static_cast<float>(image->getSize().cy) * resolution / yRes;

    if (image->getOPImageBuffer().empty()) {
        callImageLibrary([&] {
            const woxByteSpan data = image->getImageBuffer();
            std::unique_ptr<woxImgProcessor> processor =
                image->getImageType() == WOXIMG_IMGTYPE::Dib || !input
                    ? std::make_unique<woxImgProcessor>(data)
                    : std::make_unique<woxImgProcessor>(input, data, image->getColorTable());
            const _woxImgDIB* bitmap = processor->getDIBData();
            if (!bitmap) return;
            woxImgDIBPtr grey;
            if (!ini_->isColor() && bitmap->bitCount() > 8) grey = processor->convertToGrayscale();
            const _woxImgDIB& kept = grey ? *grey : *bitmap;
            keepBitmap(*image, input ? *input : _woxImgInfo{}, kept);
            if (kept.bitCount() <= 8) image->setOPColorTable(kept.palette());
        });
    }
    const int transparent = image->isTransparent() ? static_cast<int>(image->getTransparentIndex()) : kNoTransparency;
    implementor_->writeImage(image->getFGColorSpace(), foregroundOf(*image), width, height, x, y, image, transparent,
                             ColorMixType::LeaveAlone, static_cast<unsigned char>(image->getMappingOption()));
}

void woxRasterVisitor::displaySolidRect(woxImageObject* image) {
    const _woxFloatPoint start = coordinateSystem_->getNativePos();
    float x = 0, y = 0;
    calculateIOCAImagePosition(image, &x, &y);
    const _woxFloatPoint end = coordinateSystem_->getNativePos();
    if (logWants(LogFlag::General)) logEmptyImageBuffer(image->getImgName(), image->getFullImageSize(), x, y);
    implementor_->writeRectangle(start, end, image->getFGColorSpace(), foregroundOf(*image), true);
    outOfPageBounds(start, end, static_cast<uint16_t>(image->getIAxisRot()), image->getImgName(), image->getType());
}

void woxRasterVisitor::displayDIBImage(woxImageObject* image) {
    displayTIFFImage(image);
}

int woxRasterVisitor::writeIntContainerObject(woxContainerObject* container) {
    if (!container || skipPageContent_) return 0;
    if (container->getOPImageLength() == 0) {
        throwMessage(ErrorId::NullObjectOutputBuffer, container->getName() ? container->getName() : "(NoName)");
    }
    return writeIntExtContainerObject(container);
}

int woxRasterVisitor::writeExtContainerObject(woxContainerObject* container) {
    if (!container || skipPageContent_ || isNullOrEmpty(container->getFileName())) return 0;
    return writeIntExtContainerObject(container);
}

int woxRasterVisitor::writeIntExtContainerObject(woxContainerObject* container) {
    if (!container || skipPageContent_ || !container->getOPImgInfo()) return 0;
    const _woxImgInfo& output = *container->getOPImgInfo();
    const float pageUnits = static_cast<float>(pageResolution_ ? pageResolution_ : 240);
    const float units = container->getUnitsPerInch() ? container->getUnitsPerInch() : pageUnits;
    const float width = pageUnits * (static_cast<float>(container->getSize().cx) / units);
    const float height = pageUnits * (static_cast<float>(container->getSize().cy) / units);
    const _woxFloatPoint start = coordinateSystem_->translatePoint(container->getNativeAbsPos());
    container->setRotation(container->getIAxisRot(), woxGraphicObject::rotation::Clockwise);
    _woxFloatPoint at = start;
    coordinateSystem_->setNativePos(start);
    coordinateSystem_->setAxisRotations(0, 90);
    switch (container->getIAxisRot() % 360) {
    case 90:
        coordinateSystem_->incrementIValue(-height);
        at.x = coordinateSystem_->getNativeXPos();
        break;
    case 180:
        coordinateSystem_->incrementIValue(-width);
        coordinateSystem_->incrementBValue(-height);
        at = coordinateSystem_->getNativePos();
        break;
    case 270:
        coordinateSystem_->incrementBValue(-width);
        at.y = coordinateSystem_->getNativeYPos();
        break;
    default: break;
    }
    coordinateSystem_->setNativePos(start);
    implementor_->writeImage(container->getOPImageBuffer(), static_cast<float>(output.width),
                             static_cast<float>(output.height), container->getFGColorSpace(), foregroundOf(*container),
                             width, height, at.x, at.y, container, kNoTransparency, ColorMixType::LeaveAlone, 0);
    return 1;
}
