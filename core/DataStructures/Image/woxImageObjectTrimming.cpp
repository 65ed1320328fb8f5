#include <algorithm>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Image/woxImageEncoding.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Image/woxImageSupport.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"

namespace {

/// The top left of uncompressed rows. The width of the result fills the last byte of a row.
woxImageData cutRows(const woxImageData& whole, tagSIZE wanted) {
    woxImageData part{whole.info, {}};
    tagSIZE size = sizeOf(*whole.info);
    part.bytes = woxUtils::trimDIBImage(whole.bytes, whole.info->bitsPerPixel, &size, wanted);
    part.info->width = static_cast<int>(size.cx);
    part.info->height = static_cast<int>(size.cy);
    return part;
}

long rescaled(long value, int numerator, int denominator) {
    return denominator != 0 ? value * numerator / denominator : value;
}

}  // namespace

tagSIZE woxImageObject::getTrimSize() {
    const _woxImgInfo* info = mappingOption_ == woxMappingOption::PositionAndTrim ? getIPImgInfo() : nullptr;
    if (!info) return {};
    return woxUtils::getTrimSize(sizeOf(*info), info->xResolution, fullSize_, getUnitsPerInch(),
                                 woxOrientation{getIAxisRot()}, xContentOffset_, yContentOffset_);
}

bool woxImageObject::isTrimmedAway() {
    if (mappingOption_ != woxMappingOption::PositionAndTrim) return false;
    const auto startsBehind = [](long offset, long area) { return area > 0 && offset >= area; };
    if (startsBehind(xContentOffset_, fullSize_.cx) || startsBehind(yContentOffset_, fullSize_.cy)) return true;

    // The description of a tiled image is that of one tile only.
    const _woxImgInfo* info = xContentOffset_ < 0 || yContentOffset_ < 0 ? getIPImgInfo() : nullptr;
    if (!info || info->isPositionedTile() || getUnitsPerInch() == 0) return false;
    const auto endsBefore = [this](long offset, long pixels, long resolution) {
        return offset < 0 && resolution > 0 && pixels * getUnitsPerInch() <= -offset * resolution;
    };
    return endsBefore(xContentOffset_, info->width, info->xResolution) ||
           endsBefore(yContentOffset_, info->height, info->yResolution);
}

woxImageObject::TrimResult woxImageObject::chkAndCreateTrimImage(woxImgProcessor* processor, bool compress) {
    const tagSIZE size = getTrimSize();
    if (trim_.info && size == trimmedTo_) return TrimResult::AlreadyMade;
    // An image of a resource can be given another area each time it is included.
    trim_ = trimMask_ = {};
    if (size == tagSIZE() || !output_.info) return TrimResult::NothingToTrim;

    if (output_.bytes.empty() || output_.info->compression != WOXIMG_COMPRESSION::Uncompressed) {
        const auto own = processor ? nullptr : getImgProcessor();
        if (own) {
            processor = own.get();
            adoptDescription(*own);
            bands_.reset();
        }
        setResolution(*processor, output_.info->xResolution, output_.info->yResolution);
        processor->setParameter(WOXIMG_PARAM::ColorSpace, rgbOrGray(settings_));
        storeDecodedRows(*processor);
    }

    trim_ = cutRows(output_, size);
    trimMask_ = cutMask(size);
    trimmedTo_ = size;
    if (compress) compressTrimImage();
    return TrimResult::Made;
}

/// The part of the mask that lies over that many pixels of the output image.
woxImageData woxImageObject::cutMask(tagSIZE imagePixels) const {
    if (!mask_.info || mask_.bytes.empty()) return {};
    const auto maskPixels = [this](long pixels, int available) {
        const long covering = rescaled(pixels, mask_.info->xResolution, output_.info->xResolution);
        return std::min<long>(std::max(covering, 1L), available);
    };
    const tagSIZE size{maskPixels(imagePixels.cx, mask_.info->width), maskPixels(imagePixels.cy, mask_.info->height)};
    woxImageData part = cutRows(mask_, size);
    part.info->width = static_cast<int>(size.cx);
    return part;
}

void woxImageObject::compressTrimImage() {
    _woxImgInfo& info = *trim_.info;
    const int bits = info.bitsPerPixel;
    if (bits != 1 && bits != 8 && bits != 24) return;

    const woxImgDIBPtr bitmap = woxImgDIBUtils::createDIB(info.width, info.height, bits, info.xResolution,
                                                          info.yResolution, getColorTable(), info.photometric);
    std::ranges::copy(clampedSpan(trim_.bytes, 0, bitmap->pixels().size()), bitmap->pixels().begin());
    woxImgProcessor processor(WOXIMG_IMGTYPE::Dib, bitmap->block());
    if (bits == 1) {
        trim_.bytes = encodeAsG4(processor, *bitmap, info);
        info.imageType = WOXIMG_IMGTYPE::CcittG4;
    } else {
        const bool colored = bits == 24 || (settings_.isColor() && hasColors(getColorTable()));
        processor.setParameter(WOXIMG_PARAM::JpegQuality, settings_.getJPEGQuality());
        trim_.bytes = encodeAsJPEG(processor, colored ? WOXIMG_COLORSPACE::Rgb : WOXIMG_COLORSPACE::GrayScale, info);
        info.imageType = WOXIMG_IMGTYPE::Jpeg;
    }
}

void woxImageObject::checkAndCreateTrimCells() {
    if (!output_.info || output_.info->width <= 0 || output_.info->height <= 0) return;
    const _woxImgInfo& tile = *output_.info;
    const auto pixels = [this](long extent, int resolution) {
        const float product = static_cast<float>(extent) * static_cast<float>(resolution);
        return saturatingCast<int>(getUnitsPerInch() != 0 ? product / getUnitsPerInch() : static_cast<float>(extent));
    };
    const int areaWidth = pixels(fullSize_.cx, tile.xResolution);
    const int areaHeight = pixels(fullSize_.cy, tile.yResolution);
    if (areaWidth <= 0 || areaHeight <= 0) return;

    const int right = areaWidth % tile.width;
    const int bottom = areaHeight % tile.height;
    if (right > 0) hTrimCell_ = createTrimCell(right, std::min(areaHeight, tile.height));
    if (bottom > 0) vTrimCell_ = createTrimCell(std::min(areaWidth, tile.width), bottom);
    if (right > 0 && bottom > 0) cTrimCell_ = createTrimCell(right, bottom);
}

std::unique_ptr<_TrimCelltag> woxImageObject::createTrimCell(int width, int height) const {
    auto cell = std::make_unique<_TrimCelltag>();
    cell->width = width;
    cell->height = height;
    cell->uniqueName = woxUtils::getUniqueImageId();
    cell->data = cutRows(output_, {width, height}).bytes;
    cell->mask = cutMask({width, height});
    if (_woxImgInfo* mask = cell->mask.info.get()) {
        mask->width = static_cast<int>(woxImgDIBUtils::getByteAlignedWidth(mask->width, mask->bitsPerPixel));
    }
    return cell;
}
