#pragma once

#include <string_view>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libimage/General/woxImgEnums.h"

// The library's way to its logger. Without a logger, or below the line's level, nothing is formatted or written.

/// The debug line with which an operation begins.
void imgTrace(const char* className, const char* operation);

[[gnu::format(printf, 1, 2)]] void imgLogDebug(const char* format, ...);
[[gnu::format(printf, 1, 2)]] void imgLogInfo(const char* format, ...);
[[gnu::format(printf, 1, 2)]] void imgLogWarn(const char* format, ...);
[[gnu::format(printf, 1, 2)]] void imgLogError(const char* format, ...);

bool imgHasLogger();
/// Whether a line of this level would be written.
bool imgWants(WOXIMG_LOGLEVEL level);
/// Whether the logger is at its most detailed level, which also turns on the debug files.
bool imgIsDebugging();

/// When debugging, writes a file into the library's temporary directory: "/" in the name becomes "_", and a symbolic
/// link is not followed. Failing to write it is no error.
void imgWriteDebugFile(std::string_view fileName, woxByteSpan content);
