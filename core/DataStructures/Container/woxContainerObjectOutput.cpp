// The output image of a container, and the part of it that an include shows.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/Base/Config/woxSwitches.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Container/woxContainerImageEncoding.h"
#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/DataStructures/Image/woxImageHandle.h"
#include "core/DataStructures/Image/woxImageSupport.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"

namespace {

enum class Route { None, PDF, Raster };

Route routeFor(const char* visitorType) {
    const auto isAnyOf = [type = orEmpty(visitorType)](std::initializer_list<const char*> names) {
        return std::ranges::any_of(names, [type](const char* name) { return equalsIgnoringCase(type, name); });
    };
    if (isAnyOf({"pdf", "pdfa"})) return Route::PDF;
    if (isAnyOf({"raster", "simpleraster", "png", "jpg", "tif", "gif"})) return Route::Raster;
    return Route::None;
}

int rasterizingDepthFor(const woxIni& ini, Route route) {
    const WOXIMG_ENCODETYPE format = ini.getFormatType();
    const bool bilevelFormat = format == WOXIMG_ENCODETYPE::TiffG3_1D || format == WOXIMG_ENCODETYPE::TiffG4 ||
                               format == woxIni::kFormatTypeBW;
    if (route == Route::None || (route == Route::Raster && bilevelFormat)) return 1;
    if (ini.isCustomer(switches::kMonoPDFRenderer)) return 1;
    return ini.isColor() ? 24 : 8;
}

bool isConvertible(WOXIMG_IMGTYPE type) {
    using enum WOXIMG_IMGTYPE;
    return type == Jpeg || type == Tiff || type == Bmp || type == Pcx || type == Png || type == Gif;
}

bool holdsRows(const woxContainerImage* image) {
    return image && image->info.compression == WOXIMG_COMPRESSION::Uncompressed && !image->data.empty();
}

woxContainerImage cut(const woxContainerImage& rows, tagSIZE size) {
    tagSIZE whole{rows.info.width, rows.info.height};
    woxContainerImage part;
    part.data = woxUtils::trimDIBImage(rows.data, rows.info.bitsPerPixel, &whole, size);
    part.colorTable = rows.colorTable;
    part.info = rows.info;
    // Not the width that fills the last byte of a row: where 0 is black, those pixels would show as a stripe.
    part.info.width = static_cast<int>(std::min<long>(size.cx, rows.info.width));
    part.info.height = static_cast<int>(whole.cy);
    return part;
}

/// The origin of an include's content that asks for the object's own, which a container holds none of.
constexpr uint16_t kDefaultContentOrigin = 0xFFFF;

int offsetOf(uint16_t contentOrigin) {
    return contentOrigin == kDefaultContentOrigin ? 0 : contentOrigin;
}

void removeFileOf(const woxContainerImage& image) {
    if (!image.file.empty()) std::remove(image.file.c_str());
}

}  // namespace

// Making the output image

void woxContainerObject::createOPImage(woxVisitor* visitor) {
    if (!visitor) return;
    const Route route = routeFor(visitor->getVisitorType());
    if (isPDF()) {
        if (isMultiPagePDF()) switchPage();
        // An output that draws no image goes on without one when the page cannot be rasterised; the log says why.
        if (!output_ && route == Route::None) tryRasterizedPage(rasterizingDepthFor(settings_, route));
        if (!output_ && route != Route::None) requireRasterizedPage(rasterizingDepthFor(settings_, route));
    }
    if (route == Route::PDF) createOPImageForPDF(settings_.getOutputFormat());
    if (route == Route::Raster) createOPImageForTIFF();
}

void woxContainerObject::createOPImageForPDF(OutputFormat) {
    if (!isImage() && !isPDF()) return;
    if (output_) {
        chkAndCreateTrimImage(nullptr);
    } else {
        callImageLibrary([this] {
            const std::unique_ptr<woxImgProcessor> processor = openForOutput();
            if (chkAndCreateTrimImage(processor.get()) != kNotTrimmed) return;
            storeOutput(encodeForPDF(settings_, *processor, *inputInfo_, isTransparentPDF()));
        });
    }
    takeMissingSizeFromImage();
}

