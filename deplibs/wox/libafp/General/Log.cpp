#include "deplibs/wox/libafp/General/Log.h"

#include <cstdio>

#include "deplibs/wox/common/woxConsole.h"
#include "deplibs/wox/libafp/General/Logger.h"

namespace wox {
namespace {

int logText(LogLevel level, const char* text) {
    return text && pmLogComposition ? pmLogComposition->logAt(level, text) : -1;
}

[[gnu::format(printf, 2, 0)]] int logFormatted(LogLevel level, const char* format, va_list values) {
    if (!format || !isLogged(level)) return logText(level, format);
    _ao_fillLogBuffer(values, format);
    return logText(level, svaBuffer);
}

}  // namespace

char svaBuffer[kLogBufferSize];

void _ao_fillLogBuffer(va_list values, const char* format) {
    if (!format) return;
    svaBuffer[0] = '\0';
    const int length = std::vsnprintf(svaBuffer, kLogBufferSize, format, values);
    if (length >= 0 && length < kLogBufferSize) return;
    std::fprintf(pSTDERR, "Warning! Number of bytes to log exceeds buffer size (%d). Copied only (%ld) bytes\n",
                 kLogBufferSize, long{kLogBufferSize});
}

// The names are in parentheses, which keeps out the macros of the same names.
#define WOX_DEFINE_LOG_FUNCTIONS(name, level)                   \
    int(name)(const char* text) {                               \
        return logText(level, text);                            \
    }                                                           \
    int(name##VA)(const char* format, ...) {                    \
        va_list values;                                         \
        va_start(values, format);                               \
        const int result = logFormatted(level, format, values); \
        va_end(values);                                         \
        return result;                                          \
    }

WOX_DEFINE_LOG_FUNCTIONS(_ao_logInfo, LogLevel::Info)
WOX_DEFINE_LOG_FUNCTIONS(_ao_logWarning, LogLevel::Warning)
WOX_DEFINE_LOG_FUNCTIONS(_ao_logError, LogLevel::Error)
WOX_DEFINE_LOG_FUNCTIONS(_ao_logFatal, LogLevel::Fatal)
WOX_DEFINE_LOG_FUNCTIONS(_ao_logDebugInfo, LogLevel::Debug)

}  // namespace wox
