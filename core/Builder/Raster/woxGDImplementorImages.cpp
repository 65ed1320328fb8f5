#include <gd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/Raster/woxGDImplementor.h"
#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"
#include "deplibs/wox/libimage/Kit/woxKitRows.h"
#include "gdext/woxGDShapes.h"

namespace {

/// The most pages' area that an image is drawn over by resampling; one that reaches further is drawn where it is on
/// the page only.
constexpr int64_t kFarReach = 16;

int rounded(float value) {
    return saturatingCast<int>(woxUtils::round(value));
}

/// Draws the part of the source scaled to `width` by `height` at (x, y) that falls on the page, each pixel taking the
/// source pixel at its centre. The resampling copy visits every pixel of its destination, on the page or not, so an
/// image drawn many pages wide would take it hours, or forever where the size was beyond any int.
void drawPagePartOf(gdImageStruct* page, gdImageStruct* source, double x, double y, double width, double height) {
    if (!(width > 0 && height > 0) || std::isnan(x) || std::isnan(y)) return;
    const auto firstOnPage = [](double from, int size) {
        return static_cast<int>(std::clamp(std::ceil(from - 0.5), 0.0, double(size)));
    };
    const int left = firstOnPage(x, gdImageSX(page)), right = firstOnPage(x + width, gdImageSX(page));
    const int top = firstOnPage(y, gdImageSY(page)), bottom = firstOnPage(y + height, gdImageSY(page));
    const int transparent = gdImageGetTransparent(source);
    const auto sourceIndex = [](int at, double from, double size, int count) {
        return static_cast<int>(std::clamp(std::floor((at + 0.5 - from) / size * count), 0.0, count - 1.0));
    };
    for (int row = top; row < bottom; ++row) {
        const int sourceRow = sourceIndex(row, y, height, gdImageSY(source));
        for (int column = left; column < right; ++column) {
            const int pixel = gdImageGetPixel(source, sourceIndex(column, x, width, gdImageSX(source)), sourceRow);
            if (!source->trueColor && pixel == transparent) continue;
            const int colour =
                source->trueColor && page->trueColor
                    ? pixel
                    : gdImageColorResolveAlpha(page, gdImageRed(source, pixel), gdImageGreen(source, pixel),
                                               gdImageBlue(source, pixel), gdImageAlpha(source, pixel));
            gdImageSetPixel(page, column, row, colour);
        }
    }
}

bool isWhiteEntry(const _woxRGBQuad& entry) {
    return entry.red == 255 && entry.green == 255 && entry.blue == 255;
}

/// Whether an entry of a one-bit table is the clear one: its first white entry. A white stencil has white in both, and
/// its set bits paint white over what lies beneath.
bool isClearEntry(const _woxRGBQuad* colours, int index) {
    return isWhiteEntry(colours[index]) && (index == 0 || !isWhiteEntry(colours[0]));
}

/// A copy of the image turned counter-clockwise by a right angle, of the same kind, palette and transparent colour.
woxGDImagePtr turned(gdImageStruct* source, int sourceX, int sourceY, int width, int height, int angle) {
    const int quarter = ((angle % 360) + 360) % 360 / 90;
    const bool across = quarter % 2 == 1;
    const int outWidth = across ? height : width, outHeight = across ? width : height;
    if (outWidth <= 0 || outHeight <= 0) return nullptr;
    woxGDImagePtr result(source->trueColor ? gdImageCreateTrueColor(outWidth, outHeight)
                                           : gdImageCreate(outWidth, outHeight));
    if (!result) return nullptr;
    gdImageStruct* target = result.get();
    if (!source->trueColor) gdImagePaletteCopy(target, source);
    if (source->trueColor) gdImageAlphaBlending(target, 0);
    gdImageColorTransparent(target, gdImageGetTransparent(source));
    if (source->trueColor) gdImageSaveAlpha(target, 1);

    const int right = std::min(sourceX + width, gdImageSX(source));
    const int bottom = std::min(sourceY + height, gdImageSY(source));
    for (int y = std::max(sourceY, 0); y < bottom; ++y) {
        for (int x = std::max(sourceX, 0); x < right; ++x) {
            const int u = x - sourceX, v = y - sourceY;
            int tx = u, ty = v;
            switch (quarter) {
            case 1: tx = v, ty = width - 1 - u; break;
            case 2: tx = width - 1 - u, ty = height - 1 - v; break;
            case 3: tx = height - 1 - v, ty = u; break;
            default: break;
            }
            if (source->trueColor) {
                target->tpixels[ty][tx] = source->tpixels[y][x];
            } else {
                target->pixels[ty][tx] = source->pixels[y][x];
            }
        }
    }
    return result;
}

/// The colour of each palette index as the image stores it: the index itself, or a true colour, transparent or not.
std::vector<int> storedColoursOf(const gdImageStruct& image, int bitsPerPixel, int colourCount,
                                 const _woxRGBQuad* colours, int transparentIndex) {
    const int entries = bitsPerPixel <= 8 ? 1 << bitsPerPixel : 0;
    std::vector<int> colourOf(static_cast<size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        if (!image.trueColor) {
            colourOf[i] = i;
            continue;
        }
        _woxRGBQuad entry{};
        if (colours && i < std::max(colourCount, bitsPerPixel == 1 ? 2 : 0)) {
            entry = colours[i];
        } else if (bitsPerPixel == 1) {
            entry = i == 0 ? _woxRGBQuad{255, 255, 255, 0} : _woxRGBQuad{};
        } else if (bitsPerPixel == 8 && !colours) {
            entry = _woxRGBQuad::gray(static_cast<uint8_t>(i));
        }
        const bool transparent = i == transparentIndex || (bitsPerPixel == 1 && colours && isClearEntry(colours, i));
        colourOf[i] = gdTrueColorAlpha(entry.red, entry.green, entry.blue, transparent ? gdAlphaTransparent : 0);
    }
    return colourOf;
}

/// A true-colour image starts white and keeps the alpha of what is copied in; both kinds take the transparent colour.
void prepareCanvas(gdImageStruct* image, int transparentIndex, const std::vector<int>& colourOf) {
    if (image->trueColor) {
        gdImageAlphaBlending(image, 0);
        gdImageSaveAlpha(image, 1);
        gdImageFilledRectangle(image, 0, 0, gdImageSX(image) - 1, gdImageSY(image) - 1,
                               gdTrueColorAlpha(255, 255, 255, 0));
        if (transparentIndex >= 0 && transparentIndex < static_cast<int>(colourOf.size()))
            gdImageColorTransparent(image, colourOf[transparentIndex]);
    } else if (transparentIndex >= 0) {
        gdImageColorTransparent(image, transparentIndex);
    }
}

/// A pixel of 24 bits R, G, B, or of 32 bits, which the image library gives as CMYK.
int wholeColourAt(const unsigned char* row, int x, int bitsPerPixel) {
    if (bitsPerPixel == 32) {
        const unsigned char* p = row + static_cast<size_t>(x) * 4;
        const _woxRGBTRIPLE rgb = woxImgUtils::cmyk2rgb(p[0], p[1], p[2], p[3]);
        return gdTrueColor(rgb.red, rgb.green, rgb.blue);
    }
    const unsigned char* p = row + static_cast<size_t>(x) * 3;
    return gdTrueColor(p[0], p[1], p[2]);
}

/// An image of more pixels than this is copied with no more of them than the page shows: its copy takes a byte or more
/// for each.
constexpr uint64_t kLargeImagePixels = 64 * kBytesPerMiB;

/// The pixel of the data that pixel `index` of a reduced side shows: the middle one of its block.
int sampleOf(int index, int reduction, int count) {
    return std::min(index * reduction + reduction / 2, count - 1);
}

int reducedCount(int count, int reduction) {
    return (count + reduction - 1) / reduction;
}

/// Copies one pixel of each block of `reduction` across and down of the `sourceWidth` by `sourceHeight` pixels, of the
/// rows that the data hold; those beyond stay as they are.
void copyReducedRows(gdImageStruct* image, int bitsPerPixel, const unsigned char* data, unsigned long length,
                     const std::vector<int>& colourOf, int sourceWidth, int sourceHeight, int reduction) {
    const size_t rowSize = woxImgDIBUtils::getScanlineSize(sourceWidth, bitsPerPixel);
    const size_t held = rowSize ? length / rowSize : 0;
    const int width = gdImageSX(image);
    std::vector<uint8_t> unpacked(bitsPerPixel < 8 ? static_cast<size_t>(sourceWidth) : 0);
    for (int y = 0; y < gdImageSY(image); ++y) {
        const auto sourceRow = static_cast<size_t>(sampleOf(y, reduction, sourceHeight));
        if (sourceRow >= held) return;
        const unsigned char* row = data + sourceRow * rowSize;
        if (bitsPerPixel == 24 || bitsPerPixel == 32) {
            for (int x = 0; x < width; ++x)
                image->tpixels[y][x] = wholeColourAt(row, sampleOf(x, reduction, sourceWidth), bitsPerPixel);
            continue;
        }
        if (bitsPerPixel < 8) {
            wox::kit::unpackIndexes(row, sourceWidth, bitsPerPixel, unpacked.data());
            row = unpacked.data();
        }
        for (int x = 0; x < width; ++x) {
            const uint8_t index = row[sampleOf(x, reduction, sourceWidth)];
            if (image->trueColor) {
                image->tpixels[y][x] = colourOf[index];
            } else {
                image->pixels[y][x] = index;
            }
        }
    }
}

/// Copies the rows that the data hold; those beyond stay as they are.
void copyRows(gdImageStruct* image, int bitsPerPixel, const unsigned char* data, unsigned long length,
              const std::vector<int>& colourOf) {
    const int width = gdImageSX(image);
    const size_t rowSize = woxImgDIBUtils::getScanlineSize(width, bitsPerPixel);
    const size_t rows = rowSize ? std::min<size_t>(static_cast<size_t>(gdImageSY(image)), length / rowSize) : 0;
    if (bitsPerPixel == 24 || bitsPerPixel == 32) {
        for (size_t y = 0; y < rows; ++y) {
            const unsigned char* row = data + y * rowSize;
            for (int x = 0; x < width; ++x) image->tpixels[y][x] = wholeColourAt(row, x, bitsPerPixel);
        }
        return;
    }
    // Palette indexes of 1, 4 or 8 bits, a row at a time.
    std::vector<uint8_t> unpacked(bitsPerPixel < 8 ? static_cast<size_t>(width) : 0);
    for (size_t y = 0; y < rows; ++y) {
        const unsigned char* indexes = data + y * rowSize;
        if (bitsPerPixel < 8) {
            wox::kit::unpackIndexes(indexes, width, bitsPerPixel, unpacked.data());
            indexes = unpacked.data();
        }
        if (image->trueColor) {
            std::transform(indexes, indexes + width, image->tpixels[y],
                           [&colourOf](uint8_t index) { return colourOf[index]; });
        } else {
            std::copy_n(indexes, width, image->pixels[y]);
        }
    }
}

}  // namespace

