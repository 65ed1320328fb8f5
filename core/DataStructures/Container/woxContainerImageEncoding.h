#pragma once

#include "core/DataStructures/Container/woxContainerObject.h"

class _woxImgDIB;
class woxIni;

// The ways from an opened image to what an output takes. `input` is the description of that image. Failures of the
// image library pass through as they are.

/// The decoded bitmap, which stays the processor's. Its CMYK samples are amounts of ink.
const _woxImgDIB& decodeBitmap(woxImgProcessor& processor);

/// The decoded rows with their palette.
woxContainerImage decodeToRows(woxImgProcessor& processor, const _woxImgInfo& input);

/// The same for a raster output, in greys unless `color`. Raises E033 for a compression that it does not take.
woxContainerImage encodeForRaster(woxImgProcessor& processor, const _woxImgInfo& input, const char* containerName,
                                  bool color);

/// The source data where PDF can embed it, else the coding that suits depth and colour setting: `lossless` chooses
/// Flate over JPEG. An image of a depth that has no coding comes back without data. Raises E018 and E019.
woxContainerImage encodeForPDF(const woxIni& settings, woxImgProcessor& processor, const _woxImgInfo& input,
                               bool lossless);
