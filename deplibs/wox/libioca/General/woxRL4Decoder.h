#pragma once

#include "deplibs/wox/common/woxBitmapHeader.h"
#include "deplibs/wox/common/woxBytes.h"

namespace zioca {

/// Paints the black runs of Run Length 4 data into the zeroed pixels of a bilevel bitmap. Lines may come in any
/// order. Data that breaks off leaves the rows before it and still succeeds.
int decodeRL4(const tagBITMAPINFOHEADER* header, woxByteSpan data, uint8_t* pixels);

}  // namespace zioca