void woxContainerObject::createOPImageForTIFF() {
    if (!isImage() && !isPDF()) return;
    if (!output_) {
        callImageLibrary([this] {
            const std::unique_ptr<woxImgProcessor> processor = openForOutput();
            storeOutput(encodeForRaster(*processor, *inputInfo_, name_.orElse("null"), settings_.isColor()));
        });
    }
    takeMissingSizeFromImage();
}

/// Also takes the input description anew, since each page of a PDF has its own.
std::unique_ptr<woxImgProcessor> woxContainerObject::openForOutput() {
    std::unique_ptr<woxImgProcessor> processor = openData();
    if (!processor) processor = std::make_unique<woxImgProcessor>(woxByteSpan());  // It raises the library's error.

    _woxImgInfo input = *processor->getInfo();
    if (!isConvertible(input.imageType)) {
        throwMessage(ErrorId::UnsupportedContainerImageType, woxImgProcessor::getImageTypeName(input.imageType));
    }
    if (input.bitsPerPixel == 0 && rasterBitsPerPixel_ > 0) input.bitsPerPixel = rasterBitsPerPixel_;
    inputInfo_ = input;
    return processor;
}

void woxContainerObject::takeMissingSizeFromImage() {
    if (!output_ || (hasSize() && !sizeIsFromImage_)) return;
    size_ = {output_->info.width, output_->info.height};
    sizeIsFromImage_ = true;
    setUnitsPerInch(saturatingCast<uint16_t>(resolutionOf(output_->info)));
}

// Keeping it

void woxContainerObject::storeOutput(woxContainerImage image) {
    if (image.data.empty()) {
        warnLineAndLog(LogFlag::General,
                       "Warning! Container Object <%s> has %d bits per pixel and cannot be presented.",
                       name_.orElse(""), image.info.bitsPerPixel);
    }
    if (image.info.xResolution <= 0) image.info.xResolution = image.info.yResolution = resolutionOf(image.info);
    if (belongsOnDisk()) moveToDisk(image);
    setOutput(&(pages_[currentPage_] = std::move(image)));
}

void woxContainerObject::addOutputBuffer(int page, woxBytes data, const _woxImgInfo* info) {
    if (page < 0 || data.empty() || !info) return;
    woxContainerImage& entry = pages_[page];
    removeFileOf(entry);
    entry = {*info, std::move(data), colorTable_, {}};
    setOutput(&entry);
}

/// The data of a PDF stays in its own file, so only the setting tells.
bool woxContainerObject::belongsOnDisk() const {
    return savedToDisk_ || (isPDF() && settings_.isSaveOCDataOnDisk());
}

void woxContainerObject::moveToDisk(woxContainerImage& image) {
    if (image.data.empty()) return;
    image.file = requireTempFile(nullptr, image.data);
    image.data = woxBytes();
    savedToDisk_ = true;
}

void woxContainerObject::setOutput(woxContainerImage* image) {
    dropTrimImage();
    output_ = image;
    transparency_ = {};
    if (image && image->info.transparent) {
        transparency_ = {true, image->info.transparencyType, image->info.transparentColor,
                         image->info.transparentColorIndex};
    }
    presentationChanged();
}

void woxContainerObject::presentationChanged() {
    const woxContainerImage* image = getPresentedImage();
    setColorTable(image ? std::span(image->colorTable) : std::span<const _woxRGBQuad>());
    handle_.reset();
}

