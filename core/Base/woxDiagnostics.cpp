#include "core/Base/woxDiagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "deplibs/wox/common/woxText.h"

namespace {

/// Prints from a copy of the values, so that the log can still read them.
[[gnu::format(printf, 1, 0)]] void printListUnlessQuiet(const char* format, va_list values, const char* lineEnd = "") {
    if (theIni().isQuiet()) return;
    va_list copy;
    va_copy(copy, values);
    std::vfprintf(pSTDERR, format, copy);
    va_end(copy);
    std::fputs(lineEnd, pSTDERR);
}

/// The warnings told on the console, and the objects left out quietly, by kind in the order of their names.
unsigned warningsTold = 0;
std::map<std::string, int, std::less<>> quietlyLeftOut;

[[gnu::format(printf, 1, 0)]] void warnListUnlessQuiet(const char* format, va_list values, const char* lineEnd = "") {
    ++warningsTold;
    printListUnlessQuiet(format, values, lineEnd);
}

[[gnu::format(printf, 2, 0)]] void logLineList(LogFlag flags, const char* format, va_list values) {
    if (logWants(flags)) theLog().logInfoList(format, values);
}

}  // namespace

woxIni& theIni() {
    return *woxGlobalDSPool::getSingleton()->getIni();
}

woxLogStream& theLog() {
    return *woxGlobalDSPool::getSingleton()->getLogStream();
}

void printConsole(const char* format, ...) {
    va_list values;
    va_start(values, format);
    std::vfprintf(pSTDERR, format, values);
    va_end(values);
}

void printConsoleLine(const char* format, ...) {
    va_list values;
    va_start(values, format);
    std::string text = formatTextList(format, values);
    va_end(values);
    if (!text.ends_with('\n')) text += '\n';
    std::fputs(text.c_str(), pSTDERR);
}

void printUnlessQuiet(const char* format, ...) {
    va_list values;
    va_start(values, format);
    printListUnlessQuiet(format, values);
    va_end(values);
}

namespace {
std::string refusals;
bool errorsHandledElsewhere = false;
}  // namespace

void printRefusal(const char* format, ...) {
    va_list values;
    va_start(values, format);
    const std::string text = formatTextList(format, values);
    va_end(values);
    refusals += text;
    if (!errorsHandledElsewhere) std::fputs(text.c_str(), pSTDERR);
}

std::string takeRefusals() {
    return std::exchange(refusals, {});
}

void setErrorsHandledElsewhere(bool elsewhere) {
    errorsHandledElsewhere = elsewhere;
}

bool areErrorsHandledElsewhere() {
    return errorsHandledElsewhere;
}

void warnOfInvalidValue(const char* setting, const char* value, const char* outcome) {
    printUnlessQuiet("Warning! Invalid %s (%s), %s\n", setting, value ? value : "", outcome);
}

void logLine(LogFlag flags, const char* format, ...) {
    va_list values;
    va_start(values, format);
    logLineList(flags, format, values);
    va_end(values);
}

void logLineAt(LogFlag flags, uint64_t offset, const char* format, ...) {
    if (!logWants(flags)) return;
    va_list values;
    va_start(values, format);
    theLog().logInfoList(offset, format, values);
    va_end(values);
}

void logText(LogFlag flags, const char* format, ...) {
    if (!logWants(flags)) return;
    va_list values;
    va_start(values, format);
    theLog().logList(format, values);
    va_end(values);
}

void logDevTestText(const char* format, ...) {
    if (!theIni().isDevTest()) return;
    va_list values;
    va_start(values, format);
    theLog().logList(format, values);
    va_end(values);
}

void warnAndLog(LogFlag flags, const char* format, ...) {
    va_list values;
    va_start(values, format);
    warnListUnlessQuiet(format, values);
    logLineList(flags, format, values);
    va_end(values);
}

void warnLineAndLog(LogFlag flags, const char* format, ...) {
    va_list values;
    va_start(values, format);
    warnListUnlessQuiet(format, values, "\n");
    logLineList(flags, format, values);
    va_end(values);
}

void warnAndLogAs(LogFlag flags, const char* consoleFormat, const char* logFormat, ...) {
    va_list values;
    va_start(values, logFormat);
    warnListUnlessQuiet(consoleFormat, values);
    logLineList(flags, logFormat, values);
    va_end(values);
}

void throwMessageWith(const woxMessage& message, woxMessageValues values) {
    throw new woxException(message, values);
}

bool isTracing(DevTestLevel level) {
    return theIni().hasDevTestLevel(level);
}

void printTrace(DevTestLevel level, const char* format, ...) {
    if (!isTracing(level)) return;
    va_list values;
    va_start(values, format);
    std::vfprintf(pSTDERR, format, values);
    va_end(values);
}

void woxTraceScope::begin() {
    exceptionsAtBegin_ = std::uncaught_exceptions();
    printConsole("[%s]: (Begin): %s\n", component_, operation_);
}

void woxTraceScope::end() const {
    if (std::uncaught_exceptions() > exceptionsAtBegin_) return;
    printConsole("[%s]: (%s): %s\n", component_, endLabel_, operation_);
}

void countLeftOutQuietly(std::string_view kind) {
    const auto [entry, added] = quietlyLeftOut.try_emplace(std::string(kind), 0);
    ++entry->second;
}

void tellLeftOut(int leftOut) {
    const auto counts = std::exchange(quietlyLeftOut, {});
    const bool named = std::exchange(warningsTold, 0) > 0 || !counts.empty();
    if (leftOut <= 0) return;
    for (const auto& [kind, count] : counts) printUnlessQuiet("%d %s left out\n", count, kind.c_str());
    if (!named) printUnlessQuiet("%d object(s) left out\n", leftOut);
}
