#include "core/DataStructures/Image/woxImageEncoding.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Image/woxImageSupport.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"
#include "deplibs/wox/libimage/Kit/woxKitRows.h"

namespace {

using Compression = WOXIMG_COMPRESSION;

/// Ask after fetching the data: a decoder may have turned the bits round itself.
void putBitsInOrder(woxBytes& data, const _woxImgInfo& source) {
    if (source.fillOrder == WOXIMG_FILLORDER::MsbFirst || source.compression == Compression::Jpeg) return;
    std::ranges::transform(data, data.begin(), woxImgUtils::reverseByte);
}

void describeNewData(_woxImgInfo& output, Compression compression) {
    output.compression = compression;
    output.fillOrder = WOXIMG_FILLORDER::MsbFirst;
    output.dataPadded = false;
    output.codedWidth = 0;
    output.predictor = -1;
}

int jpegDepth(WOXIMG_COLORSPACE colorSpace) {
    return colorSpace == WOXIMG_COLORSPACE::GrayScale ? 8 : 24;
}

/// Left to itself, the JPEG encoder takes palette indexes for grey levels.
void expandPaletteForJPEG(woxImgProcessor& processor) {
    if (processor.getInfo()->bitsPerPixel > 8) return;
    const woxImgPaletteSpan palette = processor.getColorTable();
    const bool indexesAreLevels =
        palette.empty() || std::ranges::equal(palette, woxImgDIBUtils::getGrayColorTable(256, true));
    if (!indexesAreLevels || processor.getParameters().colorSpace() != WOXIMG_COLORSPACE::GrayScale) {
        processor.setParameter(WOXIMG_PARAM::DecodePaletteAsRgb, 1);
    }
}

Compression compressionOf(WOXIMG_ENCODETYPE type) {
    return type == WOXIMG_ENCODETYPE::Flate ? Compression::Deflate : woxImgProcessor::getCompression(type);
}

}  // namespace

woxBytes keepSourceData(woxImgProcessor& processor, _woxImgInfo& output) {
    woxBytes data = processor.getEncodedData();
    putBitsInOrder(data, *processor.getInfo());
    output.fillOrder = WOXIMG_FILLORDER::MsbFirst;
    return data;
}

_woxImgBandData keepSourceBands(woxImgProcessor& processor, _woxImgInfo& output) {
    _woxImgBandData data = processor.getEncodedBandData();
    for (woxBytes& band : data.bands) putBitsInOrder(band, *processor.getInfo());
    output.fillOrder = WOXIMG_FILLORDER::MsbFirst;
    return data;
}

woxBytes keepSourceMask(woxImgProcessor& processor, _woxImgInfo& output) {
    woxBytes data = processor.getEncodedMaskData();
    putBitsInOrder(data, *processor.getMaskInfo());
    output.fillOrder = WOXIMG_FILLORDER::MsbFirst;
    return data;
}

woxBytes encodeAsG4(woxImgProcessor& processor, const _woxImgDIB& bitmap, _woxImgInfo& output) {
    describeRows(output, bitmap);
    describeNewData(output, Compression::G4);
    return processor.encode(&bitmap, WOXIMG_ENCODETYPE::CcittG4);
}

woxBytes encodeAsJPEG(woxImgProcessor& processor, WOXIMG_COLORSPACE colorSpace, _woxImgInfo& output) {
    processor.setParameter(WOXIMG_PARAM::ColorSpace, colorSpace);
    expandPaletteForJPEG(processor);
    woxBytes data = processor.encode(WOXIMG_ENCODETYPE::Jpeg);
    processor.setParameter(WOXIMG_PARAM::DecodePaletteAsRgb, 0);
    describeDepth(output, jpegDepth(colorSpace));
    describeNewData(output, Compression::Jpeg);
    return data;
}

woxBytes findBestCompression(woxImgProcessor& processor, std::span<const WOXIMG_ENCODETYPE> candidates,
                             _woxImgInfo& output) {
    // Decoded first, so that only JPEG gets the palette expanded.
    const _woxImgDIB& decoded = *processor.getDIBData();
    expandPaletteForJPEG(processor);
    std::vector types(candidates.begin(), candidates.end());
    woxImgEncoding best = processor.encode(types);
    processor.setParameter(WOXIMG_PARAM::DecodePaletteAsRgb, 0);

    const _woxImgInfo& source = *processor.getInfo();
    if (best.type == WOXIMG_ENCODETYPE::None) {
        throwMessage(ErrorId::UnsupportedBitsPerPixel, source.bitsPerPixel,
                     woxImgProcessor::getCompressionName(source.compression));
    }

    const Compression compression = compressionOf(best.type);
    describeRows(output, decoded);
    if (compression == Compression::Jpeg) {
        describeDepth(output, jpegDepth(processor.getParameters().colorSpace()));
    } else if (best.info) {
        describeDepth(output, best.info->bitsPerPixel);
    }

    if (isG3OrG4(compression) && compression == source.compression && best.fromSource) {
        output.compression = compression;
        putBitsInOrder(best.data, source);
    } else {
        describeNewData(output, compression);
    }
    return std::move(best.data);
}

woxImgDIBPtr widenedToBytes(const _woxImgDIB& bitmap) {
    tagBITMAPINFOHEADER header = bitmap.header();
    header.biWidth = static_cast<int32_t>(woxImgDIBUtils::getByteAlignedWidth(bitmap.width(), 1));
    auto widened = std::make_unique<_woxImgDIB>(header);
    widened->setPalette(bitmap.palette());
    std::ranges::copy(bitmap.pixels(), widened->pixels().begin());

    const bool whiteIsOne = bitmap.palette()[1].red > bitmap.palette()[0].red;
    for (int y = 0; y < bitmap.height(); ++y) {
        wox::kit::fillPaddingBits(widened->row(y).data(), bitmap.width(), whiteIsOne);
    }
    return widened;
}

bool hasColors(woxImgPaletteSpan palette) {
    return std::ranges::any_of(palette, [](_woxRGBQuad c) { return c.red != c.green || c.red != c.blue; });
}

woxImgPalette inkColorTable(const woxIni& settings, _woxImgInfo& output) {
    if (!settings.isColor()) return woxImgDIBUtils::getGSColorTableFor4BPPCMYK();
    output.photometric = WOXIMG_PHOTOMETRIC::Cmyk;
    return woxImgDIBUtils::getCMYKColorTableFor4BPP();
}
