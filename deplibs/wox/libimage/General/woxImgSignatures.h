#pragma once

#include "deplibs/wox/common/woxBytes.h"

/// What the first bytes of each image format look like. The decoders' probes of the same names stand on these.
namespace woxImgSignatures {

bool isTIFF(woxByteSpan data);
bool isJPEG(woxByteSpan data);
bool isIOCA(woxByteSpan data);
bool isDIB(woxByteSpan data);
bool isGIF(woxByteSpan data);
bool isBMP(woxByteSpan data);
bool isPCX(woxByteSpan data);
bool isPNG(woxByteSpan data);

}  // namespace woxImgSignatures