woxGDImagePtr woxGDImplementor::createImageWithColorTable(int width, int height, int bitsPerPixel, int colourCount,
                                                          const _woxRGBQuad* colours, bool trueColour) {
    if (width <= 0 || height <= 0) return nullptr;
    const bool wholeColour = bitsPerPixel == 24 || bitsPerPixel == 32;
    if (!wholeColour && bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8) return nullptr;
    woxGDImagePtr image((trueColour || wholeColour) ? gdImageCreateTrueColor(width, height)
                                                    : gdImageCreate(width, height));
    if (!image || wholeColour || image->trueColor) return image;

    gdImageStruct* im = image.get();
    if (bitsPerPixel == 1) {
        for (int i = 0; colours && i < 2; ++i) {
            const int index = gdImageColorAllocate(im, colours[i].red, colours[i].green, colours[i].blue);
            if (index >= 0 && isClearEntry(colours, i)) gdImageColorTransparent(im, index);
        }
    } else if (colours) {
        for (int i = 0; i < std::min(colourCount, bitsPerPixel == 4 ? 16 : 256); ++i) {
            gdImageColorAllocate(im, colours[i].red, colours[i].green, colours[i].blue);
        }
    } else if (bitsPerPixel == 8) {
        for (int i = 0; i < 256; ++i) gdImageColorAllocate(im, i, i, i);
    }
    return image;
}

