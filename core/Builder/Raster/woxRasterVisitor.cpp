#include "core/Builder/Raster/woxRasterVisitor.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "core/Base/Config/woxIniRecords.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/Composite/woxImagePassThrough.h"
#include "core/Builder/Raster/woxGDImplementor.h"
#include "core/DataStructures/Content/woxReferenceObject.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxMedia.h"
#include "core/DataStructures/Document/woxPage.h"
#include "core/DataStructures/Document/woxRasterPage.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePageUsedChar.h"
#include "core/DataStructures/Fonts/woxFontLog.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Image/woxImageSupport.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

namespace {

constexpr long kDefaultUnitsPerInch = 240;

bool pageLogging() {
    return logWants(LogFlag::General);
}

long millisecondsSince(std::chrono::steady_clock::time_point began) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count());
}

WOXIMG_ROTATION toLibraryRotation(int degrees) {
    return static_cast<WOXIMG_ROTATION>(degrees);
}

}  // namespace

woxRasterVisitor::woxRasterVisitor(woxIni& settings, woxOutputCounts& counts) : woxVisitor(settings, counts) {
    implementor_ = getRMImp();
    setVisitorType("Raster");
}

woxRasterVisitor::~woxRasterVisitor() = default;

std::unique_ptr<woxRasterImplementor> woxRasterVisitor::getRMImp() {
    return std::make_unique<woxGDImplementor>(this, *ini_, *coordinateSystem_);
}

void woxRasterVisitor::initialize() {
    woxVisitor::initialize();
    if (implementor_) implementor_->setCoordinateSystem(*coordinateSystem_);
}

void woxRasterVisitor::createImgProcInstance(const char* fileName) {
    imageFile_.open(*ini_, fileName, documentName_.get(), outputFileNumber_);
}

bool woxRasterVisitor::isProcessable(const _woxImgInfo* info) {
    return info && info->compression == WOXIMG_COMPRESSION::Uncompressed;
}

int woxRasterVisitor::initializeDoc(woxDocument* document) {
    if (!implementor_) return -1;
    documentPageNo_ = 0;
    woxVisitor::initializeDoc(document);
    if (operatingAs() == OperationMode::OutputEngine && !ini_->isSinglePageOutput()) {
        createImgProcInstance(getOutputFileName());
    }
    documentNameRef_ = documentName_.get();
    implementor_->initializeDoc();
    initialized_ = true;
    skipPageContent_ = pagePassThrough_ = false;
    return 1;
}

