#pragma once

#include "deplibs/wox/common/woxBitmapHeader.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libioca/General/woxIOCACodes.h"

namespace zioca {

/// Has libtiff decode G4 data into the pixels of a bilevel bitmap. The resolutions are per unit base. While
/// tracing, the TIFF image made of the data is also written to "ioca.tif" in the current directory.
int decodeG4(const tagBITMAPINFOHEADER* header, BitOrder bitOrder, int xResolution, int yResolution, woxByteSpan data,
             uint8_t* pixels);

}  // namespace zioca
