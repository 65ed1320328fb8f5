#include "core/Builder/Raster/woxGDImplementor.h"

#include <gd.h>
#include <gd_errors.h>

#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/Base/woxColor.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/woxPageSize.h"
#include "core/DataStructures/Content/woxCoordinateSystem.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/Decoder/woxImgDecoder.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "gdext/woxGDFreeType.h"

namespace {

constexpr int kPaletteEntries = 256;

/// libgd reports on standard error by itself; its warnings belong in the log.
void logLibraryMessage(int /*priority*/, const char* format, va_list arguments) {
    if (!logWants(LogFlag::General)) return;
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    logText(LogFlag::General, "\nGD Warning: %s", text);
}

long toPixels(long units, long unitBase, long resolution) {
    return static_cast<long>(
        woxUtils::round(static_cast<float>(units) / static_cast<float>(unitBase) * static_cast<float>(resolution)));
}

}  // namespace

woxGDImplementor::woxGDImplementor(woxVisitor* parent, woxIni& settings, woxCoordinateSystem& coordinates)
    : woxRasterImplementor(parent, settings, coordinates) {
    gdSetErrorMethod(logLibraryMessage);
}

woxGDImplementor::~woxGDImplementor() = default;

void woxGDImplementor::releaseFontCache() {
    wox_gdFirstFontCacheShutdown();
    wox_gdFontCacheShutdown();
}

bool woxGDImplementor::isImgTypeSupported(unsigned long outputFormat) {
    constexpr unsigned long kGIF = 4, kJPEG = 16, kPNG = 64;
    return outputFormat == kGIF || outputFormat == kJPEG || outputFormat == kPNG;
}

int woxGDImplementor::saveAsBuf(unsigned long outputFormat, unsigned char** /*buffer*/, unsigned long* /*length*/) {
    // Pages leave this back end only through the page bitmap.
    return isImgTypeSupported(outputFormat) ? 0 : -1;
}

int woxGDImplementor::saveAsFile(unsigned long outputFormat) {
    constexpr unsigned long kJPEG = 16;
    const char* name = orEmpty(getOutputFilename());
    woxFileHandle file = woxUtils::openFile(name, 'w');
    if (!file) throwMessage(ErrorId::FileOpenFailed, name, std::strerror(errno));
    return outputFormat == kJPEG ? 0 : -1;
}

void woxGDImplementor::initializePage(long width, long height, long unitBase, long resolution, woxColorSpace bgSpace,
                                      unsigned long bgColour, int colourDepth, bool trueColour, int rotation,
                                      int pageNumber) {
    pageWidth_ = width;
    pageHeight_ = height;
    unitBase_ = unitBase;
    resolution_ = resolution;
    pageRotation_ = rotation;
    pageNumber_ = pageNumber;
    scale_ = static_cast<float>(resolution) / static_cast<float>(unitBase);
    createImage(bgSpace, bgColour, colourDepth, trueColour);
    currentFontFile_.clear();
}

void woxGDImplementor::createImage(woxColorSpace bgSpace, unsigned long bgColour, int colourDepth, bool trueColour) {
    releasePageImage();
    rows_.reset();
    if (unitBase_ <= 0) throwMessage(ErrorId::MemoryAllocation, "Unable to create page image of no units per inch");
    const long width = toPixels(pageWidth_, unitBase_, resolution_);
    const long height = toPixels(pageHeight_, unitBase_, resolution_);
    const _woxFloatPoint outputSize = ini_->getOutputSize();
    const bool wantsTrueColour =
        trueColour || (ini_->isColor() && colourDepth > 8) || outputSize.x > 0 || outputSize.y > 0;
    // libgd refuses sizes of 0 and those whose pixels would overflow; a page of such a size cannot be drawn.
    if (width > 0 && height > 0 && width <= INT32_MAX && height <= INT32_MAX) {
        refuseUnboundedPageImage(width, height);
        if (wantsTrueColour) {
            image_.reset(gdImageCreateTrueColor(static_cast<int>(width), static_cast<int>(height)));
        } else {
            image_ = takeSparePageImage(static_cast<int>(width), static_cast<int>(height));
            if (!image_) {
                image_.reset(gdImageCreate(static_cast<int>(width), static_cast<int>(height)));
                if (image_) madeAs_ = std::make_unique<gdImageStruct>(*image_);
            }
        }
    }
    if (!image_) {
        throwMessage(ErrorId::MemoryAllocation,
                     formatText("Unable to create page image of %ld x %ld pixels", width, height));
    }
    drawIntoPageBitmap();

    white_ = createGDColor(image_.get(), woxColorSpace::RGB, kWhiteRGB, false);
    black_ = createGDColor(image_.get(), woxColorSpace::RGB, kBlackRGB, false);
    if (bgSpace != woxColorSpace::None) {
        const int background = createGDColor(image_.get(), bgSpace, bgColour, false);
        if (image_->trueColor || background != white_) {
            gdImageFilledRectangle(image_.get(), 0, 0, gdImageSX(image_.get()) - 1, gdImageSY(image_.get()) - 1,
                                   background);
        }
    } else if (image_->trueColor) {
        gdImageFilledRectangle(image_.get(), 0, 0, gdImageSX(image_.get()) - 1, gdImageSY(image_.get()) - 1, white_);
    }
}

