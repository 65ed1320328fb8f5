#include <algorithm>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Image/woxImageSupport.h"
#include "deplibs/wox/common/woxChecked.h"

namespace {

/// The pixels of `kept` size in the middle of rows of `size`, each row on whole bytes; none where the rows are short.
woxBytes middleOf(woxByteSpan rows, int bitsPerPixel, tagSIZE size, tagSIZE kept) {
    const uint64_t sourceRow = bytesPerRow(size.cx, bitsPerPixel);
    const uint64_t row = bytesPerRow(kept.cx, bitsPerPixel);
    if (rows.size() < sourceRow * static_cast<uint64_t>(size.cy)) return {};
    const uint64_t firstBit = static_cast<uint64_t>((size.cx - kept.cx) / 2) * bitsPerPixel;
    const auto top = static_cast<uint64_t>((size.cy - kept.cy) / 2);
    const uint64_t bits = static_cast<uint64_t>(kept.cx) * bitsPerPixel;
    woxBytes middle(row * static_cast<uint64_t>(kept.cy));
    for (uint64_t y = 0; y < static_cast<uint64_t>(kept.cy); ++y) {
        const uint8_t* source = rows.data() + (top + y) * sourceRow;
        uint8_t* target = middle.data() + y * row;
        if (firstBit % 8 == 0) {
            std::copy_n(source + firstBit / 8, row, target);
        } else {
            for (uint64_t bit = 0; bit < bits; ++bit) {
                const uint64_t at = firstBit + bit;
                if (source[at / 8] & (0x80 >> at % 8)) target[bit / 8] |= static_cast<uint8_t>(0x80 >> bit % 8);
            }
        }
        if (bits % 8 != 0) target[row - 1] &= static_cast<uint8_t>(0xFF00 >> bits % 8);
    }
    return middle;
}

}  // namespace

bool woxImageObject::hasToDither(int bitsPerPixel) const {
    if (bitsPerPixel <= 1 || settings_.isApplyDither()) return false;
    using enum WOXIMG_ENCODETYPE;
    const WOXIMG_ENCODETYPE format = settings_.getFormatType();
    return format == TiffG3_1D || format == TiffG3_2D || format == TiffG4;
}

void woxImageObject::createOPImageForTIFF() {
    if (!output_.bytes.empty() || bands_) return;
    callImageLibrary([this] {
        woxImgProcessor processor(input_.bytes);
        adoptDescription(processor);
        const _woxImgInfo& input = *input_.info;
        chkHandled(input);

        using enum WOXIMG_PARAM;
        processor.setParameter(IgnoreDecompressionError, int{ignoresImageErrors(settings_)});
        setResolution(processor, input.xResolution, input.yResolution);
        processor.setParameter(Photometric, photometric_);
        processor.setParameter(ColorSpace,
                               input.bitsPerPixel == 1 ? WOXIMG_COLORSPACE::BlackWhite : rgbOrGray(settings_));

        const _woxImgDIB* bitmap = processor.getDIBData();
        woxImgDIBPtr reduced;
        if (bitmap && bitmap->bitCount() > 1) {
            if (hasToDither(bitmap->bitCount())) {
                reduced = processor.bitDemote(1, settings_.getDitherMethodId());
            } else if (!settings_.isColor()) {
                reduced = processor.convertToGrayscale();
            }
        }
        if (bitmap) storeRasterRows(reduced ? *reduced : *bitmap);
    });
}

void woxImageObject::storeRasterRows(const _woxImgDIB& bitmap) {
    _woxImgInfo& output = *output_.info;
    describeRows(output, bitmap);
    output.colorCount = static_cast<int>(bitmap.palette().size());
    if (output.colorCount > 0) setOPColorTable(bitmap.palette());

    output_.bytes = copyRows(bitmap);
    trimRowsToArea();
    if (mappingOption_ == woxMappingOption::ReplicateAndTrim) checkAndCreateTrimCells();
}

void woxImageObject::trimRowsToArea() {
    const bool centred = mappingOption_ == woxMappingOption::CenterAndTrim;
    if ((mappingOption_ != woxMappingOption::PositionAndTrim && !centred) || getUnitsPerInch() == 0 || !output_.info)
        return;
    _woxImgInfo& output = *output_.info;
    if (output.compression != WOXIMG_COMPRESSION::Uncompressed || output.bitsPerPixel <= 0) return;
    const auto pixels = [this](long extent, int resolution) {
        return saturatingCast<long>(woxUtils::round(static_cast<double>(extent) * resolution / getUnitsPerInch()));
    };
    const tagSIZE area{pixels(fullSize_.cx, output.xResolution), pixels(fullSize_.cy, output.yResolution)};
    tagSIZE size = sizeOf(output);
    if (area.cx >= size.cx && area.cy >= size.cy) return;
    const long width = area.cx > 0 ? std::min(area.cx, size.cx) : size.cx;
    if (centred) {
        // The area keeps the middle of a picture larger than itself.
        const tagSIZE kept{width, area.cy > 0 ? std::min(area.cy, size.cy) : size.cy};
        woxBytes middle = middleOf(output_.bytes, output.bitsPerPixel, size, kept);
        if (middle.empty()) return;
        output_.bytes = std::move(middle);
        output.width = static_cast<int>(kept.cx);
        output.height = static_cast<int>(kept.cy);
        return;
    }
    output_.bytes = woxUtils::trimDIBImage(output_.bytes, output.bitsPerPixel, &size, area);
    // Not the width that fills the last byte of a row: where 0 is black, those pixels would show as a stripe.
    output.width = static_cast<int>(width);
    output.height = static_cast<int>(size.cy);
}
