#pragma once

#include <cstdarg>

#include "deplibs/wox/libafp/General/Logger.h"

// The library's own log. Each function answers a negative value when nothing could be written, and none formats
// anything unless an attached logger takes its level.
//
// Every library method logs, most of them at levels that no logger takes, so a call is first tested against the
// loggers' masks where it is made: a line that no logger takes costs that test, and neither a call nor the
// evaluation of its arguments. The macros of the functions' names do this; `(wox::_ao_logInfo)(text)` calls the
// function itself.

namespace wox {

/// Whether an attached logger takes lines of the level.
inline bool isLogged(LogLevel level) {
    return pmLogComposition && pmLogComposition->takes(level);
}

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

/// What a log function answers for a line that no logger takes, without being called.
inline int droppedLine(const void* text) {
    if (!text || !pmLogComposition) return -1;
    return pmLogComposition->getFileLogger() ? -1 : 0;
}

}  // namespace wox

#define WOX_LOG_IF_TAKEN(level, function, text, ...)                                            \
    (::wox::isLogged(::wox::LogLevel::level) ? ::wox::function(text __VA_OPT__(, ) __VA_ARGS__) \
                                             : ::wox::droppedLine(text))

#define _ao_logInfo(text) WOX_LOG_IF_TAKEN(Info, _ao_logInfo, text)
#define _ao_logWarning(text) WOX_LOG_IF_TAKEN(Warning, _ao_logWarning, text)
#define _ao_logError(text) WOX_LOG_IF_TAKEN(Error, _ao_logError, text)
#define _ao_logFatal(text) WOX_LOG_IF_TAKEN(Fatal, _ao_logFatal, text)
#define _ao_logDebugInfo(text) WOX_LOG_IF_TAKEN(Debug, _ao_logDebugInfo, text)

#define _ao_logInfoVA(format, ...) WOX_LOG_IF_TAKEN(Info, _ao_logInfoVA, format, __VA_ARGS__)
#define _ao_logWarningVA(format, ...) WOX_LOG_IF_TAKEN(Warning, _ao_logWarningVA, format, __VA_ARGS__)
#define _ao_logErrorVA(format, ...) WOX_LOG_IF_TAKEN(Error, _ao_logErrorVA, format, __VA_ARGS__)
#define _ao_logFatalVA(format, ...) WOX_LOG_IF_TAKEN(Fatal, _ao_logFatalVA, format, __VA_ARGS__)
#define _ao_logDebugInfoVA(format, ...) WOX_LOG_IF_TAKEN(Debug, _ao_logDebugInfoVA, format, __VA_ARGS__)
