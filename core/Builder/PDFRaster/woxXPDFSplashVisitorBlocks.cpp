#include <splash/SplashBitmap.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <utility>

#include "core/Base/woxColor.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/PDFRaster/woxXPDFSplashRendering.h"
#include "core/Builder/PDFRaster/woxXPDFSplashVisitor.h"
#include "core/DataStructures/Document/woxListWalk.h"
#include "core/DataStructures/Document/woxMedia.h"
#include "core/DataStructures/Document/woxPage.h"
#include "core/DataStructures/Document/woxRasterBlock.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "core/Parser/PDFParser/woxSplashOutputDev.h"
#include "deplibs/wox/common/woxBitmapHeader.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxFontUtils.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"

using namespace pdfraster;

namespace {

using PageBMPType = woxXPDFSplashVisitor::PageBMPType;

double elapsedMilliseconds(std::clock_t start) {
    return static_cast<double>(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC;
}

/// Blocks for black and white AFP output are drawn bilevel: a grey anti-aliased hairline breaks into dots when the
/// image is later made black and white. Not those of a page that draws through soft masks, which bilevel loses.
PageBMPType colourKind(const woxIni& ini, woxPage* page) {
    if (ini.getOutputFormat() == OutputFormat::AFP && ini.getFormatType() == woxIni::kFormatTypeBW &&
        ini.isCodedOutput() && !pdfraster::drawsThroughSoftMasks(page)) {
        return PageBMPType::Monochrome;
    }
    return ini.isColor() ? PageBMPType::Colour : PageBMPType::Grey;
}

/// The pixels of a bitmap that a block covers.
struct PixelCut {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// The bounds within which each channel of a pixel counts as the block's colour.
struct ColorBand {
    uint8_t lower[3];
    uint8_t upper[3];

    ColorBand(const std::array<uint8_t, 3>& color, float percentage) {
        for (int c = 0; c < 3; ++c) {
            lower[c] = static_cast<uint8_t>(color[c] - static_cast<int>(static_cast<float>(color[c]) * percentage));
            upper[c] =
                static_cast<uint8_t>(color[c] + static_cast<int>(static_cast<float>(255 - color[c]) * percentage));
        }
    }

    bool contains(uint8_t red, uint8_t green, uint8_t blue) const {
        return red >= lower[0] && red <= upper[0] && green >= lower[1] && green <= upper[1] && blue >= lower[2] &&
               blue <= upper[2];
    }
};

/// One row of the mask of the pixels in `band`. A monochrome source marks its black pixels.
void maskRow(woxByteSpan source, int sourceBits, int width, const ColorBand& band, uint8_t* mask) {
    const auto mark = [mask](int x) { mask[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7)); };
    switch (sourceBits) {
    case 24:
        for (int x = 0; x < width; ++x) {
            const uint8_t* pixel = source.data() + 3 * static_cast<size_t>(x);
            if (band.contains(pixel[0], pixel[1], pixel[2])) mark(x);
        }
        return;
    case 8:
        for (int x = 0; x < width; ++x) {
            if (band.contains(source[x], source[x], source[x])) mark(x);
        }
        return;
    default:
        for (int x = 0; x < width; ++x) {
            if (!(source[static_cast<size_t>(x >> 3)] & (0x80 >> (x & 7)))) mark(x);
        }
        return;
    }
}

/// The colour that the mask of a SOCA block looks for: R, G, B, or its grey in a grey bitmap.
std::array<uint8_t, 3> targetColourOf(unsigned long color, int sourceBits, bool devTest) {
    std::array<uint8_t, 3> target{static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 8),
                                  static_cast<uint8_t>(color >> 16)};
    if (sourceBits == 8) {
        target[0] = target[1] = target[2] = woxColor::RGB2GS(color);
        if (devTest) logDevTestText("\n\tColorspace=SOCA, ColorValue=0x%08lX, Gray=%02X", color, target[0]);
    } else if (devTest) {
        logDevTestText("\n\tColorspace=SOCA, ColorValue=0x%08lX, R=%02X, G=%02X, B=%02X", color, target[0], target[1],
                       target[2]);
    }
    return target;
}

/// The length of a run of pixels from `start` that ends within `limit`. The development log tells of a run cut short,
/// in the words of `message`: the limit, the start, the length asked for and the one given.
int lengthWithin(int limit, int start, int length, bool devTest, const char* message) {
    if (length <= limit - start) return length;
    if (devTest) logDevTestText(message, limit, start, length, limit - start);
    return limit - start;
}

/// The pixels of the bitmap between the corners, its top-left pixel lying at `origin`, all at the bitmap's
/// resolution, from the pixel that the top-left corner falls in. A block never reads outside the bitmap: what lies
/// beyond it is cut off, and a block wholly outside has no pixels.
std::optional<PixelCut> cutOf(const woxSplashPageBitmap& bitmap, _woxFloatPoint topLeft, _woxFloatPoint bottomRight,
                              _woxFloatPoint origin, bool devTest) {
    const auto offset = [](float from, float origin) {
        return saturatingCast<int>(int64_t{firstPixelOf(from)} - firstPixelOf(origin));
    };
    const auto extent = [](double span) { return saturatingCast<int>(woxUtils::round(span) + 1); };
    PixelCut cut{offset(topLeft.x, origin.x), offset(topLeft.y, origin.y), extent(bottomRight.x - topLeft.x),
                 extent(bottomRight.y - topLeft.y)};
    // In 64 bits, since a block far before the bitmap may also be far wider than it.
    if (cut.x < 0) cut.width = saturatingCast<int>(int64_t{cut.width} + std::exchange(cut.x, 0));
    if (cut.y < 0) cut.height = saturatingCast<int>(int64_t{cut.height} + std::exchange(cut.y, 0));
    cut.width = lengthWithin(bitmap.width, cut.x, cut.width, devTest,
                             "\n\tDestination width exceeds Splash BMP width. SrcWidth=%d, StartXPos=%d, "
                             "OrgDestWd=%d, ModifiedWidth=%d");
    cut.height = lengthWithin(bitmap.height, cut.y, cut.height, devTest,
                              "\n\tDestination height exceeds Splash BMP height. SrcHeight=%d, StartYPos=%d, "
                              "OrgDestHt:%d, ModifiedHeight=%d");
    if (cut.width < 1 || cut.height < 1) return std::nullopt;
    return cut;
}

/// The pixels of the bitmap that the block covers, the bitmap's top-left pixel lying at `origin` (page units).
std::optional<PixelCut> blockCutOf(const woxSplashPageBitmap& bitmap, const _RBBox& block, _woxFloatPoint origin,
                                   float scale, bool devTest) {
    const _woxFloatPoint topLeft{block.bbox->min.x * scale, block.bbox->min.y * scale};
    const _woxFloatPoint bottomRight{block.bbox->max.x * scale, block.bbox->max.y * scale};
    return cutOf(bitmap, topLeft, bottomRight, {origin.x * scale, origin.y * scale}, devTest);
}

int paletteColoursOf(int bitsPerPixel) {
    return bitsPerPixel == 8 ? 256 : bitsPerPixel == 1 ? 2 : 0;
}

/// Where the rows of a DIB begin: after its header and palette.
size_t rowsOffsetOf(int bitsPerPixel) {
    return sizeof(tagBITMAPINFOHEADER) + sizeof(_woxRGBQuad) * static_cast<size_t>(paletteColoursOf(bitsPerPixel));
}

/// The header and palette of the DIB of a cut, at the resolution; for a mask also its rows, cleared. Room is kept for
/// the rows of any other.
woxBytes dibHeaderOf(const PixelCut& cut, int bitsPerPixel, size_t rowLength, bool socaBlock, int resolution) {
    const int colors = paletteColoursOf(bitsPerPixel);
    tagBITMAPINFOHEADER header;
    header.biWidth = cut.width;
    header.biHeight = cut.height;
    header.biPlanes = bitsPerPixel == 24 ? 3 : 1;
    header.biBitCount = static_cast<uint16_t>(bitsPerPixel);
    header.biSizeImage = static_cast<uint32_t>(rowLength * static_cast<size_t>(cut.height));
    header.biXPelsPerMeter = header.biYPelsPerMeter = static_cast<int32_t>(woxUtils::round(resolution / 0.0254));
    // Copied rows are appended rather than written over zeros: a page's pixels are many.
    const size_t rowsOffset = rowsOffsetOf(bitsPerPixel);
    woxBytes dib;
    try {
        dib.reserve(rowsOffset + header.biSizeImage);
        dib.assign(rowsOffset, 0);
        if (socaBlock) dib.resize(rowsOffset + header.biSizeImage);
    } catch (const std::bad_alloc&) {
        throw "Unable to allocate memory to create DIB buffer for page raster blocks";
    }
    std::memcpy(dib.data(), &header, sizeof header);
    auto* palette = reinterpret_cast<_woxRGBQuad*>(dib.data() + sizeof header);
    if (colors == 256) {
        const woxImgPalette grey = woxImgDIBUtils::getGrayColorTable(256, true);
        std::copy(grey.begin(), grey.end(), palette);
    } else if (colors == 2) {
        // A mask sets the bits of its colour; a cut from a monochrome bitmap keeps the bitmap's white bits.
        palette[0] = _woxRGBQuad::gray(socaBlock ? 255 : 0);
        palette[1] = _woxRGBQuad::gray(socaBlock ? 0 : 255);
    }
    return dib;
}

/// The rectangle around all blocks.
_BBox enclosingArea(const woxLinkedList<_RBBox>& blocks) {
    std::optional<_BBox> area;
    for (const _RBBox* block : elementsOf(&blocks)) {
        if (!block || !block->bbox) continue;
        if (!area) {
            area = *block->bbox;
            continue;
        }
        area->min = {std::min(area->min.x, block->bbox->min.x), std::min(area->min.y, block->bbox->min.y)};
        area->max = {std::max(area->max.x, block->bbox->max.x), std::max(area->max.y, block->bbox->max.y)};
    }
    return area.value_or(_BBox{});
}

}  // namespace