void woxRasterVisitor::initializePage(woxPage* page) {
    if (!initialized_) return;
    skipPageContent_ = pagePassThrough_ = false;
    const bool colour = ini_->isColor();
    const WOXIMG_ENCODETYPE encodeType = ini_->getFormatType();
    ++currentPageNo_;
    ++documentPageNo_;
    resetPageOffset();
    woxVisitor::initializePage(page);
    loggedColourSpace_ = woxColorSpace::None;
    loggedColour_ = 0;

    bool trueColour = colour;
    if (operatingAs() == OperationMode::OutputEngine) {
        if (ini_->isSinglePageOutput() && page) {
            createImgProcInstance(
                (std::string(orEmpty(ini_->getOutputFilePath())) + orEmpty(page->getOutputFilename())).c_str());
        }
        trueColour = colour && (encodeType == WOXIMG_ENCODETYPE::Jpeg || encodeType == WOXIMG_ENCODETYPE::TiffJpeg);
    }

    int colourDepth = 1;
    if (page && (page->getType() == woxPage::Type::Ptoca || page->getType() == woxPage::Type::IPS)) {
        woxMedia& media = page->getMedia();
        pageWidth_ = media.getWidth();
        pageHeight_ = media.getHeight();
        pageResolution_ = media.getResolution();
        colourDepth = media.getColorDepth();
        if (page->getType() == woxPage::Type::IPS) {
            auto* ips = dynamic_cast<woxIPSPage*>(page);
            const woxPage::Type kind = ips ? ips->getSubType() : woxPage::Type::None;
            if (pageResolution_ == 0) pageResolution_ = kind == woxPage::Type::LineData ? 72 : kDefaultUnitsPerInch;
            if (auto* raster = dynamic_cast<woxRasterPage*>(page)) {
                const float rx = raster->getResolutionX() ? raster->getResolutionX() : 240.0F;
                const float ry = raster->getResolutionY() ? raster->getResolutionY() : 240.0F;
                pageWidth_ = static_cast<long>(static_cast<float>(pageResolution_) *
                                               (static_cast<float>(media.getWidth()) / rx));
                pageHeight_ = static_cast<long>(static_cast<float>(pageResolution_) *
                                                (static_cast<float>(media.getHeight()) / ry));
            }
            if (kind == woxPage::Type::PDF && isPassThroughPage(*page)) skipPageContent_ = pagePassThrough_ = true;
        }
    }
    if (pageResolution_ == 0) pageResolution_ = kDefaultUnitsPerInch;
    if (page) {
        pageWidth_ = std::max<int64_t>(pageWidth_, static_cast<int64_t>(page->getMediumWidth()));
        pageHeight_ = std::max<int64_t>(pageHeight_, static_cast<int64_t>(page->getMediumHeight()));
    }

    rotation_ = choosePageRotation(page ? page->getRotation() : -1);

    if (!pagePassThrough_) {
        implementor_->setSolidText(dithersToBlackAndWhite(page));
        const woxPage::BackgroundColor background = page ? page->getBackgroundColor() : woxPage::BackgroundColor{};
        implementor_->initializePage(static_cast<long>(pageWidth_), static_cast<long>(pageHeight_),
                                     static_cast<long>(pageResolution_), ini_->getPageResolution(), background.space,
                                     background.value, colourDepth, trueColour, rotation_, currentPageNo_);
    }
    if (page && pageLogging()) logContainerBegin(page);
}

void woxRasterVisitor::setCoordinateSystemAxisOrigin() {
    if (implementor_) implementor_->setCoordinateSystemAxisOrigin(coordinateSystem_);
}

void woxRasterVisitor::finalizePage() {
    if (!initialized_) return;
    const woxScopeExit endOfPage([this] { rotation_ = -1; });
    if (pagePassThrough_ && currentPage_ && currentPage_->getType() == woxPage::Type::IPS) {
        writePassThroughPage();
        return;
    }

    resizePageImage();
    implementor_->finalizePage();
    _woxImgDIB* bitmap = implementor_->getPageDIB();
    if (!bitmap) return implementor_->deletePageObjects();

    woxImgDIBPtr thresholded;
    if (currentPage_ && currentPage_->getThresholdLevel() >= 1 &&
        currentPage_->getThresholdLevel() <= kAdaptiveThreshold) {
        thresholded = thresholdPageBitmap(bitmap, currentPage_->getThresholdLevel());
    }

    if (operatingAs() == OperationMode::RasterEngine) {
        if (thresholded) {
            pageDIB_ = std::move(thresholded);
            implementor_->deletePageObjects();
        } else {
            pageDIB_.reset(bitmap);
            implementor_->unlinkPageObjects();
        }
        return;
    }

    encodePage(thresholded ? *thresholded : *bitmap, thresholded != nullptr);
    if (currentPage_ && pageLogging()) logContainerEnd(currentPage_);
    if (ini_->isSinglePageOutput()) saveImage();
    implementor_->deletePageObjects();
}

