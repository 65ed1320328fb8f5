#include "deplibs/wox/libimage/Converter/woxImgGrayscaleConverter.h"

#include <algorithm>

#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgParams.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"
#include "deplibs/wox/libimage/Kit/woxKitRows.h"

woxImgDIBPtr woxImgGrayscaleConverter::convert(const _woxImgDIB* dib) const {
    if (!dib) throwImgError(woxImgMsg::DibIsNull);
    return convert(wox::kit::Raster{.width = dib->width(),
                                    .height = dib->height(),
                                    .bits = dib->bitCount(),
                                    .pixels = dib->pixels().data(),
                                    .palette = dib->hasPalette() ? dib->palette() : woxImgPaletteSpan{},
                                    .xDpi = woxImgUtils::toDotsPerInch(dib->header().biXPelsPerMeter),
                                    .yDpi = woxImgUtils::toDotsPerInch(dib->header().biYPelsPerMeter)});
}

woxImgDIBPtr woxImgGrayscaleConverter::convert(const wox::kit::Raster& source) const {
    imgTrace("woxImgGrayscaleConverter", "convert");
    const int bits = source.bits;
    // 32 bits are CMYK, 48 bits RGB of 16-bit samples: the grey of their RGB.
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32 && bits != 48) {
        throwImgError(woxImgMsg::UnsupportedGrayscaleDepth, bits);
    }

    const bool hasPalette = !source.palette.empty();
    const bool keepsIndexes = this->keepsIndexes(bits, hasPalette);
    const woxImgPalette grays = graysOf(bits, source.palette);

    woxImgDIBPtr result = woxImgDIBUtils::createDIB(source.width, source.height, 8, source.xDpi, source.yDpi,
                                                    keepsIndexes ? grays : woxImgDIBUtils::getGrayColorTable(256, true),
                                                    WOXIMG_PHOTOMETRIC::BlackIsZero);
    if (keepsIndexes) {
        std::copy_n(source.pixels, result->pixels().size(), result->pixels().begin());
    } else {
        wox::kit::Raster grey = source;
        grey.palette = grays;
        const wox::kit::GrayRowReader reader(grey);
        for (int y = 0; y < grey.height; ++y) reader.read(y, result->row(y).data());
    }
    imgWriteDebugFile("grayscale.dib", result->block());
    return result;
}

bool woxImgGrayscaleConverter::convertInPlace(_woxImgDIB& dib) const {
    if (!keepsIndexes(dib.bitCount(), dib.hasPalette())) return false;
    dib.setPalette(graysOf(dib.bitCount(), dib.hasPalette() ? dib.palette() : woxImgPaletteSpan{}));
    imgWriteDebugFile("grayscale.dib", dib.block());
    return true;
}

bool woxImgGrayscaleConverter::keepsIndexes(int bits, bool hasPalette) const {
    const bool transparent = parameters_ && (*parameters_)[WOXIMG_PARAM::Transparent].asByte() == 1;
    const bool fill = !parameters_ || parameters_->isOn(WOXIMG_PARAM::FillDataWithGrayscaleValue);
    return bits == 8 && ((transparent && hasPalette) || !fill);
}

woxImgPalette woxImgGrayscaleConverter::graysOf(int bits, woxImgPaletteSpan palette) const {
    if (!palette.empty()) return woxImgDIBUtils::getGrayColorTable(palette);
    const bool rising = parameters_ && parameters_->isOn(WOXIMG_PARAM::Photometric);
    return woxImgDIBUtils::getGrayColorTable(woxImgDIBUtils::getDIBNumColors(bits), rising);
}