std::unique_ptr<woxGDImageHandle> woxGDImplementor::createImageHandle(int width, int height, int bitsPerPixel,
                                                                      int colourCount, const _woxRGBQuad* colours,
                                                                      const unsigned char* data, unsigned long length,
                                                                      int transparentIndex, bool trueColour,
                                                                      int reduction) {
    if (!data) return nullptr;
    reduction = std::max(reduction, 1);
    woxGDImagePtr image = createImageWithColorTable(reducedCount(width, reduction), reducedCount(height, reduction),
                                                    bitsPerPixel, colourCount, colours, trueColour);
    if (!image) throw "Unable to create GD image with color table.";
    gdImageStruct* im = image.get();
    const std::vector<int> colourOf = storedColoursOf(*im, bitsPerPixel, colourCount, colours, transparentIndex);
    prepareCanvas(im, transparentIndex, colourOf);
    if (reduction > 1) {
        copyReducedRows(im, bitsPerPixel, data, length, colourOf, width, height, reduction);
    } else {
        copyRows(im, bitsPerPixel, data, length, colourOf);
    }
    if (im->trueColor) gdImageAlphaBlending(im, 1);
    return std::make_unique<woxGDImageHandle>(std::move(image));
}

woxGDImagePtr woxGDImplementor::rotateImage(gdImageStruct* source, int x, int y, int width, int height,
                                            unsigned short angle) {
    if (!source || angle % 90 != 0 || angle > 360) return nullptr;
    return turned(source, x, y, width, height, angle);
}