void woxRasterVisitor::resizePageImage() {
    const long unitsPerInch = pageResolution_ > 0 ? static_cast<long>(pageResolution_) : kDefaultUnitsPerInch;
    const int resolution = ini_->getPageResolution();
    const long width = static_cast<long>(pageWidth_), height = static_cast<long>(pageHeight_);

    // The size in pixels of the page image, which is what the output size and scale are compared with.
    const auto pixels = [&](long units) {
        return static_cast<float>(units) * static_cast<float>(resolution) / static_cast<float>(unitsPerInch);
    };
    _woxFloatPoint size{pixels(width), pixels(height)};
    const _woxFloatPoint outputSize = ini_->getOutputSize();
    if (outputSize.x > 0 || outputSize.y > 0) size = resizeToOutputSize(size);
    if (const _ScaleSize* scale = ini_->getOutputScale(); scale && scale->assertSize(size)) {
        resizeToOutputScale(size, *scale);
    }
}

_woxFloatPoint woxRasterVisitor::resizeToOutputSize(_woxFloatPoint size) {
    const _woxFloatPoint target = getResizeInfo(static_cast<long>(size.x), static_cast<long>(size.y));
    if (target.x == size.x && target.y == size.y) return size;
    const int newWidth = static_cast<int>(woxUtils::round(target.x));
    const int newHeight = static_cast<int>(woxUtils::round(target.y));
    const auto began = std::chrono::steady_clock::now();
    implementor_->resize(newWidth, newHeight);
    logText(LogFlag::Any, "\n==>Resized, OldSize:(%d, %d), NewSize:(%ld, %ld),  TimeTaken=%ld(ms)\n",
            static_cast<int>(woxUtils::round(size.x)), static_cast<int>(woxUtils::round(size.y)),
            static_cast<long>(newWidth), static_cast<long>(newHeight), millisecondsSince(began));
    return {static_cast<float>(newWidth), static_cast<float>(newHeight)};
}

void woxRasterVisitor::resizeToOutputScale(_woxFloatPoint size, const _ScaleSize& scale) {
    const int newWidth = static_cast<int>(woxUtils::round(scale.width));
    const int newHeight = static_cast<int>(woxUtils::round(scale.height));
    const auto began = std::chrono::steady_clock::now();
    implementor_->resize(newWidth, newHeight);
    logText(LogFlag::Any,
            "\n==>Resize=Yes, OldSize:(%ld, %ld), NewSize:(%ld, %ld), OutputScaleInfo:%s, TimeTaken=%ld(ms)\n",
            static_cast<long>(size.x), static_cast<long>(size.y), static_cast<long>(newWidth),
            static_cast<long>(newHeight), orEmpty(ini_->getAttribute("OutputScale")), millisecondsSince(began));
}

bool woxRasterVisitor::isPassThroughPage(woxPage& page) const {
    // Of the page image encoders only TIFF's takes a page whose data are encoded already.
    auto* pdf = dynamic_cast<woxPDFPage*>(&page);
    if (!pdf || ini_->getOutputFormat() != OutputFormat::TIFF || pdf->assertToBeRasterized()) return false;
    woxImageObject* image = pdf->getMedia().getFirstImage();
    if (!image || !image->isPassable(ini_->getOutputFormat(), ini_->getFormatType(), ini_->isColor())) return false;
    // The data keep their pixels, so they must have the page image's resolution to give a page of the page's size.
    if (pageImageResolution(*image->getCompressedDataInfo(), pdf->getMedia()) != ini_->getPageResolution()) {
        return false;
    }
    // The image's data become the whole page image, so nothing else may be on the page.
    const auto* objects = pdf->getMedia().getObjectList();
    if (!objects || objects->getCount() != 1) return false;
    woxGraphicObject* only = *objects->begin();
    if (only->getType() == GraphObjectType::Reference) only = static_cast<woxReferenceObject*>(only)->getObject();
    return only == image;
}

