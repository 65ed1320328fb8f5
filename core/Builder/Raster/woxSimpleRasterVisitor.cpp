#include "core/Builder/Raster/woxSimpleRasterVisitor.h"

#include <algorithm>
#include <chrono>

#include "core/Base/Config/woxIniRecords.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxMedia.h"
#include "core/DataStructures/Document/woxPage.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Image/woxImageSupport.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

woxSimpleRasterVisitor::woxSimpleRasterVisitor(woxIni& settings, woxOutputCounts& counts)
    : woxPassiveVisitor(settings, counts) {
    setVisitorType("SimpleRaster");
}

woxSimpleRasterVisitor::~woxSimpleRasterVisitor() = default;

void woxSimpleRasterVisitor::createImgProcInstance(const char* fileName) {
    imageFile_.open(*ini_, fileName, documentName_.get(), outputFileNumber_);
}

int woxSimpleRasterVisitor::initializeDoc(woxDocument* document) {
    setPageCount(0);
    woxVisitor::initializeDoc(document);
    if (!ini_->isSinglePageOutput()) createImgProcInstance(getOutputFileName());
    documentNameRef_ = documentName_.get();
    initialized_ = true;
    return 1;
}

void woxSimpleRasterVisitor::initializePage(woxPage* page) {
    if (!initialized_) return;
    ++currentPageNo_;
    setPageCount(getPageCount() + 1);
    resetPageOffset();
    woxVisitor::initializePage(page);
    if (!page) return;
    if (ini_->isSinglePageOutput()) {
        createImgProcInstance(
            (std::string(orEmpty(ini_->getOutputFilePath())) + orEmpty(page->getOutputFilename())).c_str());
    }
    if (page->getType() == woxPage::Type::IPS) {
        woxMedia& media = page->getMedia();
        pageWidth_ = media.getWidth();
        pageHeight_ = media.getHeight();
        pageResolution_ = media.getResolution() ? media.getResolution() : 240;
    }
    pageWidth_ = std::max<int64_t>(pageWidth_, static_cast<int64_t>(page->getMediumWidth()));
    pageHeight_ = std::max<int64_t>(pageHeight_, static_cast<int64_t>(page->getMediumHeight()));
    rotation_ = choosePageRotation(page->getRotation());
    if (logWants(LogFlag::General)) logContainerBegin(page);
}

bool woxSimpleRasterVisitor::passThrough(woxImageObject& image) {
    const bool colour = ini_->isColor();
    if (!image.isPassable(ini_->getOutputFormat(), ini_->getFormatType(), colour)) return false;
    const _woxImgInfo* info = image.getCompressedDataInfo();
    if (!info) return false;
    // A threshold cannot be applied to compressed data; a deeper image takes the bitmap path to get it.
    if (currentPage_ && currentPage_->getThreshold() && info->bitsPerPixel > 1) return false;
    imageFile_.addEncodedPage(*info, image.getCompressedData(), ini_->getPageResolution());
    if (logWants(LogFlag::General)) {
        logImageLine(info->width, info->height);
        if (currentPage_) logContainerEnd(currentPage_);
    }
    return true;
}

float woxSimpleRasterVisitor::millimetres(long pixels) const {
    constexpr float kMillimetresPerInch = 25.4F;
    return static_cast<float>(pixels) * kMillimetresPerInch / static_cast<float>(ini_->getPageResolution());
}

void woxSimpleRasterVisitor::logImageLine(int width, int height) const {
    logText(LogFlag::General, "\n-->Image, ImgSize=(W:%d[%0.2fmm], H:%d[%0.2fmm]), Type=%s, BPP=%d, Resolution=%d",
            width, millimetres(width), height, millimetres(height),
            woxImgUtils::getEncodeTypeName(ini_->getFormatType()), getOutputBPP(ini_->getFormatType(), ini_->isColor()),
            ini_->getPageResolution());
}

