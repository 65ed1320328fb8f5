#pragma once

#include "deplibs/wox/libimage/Kit/woxKitFormats.h"

/// The formats behind `decode` and `encode`. The encoders take 1, 4, 8 and 24 bits.
namespace wox::kit {

bool isBmp(woxByteSpan head);
Picture decodeBmp(woxByteSpan file, int frame);
woxBytes encodeBmp(const Raster& source);

Picture decodeGif(woxByteSpan file, int frame);
woxBytes encodeGif(const Raster& source);

bool isPcx(woxByteSpan head);
Picture decodePcx(woxByteSpan file, int frame);
woxBytes encodePcx(const Raster& source);

Picture decodePng(woxByteSpan file, int frame);
woxBytes encodePng(const Raster& source);

int toDotsPerInch(int64_t pixelsPerMetre);
uint32_t toPixelsPerMetre(int dotsPerInch);

/// Refuses a header that promises more bytes than the data can yield, before anything is allocated for them.
void checkEnoughData(uint64_t needed, uint64_t available);

/// Sets row `y` of a mask from alpha samples that lie `step` bytes apart.
void setMaskRow(CxImage& mask, int y, const uint8_t* alpha, int step);

}  // namespace wox::kit
