#pragma once

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libimage/General/woxImgBandData.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"
#include "deplibs/wox/libimage/General/woxImgPixels.h"

/// The pixels of an image whose colour planes were kept apart, joined into one picture that PDF can hold: rows, top
/// down, padded to whole bytes, that `info` describes.
struct woxPDFJoinedPlanes {
    _woxImgInfo info;
    woxBytes rows;
    /// The sixteen mixtures of one-bit inks, when the picture is not in CMYK.
    woxImgPalette colors;
};

/// Decodes each band as its compression says (one for each band in the record, else the image's) and joins them in
/// the colour space asked for: CMYK, RGB or grey. Four bands are cyan, magenta, yellow and black, of one bit each when
/// the image has 4 bits per pixel, else of 8. In CMYK they become samples of as many bits; otherwise one-bit inks
/// become indexes of 4 bits into the colours of their mixtures. Three bands of 8 bits are red, green and blue, which
/// stay RGB when CMYK is asked for. A plane shorter or narrower than the image leaves the rest without ink or light.
///
/// Raises E013 for a band that cannot be decoded or is missing, and for any other number of bands.
woxPDFJoinedPlanes joinColorPlanes(const _woxImgInfo& image, const _woxImgBandData& bands,
                                   WOXIMG_COLORSPACE colorSpace);
