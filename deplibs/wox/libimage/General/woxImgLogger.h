#pragma once

#include <cstdarg>

#include "deplibs/wox/libimage/General/woxImgEnums.h"

/// Filters the library's lines by level and hands them to `writeMsg`. The host installs one with
/// woxImgProcessor::setLogger; the library's own code logs through woxImgLog.h.
class woxImgLogger {
public:
    woxImgLogger() = default;
    explicit woxImgLogger(WOXIMG_LOGLEVEL level) : level_(level) {}
    virtual ~woxImgLogger() = default;

    void setLogLevel(WOXIMG_LOGLEVEL level) { level_ = level; }
    WOXIMG_LOGLEVEL getLogLevel() const { return level_; }
    bool wants(WOXIMG_LOGLEVEL level) const { return level == WOXIMG_LOGLEVEL::Error || level <= level_; }

    [[gnu::format(printf, 2, 3)]] void logDebug(const char* format, ...);
    [[gnu::format(printf, 2, 3)]] void logInfo(const char* format, ...);
    [[gnu::format(printf, 2, 3)]] void logWarn(const char* format, ...);
    [[gnu::format(printf, 2, 3)]] void logError(const char* format, ...);
    [[gnu::format(printf, 3, 0)]] void logList(WOXIMG_LOGLEVEL level, const char* format, va_list values);

    /// Receives one message with its line end. This one writes it to the console's error stream.
    virtual void writeMsg(const char* text);

private:
    WOXIMG_LOGLEVEL level_ = WOXIMG_LOGLEVEL::Error;
};