int woxGDImplementor::createGDColor(gdImageStruct* image, woxColorSpace space, unsigned long colour, bool allocate) {
    const woxRGB rgb = woxRGB::unpack(space == woxColorSpace::CMYK ? woxColor::CMYK2RGB(colour) : colour);
    return allocate ? gdImageColorAllocate(image, rgb.red, rgb.green, rgb.blue)
                    : gdImageColorResolve(image, rgb.red, rgb.green, rgb.blue);
}

int woxGDImplementor::pageColour(woxColorSpace space, unsigned long colour) const {
    gdImageStruct* image = image_.get();
    if (!image->trueColor && gdImageColorsTotal(image) >= gdMaxColors) {
        const woxRGB rgb = woxRGB::unpack(space == woxColorSpace::CMYK ? woxColor::CMYK2RGB(colour) : colour);
        if (gdImageColorExact(image, rgb.red, rgb.green, rgb.blue) < 0) holdAllColours();
    }
    return createGDColor(image, space, colour, false);
}

void woxGDImplementor::holdAllColours() const {
    gdImageStruct* image = image_.get();
    if (!image || image->trueColor || !ini_->isColor()) return;
    // libgd frees the rows that it turns into true colour.
    stopDrawingIntoPageBitmap();
    if (!gdImagePaletteToTrueColor(image)) {
        throwMessage(ErrorId::MemoryAllocation,
                     formatText("Unable to create page image of %d x %d pixels", gdImageSX(image), gdImageSY(image)));
    }
    // As a page made true colour from the start draws: blending, and no alpha kept.
    gdImageAlphaBlending(image, 1);
    gdImageSaveAlpha(image, 0);
}

bool woxGDImplementor::outgrowsPalette(const gdImageStruct& source) const {
    gdImageStruct* page = image_.get();
    // Pages of grey and bilevel output keep their palette whatever they take.
    if (page->trueColor || !ini_->isColor()) return false;
    if (source.trueColor) return true;
    // Only the colours that the pixels use and the page lacks need room.
    std::array<bool, gdMaxColors> used{};
    for (int y = 0; y < source.sy; ++y) {
        for (int x = 0; x < source.sx; ++x) used[source.pixels[y][x]] = true;
    }
    int missing = 0;
    for (int i = 0; i < gdMaxColors; ++i) {
        if (used[i] && i != source.transparent &&
            gdImageColorExact(page, source.red[i], source.green[i], source.blue[i]) < 0) {
            ++missing;
        }
    }
    return gdImageColorsTotal(page) + missing > gdMaxColors;
}

unsigned long woxGDImplementor::fetchColorValueFromGDImage(gdImageStruct* image, int colour) {
    if (!image) return 0;
    if (image->trueColor) {
        return woxRGB{static_cast<uint8_t>(gdTrueColorGetRed(colour)),
                      static_cast<uint8_t>(gdTrueColorGetGreen(colour)),
                      static_cast<uint8_t>(gdTrueColorGetBlue(colour))}
            .pack();
    }
    if (colour < 0 || colour >= gdMaxColors) return 0;
    return woxRGB{static_cast<uint8_t>(image->red[colour]), static_cast<uint8_t>(image->green[colour]),
                  static_cast<uint8_t>(image->blue[colour])}
        .pack();
}

float woxGDImplementor::mapValue(float value) const {
    return static_cast<float>(woxUtils::round(value * scale_));
}

void woxGDImplementor::reportColour(long* outColour, int colour) const {
    if (outColour && logWants(LogFlag::General)) {
        *outColour = static_cast<long>(fetchColorValueFromGDImage(image_.get(), colour));
    }
}

