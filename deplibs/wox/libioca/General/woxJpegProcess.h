#pragma once

#include "deplibs/wox/common/woxBytes.h"

namespace zioca {

/// Combines four one-component JPEG streams into one RGB JPEG of the cyan stream's size, which the caller releases
/// with `free`. Any libjpeg warning fails it, as does a stream smaller than the cyan one; nothing is handed out then.
int convertToRGBJpeg(int resolution, int quality, unsigned char** out, unsigned long* outLength, woxByteSpan cyan,
                     woxByteSpan magenta, woxByteSpan yellow, woxByteSpan black);

/// Why the last failed conversion failed.
const char* getLastJpegErrorMsg();

}  // namespace zioca
