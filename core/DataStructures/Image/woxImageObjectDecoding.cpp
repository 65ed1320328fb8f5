#include <algorithm>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Image/woxImageSupport.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"

namespace {

/// Whether one bitmap can stand for the opened image. It would lose further tiles, a position and a mask.
bool isPlainBitmap(woxImgProcessor& processor) {
    return processor.getSegmentCount() <= 1 && !processor.getInfo()->isPositionedTile() && !processor.getMaskInfo();
}

/// The depths at which the preparations can handle a compression; none when they cannot at all.
std::span<const int> depthsFor(WOXIMG_COMPRESSION compression) {
    static constexpr int kDepths[] = {1, 4, 8, 24, 32};
    const std::span<const int> all = kDepths;
    using enum WOXIMG_COMPRESSION;
    switch (compression) {
    case Uncompressed:
    case Lzw: return all;
    case G4:
    case IbmMmr: return all.first(2);
    case G3_1D:
    case G3_2D:
    case IocaRl4: return all.first(1);
    case Jpeg: return all.last(3);
    default: return compression >= CcittRle && compression <= Jp2000 ? all : all.first(0);
    }
}

}  // namespace

std::unique_ptr<woxImgProcessor> woxImageObject::openInput() const {
    if (isJPEGImage() || isTIFFImage()) {
        return std::make_unique<woxImgProcessor>(input_.info.get(), input_.bytes, colorTable_);
    }
    if (!isRasterOfCells()) return std::make_unique<woxImgProcessor>(input_.bytes);

    const woxByteSpan rows = getInputImageBuffer();
    if (rows.empty()) throwMessage(ErrorId::EmptyImageBuffer);
    const _woxImgInfo info =
        describeBilevelRows(woxImgDIBUtils::getByteAlignedWidth(fullSize_.cx, 1), fullSize_.cy, getUnitsPerInch());
    const woxRGB ink = woxRGB::unpack(getColor(settings()));
    const _woxRGBQuad palette[] = {_woxRGBQuad::gray(255), {.blue = ink.blue, .green = ink.green, .red = ink.red}};
    return std::make_unique<woxImgProcessor>(&info, rows, palette);
}

std::unique_ptr<woxImgProcessor> woxImageObject::getImgProcessor() {
    auto processor = openInput();
    if (isPlainBitmap(*processor)) {
        downSampled_ = downSample(settings_, *processor, mappingOption_, getImgName(),
                                  formatText("(%s)", name_.orElse("")).c_str());
        if (downSampled_) processor = std::make_unique<woxImgProcessor>(downSampled_->block());

        reducedDepth_ = reduceDepth(*processor);
        if (reducedDepth_) {
            processor = std::make_unique<woxImgProcessor>(reducedDepth_->block());
            setOPColorTable(processor->getColorTable());
        }
    }
    processor->setName(getImgName());
    return processor;
}

woxImgDIBPtr woxImageObject::reduceDepth(woxImgProcessor& processor) const {
    constexpr int kColorsIn4Bits = 16;
    // A new palette would make another colour the transparent one.
    if (!settings_.isOptimizeBPPBasedOnColor() || transparent_) return nullptr;
    const int bits = processor.getInfo()->bitsPerPixel;
    if (bits <= 4) return nullptr;

    const int colors = processor.getUniqueColorsCount(kColorsIn4Bits + 1);
    if (colors < 0) return nullptr;
    return processor.bitDemote(colors <= kColorsIn4Bits ? 4 : 8, WOXIMG_DITHER::Default);
}

void woxImageObject::adoptDescription(woxImgProcessor& processor) {
    _woxImgInfo* info = processor.getInfo();
    applyResolutionFallback(*info);
    setIPImgInfo(info);
    setOPImgInfo(info);
    if (!reducedDepth_) outputColorTable_.reset();
}

void woxImageObject::chkHandled(const _woxImgInfo& info) const {
    const std::span<const int> depths = depthsFor(info.compression);
    const char* compression = woxImgProcessor::getCompressionName(info.compression);
    if (depths.empty()) throwMessage(ErrorId::UnsupportedImageCompression, compression, getKindName());
    if (std::ranges::find(depths, info.bitsPerPixel) == depths.end()) {
        throwMessage(ErrorId::UnsupportedBitsPerPixel, info.bitsPerPixel,
                     formatText("%s %s", getKindName(), compression));
    }
}

void woxImageObject::decompressMask(woxImgProcessor& processor) {
    const _woxImgInfo* info = bilevelMaskOf(processor, getUnitsPerInch());
    const _woxImgDIB* bitmap = info ? processor.getMaskDIBData() : nullptr;
    if (!bitmap) return;
    setMaskInfo(info);
    describeRows(*mask_.info, *bitmap);
    mask_.bytes = copyRows(*bitmap);
}

void woxImageObject::storeDecodedRows(woxImgProcessor& processor) {
    const _woxImgDIB& bitmap = *processor.getDIBData();
    describeRows(*output_.info, bitmap);
    output_.bytes = copyRows(bitmap);
    if (bitmap.bitCount() == 4 || bitmap.bitCount() == 8) {
        setOPColorTable(bitmap.palette());
        output_.info->colorCount = getColorTableSize();
    }
    decompressMask(processor);
}

woxImageSegment* woxImageObject::addAndRetOPImageSegment(int number, woxBytes data) {
    auto segment = std::make_unique<woxImageSegment>();
    segment->setNr(number);
    segment->setIPImgInfo(input_.info.get());
    segment->setOPImgInfo(output_.info.get());
    segment->setOPImageBuffer(std::move(data));
    segment->setImgBandData(std::move(bands_));
    segment->setColorTable(getColorTable());
    return addToOwningList(segments_, std::move(segment));
}

int woxImageObject::getWidthFromData(int segment) const {
    return callImageLibrary([&] {
        woxImgProcessor processor(input_.bytes);
        for (int number = 1; processor.hasMoreSegments(); ++number) {
            processor.readNextSegment();
            if (number == segment) return processor.getWidthFromData();
        }
        return 0;
    });
}

int woxImageObject::getUniqueColorsCount(int maxColors) const {
    return callImageLibrary([&] {
        const auto processor = openInput();
        processor->setParameter(WOXIMG_PARAM::IgnoreDecompressionError, int{ignoresImageErrors(settings_)});
        processor->setParameter(WOXIMG_PARAM::Photometric, photometric_);
        processor->setParameter(WOXIMG_PARAM::ColorSpace, WOXIMG_COLORSPACE::Rgb);
        useUnitsAsMissingResolution(*processor);
        return processor->getUniqueColorsCount(maxColors);
    });
}

void woxImageObject::useUnitsAsMissingResolution(woxImgProcessor& processor) const {
    const _woxImgInfo& info = *processor.getInfo();
    if (info.xResolution != 0) return;
    const int resolution = getUnitsPerInch() / (info.relativeResolution == 1 ? 1 : 2);
    setResolution(processor, resolution, resolution);
}
