#include "deplibs/wox/libimage/Encoder/woxImgAFPEncoder.h"

#include "deplibs/wox/libimage/General/woxImgException.h"

void woxImgAFPEncoder::checkDepth(const _woxImgInfo* info, const char* target) {
    if (info && info->bitsPerPixel != 1 && info->bitsPerPixel != 8 && info->bitsPerPixel != 24) {
        throwImgError(woxImgMsg::CannotConvertDepth, info->bitsPerPixel, target);
    }
}
