#pragma once

#include <cstdarg>

#include "deplibs/wox/common/woxEnum.h"

// The library's own log. Each function answers a negative value when nothing could be written, and none formats
// anything unless an attached logger takes its level.

namespace wox {

enum class LogLevel : unsigned { None = 0, Info = 1, Warning = 2, Error = 4, Fatal = 8, Debug = 16, All = 31 };
WOX_FLAG_ENUM(LogLevel);

bool isLogged(LogLevel level);

// A finished text.
int _ao_logInfo(const char* text);
int _ao_logWarning(const char* text);
int _ao_logError(const char* text);
int _ao_logFatal(const char* text);
int _ao_logDebugInfo(const char* text);

[[gnu::format(printf, 1, 2)]] int _ao_logInfoVA(const char* format, ...);
[[gnu::format(printf, 1, 2)]] int _ao_logWarningVA(const char* format, ...);
[[gnu::format(printf, 1, 2)]] int _ao_logErrorVA(const char* format, ...);
[[gnu::format(printf, 1, 2)]] int _ao_logFatalVA(const char* format, ...);
[[gnu::format(printf, 1, 2)]] int _ao_logDebugInfoVA(const char* format, ...);

/// Formats into `svaBuffer`, and warns on standard error when the text has to be cut.
[[gnu::format(printf, 2, 0)]] void _ao_fillLogBuffer(va_list values, const char* format);

constexpr int kLogBufferSize = 2048;
extern char svaBuffer[kLogBufferSize];

/// For a "%s" whose text may be missing.
constexpr const char* orNullText(const char* text) {
    return text ? text : "(null)";
}

}  // namespace wox
