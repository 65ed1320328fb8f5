#pragma once

#include <cstdint>

#include "deplibs/wox/libimage/General/woxImgDIB.h"

/// The thresholds. Each gives a bitmap of 1 bit per pixel in which 1 is white, or logs an error and gives null.
class woxImgColorUtils {
public:
    /// White from `percent` (1 to 100) of full brightness on.
    static woxImgDIBPtr threshold(const _woxImgDIB* dib, uint8_t percent);
    static woxImgDIBPtr adaptiveThreshold(const _woxImgDIB* dib);
};
