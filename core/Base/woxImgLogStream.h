#pragma once

#include "deplibs/wox/libimage/General/woxImgLogger.h"

/// Leads the messages of the image library into the program's log.
class woxImgLogStream : public woxImgLogger {
public:
    /// Takes the first of "INFO", "WARN" and "DEBUG" that the log wants now.
    woxImgLogStream();
    explicit woxImgLogStream(WOXIMG_LOGLEVEL level) : woxImgLogger(level) {}

    void writeMsg(const char* text) override;
};
