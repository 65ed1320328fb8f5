#include "core/Base/woxLogStream.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"

WOX_POOL_CONFIGURED_SERVICE(woxLogStream, LogStream, DS_LOG_STREAM);

namespace {

constexpr size_t kBufferSize = 2048;
constexpr char kTextCutWarning[] = "Warning! Number of bytes to log exceeds Buffer size. Copied only (2048) bytes\n";
/// Brings a message to column 23, behind the offset and identifier that a structured field has there.
constexpr char kLineStart[] = "\r\n                      ";

enum class Effect { Add, Replace };

struct LevelToken {
    const char* pattern;
    LogFlag flags;
    Effect effect = Effect::Add;
};

// Each pattern is sought anywhere in the text, in this order. Existing ini files rely on what follows from that:
// "12" means "2", and "WARN" or "INFO" as the first token means nothing.
constexpr LevelToken kLevelTokens[] = {
    {"0,", LogFlag::None, Effect::Replace},
    {"1,", LogFlag::Fields},
    {"2,", LogFlag::Detail},
    {"3,", LogFlag::Content},
    {"4,", LogFlag::Data},
    {"FONT", LogFlag::Font},
    {"ALL", LogFlag::All, Effect::Replace},
    {"ASCII", LogFlag::Ascii},
    {"LOGGING", LogFlag::Logging, Effect::Replace},
    {"5,", LogFlag::FontResources},
    {"6,", LogFlag::FontMapping},
    {"7,", LogFlag::Level7},
    {"8,", LogFlag::Level8},
    {"PDFINFO,", LogFlag::PdfInfo},
    {"PDFDATA,", LogFlag::PdfData},
    {"RES,", LogFlag::Resources},
    {"OLY,", LogFlag::Overlays},
    {"PSEG,", LogFlag::PageSegments},
    {"FNTR,", LogFlag::FontList},
    {"CDP,", LogFlag::CodePages},
    {"MMAP,", LogFlag::MediumMaps},
    {"FDEF,", LogFlag::FormDefs},
    {"IOB,", LogFlag::Containers},
    {"DEBUG,", LogFlag::Debug},
    {",WARN,", LogFlag::Warn},
    {",INFO,", LogFlag::Info},
    {"INWARN,", LogFlag::InputWarnings},
    {"OUTWARN,", LogFlag::OutputWarnings},
};

/// The start of a format that is too long, ending before a placeholder that the cut would split.
std::string cutFormat(const char* format) {
    std::string cut(format, kBufferSize - 1);
    for (size_t percent = cut.find('%'); percent != std::string::npos;) {
        const size_t conversion = cut.find_first_of("%diouxXeEfFgGaAcsp", percent + 1);
        if (conversion == std::string::npos) return cut.erase(percent);
        percent = cut.find('%', conversion + 1);
    }
    return cut;
}

}  // namespace

woxLogStream::woxLogStream(const woxIni& settings) {
    setLogLevel(settings.getLogLevel());
    directory_ = settings.getLogPath();
    flushEachWrite_ = settings.isCustomer("FlushLog");
}

woxLogStream::~woxLogStream() {
    close();
}

void woxLogStream::initialize() {
    close();
    indentationLevel_ = 0;
    indentation_.reset();
    directory_.reset();
}

void woxLogStream::setLogLevel(const char* text) {
    flags_ = LogFlag::None;
    const std::string tokens = upperCase(orEmpty(text)) + ',';
    for (const LevelToken& token : kLevelTokens) {
        if (tokens.find(token.pattern) == std::string::npos) continue;
        flags_ = token.effect == Effect::Replace ? token.flags : flags_ | token.flags;
    }
}

std::string woxLogStream::tokensWithoutEffect(const char* text) {
    const std::string_view given = orEmpty(text);
    const std::string tokens = upperCase(given) + ',';
    std::string ignored;
    for (size_t start = 0, comma = 0; start < given.size(); start = comma + 1) {
        comma = tokens.find(',', start);
        const std::string_view token = trimmed(given.substr(start, comma - start), " \t");
        if (token.empty()) continue;
        // As the patterns see it: with the comma after it, and the one before unless it opens the list.
        const size_t from = start == 0 ? 0 : start - 1;
        const std::string_view seen = std::string_view(tokens).substr(from, comma + 1 - from);
        const auto occurs = [seen](const LevelToken& level) { return seen.find(level.pattern) != seen.npos; };
        if (std::ranges::any_of(kLevelTokens, occurs)) continue;
        if (!ignored.empty()) ignored += ',';
        ignored += token;
    }
    return ignored;
}

