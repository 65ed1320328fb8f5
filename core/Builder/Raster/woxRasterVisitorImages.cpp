#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/Base/woxColor.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/Raster/woxRasterVisitor.h"
#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/DataStructures/Content/woxCoordinateSystem.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Image/woxImageSupport.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/Decoder/woxImgDecoder.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

namespace {

constexpr int kNoTransparency = -1;

unsigned long foregroundOf(const woxIni& settings, const woxGraphicObject& object) {
    return woxUtils::toRGB(settings, object.getFGColorSpace(), static_cast<unsigned long>(object.getForeColor()));
}

/// White for clear bits, the foreground for set ones.
std::array<_woxRGBQuad, 2> bilevelPalette(const woxImageObject& image) {
    unsigned long rgb = foregroundOf(image.settings(), image);
    if (image.getFGColorSpace() == woxColorSpace::CMYK)
        rgb = woxColor::CMYK2RGB(static_cast<unsigned long>(image.getForeColor()));
    const woxRGB colour = woxRGB::unpack(rgb);
    return {_woxRGBQuad{255, 255, 255, 255}, _woxRGBQuad{colour.blue, colour.green, colour.red, 0}};
}

void describeKeptRows(woxImageObject& image, const _woxImgInfo& source, const _woxImgDIB& bitmap) {
    _woxImgInfo info = source;
    describeRows(info, bitmap);
    image.setOPImgInfo(&info);
}

/// Keeps a copy of the decoded rows of a bitmap as the image's output image.
void keepBitmap(woxImageObject& image, const _woxImgInfo& source, const _woxImgDIB& bitmap) {
    describeKeptRows(image, source, bitmap);
    const woxByteSpan rows = bitmap.pixels();
    image.setOPImageBuffer(woxBytes(rows.begin(), rows.end()));
}

/// Keeps the decoded rows of a bitmap as the image's output image, in the memory that holds them.
void keepBitmap(woxImageObject& image, const _woxImgInfo& source, woxImgDIBPtr bitmap) {
    describeKeptRows(image, source, *bitmap);
    const auto rowsAt = static_cast<std::ptrdiff_t>(bitmap->block().size() - bitmap->pixels().size());
    woxBytes rows = std::move(*bitmap).releaseBlock();
    rows.erase(rows.begin(), rows.begin() + rowsAt);
    image.setOPImageBuffer(std::move(rows));
}

/// The bitmap that a page image draws of a picture, the caller's own: its decoded rows, in grey unless the output is
/// in colour.
woxImgDIBPtr bitmapForPage(woxImgProcessor& processor, bool colour) {
    // A bitmap in memory turns grey without a decoded copy of it; it has no inks to set upright.
    const _woxImgInfo& stored = *processor.getInfo();
    if (!colour && stored.imageType == WOXIMG_IMGTYPE::Dib && stored.bitsPerPixel > 8) {
        return processor.convertToGrayscale();
    }
    _woxImgDIB* bitmap = processor.getDIBData();
    if (!bitmap) return nullptr;
    uprightInks(*processor.getInfo(), *bitmap);
    if (!colour && bitmap->bitCount() > 8) return processor.convertToGrayscale();
    return processor.getDecoder()->takeDIB();
}

/// Keeps the bits of an IM or GOCA image as they are, as its output image of one bit per pel.
void keepBilevelBits(woxImageObject& image, woxByteSpan bits) {
    _woxImgInfo info;
    info.width = static_cast<int>(image.getFullImageWidth());
    info.height = static_cast<int>(image.getFullImageHeight());
    info.bitsPerPixel = info.bitsPerSample = 1;
    info.colorCount = 2;
    info.photometric = WOXIMG_PHOTOMETRIC::WhiteIsZero;
    info.xResolution = info.yResolution = image.getUnitsPerInch();
    image.setOPImgInfo(&info);
    image.setOPImageBuffer(woxBytes(bits.begin(), bits.end()));
    image.setOPColorTable(bilevelPalette(image));
}

/// The name of a mapping option in the log.
const char* mappingName(woxMappingOption mapping) {
    switch (mapping) {
    case woxMappingOption::Position: return "P";
    case woxMappingOption::PositionAndTrim: return "PT";
    case woxMappingOption::ScaleToFit: return "SF";
    case woxMappingOption::ReplicateAndTrim: return "RT";
    case woxMappingOption::ScaleToFill: return "SL";
    default: return "Unhandled";
    }
}

bool isPositioned(woxMappingOption mapping) {
    return mapping == woxMappingOption::Position || mapping == woxMappingOption::PositionAndTrim;
}

/// An image's name in the log, or the stand-in for an image without one.
const char* nameOrElse(const char* name, const char* standIn) {
    return isNullOrEmpty(name) ? standIn : name;
}

const char* compressionOf(const _woxImgInfo* info) {
    return info ? woxImgUtils::getCompressionName(info->compression) : "";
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
        if (!image->getCellList()) return 1;
        displayIMImage(image);
        break;
    case WOXIMG_IMGTYPE::Goca: displayGOCAImage(image); break;
    case WOXIMG_IMGTYPE::Ioca: displayIOCAImage(image); break;
    case WOXIMG_IMGTYPE::Jpeg:
    case WOXIMG_IMGTYPE::Tiff:
    case WOXIMG_IMGTYPE::Dib: displayTIFFImage(image); break;
    default: break;
    }
    image->setInAbsPosition(false);
    return 1;
}