woxByteSpan woxContainerObject::getPresentedData(woxBytes& storage) const {
    const woxContainerImage* image = getPresentedImage();
    if (!image) return {};
    if (image->file.empty()) return image->data;

    std::optional<woxBytes> content = woxUtils::readFile(image->file.c_str());
    if (!content) throwMessage(ErrorId::FileOpenFailed, image->file, std::strerror(errno));
    return storage = std::move(*content);
}

woxContainerImage& woxContainerObject::currentOutput() {
    if (!output_) output_ = &pages_[currentPage_];
    return *output_;
}

void woxContainerObject::setOPImgInfo(const _woxImgInfo* info) {
    if (info) {
        currentOutput().info = *info;
    } else if (output_) {
        removeFileOf(*output_);
        std::erase_if(pages_, [this](const auto& entry) { return &entry.second == output_; });
        setOutput(nullptr);
    }
}

void woxContainerObject::setOPImageBuffer(woxBytes data) {
    if (!data.empty()) currentOutput().data = std::move(data);
}

void woxContainerObject::setOPImageLength(size_t length) {
    if (output_) output_->data.resize(length);
}

// Trimming

tagSIZE woxContainerObject::getTrimSize() const {
    if (woxMappingOption{mappingOption_} != woxMappingOption::PositionAndTrim || !inputInfo_) return {};
    if (!hasSize() || sizeIsFromImage_) return {};
    // The input description of a PDF is that of the page that was rasterised last.
    const _woxImgInfo& image = isPDF() && output_ ? output_->info : *inputInfo_;
    return woxUtils::getTrimSize({image.width, image.height}, resolutionOf(image), size_, getUnitsPerInch(),
                                 woxOrientation{getIAxisRot()}, offsetOf(xContentOrigin_), offsetOf(yContentOrigin_));
}

woxContainerObject::TrimResult woxContainerObject::chkAndCreateTrimImage(woxImgProcessor* processor) {
    const tagSIZE size = getTrimSize();
    if (size.cx == 0 && size.cy == 0) {
        dropTrimImage();
        return kNotTrimmed;
    }
    if (trim_ && trim_->info.width == size.cx && trim_->info.height == size.cy) return kTrimIsCurrent;
    if (!output_ && !processor) return kNotTrimmed;

    woxContainerImage part;
    if (holdsRows(output_)) {
        part = cut(*output_, size);
    } else {
        woxContainerImage rows = decodeForTrimming(processor);
        part = cut(rows, size);
        if (!output_) storeOutput(std::move(rows));
    }
    if (belongsOnDisk()) moveToDisk(part);
    dropTrimImage();
    trim_ = std::move(part);
    presentationChanged();
    return kTrimMade;
}

woxContainerImage woxContainerObject::decodeForTrimming(woxImgProcessor* processor) {
    return callImageLibrary([&] {
        std::unique_ptr<woxImgProcessor> opened;
        if (!processor) {
            if (isPDF()) requireRasterizedPage(rasterBitsPerPixel_);
            opened = openForOutput();
            processor = opened.get();
        }
        _woxImgInfo input = *inputInfo_;
        if (input.xResolution <= 0) input.xResolution = input.yResolution = resolutionOf(input);
        setResolution(*processor, input.xResolution, input.yResolution);
        processor->setParameter(WOXIMG_PARAM::ColorSpace, rgbOrGray(settings_));
        return decodeToRows(*processor, input);
    });
}

void woxContainerObject::dropTrimImage() {
    if (!trim_) return;
    removeFileOf(*trim_);
    trim_.reset();
    presentationChanged();
}

void woxContainerObject::setTrimImgInfo(const _woxImgInfo* info) {
    if (!info) return dropTrimImage();
    (trim_ ? *trim_ : trim_.emplace()).info = *info;
}

void woxContainerObject::setTrimImageBuffer(woxBytes data) {
    if (trim_ || !data.empty()) (trim_ ? *trim_ : trim_.emplace()).data = std::move(data);
}

void woxContainerObject::setTrimImageLength(size_t length) {
    if (trim_) trim_->data.resize(length);
}
