#pragma once

#include <optional>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libimage/Kit/CxImage.h"

namespace wox::kit {

/// The block of a library bitmap as one of the kit's file formats.
class CxImageDIB {
public:
    struct Size {
        int64_t width;
        int64_t height;
    };

    static bool matches(woxByteSpan head);
    /// The header, with an image size and a colour count where it leaves them 0.
    static std::optional<tagBITMAPINFOHEADER> DibReadBitmapInfo(woxByteSpan file);
    /// Reads no more than the header.
    static Size probe(woxByteSpan file);

    /// Depths above 24 give RGB. A negative height turns the order of the rows round.
    static CxImage Decode(woxByteSpan file);
    static woxBytes Encode(const Raster& source);
};

}  // namespace wox::kit
