#include "deplibs/wox/libimage/General/woxImgIOStream.h"

#include <iterator>

#include "deplibs/wox/libimage/General/woxImgException.h"

void woxImgIOStream::writeAll(woxByteSpan bytes) {
    if (writeBytes(bytes) != std::ssize(bytes)) throwImgError(woxImgMsg::WriteFailed, getName());
}
