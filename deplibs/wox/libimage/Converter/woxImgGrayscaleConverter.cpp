#include "deplibs/wox/libimage/Converter/woxImgGrayscaleConverter.h"

#include <algorithm>

#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgParams.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"
#include "deplibs/wox/libimage/Kit/woxKitRows.h"

woxImgDIBPtr woxImgGrayscaleConverter::convert(const _woxImgDIB* dib) const {
    imgTrace("woxImgGrayscaleConverter", "convert");
    if (!dib) throwImgError(woxImgMsg::DibIsNull);
    const int bits = dib->bitCount();
    // 32 bits are CMYK, 48 bits RGB of 16-bit samples: the grey of their RGB.
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32 && bits != 48) {
        throwImgError(woxImgMsg::UnsupportedGrayscaleDepth, bits);
    }

    const bool rising = parameters_ && parameters_->isOn(WOXIMG_PARAM::Photometric);
    const bool transparent = parameters_ && (*parameters_)[WOXIMG_PARAM::Transparent].asByte() == 1;
    const bool fill = !parameters_ || parameters_->isOn(WOXIMG_PARAM::FillDataWithGrayscaleValue);
    const bool keepsIndexes = bits == 8 && ((transparent && dib->hasPalette()) || !fill);
    const woxImgPalette grays = dib->hasPalette()
                                    ? woxImgDIBUtils::getGrayColorTable(dib->palette())
                                    : woxImgDIBUtils::getGrayColorTable(woxImgDIBUtils::getDIBNumColors(bits), rising);

    woxImgDIBPtr result = woxImgDIBUtils::createDIB(
        dib->width(), dib->height(), 8, woxImgUtils::toDotsPerInch(dib->header().biXPelsPerMeter),
        woxImgUtils::toDotsPerInch(dib->header().biYPelsPerMeter),
        keepsIndexes ? grays : woxImgDIBUtils::getGrayColorTable(256, true), WOXIMG_PHOTOMETRIC::BlackIsZero);
    if (keepsIndexes) {
        std::copy_n(dib->pixels().begin(), result->pixels().size(), result->pixels().begin());
    } else {
        const wox::kit::Raster source = {.width = dib->width(),
                                         .height = dib->height(),
                                         .bits = bits,
                                         .pixels = dib->pixels().data(),
                                         .palette = grays};
        const wox::kit::GrayRowReader reader(source);
        for (int y = 0; y < source.height; ++y) reader.read(y, result->row(y).data());
    }
    imgWriteDebugFile("grayscale.dib", result->block());
    return result;
}