// ---- The page's raster blocks

std::unique_ptr<woxVisitor::ObjectList> woxXPDFSplashVisitor::processAndFetchRasterBlocksAsImage(woxPage* page) {
    if (!page) return nullptr;
    woxLinkedList<_RBBox>* blocks = page->getRasterBlocks();
    if (!blocks || blocks->getCount() == 0) return nullptr;
    if (ini_->isCustomer("SLICE")) return processRasterBlocksAsPageSlices(page, blocks);
    return processRasterBlocks(page, blocks);
}

std::unique_ptr<woxVisitor::ObjectList> woxXPDFSplashVisitor::processRasterBlocks(woxPage* page,
                                                                                  woxLinkedList<_RBBox>* blocks) {
    auto* pdfPage = dynamic_cast<woxPDFPage*>(page);
    if (!pdfPage || !blocks) return nullptr;
    const std::string failure = formatText(
        "\nError while creating image for PDF input Page Id \"%d\" using SplashOutput Device", page->getParseId());
    return withUnknownFailureAs(
        failure, "woxXPDFSplashVisitor::processAndFetchPageAsImage()", [&]() -> std::unique_ptr<ObjectList> {
            const ErrorHandlerScope handler;
            woxSplashOutputDev* device = createSplashOutputDevice(page, colourKind(*ini_, page));
            if (!device) return nullptr;
            // The blocks are cut at the rendering resolution around the page's vector objects, which "ScaleToSize"
            // does not move, so the area is rendered unscaled.
            const auto [min, max] = enclosingArea(*blocks);
            const woxSplashPageBitmap bitmap = viewBitmap(device, createSplashBMP(page, device, min, max, 1));
            if (!bitmap.data) return nullptr;
            const _woxFloatPoint origin = sliceOrigin(page, min);
            const bool devTest = ini_->isDevTest();
            if (devTest) logDevTestText("\nGet Block Images from SplashImage");

            std::unique_ptr<ObjectList> images;
            int id = 0;
            for (_RBBox* block : elementsOf(blocks)) {
                if (!block) continue;
                ++id;
                const std::clock_t start = std::clock();
                if (devTest) {
                    logDevTestText("\n\tProcessing RasterBlockId=%d ColorSpace=%s ColorValue=0x%08lX", id,
                                   rasterBlockColorSpaceName(block->colorSpace), block->colorValue);
                }
                const bool oneColour = block->uniqueColor && block->socaColor;
                std::unique_ptr<woxImageObject> image =
                    oneColour ? createImageFromPageBMP(page, bitmap, origin, block, id, true, block->colorSpace,
                                                       block->colorValue)
                              : createImageFromPageBMP(page, bitmap, origin, block, id, false, block->colorSpace, 0);
                if (image) {
                    if (!images) images = std::make_unique<ObjectList>(true);
                    images->add(image.release());
                }
                if (devTest) {
                    logDevTestText("\n\t\tTotal Processing");
                    logDevTestText(" Time(ms)=%.2f", elapsedMilliseconds(start));
                }
            }
            return images;
        });
}