void woxRasterVisitor::displayIMImage(woxImageObject* image) {
    const float r = image->scaleTo(coordinateSystem_->getResolution());
    const float width = static_cast<float>(image->getFullImageWidth()) * r;
    const float height = static_cast<float>(image->getFullImageHeight()) * r;
    const _woxFloatPoint start = coordinateSystem_->getNativePos();
    float x = 0, y = 0;
    calculateIOCAImagePosition(image, &x, &y);
    createDIB(image);
    const char* name = image->getImgName();
    if (isNullOrEmpty(name) || std::string_view(name).find_first_not_of(' ') == std::string_view::npos) {
        name = image->getUniqueImgName();
    }
    if (logWants(LogFlag::General)) logImageDetails(*image, name, "IM Raster", width, height, x, y);
    // Clear pels (index 0) leave what lies below visible.
    implementor_->writeImage(image->getFGColorSpace(), foregroundOf(*ini_, *image), width, height, x, y, image, 0,
                             ColorMixType::LeaveAlone, 0);
    outOfPageBounds(start, coordinateSystem_->getNativePos(), static_cast<uint16_t>(image->getIAxisRot()), name,
                    image->getType());
}

void woxRasterVisitor::logImageDetails(woxImageObject& image, const char* name, const char* type, float width,
                                       float height, float x, float y) {
    const float resolution = coordinateSystem_->getResolution();
    const _woxImgInfo* input = image.getIPImgInfo();
    const _woxImgInfo* output = image.getOPImgInfo();
    const auto mapping = mappingName(image.getMappingOption());
    const auto rotation = static_cast<int>(image.getIAxisRot());
    if (input) {
        const tagSIZE size = input->width > 0 ? sizeOf(*input) : image.getSize();
        logInputImageDetails(name, static_cast<float>(size.cx), static_cast<float>(size.cy), width, height, x, y,
                             mapping, input, resolution, resolution, type, 0, rotation);
    }
    if (output) {
        logOutputImageDetails(name, static_cast<float>(output->width), static_cast<float>(output->height), width,
                              height, x, y, mapping, output, resolution, resolution, compressionOf(output),
                              output->bitsPerPixel, 0, rotation);
    }
}

void woxRasterVisitor::calculateIOCAImagePosition(woxImageObject* image, float* x, float* y) {
    const float r = image->scaleTo(coordinateSystem_->getResolution());
    const float w = static_cast<float>(image->getFullImageWidth()) * r;
    const float h = static_cast<float>(image->getFullImageHeight()) * r;
    placeTurned(*image, w, h, x, y);
}