void woxGDImplementor::drawImage(gdImageStruct* source, float width, float height, float x, float y,
                                 unsigned short angle) {
    if (!image_ || !source) return;
    const _woxFloatPoint position = mapPoint({x, y}), size = mapPoint({width, height});
    const int dx = rounded(position.x), dy = rounded(position.y);
    int dw = rounded(size.x), dh = rounded(size.y);
    woxGDImagePtr intermediate;
    gdImageStruct* drawn = source;
    const int quarter = angle % 360 / 90;
    if (angle % 90 == 0 && quarter != 0) {
        intermediate = turned(source, 0, 0, gdImageSX(source), gdImageSY(source), angle);
        if (!intermediate) {
            throwMessage(ErrorId::MemoryAllocation,
                         formatText("Unable to turn an image of %d x %d pixels", gdImageSX(source), gdImageSY(source)));
        }
        drawn = intermediate.get();
        if (quarter % 2 == 1) std::swap(dw, dh);
    }
    if (outgrowsPalette(*drawn)) holdAllColours();
    const int64_t pageArea = int64_t{gdImageSX(image_.get())} * gdImageSY(image_.get());
    if (int64_t{dw} * dh > kFarReach * std::max<int64_t>(pageArea, 1)) {
        if (quarter % 2 == 1) return drawPagePartOf(image_.get(), drawn, position.x, position.y, size.y, size.x);
        return drawPagePartOf(image_.get(), drawn, position.x, position.y, size.x, size.y);
    }
    if (gdImageCopyScaledPalette(image_.get(), drawn, dx, dy, dw, dh)) return;
    gdImageCopyResampled(image_.get(), drawn, dx, dy, 0, 0, dw, dh, gdImageSX(drawn), gdImageSY(drawn));
}

int woxGDImplementor::reductionOf(int width, int height, float drawnWidth, float drawnHeight) const {
    const _woxFloatPoint size = mapPoint({drawnWidth, drawnHeight});
    return woxImgDIBUtils::reductionOf(width, height, size.x, size.y);
}

