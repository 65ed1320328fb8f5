#include "core/Parser/RasterParser/woxRASTERPageParser.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxRasterPage.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"
#include "deplibs/wox/libimage/Kit/woxKitRows.h"

namespace {

using Compression = WOXIMG_COMPRESSION;

constexpr uint8_t kTenInches = 0;
constexpr uint8_t kSizeInPels = 2;

std::string numbered(const char* format, long number) {
    char text[32];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

bool isJpeg(Compression compression) {
    return compression == Compression::Jpeg || compression == Compression::OldJpeg;
}

/// A JPEG tile is a JPEG image of its own: the page's description would stretch its data over the whole page.
_woxImgInfo describeJpegTile(_woxImgInfo page) {
    page.imageType = WOXIMG_IMGTYPE::Jpeg;
    page.compression = Compression::Jpeg;
    page.width = page.tileWidth;
    page.height = page.tileHeight;
    return page;
}

void describeAsBitmap(_woxImgInfo& info) {
    info.compression = Compression::Uncompressed;
    info.imageType = WOXIMG_IMGTYPE::Dib;
}

woxBytes copyOf(const _woxImgDIB& bitmap) {
    const woxByteSpan block = bitmap.block();
    return {block.begin(), block.end()};
}

/// The developer's copy of a bitmap in the temporary directory.
void dumpBitmap(const char* directory, const _woxImgDIB* bitmap, long pageNumber) {
    if (!bitmap || !directory) return;
    woxImgDIBUtils::writeDIB(numbered((std::string(directory) + "pg_%ld.dib").c_str(), pageNumber).c_str(), bitmap);
}

void logPageInformation(const _woxImgInfo& info, long pageNumber) {
    woxLogStream& log = theLog();
    const auto number = [&](const char* name, long value) { log.logInfo("%-20s%-3c%ld", name, ':', value); };
    const auto text = [&](const char* name, const char* value) { log.logInfo("%-20s%-3c%s", name, ':', value); };

    log.logInfo("Page %08ld Information:", pageNumber);
    log.logInfo("==========================");
    text("Type", woxImgUtils::getImageTypeName(info.imageType));
    text("Compression", woxImgUtils::getCompressionName(info.compression));
    number("Width", info.width);
    number("Height", info.height);
    number("BitsPerSample", info.bitsPerSample);
    number("SamplesPerPixel", info.samplesPerPixel);
    number("BitsPerPixel", info.bitsPerPixel);
    number("XResolution", info.xResolution);
    number("YResolution", info.yResolution);
    number("ColorCount", info.colorCount);
    if (info.imageType == WOXIMG_IMGTYPE::Tiff) {
        text("Photometric", woxImgUtils::getPhotometricName(info.photometric));
        text("FillOrder", info.fillOrder == WOXIMG_FILLORDER::MsbFirst ? "Left-to-Right" : "Right-to-Left");
        if (info.tiled) {
            number("TileCount", info.tileCount);
            number("TileWidth", info.tileWidth);
            number("TileHeight", info.tileHeight);
            number("TileAcross", info.tilesAcross);
            number("TileDown", info.tilesDown);
            number("EdgeTileWidth", info.edgeTileWidth);
            number("EdgeTileHeight", info.edgeTileHeight);
        } else {
            number("StripCount", info.stripCount);
        }
    }
    if (info.transparent) {
        text("Transparent", "Yes");
        text("|_  Type", woxImgUtils::getTransparencyName(info.transparencyType));
        if (info.transparencyType == WOXIMG_TRANSPARENCY_TYPE::Binary) {
            number("|_  ColorIndex", info.transparentColorIndex);
        }
    }
}

constexpr uint8_t kOpaque = 255;

/// The alpha of each pixel of row `y` of the mask, or false for a mask of another kind or size. A mask of one bit
/// is clear or opaque; one of grey pixels wider than a byte repeats the alpha in each byte of a pixel.
bool readAlpha(const _woxImgDIB& mask, const _woxImgDIB& bitmap, int y, std::span<uint8_t> alpha) {
    const int bits = mask.bitCount();
    if ((bits != 1 && bits != CHAR_BIT && bits != 24) || mask.width() < bitmap.width() ||
        mask.height() < bitmap.height())
        return false;
    const woxByteSpan row = mask.row(y);
    if (bits == 24) {
        for (size_t x = 0; x < alpha.size(); ++x) alpha[x] = row[3 * x];
        return true;
    }
    wox::kit::unpackIndexes(row.data(), bitmap.width(), bits, alpha.data());
    if (bits == 1) std::ranges::transform(alpha, alpha.begin(), [](uint8_t on) { return on ? kOpaque : 0; });
    return true;
}

/// The index that paints white: a white entry of the palette, else one that no pixel uses, made white, else the
/// lightest.
int whiteEntry(_woxImgDIB& bitmap) {
    // Rows without colours of their own are grey levels, white the last.
    if (!bitmap.hasPalette() || bitmap.palette().empty()) return (1 << bitmap.bitCount()) - 1;
    woxImgPalette palette(bitmap.palette().begin(), bitmap.palette().end());
    const auto white = std::ranges::find_if(palette, [](const _woxRGBQuad& entry) {
        return entry.red == kOpaque && entry.green == kOpaque && entry.blue == kOpaque;
    });
    if (white != palette.end()) return static_cast<int>(white - palette.begin());

    std::vector<bool> used(palette.size());
    woxBytes indexes(static_cast<size_t>(bitmap.width()));
    for (int y = 0; y < bitmap.height(); ++y) {
        wox::kit::unpackIndexes(bitmap.row(y).data(), bitmap.width(), bitmap.bitCount(), indexes.data());
        for (const uint8_t index : indexes) {
            if (index < used.size()) used[index] = true;
        }
    }
    if (const auto free = std::ranges::find(used, false); free != used.end()) {
        const auto index = free - used.begin();
        palette[index] = _woxRGBQuad::gray(kOpaque);
        bitmap.setPalette(palette);
        return static_cast<int>(index);
    }
    const auto lightness = [](const _woxRGBQuad& entry) { return entry.red + entry.green + entry.blue; };
    return static_cast<int>(std::ranges::max_element(palette, {}, lightness) - palette.begin());
}

/// Mixes each pixel of a bitmap of 24 bits with white by its alpha; those of a palette become white where they
/// are more clear than not.
bool mixWithWhite(_woxImgDIB& bitmap, const _woxImgDIB& mask, bool premultiplied) {
    const int bits = bitmap.bitCount();
    if (bits != 24 && bits > CHAR_BIT) return false;
    const int white = bits == 24 ? kOpaque : whiteEntry(bitmap);
    woxBytes alpha(static_cast<size_t>(bitmap.width()));
    woxBytes indexes(alpha.size());
    for (int y = 0; y < bitmap.height(); ++y) {
        if (!readAlpha(mask, bitmap, y, alpha)) return false;
        uint8_t* row = bitmap.row(y).data();
        if (bits != 24) {
            wox::kit::unpackIndexes(row, bitmap.width(), bits, indexes.data());
            for (size_t x = 0; x < alpha.size(); ++x) {
                if (alpha[x] < kOpaque / 2 + 1) indexes[x] = static_cast<uint8_t>(white);
            }
            wox::kit::packIndexes(indexes.data(), bitmap.width(), bits, row);
            continue;
        }
        for (size_t x = 0; x < alpha.size(); ++x) {
            const int clear = kOpaque - alpha[x];
            for (uint8_t* sample = row + 3 * x; sample != row + 3 * x + 3; ++sample) {
                const int colour = premultiplied ? *sample : *sample * alpha[x] / kOpaque;
                *sample = static_cast<uint8_t>(std::min(colour + clear, int{kOpaque}));
            }
        }
    }
    return true;
}

/// A page of an image file lies on nothing but the paper, so what its transparency lets through is white. The
/// outputs then draw the same page whether they can show transparency or not.
void layOnPaper(_woxImgDIB& bitmap, _woxImgInfo& info, woxImgProcessor& processor) {
    if (!info.transparent) return;
    using enum WOXIMG_TRANSPARENCY_TYPE;
    const int index = info.transparentColorIndex;
    bool laid = false;
    if (info.transparencyType == Binary && index >= 0 && static_cast<size_t>(index) < bitmap.palette().size()) {
        woxImgPalette palette(bitmap.palette().begin(), bitmap.palette().end());
        palette[index] = _woxRGBQuad::gray(kOpaque);
        bitmap.setPalette(palette);
        laid = true;
    } else if (const _woxImgDIB* mask = processor.getMaskDIBData()) {
        laid = mixWithWhite(bitmap, *mask, info.associatedAlpha);
    }
    if (!laid) return;
    info.transparent = false;
    info.transparencyType = None;
}

/// The size in pixels at `resolution` that "ScaleToSize" gives a page of `width` by `height`, turned with the page.
std::pair<int, int> targetSize(const _ScaleSize& target, double resolution, double width, double height) {
    const double perUnit = target.resolution > 0 ? resolution / target.resolution : 1;
    int targetWidth = static_cast<int>(woxUtils::round(target.width * perUnit));
    int targetHeight = static_cast<int>(woxUtils::round(target.height * perUnit));
    const bool landscape = width > height;
    if (landscape) std::swap(targetWidth, targetHeight);
    if (target.enabled) {
        if (landscape) {
            targetHeight = static_cast<int>(woxUtils::round(height / width * targetWidth));
        } else {
            targetWidth = static_cast<int>(woxUtils::round(width / height * targetHeight));
        }
    }
    return {targetWidth, targetHeight};
}

/// The image's units, as pels in its own resolution.
void setUnitsInPels(woxImageObject& image, const _woxImgInfo& info) {
    image.setUnitBase(kTenInches);
    image.setXUnitBase(kTenInches);
    image.setYUnitBase(kTenInches);
    image.setXUnit(static_cast<uint16_t>(10 * info.xResolution));
    image.setYUnit(static_cast<uint16_t>(10 * info.yResolution));
    image.setXResol(static_cast<uint16_t>(10 * info.xResolution));
    image.setYResol(static_cast<uint16_t>(10 * info.yResolution));
    image.setSizeType(kSizeInPels);
    image.setRefCoordinateSystem(0);
}

/// The transparent colour or index of the image, and the mask that an alpha channel or a mask makes.
void setTransparency(woxImageObject& image, const _woxImgInfo& info, woxImgProcessor& processor) {
    image.setTransparent(true);
    image.setTransparencyType(info.transparencyType);
    image.setTransparentColor(info.transparentColor);
    image.setTransparentIndex(info.transparentColorIndex);
    using enum WOXIMG_TRANSPARENCY_TYPE;
    if ((info.transparencyType == Alpha || info.transparencyType == Mask) && processor.hasMask()) {
        image.setMaskInfo(processor.getMaskInfo());
        if (const _woxImgDIB* mask = processor.getMaskDIBData()) {
            const woxByteSpan rows = mask->pixels();
            image.setMaskBuffer(woxBytes(rows.begin(), rows.end()));
        }
    }
}

}  // namespace

/// A page bitmap that "ScaleToSize" has resized, with the tile index it stands for.
struct woxRASTERPageParser::Scaled {
    woxImgDIBPtr bitmap;
    int tileIndex = -1;
};

std::unique_ptr<woxRasterPage> woxRASTERPageParser::parse(long pageNumber, woxParser::Type, const char* fileName,
                                                          bool shown) {
    woxImgProcessor* processor = document_ ? document_->getImgProcessor() : nullptr;
    if (!processor || pageNumber < 0) return nullptr;

    std::unique_ptr<woxRasterPage> page;
    try {
        // Pages are counted, not tested for: one skipped by "StartingPage" has never been read.
        if (pageNumber < 1 || pageNumber > processor->getPageCount()) throwMessage(InfoId::EndOfSpool, fileName);
        if (shown) {
            if (!settings_.isQuiet()) printConsole("Parsing Page %ld\n", pageNumber);
            logLine(LogFlag::General, "Parsing Page %ld\n", pageNumber);
        }

        _woxImgInfo info = *processor->readPageInfo(static_cast<int>(pageNumber - 1));
        // Compressed data passes through to the outputs, which decode it only when they draw: a page whose header
        // claims more than any bitmap may take must end here, as a decoded one does.
        const bool tiled = info.imageType == WOXIMG_IMGTYPE::Tiff && info.tiled;
        woxImgDIBUtils::requireBoundedSize(tiled ? info.tileWidth : info.width, tiled ? info.tileHeight : info.height,
                                           info.bitsPerPixel);
        Scaled scaled = scale(*processor, info, pageNumber, shown);

        page = std::make_unique<woxRasterPage>(
            settings_, static_cast<uint16_t>(info.xResolution), static_cast<uint16_t>(info.yResolution), info.width,
            info.height, static_cast<int>(settings_.getPageRotation()), static_cast<int>(pageNumber));
        page->setName(numbered("Page%04ld", pageNumber).c_str());
        page->setType(woxPage::Type::Raster);

        if (scaled.bitmap) {
            addBitmap(*scaled.bitmap, info, *page, pageNumber, *processor, scaled.tileIndex);
        } else {
            addPageImages(*processor, info, *page, pageNumber);
        }
        page->setParseId(static_cast<uint32_t>(pageNumber));
    } catch (woxImgException* caught) {
        const std::unique_ptr<woxImgException> error(caught);
        const std::string reason = std::string(error->getExceptionMessage()).substr(0, 511);
        throwMessage(ErrorId::ImageLibraryMessage, reason);
    }
    return page;
}

woxRASTERPageParser::Scaled woxRASTERPageParser::scale(woxImgProcessor& processor, _woxImgInfo& info, long pageNumber,
                                                       bool shown) {
    const _ScaleSize* target = settings_.getScaleToSize();
    if (!target) return {};
    double width = info.width;
    double height = info.height;
    if (info.xResolution != info.yResolution && info.yResolution > 0)
        height = height * info.xResolution / info.yResolution;
    if (!target->assertSize({static_cast<float>(width), static_cast<float>(height)}, info.xResolution)) return {};

    const bool tiled = info.imageType == WOXIMG_IMGTYPE::Tiff && info.tiled;
    Scaled scaled;
    const _woxImgDIB* bitmap = nullptr;
    if (tiled && info.tileCount == 1) {
        _woxImgDIB* tile = nullptr;
        processor.readTilePage(tile, 0, static_cast<int>(pageNumber));
        if (tile) layOnPaper(*tile, info, processor);
        bitmap = tile;
        scaled.tileIndex = 0;
    } else if (tiled) {
        if (shown) {
            warnAndLogAs(LogFlag::General,
                         "Warning! Scale to size is not applied to page %ld, Reason: Page has multiple tiles\n",
                         "Warning! Scale to size is not applied to page %ld, Reason: Page has multiple tiles",
                         pageNumber);
        }
        return {};
    } else {
        _woxImgDIB* whole = nullptr;
        processor.readPage(whole);
        if (whole) layOnPaper(*whole, info, processor);
        bitmap = whole;
    }
    if (!bitmap) return {};

    const double resolution = settings_.getPageResolution();
    const auto [targetWidth, targetHeight] = targetSize(*target, resolution, width, height);
    if (targetWidth < 1 || targetHeight < 1) return {};

    const WOXIMG_IPM filter = target->condition == _ScaleSize::Condition::GreaterThan
                                  ? settings_.getShrinkResizeFilter()
                                  : settings_.getStretchResizeFilter();
    scaled.bitmap =
        woxImgProcessor::resize(numbered("Page%04ld", pageNumber).c_str(), bitmap, targetWidth, targetHeight, filter);
    if (!scaled.bitmap) return {};
    info.xResolution = info.yResolution = static_cast<int>(resolution);
    info.width = targetWidth;
    info.height = targetHeight;
    if (settings_.isDevTest()) dumpBitmap(settings_.getTempPath(), scaled.bitmap.get(), pageNumber);
    return scaled;
}

void woxRASTERPageParser::addPageImages(woxImgProcessor& processor, _woxImgInfo& info, woxRasterPage& page,
                                        long pageNumber) {
    const bool tiled = info.imageType == WOXIMG_IMGTYPE::Tiff && info.tiled;
    const bool processable = isProcessable(&info);
    const int nextPage = static_cast<int>(pageNumber);

    if (tiled) {
        for (int tile = 0; tile < info.tileCount; ++tile) {
            if (processable) {
                woxBytes data;
                processor.readTilePage(data, tile, nextPage);
                const _woxImgInfo tileInfo = isJpeg(info.compression) ? describeJpegTile(info) : info;
                addImageToPage(std::move(data), processor.getColorTable(), &tileInfo, &page, pageNumber, &processor,
                               tile);
            } else {
                _woxImgDIB* bitmap = nullptr;
                processor.readTilePage(bitmap, tile, nextPage);
                if (!bitmap) continue;
                _woxImgInfo tileInfo = info;
                layOnPaper(*bitmap, tileInfo, processor);
                addBitmap(*bitmap, tileInfo, page, pageNumber, processor, tile);
            }
        }
        return;
    }

    if (processable) {
        woxBytes data;
        processor.readPage(data);
        // The reader turns round the bits of a page stored least significant first, and its description says so.
        info.fillOrder = processor.getInfo()->fillOrder;
        if (info.imageType == WOXIMG_IMGTYPE::Tiff && isJpeg(info.compression)) {
            info.compression = Compression::Jpeg;
            info.imageType = WOXIMG_IMGTYPE::Jpeg;
        }
        addImageToPage(std::move(data), processor.getColorTable(), &info, &page, pageNumber, &processor, -1);
        return;
    }
    // The page takes the decoder's bitmap itself: a large page is held once, not twice.
    woxImgDIBPtr bitmap;
    processor.readPage(bitmap);
    if (!bitmap) return;
    layOnPaper(*bitmap, info, processor);
    if (orEmpty(woxImgProcessor::getProducer()) == std::string_view("devtest"))
        dumpBitmap(settings_.getTempPath(), bitmap.get(), pageNumber);
    const woxImgPalette palette(bitmap->palette().begin(), bitmap->palette().end());
    describeAsBitmap(info);
    addImageToPage(std::move(*bitmap).releaseBlock(), palette, &info, &page, pageNumber, &processor, -1);
}

void woxRASTERPageParser::addBitmap(const _woxImgDIB& bitmap, _woxImgInfo info, woxRasterPage& page, long pageNumber,
                                    woxImgProcessor& processor, int tileIndex) {
    describeAsBitmap(info);
    addImageToPage(copyOf(bitmap), bitmap.palette(), &info, &page, pageNumber, &processor, tileIndex);
}

bool woxRASTERPageParser::isProcessable(const _woxImgInfo* info) {
    if (!info) return false;
    using enum WOXIMG_COMPRESSION;
    const Compression compression = info->compression;
    if (info->imageType == WOXIMG_IMGTYPE::Tiff) {
        if (info->tiled && !isJpeg(compression)) return false;
        // Decoding makes bytes of samples wider than a byte, which every output can write.
        if (info->bitsPerSample > CHAR_BIT) return false;
        if (info->stripCount >= 2 || info->extraSamples > 0) return false;
    }
    switch (compression) {
    case Uncompressed:
    case Gif:
    case Pcx:
    case Bmp: return false;
    case Lzw:
    case Rle8:
    case Rle4: return info->stripCount == 1;
    default:
        // The codecs that only TIFF knows.
        return compression < CcittRle || compression > Jp2000;
    }
}

void woxRASTERPageParser::addImageToPage(woxBytes data, woxImgPaletteSpan palette, const _woxImgInfo* info,
                                         woxRasterPage* page, long pageNumber, woxImgProcessor* processor,
                                         int tileIndex) {
    if (data.empty() || !page || !info || !processor) return;
    if (logWants(LogFlag::General)) logPageInformation(*info, pageNumber);

    const bool tiled = info->tiled && tileIndex >= 0;
    const long width = tiled ? info->tileWidth : info->width;
    const long height = tiled ? info->tileHeight : info->height;

    auto image = std::make_unique<woxImageObject>(settings_);
    image->setXUnitsPerInch(static_cast<uint16_t>(info->xResolution));
    image->setUnitsPerInch(static_cast<uint16_t>(info->xResolution));
    image->setYUnitsPerInch(static_cast<uint16_t>(info->yResolution));
    image->setSize(width, height);
    // The output that writes the image prepares its own description from this one.
    image->setIPImgInfo(info);
    image->setImageType(info->imageType);
    image->setPhotometric(info->photometric);
    image->setData(std::move(data));
    image->setColorTable(palette);

    image->setImgName(numbered("%08ld", tiled ? tileIndex + 1 : pageNumber).c_str());
    image->setUniqueImgName(woxUtils::getUniqueImageId().c_str());

    image->setXSize(static_cast<uint16_t>(width));
    image->setYSize(static_cast<uint16_t>(height));
    if (tiled && info->tilesAcross > 0) {
        const int row = tileIndex / info->tilesAcross;
        const int column = tileIndex % info->tilesAcross;
        // The page is measured in the resolution of its columns, which its rows need not share.
        const double rowsToColumns =
            info->yResolution > 0 ? static_cast<double>(info->xResolution) / info->yResolution : 1;
        image->setAbsolutePos(static_cast<float>(column * info->tileWidth),
                              static_cast<float>(row * info->tileHeight * rowsToColumns));
        image->setTiled(true);
    }

    setUnitsInPels(*image, *info);
    if (info->transparent) setTransparency(*image, *info, *processor);

    woxMedia& media = page->getMedia();
    media.setColorDepth(image->getColorDepth());
    media.addObject(std::move(image));
}