void woxRasterVisitor::placeTurned(const woxImageObject& image, float w, float h, float* x, float* y) {
    const _woxFloatPoint start = coordinateSystem_->getNativePos();
    *x = start.x;
    *y = start.y;
    switch (image.getIAxisRot() % 360) {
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
    // A simple IM image keeps its pels in its one cell; the others have them merged into the image buffer.
    const woxByteSpan source = image->getInputImageBuffer();
    if (source.empty()) return;
    const auto palette = bilevelPalette(*image);
    const WOXIMG_IMGTYPE type = image->getImageType();
    if (type == WOXIMG_IMGTYPE::Im || type == WOXIMG_IMGTYPE::Goca) return keepBilevelBits(*image, source);
    const _woxImgInfo* input = image->getIPImgInfo();
    const WOXIMG_IMGTYPE coded = input && input->imageType != WOXIMG_IMGTYPE{} ? input->imageType : type;
    callImageLibrary([&] {
        switch (coded) {
        case WOXIMG_IMGTYPE::Ioca:
            if (!decodeIOCA(*image, source)) return;
            break;
        case WOXIMG_IMGTYPE::Dib: {
            woxImgDIBPtr bitmap = woxImgDIBUtils::copyDIB(woxBytes(source.begin(), source.end()));
            if (bitmap) keepBitmap(*image, input ? *input : _woxImgInfo{}, std::move(bitmap));
            break;
        }
        default: {
            if (!input) return;
            woxImgProcessor processor(input, source, palette);
            processor.setParameter(WOXIMG_PARAM::IgnoreDecompressionError, ignoresImageErrors(*ini_) ? 1 : 0);
            if (const _woxImgDIB* bitmap = processor.getDIBData()) {
                if (woxImgDIBPtr grey = greyUnlessColour(processor, *bitmap)) {
                    image->setOPColorTable(grey->palette());
                    keepBitmap(*image, *input, std::move(grey));
                } else {
                    keepBitmap(*image, *input, *bitmap);
                }
            }
            break;
        }
        }
        image->trimRowsToArea();
    });
}

// A grey page holds a palette, which matched colour by colour would turn the many colours of a photograph into a few
// wrong greys.
woxImgDIBPtr woxRasterVisitor::greyUnlessColour(woxImgProcessor& processor, const _woxImgDIB& bitmap) const {
    if (ini_->isColor() || bitmap.bitCount() <= 8) return nullptr;
    woxImgDIBPtr grey = processor.convertToGrayscale();
    if (!grey) throwImgError(woxImgMsg::DibIsNull);
    return grey;
}

bool woxRasterVisitor::decodeIOCA(woxImageObject& image, woxByteSpan source) {
    woxImgProcessor processor(source);
    _woxImgInfo info = *processor.getInfo();
    // The resolution that the other outputs find for a picture that gives none.
    image.applyResolutionFallback(info);
    processor.setParameter(WOXIMG_PARAM::IgnoreDecompressionError, ignoresImageErrors(*ini_) ? 1 : 0);
    setResolution(processor, info.xResolution, info.yResolution);
    processor.setParameter(WOXIMG_PARAM::Photometric, image.getPhotometric());
    processor.setParameter(WOXIMG_PARAM::ColorSpace,
                           ini_->isColor() ? WOXIMG_COLORSPACE::Rgb : WOXIMG_COLORSPACE::GrayScale);
    const _woxImgDIB* decoded = processor.getDIBData();
    if (!decoded) return false;
    const woxImgDIBPtr grey = greyUnlessColour(processor, *decoded);
    const _woxImgDIB* bitmap = grey ? grey.get() : decoded;
    keepBitmap(image, info, *bitmap);
    if (bitmap->bitCount() == 1) {
        image.setOPColorTable(bilevelPalette(image));
    } else if (bitmap->bitCount() <= 8) {
        image.setOPColorTable(bitmap->palette());
    }
    return true;
}

void woxRasterVisitor::displayIOCAImage(woxImageObject* image) {
    if (!image) return;
    if (image->getImageBuffer().empty()) {
        // Its area is painted, but the picture that belonged there is missing, and the run must say so.
        displaySolidRect(image);
        throwMissingImageData();
    }
    if (image->getOPImageBuffer().empty() && !image->getImgBandData()) createDIB(image);
    const _woxImgInfo* output = image->getOPImgInfo();
    if (!output) return;
    const float resolution = coordinateSystem_->getResolution();
    const float r = image->scaleTo(resolution);
    const woxMappingOption mapping = image->getMappingOption();
    float width = 0, height = 0;
    // The height at the vertical resolution, unless the image has none.
    const float xRes = output->xResolution > 0 ? static_cast<float>(output->xResolution) : resolution;
    const float yRes = output->yResolution > 0 ? static_cast<float>(output->yResolution) : xRes;
    const float ownWidth = static_cast<float>(output->width) * resolution / xRes;
    const float ownHeight = static_cast<float>(output->height) * resolution / yRes;
    // An image that its area scales to fit keeps its own shape, in the middle of the area.
    const bool fitted = mapping == woxMappingOption::ScaleToFit && ownWidth > 0 && ownHeight > 0;
    const bool centred = mapping == woxMappingOption::CenterAndTrim || fitted;
    if (isPositioned(mapping) || mapping == woxMappingOption::CenterAndTrim) {
        width = ownWidth;
        height = ownHeight;
    } else {
        width = static_cast<float>(image->getFullImageWidth()) * r;
        height = static_cast<float>(image->getFullImageHeight()) * r;
        if (fitted) {
            const _woxFloatPoint fit = getImageFitSize({ownWidth, ownHeight}, {width, height});
            width = fit.x;
            height = fit.y;
        }
    }
    const _woxFloatPoint start = coordinateSystem_->getNativePos();
    float x = 0, y = 0;
    // An image that its area positions stands at the area's corner, which a turn takes along the image's own sides.
    if (isPositioned(mapping)) {
        placeTurned(*image, width, height, &x, &y);
    } else {
        calculateIOCAImagePosition(image, &x, &y);
    }
    if (centred) centreInArea(*image, width, height, x, y);
    const char* name = nameOrElse(image->getImgName(), "NoName");
    if (logWants(LogFlag::General)) logImageDetails(*image, name, "IOCA", width, height, x, y);
    implementor_->writeImage(image->getFGColorSpace(), foregroundOf(*ini_, *image), width, height, x, y, image,
                             kNoTransparency, ColorMixType::LeaveAlone, static_cast<unsigned char>(mapping));
    outOfPageBounds(start, coordinateSystem_->getNativePos(), static_cast<uint16_t>(image->getIAxisRot()), name,
                    image->getType());
}

void woxRasterVisitor::centreInArea(woxImageObject& image, float width, float height, float& x, float& y) const {
    const float r = image.scaleTo(coordinateSystem_->getResolution());
    float areaWidth = static_cast<float>(image.getFullImageWidth()) * r;
    float areaHeight = static_cast<float>(image.getFullImageHeight()) * r;
    // The corner is that of the area's extent on the page, which a quarter turn lays the other way.
    if (image.getIAxisRot() % 180 == 90) {
        std::swap(width, height);
        std::swap(areaWidth, areaHeight);
    }
    x += (areaWidth - width) / 2;
    y += (areaHeight - height) / 2;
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
            woxImgDIBPtr kept = bitmapForPage(*processor, ini_->isColor());
            if (!kept) return;
            if (image->getFlip() != woxImgFlip{}) {
                processor->setParameter(WOXIMG_PARAM::FlipImage, image->getFlip());
                if (processor->flip(kept.get()) < 0) {
                    throwMessage(ErrorId::ImageLibraryMessage,
                                 formatText("Error while flipping the image. Image Name:%s  Page Nr:%d",
                                            orEmpty(image->getImgName()), currentPageNo_));
                }
            }
            if (kept->bitCount() <= 8) image->setOPColorTable(kept->palette());
            keepBitmap(*image, input ? *input : _woxImgInfo{}, std::move(kept));
        });
    }
    const int transparent = image->isTransparent() ? static_cast<int>(image->getTransparentIndex()) : kNoTransparency;
    if (logWants(LogFlag::General))
        logImageDetails(*image, nameOrElse(image->getImgName(), "NoName"), "Raster", width, height, x, y);
    implementor_->writeImage(image->getFGColorSpace(), foregroundOf(*ini_, *image), width, height, x, y, image,
                             transparent, ColorMixType::LeaveAlone,
                             static_cast<unsigned char>(image->getMappingOption()));
}

