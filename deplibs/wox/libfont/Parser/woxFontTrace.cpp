#include "deplibs/wox/libfont/Parser/woxFontTrace.h"

#include <cstdarg>
#include <string>

void woxFontTrace::line(const char* format, ...) const {
    if (!log_) return;
    va_list values;
    va_start(values, format);
    log_->logInfoList(format, values);
    va_end(values);
}

void woxFontTrace::lines(std::initializer_list<const char*> texts) const {
    for (const char* text : texts) line("%s", text);
}

void woxFontTrace::rule(char character, size_t length) const {
    if (log_) log_->logInfo("%s", std::string(length, character).c_str());
}
