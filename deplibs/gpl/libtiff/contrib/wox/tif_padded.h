#pragma once

#include <tiffio.h>

/// Looks at how the second row of Group 3 data begins: 1 when anything has to be skipped to reach the end of its EOL
/// code, 0 when not, -1 when the handle cannot be probed. The EOL's own zeros count as skipped, so nearly all data of
/// two rows or more is "padded"; the answer is no proof of byte-aligned rows. Scanline reading is not disturbed.
extern "C" int TIFFIsDataPadded(TIFF* tiff);