std::unique_ptr<woxVisitor::ObjectList> woxXPDFSplashVisitor::processRasterBlocksAsPageSlices(
    woxPage* page, woxLinkedList<_RBBox>* blocks) {
    if (!page || !blocks) return nullptr;
    const std::string failure = formatText(
        "\nError while creating images for Rastter Block for PDF input Page Id \"%d\" using SplashOutput Device",
        page->getParseId());
    return withUnknownFailureAs(
        failure, "mwoxXPDFSplashVisitor::processRasterBlocksAsPageSlices()", [&]() -> std::unique_ptr<ObjectList> {
            const ErrorHandlerScope handler;
            std::unique_ptr<ObjectList> images;
            int id = 0;
            for (_RBBox* block : elementsOf(blocks)) {
                if (!block) continue;
                ++id;
                if (!block->bbox) continue;
                const bool oneColour = block->uniqueColor && block->socaColor;
                woxSplashOutputDev* device = createSplashOutputDevice(
                    page, oneColour && !pdfraster::drawsThroughSoftMasks(page) ? PageBMPType::Monochrome
                                                                               : colourKind(*ini_, page));
                if (!device) break;
                const woxSplashPageBitmap bitmap =
                    viewBitmap(device, createSplashBMP(page, device, block->bbox->min, block->bbox->max, id));
                if (!bitmap.data) break;
                std::unique_ptr<woxImageObject> image =
                    createImageFromPageBMP(page, bitmap, sliceOrigin(page, block->bbox->min), block, id, oneColour,
                                           block->colorSpace, oneColour ? block->colorValue : 0);
                if (image) {
                    if (!images) images = std::make_unique<ObjectList>(true);
                    images->add(image.release());
                }
            }
            return images;
        });
}