void woxSimpleRasterVisitor::logResize(bool scaled, const _woxImgDIB& before, const _woxImgDIB& after,
                                       WOXIMG_IPM filter, std::chrono::steady_clock::time_point began) const {
    if (!logWants(LogFlag::All)) return;
    const long elapsed = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count());
    const std::string name = formatText("Page%d", currentPageNo_);
    const char* type = woxImgUtils::getEncodeTypeName(ini_->getFormatType());
    const char* filterName = woxImgUtils::getResizeFilterName(filter);
    // A scaled image has two blanks before its new size.
    logText(LogFlag::All,
            "\n-->ImageResized, ImageName=%s, OldImgSize=(W:%d[%0.2fmm], H:%d[%0.2fmm]),%sNewImgSize=(W:%d[%0.2fmm], "
            "H:%d[%0.2fmm]), Type=%s, BPP=%d, Resolution=%d, ResizeFilterName=%s, TimeTaken=%ld(ms)",
            name.c_str(), before.width(), millimetres(before.width()), before.height(), millimetres(before.height()),
            scaled ? "  " : " ", after.width(), millimetres(after.width()), after.height(), millimetres(after.height()),
            type, after.bitCount(), ini_->getPageResolution(), filterName, elapsed);
}

int woxSimpleRasterVisitor::writeImageObject(woxImageObject* image) {
    if (!initialized_ || !image || !imageFile_.isOpen()) return 0;
    if (passThrough(*image)) return 1;

    if (image->getImageBuffer().empty()) throwMessage(ErrorId::EmptyImageBuffer);
    if (image->getImageType() != WOXIMG_IMGTYPE::Dib) {
        logLine(LogFlag::General, "\n-->\"%s\" Image type is not supported in Non Coded output",
                woxImgProcessor::getImageTypeName(image->getImageType()));
        return 0;
    }
    woxImgDIBPtr bitmap = callImageLibrary([&] { return woxImgDIBUtils::copyDIB(image->takeImageBuffer()); });
    const bool oneBit = bitmap->bitCount() == 1;
    if (logWants(LogFlag::General)) {
        const _woxImgInfo* input = image->getIPImgInfo();
        logText(LogFlag::General,
                "\n==>Image=%s, ImgSize=(W:%d[%0.2fmm], H:%d[%0.2fmm]), Type=%s, BPP=%d, Resolution=%d",
                formatText("Page%d", currentPageNo_).c_str(), bitmap->width(), millimetres(bitmap->width()),
                bitmap->height(), millimetres(bitmap->height()), "DIB", bitmap->bitCount(),
                input ? input->xResolution : ini_->getPageResolution());
    }

    callImageLibrary([&] {
        fitToOutputSize(bitmap);
        scaleByOutputScale(bitmap);
        const bool thresholded = !oneBit && applyPageThreshold(bitmap);
        turnByPageRotation(bitmap);
        encode(*image, *bitmap, thresholded || oneBit);
    });
    if (logWants(LogFlag::General)) {
        logImageLine(bitmap->width(), bitmap->height());
        if (currentPage_) logContainerEnd(currentPage_);
    }
    return 1;
}

void woxSimpleRasterVisitor::fitToOutputSize(woxImgDIBPtr& bitmap) const {
    const _woxFloatPoint outputSize = ini_->getOutputSize();
    if (outputSize.x <= 0 && outputSize.y <= 0) return;
    const _woxFloatPoint target = getResizeInfo(bitmap->width(), bitmap->height());
    const tagSIZE to{static_cast<long>(woxUtils::round(target.x)), static_cast<long>(woxUtils::round(target.y))};
    const tagSIZE from{bitmap->width(), bitmap->height()};
    const WOXIMG_IPM filter = resizeFilterFor(*ini_, from, to);
    if ((to.cx == from.cx && to.cy == from.cy) || static_cast<int>(filter) == 0) return;
    const auto began = std::chrono::steady_clock::now();
    if (auto resized = woxImgProcessor::resize("dezuzuze", bitmap.get(), static_cast<int>(to.cx),
                                               static_cast<int>(to.cy), filter)) {
        logResize(false, *bitmap, *resized, filter, began);
        bitmap = std::move(resized);
    }
}

void woxSimpleRasterVisitor::scaleByOutputScale(woxImgDIBPtr& bitmap) const {
    const auto began = std::chrono::steady_clock::now();
    if (auto scaled = scalePageBitmap(bitmap.get(), ini_->getOutputScale())) {
        const _ScaleSize* scale = ini_->getOutputScale();
        const WOXIMG_IPM filter = scale && scale->condition == _ScaleSize::Condition::GreaterThan
                                      ? ini_->getShrinkResizeFilter()
                                      : ini_->getStretchResizeFilter();
        logResize(true, *bitmap, *scaled, filter, began);
        bitmap = std::move(scaled);
    }
}