void woxRasterVisitor::writePassThroughPage() {
    woxImageObject* image = currentPage_->getMedia().getFirstImage();
    const _woxImgInfo* info = image ? image->getCompressedDataInfo() : nullptr;
    if (!info || !imageFile_.isOpen()) return;
    const int resolution = ini_->getPageResolution();
    imageFile_.addEncodedPage(*info, image->getCompressedData(), resolution);
    if (pageLogging()) {
        const auto millimetres = [&](int pixels) { return static_cast<float>(pixels) * 25.4F / resolution; };
        logText(LogFlag::General, "\n-->Image, ImgSize=(W:%d[%0.2fmm], H:%d[%0.2fmm]), Type=%s, BPP=%d, Resolution=%d",
                info->width, millimetres(info->width), info->height, millimetres(info->height),
                woxImgUtils::getEncodeTypeName(ini_->getFormatType()), info->bitsPerPixel, resolution);
        logContainerEnd(currentPage_);
    }
    if (ini_->isSinglePageOutput()) saveImage();
}

void woxRasterVisitor::encodePage(_woxImgDIB& bitmap, bool thresholded) {
    imageFile_.onFile([&] {
        if (ini_->isDevTest()) {
            woxImgDIBUtils::writeDIB(
                formatText("%sgd_page_%03d.dib", orEmpty(ini_->getTempPath()), currentPageNo_).c_str(), &bitmap);
        }
        woxImgDIBPtr rotated;
        if (rotation_ != 0 && rotation_ != 360) {
            const int turn = getOutputRotation(bitmap.width(), bitmap.height());
            if (turn != 0) {
                const WOXIMG_IPM filter =
                    static_cast<int>(ini_->getRotationFilter()) > 0 ? ini_->getRotationFilter() : WOXIMG_IPM{};
                rotated = imageFile_.processor().rotateDIB(&bitmap, toLibraryRotation(turn), filter);
            }
        }
        _woxImgDIB& encoded = rotated ? *rotated : bitmap;
        woxImgProcessor& processor = imageFile_.processor();
        if (ini_->isColor()) {
            processor.setParameter(WOXIMG_PARAM::ColorSpace, WOXIMG_COLORSPACE::Rgb);
        } else if (thresholded && encoded.bitCount() == 1) {
            processor.setParameter(WOXIMG_PARAM::ColorSpace, WOXIMG_COLORSPACE::BlackWhite);
        } else {
            processor.setParameter(WOXIMG_PARAM::ColorSpace, WOXIMG_COLORSPACE::GrayScale);
            const WOXIMG_ENCODETYPE type = ini_->getFormatType();
            if (type == WOXIMG_ENCODETYPE::TiffLzw || type == WOXIMG_ENCODETYPE::TiffPackBits ||
                type == WOXIMG_ENCODETYPE::Png || type == WOXIMG_ENCODETYPE::TiffUncompressed) {
                processor.setParameter(WOXIMG_PARAM::FillDataWithGrayscaleValue, 0);
            }
        }
        processor.setParameter(WOXIMG_PARAM::JpegQuality, ini_->getJPEGQuality());
        // The encoders take this as the row width, so it is always that of the bitmap they get.
        processor.setParameter(WOXIMG_PARAM::OutputWidth, encoded.width());
        setResolution(processor, ini_->getPageResolution(), ini_->getPageResolution());
        processor.setParameter(WOXIMG_PARAM::Photometric, WOXIMG_PHOTOMETRIC::BlackIsZero);
        if (ini_->isBWSamplerDither()) processor.setParameter(WOXIMG_PARAM::DitherMethod, ini_->getDitherMethodId());
        processor.setParameter(WOXIMG_PARAM::SwapRgbToBgr, 1);
        processor.pageInitialize(nullptr);
        processor.encodeInPlace(encoded);
        processor.pageFinalize();
    });
}

void woxRasterVisitor::saveImage() {
    imageFile_.save(*ini_, *this);
}

void woxRasterVisitor::finalizeDoc() {
    if (!initialized_) return;
    woxVisitor::finalizeDoc();
    documentPageNo_ = 0;
    implementor_->finalizeDoc();
}

void woxRasterVisitor::cleanup() {
    imageFile_.close(*ini_, *this);
    initialized_ = false;
}