void woxLogStream::open(const char* name) {
    if (!name || flags_ == LogFlag::None) return;
    const std::string ownName = name;  // It may be the text that closing forgets.
    close();
    if (ownName.find('/') != std::string::npos) {
        fullPath_ = ownName;
    } else {
        fileName_ = ownName;
        setFullPath();
    }
    openLogStream();
}

void woxLogStream::open(const char* name, const char* directory) {
    if (flags_ == LogFlag::None) return;
    fileName_ = name;
    directory_ = directory;
    setFullPath();
    openLogStream();
}

void woxLogStream::setFullPath() {
    fullPath_.reset();
    if (!fileName_ || directory_.isNullOrEmpty()) return;
    std::string path(directory_.view());
    fullPath_ = woxUtils::checkAndAddSlash(path).append(fileName_.view());
}

void woxLogStream::openLogStream() {
    if (!fullPath_) return printUnlessQuiet("Not able to open log file with null path\n");
    setOutStreamHandle(nullptr);
    if (fileName_) {
        // Runs of one input at the same time each keep a log: a named log gets the process id before its extension.
        const std::string_view path = fullPath_.view();
        const size_t dot = path.rfind('.');
        const size_t split = dot != std::string_view::npos && dot > path.rfind('/') ? dot : path.size();
        std::string created;
        file_ = woxUtils::openUniqueFile(path.substr(0, split), path.substr(split), created);
        fullPath_ = created;
    } else {
        file_ = woxUtils::openFile(fullPath_.get(), 'w');
    }
    // A log that was asked for and cannot be written fails the run, as any other file of the run that cannot.
    if (!file_) {
        throwMessage(woxMessage(ErrorId::StreamWriteFailed).unlogged(), fullPath_.get(), std::strerror(errno));
    }
}

void woxLogStream::close() {
    setOutStreamHandle(nullptr);
    fullPath_.reset();
    fileName_.reset();
}

void woxLogStream::setOutStreamHandle(woxFileHandle file) {
    if (file_) woxUtils::closeFile(std::move(file_), fullPath_.get());
    file_ = std::move(file);
}

void woxLogStream::put(std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), file_.get()) == text.size();
    if (written && (!flushEachWrite_ || std::fflush(file_.get()) == 0)) return;
    const int error = errno;
    // What the log holds is cut short; it takes nothing more, so the failure is told once, and only here.
    std::fclose(file_.release());
    throwMessage(woxMessage(ErrorId::StreamWriteFailed).unlogged(), fullPath_.orElse("NULL"), std::strerror(error));
}

void woxLogStream::writeVariableArgumentList(va_list values, const char* format) {
    if (!isWriting() || !format) return;
    char text[kBufferSize];
    const int length = std::vsnprintf(text, sizeof text, format, values);
    if (length < 0 || static_cast<size_t>(length) >= sizeof text) printUnlessQuiet(kTextCutWarning);
    if (length > 0) put(text);
}

void woxLogStream::logList(const char* format, va_list values) {
    if (!isWriting() || !format) return;
    if (std::strlen(format) <= kBufferSize) return writeVariableArgumentList(values, format);
    printUnlessQuiet(kTextCutWarning);
    put(kTextCutWarning);
    writeVariableArgumentList(values, cutFormat(format).c_str());
}

void woxLogStream::logInfoList(const char* format, va_list values) {
    if (!isWriting()) return;
    put(kLineStart);
    put(indentation_.view());
    logList(format, values);
}

void woxLogStream::logInfoList(uint64_t offset, const char* format, va_list values) {
    if (!isWriting()) return;
    write("\r\n0x%08x :          ", static_cast<uint32_t>(offset));
    put(indentation_.view());
    logList(format, values);
}

void woxLogStream::log(const char* format, ...) {
    va_list values;
    va_start(values, format);
    logList(format, values);
    va_end(values);
}

void woxLogStream::write(const char* format, ...) {
    va_list values;
    va_start(values, format);
    logList(format, values);
    va_end(values);
}

void woxLogStream::logInfo(const char* format, ...) {
    va_list values;
    va_start(values, format);
    logInfoList(format, values);
    va_end(values);
}

void woxLogStream::logInfo(uint64_t offset, const char* format, ...) {
    va_list values;
    va_start(values, format);
    logInfoList(offset, format, values);
    va_end(values);
}

void woxLogStream::logServer(const char* server, const char* format, ...) {
    write("\r\n%s:\t", orEmpty(server));
    va_list values;
    va_start(values, format);
    logList(format, values);
    va_end(values);
}

void woxLogStream::logRaw(const char* text) {
    if (file_ && text) put(text);
}