void woxRasterVisitor::displayGOCAImage(woxImageObject* image) {
    if (!image) return;
    if (image->getImageBuffer().empty()) return displaySolidRect(image);
    const float r = image->scaleTo(coordinateSystem_->getResolution());
    const float width = static_cast<float>(image->getFullImageWidth()) * r;
    const float height = static_cast<float>(image->getFullImageHeight()) * r;
    const _woxFloatPoint start = coordinateSystem_->getNativePos();
    createDIB(image);
    const char* name = nameOrElse(image->getImgName(), "NoName");
    if (logWants(LogFlag::General)) logImageDetails(*image, name, "GOCA", width, height, start.x, start.y);
    implementor_->writeImage(image->getFGColorSpace(), foregroundOf(*ini_, *image), width, height, start.x, start.y,
                             image, 0, ColorMixType::LeaveAlone, 0);
    coordinateSystem_->incrementIValue(width);
    coordinateSystem_->incrementBValue(height);
    const _woxFloatPoint end = coordinateSystem_->getNativePos();
    coordinateSystem_->setNativePos(start);
    outOfPageBounds(start, end, static_cast<uint16_t>(image->getIAxisRot()), name, image->getType());
}

void woxRasterVisitor::displaySolidRect(woxImageObject* image) {
    const _woxFloatPoint start = coordinateSystem_->getNativePos();
    float x = 0, y = 0;
    calculateIOCAImagePosition(image, &x, &y);
    const _woxFloatPoint end = coordinateSystem_->getNativePos();
    if (logWants(LogFlag::General)) logEmptyImageBuffer(image->getImgName(), image->getFullImageSize(), x, y);
    implementor_->writeRectangle(start, end, image->getFGColorSpace(), foregroundOf(*ini_, *image), true);
    outOfPageBounds(start, end, static_cast<uint16_t>(image->getIAxisRot()), image->getImgName(), image->getType());
}