std::unique_ptr<woxVisitor::ObjectList> woxRasterVisitor::processAndFetchPageAsImage(woxPage* page, bool) {
    if (!page || !pageDIB_) return nullptr;
    const woxImgDIBPtr bitmap = std::move(pageDIB_);
    auto image = std::make_unique<woxImageObject>(*ini_);
    image->setImgName(formatText("R%07d", currentPageNo_).c_str());
    image->setUniqueImgName(woxUtils::getUniqueImageId("R").c_str());
    image->setImageType(WOXIMG_IMGTYPE::Dib);
    image->setSize(bitmap->width(), bitmap->height());
    const woxByteSpan block = bitmap->block();
    image->setImageBuffer(woxBytes(block.begin(), block.end()));

    const int resolution = ini_->getPageResolution();
    image->setXUnitBase(0);
    image->setYUnitBase(0);
    image->setUnitsPerInch(static_cast<uint16_t>(resolution));
    image->setXUnit(static_cast<uint16_t>(10 * resolution));
    image->setYUnit(static_cast<uint16_t>(10 * resolution));
    image->setSizeType(2);
    image->setXResol(static_cast<uint16_t>(10 * resolution));
    image->setYResol(static_cast<uint16_t>(10 * resolution));
    image->setXSize(static_cast<uint16_t>(bitmap->width()));
    image->setYSize(static_cast<uint16_t>(bitmap->height()));
    image->setPhotometric(WOXIMG_PHOTOMETRIC::BlackIsZero);
    _woxImgInfo info;
    info.imageType = WOXIMG_IMGTYPE::Dib;
    info.width = bitmap->width();
    info.height = bitmap->height();
    info.bitsPerPixel = bitmap->bitCount();
    info.xResolution = info.yResolution = resolution;
    info.photometric = WOXIMG_PHOTOMETRIC::BlackIsZero;
    // The output engine makes its output image from this description and the bitmap; an output description without
    // output data would leave the page empty.
    image->setIPImgInfo(&info);
    image->setIAxisRot(0);
    image->setBAxisRot(90);
    image->setRotation(0, woxGraphicObject::rotation::CounterClockwise);
    image->setMappingOption(woxMappingOption::ScaleToFill);
    if (woxImgDIBUtils::getDIBNumColors(bitmap->bitCount()) > 0) image->setColorTable(bitmap->palette());

    auto list = std::make_unique<ObjectList>(true);
    list->add(image.release());
    return list;
}

void woxRasterVisitor::logFontDetails(woxTextObject* text, woxMappedRes* mappedFont, woxAFPFont* font, bool logOutput) {
    if (!text || !log_) return;
    logInputFontDetails(*log_, text, mappedFont, font);
    if (!logOutput) return;
    woxAFPFont* characterSet = font ? font->getCharacterSetFont() : nullptr;
    // Logging raises nothing: a text without a record is reported in the default font.
    tagCODEPAGE_USEDCHAR* record = characterSet ? getCodePageUsedCharObj(text, characterSet, false) : nullptr;
    if (characterSet && record && record->outputFontType != WOX_OP_FONT_TYPE::DefaultFont) {
        logOutputFontDetails(*log_, *ini_, text, mappedFont, font, {.height = currentFontHeight_}, record);
        return;
    }
    // The text was drawn in the default font.
    const woxAFPFont* fallback = theResources().getDefaultFont();
    const char* kind = "";
    if (fallback && fallback->getFontType() == de::tarn::ips::FONT_TYPE::TrueType) kind = "TT";
    if (fallback && fallback->getFontType() == de::tarn::ips::FONT_TYPE::Type1) kind = "T1";
    const char* file = record && !record->outputFontFileName.empty() ? record->outputFontFileName.c_str()
                       : fallback                                    ? orEmpty(fallback->getPCFontName())
                                                                     : "";
    if (record && !record->outputFontFileName.empty()) kind = "TT";
    logOutputFontDetails(*log_, *ini_, text, mappedFont, font,
                         {100, file, fallback ? orEmpty(fallback->getAfpFontName()) : "Helvetica", kind}, record);
}
