#include "deplibs/wox/libafp/General/Logger.h"

#include "deplibs/wox/common/woxConsole.h"

namespace wox {
namespace {

const char* prefixOf(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "[AFPout] INFO    : ";
    case LogLevel::Warning: return "[AFPout] WARNING : ";
    case LogLevel::Error: return "[AFPout] ERROR   : ";
    case LogLevel::Fatal: return "[AFPout] FATAL   : ";
    default: return "[AFPout] DEBUG   : ";
    }
}

int print(std::FILE* file, const char* text) {
    return file && text ? std::fprintf(file, "%s", text) : -1;
}

}  // namespace

LoggerComposition* pmLogComposition = nullptr;

Logger::~Logger() {
    if (!pmLogComposition) return;
    if (pmLogComposition->getConsoleLogger() == this) pmLogComposition->setConsoleLogger(nullptr);
    if (pmLogComposition->getFileLogger() == this) pmLogComposition->setFileLogger(nullptr);
}

int Logger::logAt(LogLevel level, const char* text) {
    if (!text || isEnabled(level)) return -1;
    const int result = log(prefixOf(level));
    return result < 0 ? result : logCRLF(text);
}

int Logger::logCRLF(const char* text) {
    if (!text || mask_ == LogLevel::None) return -1;
    const int result = log(text);
    return result < 0 ? result : log("\r\n");
}

int ConsoleLogger::log(const char* text) {
    return print(pSTDERR, text);
}

FileLogger::FileLogger(const char* name) : name_(name), ownFile_(name ? std::fopen(name, "w") : nullptr) {}

int FileLogger::log(const char* text) {
    return print(getFile(), text);
}

LoggerComposition::~LoggerComposition() {
    if (pmLogComposition == this) pmLogComposition = nullptr;
}

int LoggerComposition::logAt(LogLevel level, const char* text) {
    if (console_ && !console_->isEnabled(level)) console_->logAt(level, text);
    if (!file_) return 0;
    return file_->isEnabled(level) ? -1 : file_->logAt(level, text);
}

}  // namespace wox
