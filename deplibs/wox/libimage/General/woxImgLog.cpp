#include "deplibs/wox/libimage/General/woxImgLog.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "deplibs/wox/common/woxTempFile.h"
#include "deplibs/wox/libimage/General/woxImgLogger.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"

namespace {

[[gnu::format(printf, 2, 0)]] void logList(WOXIMG_LOGLEVEL level, const char* format, va_list values) {
    if (woxImgLogger* logger = woxImgProcessor::getLogger()) logger->logList(level, format, values);
}

}  // namespace

void imgTrace(const char* className, const char* operation) {
    if (imgIsDebugging()) imgLogDebug("\t%s::%s", className, operation);
}

void imgLogDebug(const char* format, ...) {
    va_list values;
    va_start(values, format);
    logList(WOXIMG_LOGLEVEL::Debug, format, values);
    va_end(values);
}

void imgLogInfo(const char* format, ...) {
    va_list values;
    va_start(values, format);
    logList(WOXIMG_LOGLEVEL::Info, format, values);
    va_end(values);
}

void imgLogWarn(const char* format, ...) {
    va_list values;
    va_start(values, format);
    logList(WOXIMG_LOGLEVEL::Warn, format, values);
    va_end(values);
}

void imgLogError(const char* format, ...) {
    va_list values;
    va_start(values, format);
    logList(WOXIMG_LOGLEVEL::Error, format, values);
    va_end(values);
}

bool imgHasLogger() {
    return woxImgProcessor::getLogger() != nullptr;
}

bool imgWants(WOXIMG_LOGLEVEL level) {
    return imgHasLogger() && woxImgProcessor::getLogger()->wants(level);
}

bool imgIsDebugging() {
    return imgWants(WOXIMG_LOGLEVEL::Debug);
}

void imgWriteDebugFile(std::string_view fileName, woxByteSpan content) {
    const char* directory = woxImgProcessor::getTempPath();
    if (!imgIsDebugging() || !directory) return;

    std::string name(fileName);
    std::ranges::replace(name, '/', '_');
    const woxFileHandle file = createFileNoFollow((directory + name).c_str());
    if (file && !content.empty()) std::fwrite(content.data(), 1, content.size(), file.get());
}