void woxRasterVisitor::displayDIBImage(woxImageObject* image) {
    if (!image) return;
    if (image->getOPImageBuffer().empty() && !image->getImgBandData()) image->createOPImageForTIFF();
    const float r = image->scaleTo(coordinateSystem_->getResolution());
    const float width = static_cast<float>(image->getFullImageWidth()) * r;
    const float height = static_cast<float>(image->getFullImageHeight()) * r;
    const _woxFloatPoint start = coordinateSystem_->getNativePos();
    float x = 0, y = 0;
    calculateIOCAImagePosition(image, &x, &y);
    implementor_->writeImage(image->getFGColorSpace(), foregroundOf(*ini_, *image), width, height, x, y, image,
                             kNoTransparency, ColorMixType::LeaveAlone, 0);
    outOfPageBounds(start, coordinateSystem_->getNativePos(), static_cast<uint16_t>(image->getIAxisRot()),
                    image->getImgName(), image->getType());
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
    if (!container || skipPageContent_) return 0;
    if (container->isSFObject()) return writeSFContainerObject(container);
    if (!container->getOPImgInfo()) return 0;
    const _woxImgInfo& output = *container->getOPImgInfo();
    const float pageUnits = static_cast<float>(pageResolution_ ? pageResolution_ : 240);
    const float units = container->getUnitsPerInch() ? container->getUnitsPerInch() : pageUnits;
    float width = pageUnits * (static_cast<float>(container->getSize().cx) / units);
    float height = pageUnits * (static_cast<float>(container->getSize().cy) / units);
    float k = coordinateSystem_->getResolution() / units;
    const auto mapping = static_cast<woxMappingOption>(container->getMappingOption());
    if (isPositioned(mapping)) {
        _woxFloatPoint objectEnd{}, imageEnd{};
        getObjImgEndPt(container, &objectEnd, &imageEnd);
        if (objectEnd.x >= imageEnd.x && objectEnd.y >= imageEnd.y) {
            // At the image's own size; the height at its vertical resolution, unless it has none.
            const float xRes = output.xResolution > 0 ? static_cast<float>(output.xResolution) : pageUnits;
            const float yRes = output.yResolution > 0 ? static_cast<float>(output.yResolution) : xRes;
            width = static_cast<float>(output.width) * pageUnits / xRes;
            height = static_cast<float>(output.height) * pageUnits / yRes;
            k = 1;
        } else {
            logLine(LogFlag::Detail, mapping == woxMappingOption::Position
                                         ? "Warning! Image size is bigger than Object size."
                                         : "Warning! Trimming not handled.");
        }
    }
    // The page's own axes, not those that the last text turned them to, place the container.
    coordinateSystem_->setAxisRotations(0, 90);
    const _woxFloatPoint start = coordinateSystem_->translatePoint(container->getNativeAbsPos());
    container->setRotation(container->getIAxisRot(), woxGraphicObject::rotation::Clockwise);
    const float dw = static_cast<float>(container->getSize().cx) * k;
    const float dh = static_cast<float>(container->getSize().cy) * k;
    const _woxFloatPoint at = turnedCorner(*container, start, dw, dh, false);
    logContainerImage(*container, width, height, at);
    implementor_->writeImage(container->getOPImageBuffer(), static_cast<float>(output.width),
                             static_cast<float>(output.height), container->getFGColorSpace(),
                             foregroundOf(*ini_, *container), width, height, at.x, at.y, container, kNoTransparency,
                             ColorMixType::LeaveAlone, 0);
    return 1;
}