// ---- Images cut from a bitmap

std::unique_ptr<woxImageObject> woxXPDFSplashVisitor::createImageFromPageBMP(
    woxPage* page, const woxSplashPageBitmap& bitmap, _woxFloatPoint origin, const _RBBox* block, int id,
    bool socaBlock, woxColorSpace colorSpace, unsigned long color) {
    if (!block || !block->bbox) return nullptr;
    const unsigned long matching = colorSpace == woxColorSpace::CMYK ? woxColor::CMYK2RGB(color) : color;
    woxBytes dib = getDIBFromPageBMP(page, bitmap, origin, block, id, socaBlock, matching);
    if (dib.empty()) return nullptr;

    const woxIni& ini = *ini_;
    const bool bilevelAFP = ini.getOutputFormat() == OutputFormat::AFP &&
                            ini.getFormatType() == woxIni::kFormatTypeBW && !ini.isCodedOutput();
    const auto* header = reinterpret_cast<const tagBITMAPINFOHEADER*>(dib.data());
    if ((socaBlock || bilevelAFP) && header->biBitCount != 1) {
        if (woxBytes dithered = ditherDIB(dib, id); !dithered.empty()) dib = std::move(dithered);
    }
    // The image lies where its first pixel was drawn, which is the block's corner moved to the pixel it falls in:
    // placed at the corner itself, everything in it would stand up to a pixel off.
    const float scale = static_cast<float>(resolution) / page->getMedia().getResolution();
    const std::optional<PixelCut> cut = blockCutOf(bitmap, *block, origin, scale, false);
    if (!cut) return nullptr;
    const _woxFloatPoint position{static_cast<float>(firstPixelOf(origin.x * scale) + cut->x),
                                  static_cast<float>(firstPixelOf(origin.y * scale) + cut->y)};
    std::unique_ptr<woxImageObject> image =
        makeImageObject(page, std::move(dib), position, id, socaBlock, colorSpace, color);
    // Where the page places it, in the page's own units, as outputs that draw at the page's resolution read it.
    if (image) image->setNativeAbsPos({position.x / scale, position.y / scale});
    return image;
}

