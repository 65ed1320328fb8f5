#pragma once

#include <string>

/// The outcome of a decode that may stop part-way.
struct _woxDecodeResults {
    enum class Status : int { Failed = -1, Complete = 0, Partial = 1 };

    Status iStatus = Status::Failed;
    long lRowsDecoded = 0;
    unsigned long ulDecodedWidth = 0;
    bool bDataPadded = false;
    std::string szWarning;  ///< Why a partial decode stopped.
};