void woxGDImplementor::PageImageDeleter::operator()(gdImageStruct* image) const {
    for (size_t y = 0; y < ownRows.size(); ++y) image->pixels[y] = ownRows[y];
    // The next image that the pointer takes has rows of its own.
    ownRows.clear();
    gdImageDestroy(image);
}

void woxGDImplementor::drawIntoPageBitmap() {
    gdImageStruct* image = image_.get();
    if (image->trueColor) return;
    const int height = gdImageSY(image);
    rows_ = std::make_unique<_woxImgDIB>(woxImgDIBUtils::createDIBHeader(
        gdImageSX(image), height, 8, static_cast<int>(resolution_), static_cast<int>(resolution_)));
    // Both start as index 0.
    std::vector<unsigned char*>& own = image_.get_deleter().ownRows;
    own.assign(image->pixels, image->pixels + height);
    for (int y = 0; y < height; ++y) image->pixels[y] = rows_->row(static_cast<size_t>(y)).data();
}

void woxGDImplementor::stopDrawingIntoPageBitmap() const {
    std::vector<unsigned char*>& own = image_.get_deleter().ownRows;
    gdImageStruct* image = image_.get();
    for (size_t y = 0; y < own.size(); ++y) {
        std::memcpy(own[y], image->pixels[y], static_cast<size_t>(gdImageSX(image)));
        image->pixels[y] = own[y];
    }
    own.clear();
    rows_.reset();
}

void woxGDImplementor::releasePageImage() {
    std::vector<unsigned char*>& own = image_.get_deleter().ownRows;
    gdImageStruct* image = image_.get();
    // Only the page image last made by libgd, never made true colour, can be made again as libgd made it.
    if (!image || own.empty() || !madeAs_ || image->pixels != madeAs_->pixels) {
        image_.reset();
        return;
    }
    for (size_t y = 0; y < own.size(); ++y) image->pixels[y] = own[y];
    own.clear();
    spare_.reset(image_.release());
}

woxGDImplementor::PageImagePtr woxGDImplementor::takeSparePageImage(int width, int height) {
    gdImageStruct* image = spare_.get();
    if (!image || gdImageSX(image) != width || gdImageSY(image) != height) {
        spare_.reset();
        return nullptr;
    }
    // What libgd allocates while drawing: the style goes, the room for polygons stays.
    gdFree(image->style);
    int* const polyInts = image->polyInts;
    const int polyAllocated = image->polyAllocated;
    *image = *madeAs_;
    image->polyInts = polyInts;
    image->polyAllocated = polyAllocated;
    return std::move(spare_);
}

void woxGDImplementor::replacePageImage(woxGDImagePtr image) {
    image_.reset(image.release());
    image_.get_deleter().ownRows.clear();
    rows_.reset();
}

std::vector<_woxRGBQuad> woxGDImplementor::paletteOfPage() const {
    const gdImageStruct* image = image_.get();
    std::vector<_woxRGBQuad> palette(kPaletteEntries);
    for (int i = 0; i < gdImageColorsTotal(image); ++i) {
        palette[i] = {static_cast<uint8_t>(image->blue[i]), static_cast<uint8_t>(image->green[i]),
                      static_cast<uint8_t>(image->red[i]), 0};
    }
    return palette;
}

woxImgDIBPtr woxGDImplementor::takePageBitmap() {
    if (!rows_) return makePageBitmap();
    // The page image keeps drawing into the rows until it is deleted, which happens before the bitmap is.
    rows_->setPalette(paletteOfPage());
    return std::move(rows_);
}

woxImgDIBPtr woxGDImplementor::makePageBitmap() const {
    gdImageStruct* image = image_.get();
    const int width = gdImageSX(image), height = gdImageSY(image);
    const bool trueColour = image->trueColor != 0;
    const std::vector<_woxRGBQuad> palette = trueColour ? std::vector<_woxRGBQuad>() : paletteOfPage();
    const tagBITMAPINFOHEADER header = woxImgDIBUtils::createDIBHeader(
        width, height, trueColour ? 24 : 8, static_cast<int>(resolution_), static_cast<int>(resolution_));
    // The bitmap is written once, row by row from libgd's rows, and never cleared first.
    woxImgDIBPtr dib = woxImgDIBUtils::createDIBOfRows(
        header, palette, WOXIMG_PHOTOMETRIC{}, [image, width, trueColour](size_t y, std::span<uint8_t> row) {
            if (!trueColour) {
                std::memcpy(row.data(), image->pixels[y], static_cast<size_t>(width));
                return;
            }
            const int* pixels = image->tpixels[y];
            for (int x = 0; x < width; ++x) {
                row[3 * x] = static_cast<uint8_t>(gdTrueColorGetRed(pixels[x]));
                row[3 * x + 1] = static_cast<uint8_t>(gdTrueColorGetGreen(pixels[x]));
                row[3 * x + 2] = static_cast<uint8_t>(gdTrueColorGetBlue(pixels[x]));
            }
        });
    if (!dib) throw "Unable to allocate page bitmap data";
    if (!trueColour) dib->setPalette(palette);
    return dib;
}