std::unique_ptr<woxImageObject> woxXPDFSplashVisitor::createImageFromWholeBMP(woxPage* page,
                                                                              const woxSplashPageBitmap& bitmap) {
    // A block of the bitmap's pixels, which are one more than the block's span in each direction; the quarter
    // pixel keeps the rounding of the span off its half.
    const float scale = static_cast<float>(resolution) / page->getMedia().getResolution();
    _RBBox whole;
    whole.bbox = _BBox{
        {0, 0},
        {(static_cast<float>(bitmap.width) - 0.75f) / scale, (static_cast<float>(bitmap.height) - 0.75f) / scale}};
    return createImageFromPageBMP(page, bitmap, {0, 0}, &whole, 1, false, woxColorSpace::RGB, 0);
}

woxBytes woxXPDFSplashVisitor::getDIBFromPageBMP(woxPage* page, const woxSplashPageBitmap& bitmap,
                                                 _woxFloatPoint origin, const _RBBox* block, int id, bool socaBlock,
                                                 unsigned long color) {
    if (!page || !bitmap.data || !block || !block->bbox) return {};
    const bool devTest = ini_->isDevTest();
    const int sourceBits = bitmap.bitsPerPixel;
    const int outputBits = socaBlock ? 1 : sourceBits;
    std::array<uint8_t, 3> target{};
    if (socaBlock) target = targetColourOf(color, sourceBits, devTest);

    const float scale = static_cast<float>(resolution) / page->getMedia().getResolution();
    const _woxFloatPoint topLeft{block->bbox->min.x * scale, block->bbox->min.y * scale};
    const _woxFloatPoint bottomRight{block->bbox->max.x * scale, block->bbox->max.y * scale};
    const std::optional<PixelCut> cut = blockCutOf(bitmap, *block, origin, scale, devTest);
    if (!cut) return {};

    const size_t rowLength = woxImgDIBUtils::getScanlineSize(cut->width, outputBits);
    const size_t sourceOffset = static_cast<size_t>(cut->x) * static_cast<size_t>(sourceBits) / 8;
    const std::clock_t start = std::clock();
    if (devTest) {
        logDevTestText(
            "\n\t\tInfo=> SOCAColor=%s, TL=(%.2f, %.2f) BR=(%.2f, %.2f), SrcXPos=%d, SrcYPos=%d, "
            "SrcPtr:%p, DestWd=%d, DestHt=%d, DestRowSize=%zu",
            socaBlock ? "Y" : "N", topLeft.x, topLeft.y, bottomRight.x, bottomRight.y, cut->x, cut->y,
            static_cast<const void*>(bitmap.row(cut->y).data() + sourceOffset), cut->width, cut->height, rowLength);
    }

    woxBytes dib = dibHeaderOf(*cut, outputBits, rowLength, socaBlock, resolution);
    const size_t rowsOffset = rowsOffsetOf(outputBits);
    if (socaBlock) {
        const ColorBand band(target, ini_->getColorMapPercentage());
        if (devTest) {
            logDevTestText("\n\t\tSearch Color: LowerLimit: R=%02X, G=%02X, B=%02X UpperLimit: R=%02X, G=%02X, B=%02X",
                           band.lower[0], band.lower[1], band.lower[2], band.upper[0], band.upper[1], band.upper[2]);
        }
        for (int i = 0; i < cut->height; ++i) {
            const woxByteSpan source = bitmap.row(cut->y + i).subspan(sourceOffset);
            maskRow(source, sourceBits, cut->width, band, dib.data() + rowsOffset + static_cast<size_t>(i) * rowLength);
        }
    } else {
        for (int i = 0; i < cut->height; ++i) {
            const woxByteSpan source = bitmap.row(cut->y + i).subspan(sourceOffset);
            const woxByteSpan copied = source.first(std::min(rowLength, source.size()));
            dib.insert(dib.end(), copied.begin(), copied.end());
            dib.resize(rowsOffset + static_cast<size_t>(i + 1) * rowLength);  // a short source row ends in zeros
        }
    }

    if (devTest) {
        logDevTestText("\n\t\tExtract Image From PageBMP=>");
        logDevTestText(" Time(ms)=%.2f", elapsedMilliseconds(start));
        saveDevTestDIB(formatText("_p%d_R%d.dib", static_cast<int>(page->getParseId()), id), dib);
    }
    return dib;
}