int woxRasterVisitor::writeSFContainerObject(woxContainerObject* container) {
    if (!container || skipPageContent_ || !container->getOPImgInfo()) return 0;
    const _woxImgInfo& output = *container->getOPImgInfo();
    const float pageUnits = static_cast<float>(pageResolution_ ? pageResolution_ : 240);
    const float units = container->getUnitsPerInch() ? container->getUnitsPerInch() : pageUnits;
    const tagSIZE presentation = container->getPresentationSize();
    const float shownWidth = static_cast<float>(presentation.cx >= 1 ? presentation.cx : container->getSize().cx);
    const float shownHeight = static_cast<float>(presentation.cy >= 1 ? presentation.cy : container->getSize().cy);
    const float width = pageUnits * (shownWidth / units);
    const float height = pageUnits * (shownHeight / units);
    const _woxFloatPoint start = container->getNativeAbsPos();
    container->setRotation(container->getIAxisRot(), woxGraphicObject::rotation::Clockwise);
    coordinateSystem_->setAxisRotations(container->getIAxisRot(), container->getBAxisRot());
    const float r = coordinateSystem_->getResolution() / units;
    const float dw = static_cast<float>(container->getSize().cx) * r;
    const float dh = static_cast<float>(container->getSize().cy) * r;
    const _woxFloatPoint at = turnedCorner(*container, start, dw, dh, true);
    const int transparent =
        container->isTransparent() ? static_cast<int>(container->getTransparentIndex()) : kNoTransparency;
    logContainerImage(*container, width, height, at);
    implementor_->writeImage(container->getOPImageBuffer(), static_cast<float>(output.width),
                             static_cast<float>(output.height), container->getFGColorSpace(),
                             foregroundOf(*ini_, *container), width, height, at.x, at.y, container, transparent,
                             ColorMixType::LeaveAlone, 0);
    return 1;
}

// The top-left corner of a turned container's area. The axes of a script's container turn with it, so every move
// goes forward along them.
_woxFloatPoint woxRasterVisitor::turnedCorner(woxContainerObject& container, _woxFloatPoint start, float dw, float dh,
                                              bool turnedAxes) {
    const float sign = turnedAxes ? 1.0F : -1.0F;
    _woxFloatPoint at = start;
    coordinateSystem_->setNativePos(start);
    switch (container.getIAxisRot() % 360) {
    case 90:
        coordinateSystem_->incrementIValue(sign * dh);
        coordinateSystem_->incrementBValue(dw);
        at.x = coordinateSystem_->getNativeXPos();
        break;
    case 180:
        coordinateSystem_->incrementIValue(sign * dw);
        coordinateSystem_->incrementBValue(sign * dh);
        at = coordinateSystem_->getNativePos();
        break;
    case 270:
        coordinateSystem_->incrementIValue(dh);
        coordinateSystem_->incrementBValue(sign * dw);
        at.y = coordinateSystem_->getNativeYPos();
        break;
    default: break;
    }
    coordinateSystem_->setNativePos(start);
    return at;
}

void woxRasterVisitor::logContainerImage(woxContainerObject& container, float width, float height, _woxFloatPoint at) {
    const _woxImgInfo* input = container.getIPImgInfo();
    const _woxImgInfo* output = container.getOPImgInfo();
    if (!input || !output || !logWants(LogFlag::Detail)) return;
    const float resolution = coordinateSystem_->getResolution();
    const char* name = nameOrElse(container.getName(), "NoName");
    const auto mapping = mappingName(static_cast<woxMappingOption>(container.getMappingOption()));
    const auto rotation = static_cast<int>(container.getIAxisRot());
    logInputImageDetails(name, static_cast<float>(input->width), static_cast<float>(input->height), width, height, at.x,
                         at.y, mapping, input, resolution, resolution, "Container Object", 0, rotation);
    logOutputImageDetails(name, static_cast<float>(output->width), static_cast<float>(output->height), width, height,
                          at.x, at.y, mapping, output, resolution, resolution, compressionOf(output),
                          output->bitsPerPixel, 0, rotation);
}
