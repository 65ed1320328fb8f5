#pragma once

#include <cstdint>
#include <string_view>

#include "core/Base/Config/woxIniFlags.h"
#include "core/Base/woxException.h"
#include "core/Base/woxLogStream.h"
#include "deplibs/wox/common/woxConsole.h"

// What nearly every source file needs in order to tell the user something. A null text for "%s" prints "(null)".

class woxIni;

/// The configuration and the log of the service pool. The references hold until the end of the run.
///
/// The console, the traces and the exceptions below read quiet and development-test mode here, as they stand at the
/// moment of each message, so that a change of the settings counts at once whoever makes it: the option pre-pass, the
/// ini file, the options, the SDK or a script. Other code takes the settings from its caller.
woxIni& theIni();
woxLogStream& theLog();

// The console

[[gnu::format(printf, 1, 2)]] void printConsole(const char* format, ...);
/// Ends the line where the text does not, as the texts of many warnings about settings leave it to their printer.
[[gnu::format(printf, 1, 2)]] void printConsoleLine(const char* format, ...);
[[gnu::format(printf, 1, 2)]] void printUnlessQuiet(const char* format, ...);
/// A message that refuses the settings of a run ("Error! ... Aborting..."), which then converts nothing. It is kept
/// for `takeRefusals`, so that the SDK can hand it to the caller's error handler.
[[gnu::format(printf, 1, 2)]] void printRefusal(const char* format, ...);
/// The refusals since the last call, in one text.
std::string takeRefusals();
/// While on, errors and refusals are not printed on the console: a caller's own error handler receives each of them.
void setErrorsHandledElsewhere(bool elsewhere);
bool areErrorsHandledElsewhere();
/// A value that a setting does not take, unless quiet, in the one form of all such warnings; the run goes on with
/// what `outcome` says: "Warning! Invalid Script Unit Base (cm), Using default Unit Base Pixel".
void warnOfInvalidValue(const char* setting, const char* value, const char* outcome);

// The log. Nothing is formatted unless one of the flags is set; ask `logWants` where the values are costly.

inline bool logWants(LogFlag flags) {
    return theLog().wants(flags);
}

/// A new line (`woxLogStream::logInfo`), without or with an offset in the input.
[[gnu::format(printf, 2, 3)]] void logLine(LogFlag flags, const char* format, ...);
[[gnu::format(printf, 3, 4)]] void logLineAt(LogFlag flags, uint64_t offset, const char* format, ...);
/// A text with nothing added (`woxLogStream::log`).
[[gnu::format(printf, 2, 3)]] void logText(LogFlag flags, const char* format, ...);
/// The same, in development-test mode only.
[[gnu::format(printf, 1, 2)]] void logDevTestText(const char* format, ...);

// Both: on the console unless quiet, and as a line of the log under the flags.

/// The same text to both.
[[gnu::format(printf, 2, 3)]] void warnAndLog(LogFlag flags, const char* format, ...);
/// The same text, to which the console adds "\n".
[[gnu::format(printf, 2, 3)]] void warnLineAndLog(LogFlag flags, const char* format, ...);
/// Two wordings of the same values.
[[gnu::format(printf, 2, 4), gnu::format(printf, 3, 4)]] void warnAndLogAs(LogFlag flags, const char* consoleFormat,
                                                                           const char* logFormat, ...);

// What the output leaves out

/// Counts one object that the output leaves out without a word on the console (the log may tell of it), by its kind
/// in the plural: "links (URI)".
void countLeftOutQuietly(std::string_view kind);
/// At the end of a run that left `leftOut` objects out: a line on the console for each kind counted quietly, with its
/// count ("18 links (URI) left out"), and where neither those nor any warning named anything, one line for them all.
/// The counts then start again.
void tellLeftOut(int leftOut);

// Catalogue messages. Values are texts (`const char*`, `std::string`, ...), whole numbers or enumerators.

[[noreturn]] void throwMessageWith(const woxMessage& message, woxMessageValues values);

/// Throws a `woxException*`, which has printed and logged itself:
///
///     throwMessage(ErrorId::FileOpenFailed, path, std::strerror(errno));
///     throwMessage(woxMessage(ErrorId::ResourceNotFound).recoverable(), name);
///     throwMessage(woxMessage(InfoId::EndOfSpool).unlogged(), name);
template <typename... Values>
[[noreturn]] void throwMessage(const woxMessage& message, const Values&... values) {
    throwMessageWith(message, {values...});
}

/// Prints and logs a message as `throwMessage` does, and goes on.
template <typename... Values>
void reportMessage(const woxMessage& message, const Values&... values) {
    const woxException reported(message, {values...});
}

// Traces for developers, on the console whatever the quiet setting.

bool isTracing(DevTestLevel level = DevTestLevel::StructureTrace);
/// A trace line that is not one of a pair.
[[gnu::format(printf, 2, 3)]] void printTrace(DevTestLevel level, const char* format, ...);

/// Prints "[PageParser]: (Begin): readPage\n" now, and the "(End)" line when the scope is left other than by an
/// exception. Both texts must outlive it.
class [[nodiscard]] woxTraceScope {
public:
    woxTraceScope(const char* component, const char* operation, DevTestLevel level = DevTestLevel::StructureTrace)
        : component_(component), operation_(operation), active_(isTracing(level)) {
        if (active_) begin();
    }
    woxTraceScope(const woxTraceScope&) = delete;
    woxTraceScope& operator=(const woxTraceScope&) = delete;
    ~woxTraceScope() {
        if (active_) end();
    }

    /// Names the way out, such as "End1".
    void endAs(const char* label) { endLabel_ = label; }
    /// Leaves out the closing line.
    void dismiss() { active_ = false; }

private:
    void begin();
    void end() const;

    const char* component_;
    const char* operation_;
    const char* endLabel_ = "End";
    bool active_;
    int exceptionsAtBegin_ = 0;
};
