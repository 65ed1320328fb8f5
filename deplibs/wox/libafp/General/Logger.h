#pragma once

#include <cstdio>
#include <functional>
#include <utility>

#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libafp/General/Object.h"

namespace wox {

enum class LogLevel : unsigned { None = 0, Info = 1, Warning = 2, Error = 4, Fatal = 8, Debug = 16, All = 31 };
WOX_FLAG_ENUM(LogLevel);

/// Whatever takes a line at each of the five levels.
class LevelledLog {
public:
    virtual int logAt(LogLevel level, const char* text) = 0;

    int logInfo(const char* text) { return logAt(LogLevel::Info, text); }
    int logWarning(const char* text) { return logAt(LogLevel::Warning, text); }
    int logError(const char* text) { return logAt(LogLevel::Error, text); }
    int logFatal(const char* text) { return logAt(LogLevel::Fatal, text); }
    int logDebugInfo(const char* text) { return logAt(LogLevel::Debug, text); }

protected:
    ~LevelledLog() = default;
};

/// Writes the lines of the levels in its mask, which starts empty. It belongs to its creator, and leaves the
/// library's composition when it is destroyed.
class Logger : public Object, public LevelledLog {
public:
    enum class Type { Console = 1, File = 2 };

    ~Logger() override;

    /// Writes the text as it is; answers its length, or a negative value.
    virtual int log(const char* text) = 0;
    virtual Type getType() const = 0;

    void setLogLevel(LogLevel mask) { mask_ = mask; }
    LogLevel getLogLevel() const { return mask_; }
    /// True means suppressed: the mask has none of these levels.
    bool isEnabled(LogLevel levels) const { return !hasAny(mask_, levels); }

    int logAt(LogLevel level, const char* text) override;
    int logCRLF(const char* text);

private:
    LogLevel mask_ = LogLevel::None;
};

class ConsoleLogger : public Logger {
public:
    int log(const char* text) override;
    Type getType() const override { return Type::Console; }
};

class FileLogger : public Logger {
public:
    FileLogger() = default;
    /// Opens, empties and owns the file.
    explicit FileLogger(const char* name);
    explicit FileLogger(std::FILE* file) { setFile(file); }

    void setFilename(const char* name) { name_ = name; }
    const char* getFilename() const { return name_.get(); }
    void setFile(std::FILE* file) {
        setFileSource([file] { return file; });
    }
    /// For a file that its owner closes and reopens: it is asked for at every line, and may be null.
    void setFileSource(std::function<std::FILE*()> source) { source_ = std::move(source); }
    std::FILE* getFile() const { return source_ ? source_() : ownFile_.get(); }

    int log(const char* text) override;
    Type getType() const override { return Type::File; }

private:
    woxNullableText name_;
    woxFileHandle ownFile_;
    std::function<std::FILE*()> source_;
};

/// Hands each line to a console logger and a file logger, and owns neither. It answers what the file logger does.
class LoggerComposition : public Object, public LevelledLog {
public:
    LoggerComposition() = default;
    LoggerComposition(Logger* console, Logger* file) : console_(console), file_(file) {}
    ~LoggerComposition() override;

    void setConsoleLogger(Logger* logger) { console_ = logger; }
    Logger* getConsoleLogger() const { return console_; }
    void setFileLogger(Logger* logger) { file_ = logger; }
    Logger* getFileLogger() const { return file_; }

    bool takes(LogLevel level) const {
        return (console_ && !console_->isEnabled(level)) || (file_ && !file_->isEnabled(level));
    }
    int logAt(LogLevel level, const char* text) override;

private:
    Logger* console_ = nullptr;
    Logger* file_ = nullptr;
};

/// What the log functions write through; null outside `initializeLibrary` and `finalizeLibrary`.
extern LoggerComposition* pmLogComposition;

}  // namespace wox
