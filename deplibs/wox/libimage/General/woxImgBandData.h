#pragma once

#include <vector>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libimage/General/woxImgEnums.h"

/// The encoded data of an image that is split into separate colour bands.
struct _woxImgBandData {
    std::vector<woxBytes> bands;                   ///< A band without data is empty.
    std::vector<WOXIMG_COMPRESSION> compressions;  ///< One for each band; empty when all have that of the image.

    int bandCount() const { return static_cast<int>(bands.size()); }
};
