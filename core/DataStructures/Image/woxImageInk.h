#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "deplibs/wox/libimage/General/woxImgEnums.h"
#include "deplibs/wox/libimage/General/woxImgPixels.h"

class woxImageObject;
struct _woxImgInfo;

// The ink of a bilevel picture, which every output draws in the colour of the picture rather than black.

/// The colour a bilevel image gives its set bits: the one its descriptor names, or the one colour of a raster block;
/// its grey level unless `inColor`. Nothing for black, which the image shows as it stands.
std::optional<std::array<uint8_t, 3>> inkOf(const woxImageObject& image, const _woxImgInfo& info, bool inColor);

/// Two palette entries for a bilevel picture in an ink: the ink where the picture is dark, white elsewhere. Which
/// sample is dark follows the palette, or else the photometric as a grey rendering reads it; with a fax code the
/// samples are its decoded bits, black runs being 1.
std::array<_woxRGBQuad, 2> inkedPalette(const std::array<uint8_t, 3>& ink, woxImgPaletteSpan colors,
                                        WOXIMG_PHOTOMETRIC photometric, bool faxCoded);
