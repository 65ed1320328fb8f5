#pragma once

#include <memory>
#include <string>

#include "core/DataStructures/Image/woxImageData.h"
#include "core/DataStructures/Image/woxImageHandle.h"

/// The part of a replicated image that fits at the right edge, the bottom edge or the corner of its area.
struct _TrimCelltag {
    woxBytes data;  ///< Rows of whole bytes, at the depth of the output image.
    int width = 0;
    int height = 0;
    std::string uniqueName;
    woxImageData mask;                       ///< Without description when the image has no mask.
    std::unique_ptr<woxImageHandle> handle;  ///< For a raster engine to fill.
};