void woxXPDFSplashVisitor::saveDevTestDIB(const std::string& suffix, woxByteSpan dib) const {
    const std::string path = formatText("%s%s%s", orEmpty(ini_->getTempPath()),
                                        woxFontUtils::toFileName(documentName_.orElse("")).c_str(), suffix.c_str());
    if (woxUtils::writeFile(path.c_str(), dib) < 0) logDevTestText("\nWarning! Unable to write %s", path.c_str());
}

woxBytes woxXPDFSplashVisitor::ditherDIB(woxByteSpan dib, int /*id*/) {
    if (dib.empty()) return {};
    try {
        woxImgProcessor processor(WOXIMG_IMGTYPE::Dib, dib);
        const woxImgDIBPtr bilevel = processor.bitDemote(1, ini_->getDitherMethodId());
        if (!bilevel) return {};
        const woxByteSpan block = bilevel->block();
        return woxBytes(block.begin(), block.end());
    } catch (woxImgException* caught) {
        const std::unique_ptr<woxImgException> error(caught);
        const std::string message = error->getExceptionMessage() ? error->getExceptionMessage() : "";
        throwMessage(ErrorId::ImageLibraryMessage, message.substr(0, 500));
    } catch (woxException*) {
        throw;
    } catch (...) {
        throw "Unhandled exception occurred while dithering Page bitmap(woxXPDFSplashVisitor::ditherDIB())";
    }
}

std::unique_ptr<woxImageObject> woxXPDFSplashVisitor::makeImageObject(woxPage* /*page*/, woxBytes dib,
                                                                      _woxFloatPoint position, int id,
                                                                      bool /*socaBlock*/, woxColorSpace colorSpace,
                                                                      unsigned long color) {
    tagBITMAPINFOHEADER header;
    std::memcpy(&header, dib.data(), sizeof header);
    const int bitCount = header.biBitCount;
    auto image = std::make_unique<woxImageObject>(*ini_);
    image->setImgName(formatText("R%07d", id).c_str());
    image->setUniqueImgName(woxUtils::getUniqueImageId("R").c_str());
    image->setImageType(WOXIMG_IMGTYPE::Dib);
    image->setAbsolutePos(position);
    image->setSize(header.biWidth, header.biHeight);
    image->setXSize(static_cast<uint16_t>(header.biWidth));
    image->setYSize(static_cast<uint16_t>(header.biHeight));
    const auto units = static_cast<uint16_t>(10 * resolution);
    image->setXUnitBase(0);
    image->setYUnitBase(0);
    image->setUnitBase(0);
    image->setXUnit(units);
    image->setYUnit(units);
    image->setXResol(units);
    image->setYResol(units);
    image->setSizeType(2);
    image->setUnitsPerInch(static_cast<uint16_t>(resolution));
    image->setYUnitsPerInch(static_cast<uint16_t>(resolution));
    image->setRefCoordinateSystem(0);
    image->setPhotometric(WOXIMG_PHOTOMETRIC::BlackIsZero);
    _woxImgInfo info;
    info.imageType = WOXIMG_IMGTYPE::Dib;
    info.width = header.biWidth;
    info.height = header.biHeight;
    info.bitsPerPixel = bitCount;
    info.samplesPerPixel = bitCount == 24 ? 3 : 1;
    info.bitsPerSample = bitCount == 24 ? 8 : bitCount;
    info.colorCount = woxImgDIBUtils::getDIBNumColors(bitCount);
    info.xResolution = info.yResolution = resolution;
    info.photometric = WOXIMG_PHOTOMETRIC::BlackIsZero;
    image->setIPImgInfo(&info);
    image->setOPImgInfo(&info);
    image->setIAxisRot(0);
    image->setBAxisRot(90);
    image->setRotation(0, woxGraphicObject::rotation::CounterClockwise);
    image->setMappingOption(woxMappingOption::ScaleToFill);
    if (bitCount == 1) {
        image->setFGColorSpace(colorSpace);
        image->setForeColor(static_cast<long>(color));
    }
    if (info.colorCount > 0) {
        image->setColorTable(
            {reinterpret_cast<const _woxRGBQuad*>(dib.data() + header.biSize), static_cast<size_t>(info.colorCount)});
    }
    image->setImageBuffer(std::move(dib));
    image->setRasterizedBlock(true);
    return image;
}
