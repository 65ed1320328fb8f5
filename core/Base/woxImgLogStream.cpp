#include "core/Base/woxImgLogStream.h"

#include "core/Base/woxDiagnostics.h"

namespace {

WOXIMG_LOGLEVEL wantedLevel() {
    if (logWants(LogFlag::Info)) return WOXIMG_LOGLEVEL::Info;
    if (logWants(LogFlag::Warn)) return WOXIMG_LOGLEVEL::Warn;
    if (logWants(LogFlag::Debug)) return WOXIMG_LOGLEVEL::Debug;
    return WOXIMG_LOGLEVEL::Error;
}

}  // namespace

woxImgLogStream::woxImgLogStream() : woxImgLogger(wantedLevel()) {}

void woxImgLogStream::writeMsg(const char* text) {
    theLog().log("%s", orEmpty(text));
}
