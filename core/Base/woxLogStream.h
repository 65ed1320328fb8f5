#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxNullableText.h"

class woxIni;

/// What the user wants logged, with the "LoggingLevel" token that asks for it.
enum class LogFlag : uint32_t {
    None = 0,
    Fields = 0x1,                 ///< "1": a line for each structured field
    Detail = 0x2,                 ///< "2": the values in the fields, and detailed warnings
    Content = 0x4,                ///< "3": control sequences and drawing orders
    Data = 0x8,                   ///< "4": dumps of bytes
    Font = 0x10,                  ///< "FONT": the fonts that input and output use
    FontResources = 0x20,         ///< "5": the fields of character sets, code pages and coded fonts
    FontMapping = 0x40,           ///< "6": the font mapping definition
    Level8 = 0x80,                ///< "8"
    PdfInfo = 0x100,              ///< "PDFINFO"
    PdfData = 0x200,              ///< "PDFDATA"
    Ascii = 0x400,                ///< "ASCII"
    Level7 = 0x800,               ///< "7"
    Overlays = 0x10000,           ///< "OLY"
    PageSegments = 0x20000,       ///< "PSEG"
    FontList = 0x40000,           ///< "FNTR"
    CodePages = 0x80000,          ///< "CDP"
    MediumMaps = 0x100000,        ///< "MMAP"
    FormDefs = 0x200000,          ///< "FDEF"
    Containers = 0x400000,        ///< "IOB"
    Info = 0x1000000,             ///< "INFO", for the libraries
    Warn = 0x2000000,             ///< "WARN", for the libraries
    Debug = 0x4000000,            ///< "DEBUG", for the libraries
    InputWarnings = 0x8000000,    ///< "INWARN"
    OutputWarnings = 0x10000000,  ///< "OUTWARN"

    General = 0x10F,           ///< ordinary warnings and progress: "1" to "4" and "PDFINFO"
    Logging = 0x11F,           ///< what "LOGGING" sets
    Failures = 0x13F,          ///< failures that are no `woxException`
    Exceptions = 0x1800013F,   ///< a `woxException` logs itself
    Header = 0x187F01BF,       ///< the log of an input gets its header
    ResourceKinds = 0x7F0000,  ///< "OLY" to "IOB"
    Resources = 0xFF0000,      ///< what "RES" sets
    All = 0x0800EFFF,          ///< what "ALL" sets
    Any = 0xFFFFFFFF,          ///< whenever there is a log
};
WOX_FLAG_ENUM(LogFlag);

/// The log: one file for each input, in the directory of "LogPath".
///
/// The writers only ask whether there is a log at all; the caller asks `wants` first, or uses the functions of
/// woxDiagnostics.h. A line begins with its line break and has none at its end. One formatted text is cut, with a
/// warning, to 2047 characters. A log that cannot be opened or written raises
/// `ErrorId::StreamWriteFailed`, naming it and the reason, and takes nothing more.
class woxLogStream {
public:
    /// Takes level, directory and flushing from the settings.
    explicit woxLogStream(const woxIni& settings);
    ~woxLogStream();

    /// Closes the file and forgets names and indentation. The level stays.
    void initialize();

    /// Whether any of the flags is set.
    bool wants(LogFlag flags) const { return hasAny(flags_, flags); }
    /// Whether the level is exactly "ALL", with nothing added.
    bool isLevelAll() const { return flags_ == LogFlag::All; }
    LogFlag getLogFlags() const { return flags_; }
    /// The low 16 bits of the flags.
    uint16_t getLogLevel() const { return static_cast<uint16_t>(flags_); }
    /// Takes a list of tokens such as "1,2,FONT".
    void setLogLevel(const char* text);
    /// The tokens of such a list that set nothing where they stand, as given and joined by commas: "VERBOSE" and
    /// "9", or "WARN" as the first token.
    static std::string tokensWithoutEffect(const char* text);

    /// Neither opens a file while nothing is wanted. A name with a '/' is the whole path; a name without one, in the
    /// log directory, gets the process id (and a number when that is taken) before its extension, and never
    /// replaces a file: "a.afp.log" becomes "a.afp_4711.log".
    void open(const char* name);
    void open(const char* name, const char* directory);
    void openLogStream();
    void close();

    /// The text with nothing added.
    [[gnu::format(printf, 2, 3)]] void log(const char* format, ...);
    [[gnu::format(printf, 2, 3)]] void write(const char* format, ...);
    [[gnu::format(printf, 3, 0)]] void writeVariableArgumentList(va_list values, const char* format);
    /// A new line, indented like the last structured field, and with an offset in the input in front of it.
    [[gnu::format(printf, 2, 3)]] void logInfo(const char* format, ...);
    [[gnu::format(printf, 3, 4)]] void logInfo(uint64_t offset, const char* format, ...);
    [[gnu::format(printf, 3, 4)]] void logServer(const char* server, const char* format, ...);
    /// A text of any length, whatever the level.
    void logRaw(const char* text);

    [[gnu::format(printf, 2, 0)]] void logList(const char* format, va_list values);
    [[gnu::format(printf, 2, 0)]] void logInfoList(const char* format, va_list values);
    [[gnu::format(printf, 3, 0)]] void logInfoList(uint64_t offset, const char* format, va_list values);

    /// The line of a structured field at a nesting level. `id` is the two bytes after 0xD3; `details` may be null.
    void logSFInfo(int level, uint64_t offset, uint16_t id, const char* name, const char* description,
                   const char* details);
    void logSFInfo(int level, uint64_t offset, uint16_t id, const char* details);

    const char* getSpaceBuffer() const { return indentation_.orElse(""); }
    void setSpaceBuffer(const char* indentation) { indentation_ = indentation; }
    int getLevelToShift() const { return indentationLevel_; }
    void setLevelToShift(int level) { indentationLevel_ = level; }
    std::FILE* getOutStreamHandle() const { return file_.get(); }
    void setOutStreamHandle(woxFileHandle file);
    const char* getFileName() const { return fileName_.get(); }
    void setFileName(const char* name) { fileName_ = name; }
    const char* getLogDirectory() const { return directory_.get(); }
    void setLogDirectory(const char* directory) { directory_ = directory; }
    const char* getFullPath() const { return fullPath_.get(); }
    void setFullPath(const char* path) { fullPath_ = path; }
    /// Joins directory and file name; null when either is missing.
    void setFullPath();

private:
    bool isWriting() const { return flags_ != LogFlag::None && file_; }
    void put(std::string_view text);

    LogFlag flags_ = LogFlag::None;
    bool flushEachWrite_ = false;
    woxNullableText indentation_;
    int indentationLevel_ = 0;
    woxFileHandle file_;
    woxNullableText fileName_;
    woxNullableText directory_;
    woxNullableText fullPath_;
};
