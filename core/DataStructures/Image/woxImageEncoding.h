#pragma once

#include <span>

#include "deplibs/wox/libimage/General/woxImgProcessor.h"

class woxIni;

// The encodings that a PDF file can hold. Each function brings `output` in line with the data that it gives, so that
// the description alone tells how to read them. Bits always run from the most significant one.

/// The segment as it is compressed in the source.
woxBytes keepSourceData(woxImgProcessor& processor, _woxImgInfo& output);
_woxImgBandData keepSourceBands(woxImgProcessor& processor, _woxImgInfo& output);
woxBytes keepSourceMask(woxImgProcessor& processor, _woxImgInfo& output);

woxBytes encodeAsG4(woxImgProcessor& processor, const _woxImgDIB& bitmap, _woxImgInfo& output);
/// Grey, RGB or YCbCr samples, never palette indexes. The quality is the processor's.
woxBytes encodeAsJPEG(woxImgProcessor& processor, WOXIMG_COLORSPACE colorSpace, _woxImgInfo& output);
/// The smallest of the candidates, the earlier on a tie. Raises E019 when none of them suits the depth.
woxBytes findBestCompression(woxImgProcessor& processor, std::span<const WOXIMG_ENCODETYPE> candidates,
                             _woxImgInfo& output);

/// A bilevel bitmap whose width is raised to whole bytes, with white.
woxImgDIBPtr widenedToBytes(const _woxImgDIB& bitmap);
/// Whether a palette is more than shades of grey.
bool hasColors(woxImgPaletteSpan palette);

/// The colours of pixels that were made of four one-bit ink planes. With colour output its entries hold cyan, magenta,
/// yellow and black, and `output` gets the photometric Cmyk.
woxImgPalette inkColorTable(const woxIni& settings, _woxImgInfo& output);
