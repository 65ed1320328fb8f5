#include "deplibs/wox/libimage/General/woxImgLogger.h"

#include <cstdio>
#include <string>

#include "deplibs/wox/common/woxConsole.h"
#include "deplibs/wox/common/woxText.h"

void woxImgLogger::logDebug(const char* format, ...) {
    va_list values;
    va_start(values, format);
    logList(WOXIMG_LOGLEVEL::Debug, format, values);
    va_end(values);
}

void woxImgLogger::logInfo(const char* format, ...) {
    va_list values;
    va_start(values, format);
    logList(WOXIMG_LOGLEVEL::Info, format, values);
    va_end(values);
}

void woxImgLogger::logWarn(const char* format, ...) {
    va_list values;
    va_start(values, format);
    logList(WOXIMG_LOGLEVEL::Warn, format, values);
    va_end(values);
}

void woxImgLogger::logError(const char* format, ...) {
    va_list values;
    va_start(values, format);
    logList(WOXIMG_LOGLEVEL::Error, format, values);
    va_end(values);
}

void woxImgLogger::logList(WOXIMG_LOGLEVEL level, const char* format, va_list values) {
    if (!wants(level)) return;
    const char* prefix = level == WOXIMG_LOGLEVEL::Warn ? "Warning! " : "";
    writeMsg((prefix + formatTextList(format, values) + '\n').c_str());
}

void woxImgLogger::writeMsg(const char* text) {
    std::fputs(text, pSTDERR);
}