void woxGDImplementor::finalizePage() {
    if (!image_) return;
    try {
        pageDIB_ = takePageBitmap();
        if (ini_->isDevTest()) {
            savePageAsBMP(formatText("%sgd_page_%03ld.bmp", orEmpty(ini_->getTempPath()), pageNumber_).c_str(),
                          pageDIB_.get());
        }
    } catch (woxImgException* caught) {
        std::unique_ptr<woxImgException> error(caught);
        throwMessage(ErrorId::ImageLibraryMessage, std::string(orEmpty(error->getExceptionMessage())).substr(0, 511));
    }
}

void woxGDImplementor::unlinkPageObjects() {
    (void)pageDIB_.release();  // the raster visitor owns it now
    releasePageImage();
    rows_.reset();
    pageRotation_ = -1;
}

void woxGDImplementor::deletePageObjects() {
    releasePageImage();
    rows_.reset();
    pageDIB_.reset();
    pageRotation_ = -1;
}

void woxGDImplementor::setCoordinateSystemAxisOrigin(woxCoordinateSystem* system) {
    if (system) system->setNativeAxisOrgin(woxCoordinateSystem::nativeAxisOrigin::TopLeft);
}

woxGDImagePtr woxGDImplementor::newImageLike(int width, int height) const {
    if (width <= 0 || height <= 0) return nullptr;
    woxGDImagePtr copy(image_->trueColor ? gdImageCreateTrueColor(width, height) : gdImageCreate(width, height));
    if (copy) gdImagePaletteCopy(copy.get(), image_.get());
    return copy;
}

int woxGDImplementor::resize(int width, int height) {
    if (!image_) return 1;
    if (woxGDImagePtr resized = newImageLike(width, height)) {
        gdImageCopyResampled(resized.get(), image_.get(), 0, 0, 0, 0, width, height, gdImageSX(image_.get()),
                             gdImageSY(image_.get()));
        replacePageImage(std::move(resized));
    }
    return 1;
}

void woxGDImplementor::trimImage(int x, int y, int width, int height) {
    if (!image_) return;
    if (x + width > gdImageSX(image_.get())) width -= x + width - gdImageSX(image_.get());
    if (y + height > gdImageSY(image_.get())) height -= y + height - gdImageSY(image_.get());
    if (woxGDImagePtr trimmed = newImageLike(width, height)) {
        gdImageCopy(trimmed.get(), image_.get(), 0, 0, x, y, width, height);
        replacePageImage(std::move(trimmed));
    }
}

void woxGDImplementor::savePageAsBMP(const char* path, const _woxImgDIB* dib) {
    if (!path || !dib) return;
    woxFileHandle file = woxUtils::openFile(path, 'w');
    if (!file) return;
    const tagBITMAPINFOHEADER& header = dib->header();
    const size_t rowSize = dib->rowLength();
    const size_t padding = (4 - rowSize % 4) % 4;
    const size_t paletteBytes = dib->palette().size() * sizeof(_woxRGBQuad);
    const uint32_t offset = static_cast<uint32_t>(14 + header.biSize + paletteBytes);
    const uint32_t fileSize = static_cast<uint32_t>(offset + (rowSize + padding) * static_cast<size_t>(dib->height()));
    const auto little = [](uint32_t value) {
        return std::array<uint8_t, 4>{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                      static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    };
    std::vector<uint8_t> bytes{'B', 'M'};
    for (uint8_t b : little(fileSize)) bytes.push_back(b);
    bytes.insert(bytes.end(), 4, 0);
    for (uint8_t b : little(offset)) bytes.push_back(b);
    const woxByteSpan block = dib->block();
    bytes.insert(bytes.end(), block.begin(), block.begin() + static_cast<ptrdiff_t>(header.biSize + paletteBytes));
    for (int y = dib->height() - 1; y >= 0; --y) {
        const woxByteSpan row = dib->row(static_cast<size_t>(y));
        bytes.insert(bytes.end(), row.begin(), row.end());
        bytes.insert(bytes.end(), padding, 0);
    }
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
}