bool woxSimpleRasterVisitor::applyPageThreshold(woxImgDIBPtr& bitmap) const {
    if (!currentPage_ || !currentPage_->getThreshold() || currentPage_->getThresholdLevel() < 1 ||
        currentPage_->getThresholdLevel() > kAdaptiveThreshold) {
        return false;
    }
    auto result = thresholdPageBitmap(bitmap.get(), currentPage_->getThresholdLevel());
    if (!result) return false;
    bitmap = std::move(result);
    return true;
}

void woxSimpleRasterVisitor::turnByPageRotation(woxImgDIBPtr& bitmap) {
    if (rotation_ == 0 || rotation_ == 360) return;
    const int turn = getOutputRotation(bitmap->width(), bitmap->height());
    const WOXIMG_IPM filter =
        static_cast<int>(ini_->getRotationFilter()) > 0 ? ini_->getRotationFilter() : WOXIMG_IPM{};
    if (turn == 0) return;
    auto rotated = imageFile_.processor().rotateDIB(bitmap.get(), static_cast<WOXIMG_ROTATION>(turn), filter);
    if (!rotated) return;
    bitmap = std::move(rotated);
    logText(LogFlag::All, "\n-->ImageRotated, ImgSize=(W:%d[%0.2fmm], H:%d[%0.2fmm]), Type=%s, BPP=%d, Resolution=%d",
            bitmap->width(), millimetres(bitmap->width()), bitmap->height(), millimetres(bitmap->height()),
            woxImgUtils::getEncodeTypeName(ini_->getFormatType()), bitmap->bitCount(), ini_->getPageResolution());
}

void woxSimpleRasterVisitor::encode(const woxImageObject& image, _woxImgDIB& bitmap, bool blackAndWhite) {
    woxImgProcessor& processor = imageFile_.processor();
    processor.setParameter(WOXIMG_PARAM::ColorSpace, ini_->isColor() ? WOXIMG_COLORSPACE::Rgb
                                                     : blackAndWhite ? WOXIMG_COLORSPACE::BlackWhite
                                                                     : WOXIMG_COLORSPACE::GrayScale);
    processor.setParameter(WOXIMG_PARAM::JpegQuality, ini_->getJPEGQuality());
    // The encoders take this as the row width, so it is always that of the bitmap they get.
    processor.setParameter(WOXIMG_PARAM::OutputWidth, bitmap.width());
    setResolution(processor, ini_->getPageResolution(), ini_->getPageResolution());
    processor.setParameter(WOXIMG_PARAM::Photometric, ini_->isCustomer("MonoPDFRenderer")
                                                          ? WOXIMG_PHOTOMETRIC::WhiteIsZero
                                                          : WOXIMG_PHOTOMETRIC::BlackIsZero);
    if (ini_->isBWSamplerDither()) processor.setParameter(WOXIMG_PARAM::DitherMethod, ini_->getDitherMethodId());
    processor.setParameter(WOXIMG_PARAM::SwapRgbToBgr, 1);
    if (image.getFlip() != woxImgFlip{}) processor.setParameter(WOXIMG_PARAM::FlipImage, image.getFlip());
    imageFile_.onFile([&] {
        processor.pageInitialize(nullptr);
        processor.encode(&bitmap);
        processor.pageFinalize();
    });
}

void woxSimpleRasterVisitor::finalizePage() {
    if (!initialized_) return;
    if (ini_->isSinglePageOutput()) saveImage();
    rotation_ = -1;
}

void woxSimpleRasterVisitor::finalizeDoc() {
    if (!initialized_) return;
    woxVisitor::finalizeDoc();
    setPageCount(0);
}

void woxSimpleRasterVisitor::saveImage() {
    imageFile_.save(*ini_, *this);
}

void woxSimpleRasterVisitor::cleanup() {
    imageFile_.close(*ini_, *this);
    initialized_ = false;
}

int woxSimpleRasterVisitor::getOutputBPP(WOXIMG_ENCODETYPE type, bool colour) {
    using enum WOXIMG_ENCODETYPE;
    switch (type) {
    case TiffUncompressed:
    case TiffCcittRle:
    case TiffJpeg:
    case TiffLzw:
    case TiffPackBits:
    case Jpeg:
    case Bmp:
    case Dib:
    case Png:
    case Pcx: return colour ? 24 : 8;
    case Gif: return 8;
    case TiffG3_1D:
    case TiffG3_2D:
    case TiffG4: return 1;
    default: return 0;
    }
}