namespace {

/// Whether the copy that `handle` holds of a large image has fewer pixels across than a use that keeps one of each
/// `reduction` needs, so that it is made again for it.
bool isTooCoarse(woxImageHandle* handle, const _woxImgInfo& info, int reduction) {
    if (uint64_t(std::max(info.width, 0)) * uint64_t(std::max(info.height, 0)) <= kLargeImagePixels) return false;
    auto* made = dynamic_cast<woxGDImageHandle*>(handle);
    return made && made->getHandle() && gdImageSX(made->getHandle()) < reducedCount(info.width, reduction);
}

}  // namespace

void woxGDImplementor::writeImage(woxColorSpace /*space*/, unsigned long /*colour*/, float width, float height, float x,
                                  float y, woxImageObject* image, int transparentIndex, ColorMixType /*mix*/,
                                  unsigned char /*mapping*/) {
    if (!image || !image_) return;
    const auto rotation = static_cast<int>(image->getRotation());
    const _woxImgInfo* info = image->getOPImgInfo();
    const int reduction = info ? reductionOf(info->width, info->height, width, height) : 1;
    if (!image->getHandle() || (info && isTooCoarse(image->getHandle(), *info, reduction))) {
        if (!info) return;
        const woxImgPaletteSpan table = image->getColorTable();
        const woxByteSpan data = image->getOPImageBuffer();
        image->setHandle(createImageHandle(info->width, info->height, info->bitsPerPixel,
                                           static_cast<int>(table.size()), table.empty() ? nullptr : table.data(),
                                           data.empty() ? nullptr : data.data(), data.size(), transparentIndex, false,
                                           reduction));
        // The white of a one-bit image is clear, unless the image paints it.
        auto* made = dynamic_cast<woxGDImageHandle*>(image->getHandle());
        if (made && image->paintsWhite() && transparentIndex < 0 && !made->getHandle()->trueColor) {
            gdImageColorTransparent(made->getHandle(), -1);
        }
    }
    if (auto* handle = dynamic_cast<woxGDImageHandle*>(image->getHandle())) {
        drawImage(handle->getHandle(), width, height, x, y,
                  static_cast<unsigned short>(((rotation % 360) + 360) % 360));
    }
}

void woxGDImplementor::writeImage(const unsigned char* /*data*/, float /*dataWidth*/, float /*dataHeight*/,
                                  woxColorSpace /*space*/, unsigned long /*colour*/, float width, float height, float x,
                                  float y, woxContainerObject* container, int transparentIndex, ColorMixType /*mix*/,
                                  unsigned char /*mapping*/) {
    if (!container || !image_) return;
    const auto rotation = static_cast<int>(container->getRotation());
    const _woxImgInfo* info = container->getOPImgInfo();
    const int reduction = info ? reductionOf(info->width, info->height, width, height) : 1;
    if (!container->getHandle() || (info && isTooCoarse(container->getHandle(), *info, reduction))) {
        if (!info) return;
        const auto table = container->getColorTable();
        container->setHandle(createImageHandle(info->width, info->height, info->bitsPerPixel,
                                               static_cast<int>(table.size()), table.empty() ? nullptr : table.data(),
                                               container->getOPImageBuffer(), container->getOPImageLength(),
                                               transparentIndex, false, reduction));
    }
    if (auto* handle = dynamic_cast<woxGDImageHandle*>(container->getHandle())) {
        drawImage(handle->getHandle(), width, height, x, y,
                  static_cast<unsigned short>(((rotation % 360) + 360) % 360));
    }
}

void woxGDImplementor::writeImage(const _woxImgDIB* dib, float x, float y) {
    if (!dib || !image_) return;
    const woxImgPaletteSpan palette = dib->palette();
    const woxByteSpan pixels = dib->pixels();
    const auto handle = createImageHandle(
        dib->width(), dib->height(), dib->bitCount(), woxImgDIBUtils::getDIBNumColors(dib->bitCount()),
        palette.empty() ? nullptr : palette.data(), pixels.data(), pixels.size(), 0, false);
    if (!handle) return;
    if (outgrowsPalette(*handle->getHandle())) holdAllColours();
    gdImageCopy(image_.get(), handle->getHandle(), rounded(x), rounded(y), 0, 0, dib->width(), dib->height());
}
