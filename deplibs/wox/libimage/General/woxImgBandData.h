#pragma once

#include <vector>

#include "deplibs/wox/common/woxBytes.h"

/// The encoded data of an image that is split into separate colour bands.
struct _woxImgBandData {
    std::vector<woxBytes> bands;  ///< A band without data is empty.

    int bandCount() const { return static_cast<int>(bands.size()); }
};
