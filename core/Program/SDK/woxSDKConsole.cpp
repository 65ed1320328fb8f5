#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxUtils.h"
#include "core/Program/Driver/woxFrontEnd.h"
#include "core/Program/Reports/woxProcessInfo.h"
#include "core/Program/SDK/woxSDKKernel.h"
#include "core/Program/SDK/woxSDKTurn.h"

namespace {

constexpr int kDefaultFileFailed = -1;
constexpr int kBothFilesFailed = -2;

bool bSTDERRRedirected = false;

void useConsoleFile(std::FILE* file) {
    pSTDERR = file;
    bSTDERRRedirected = true;
}

bool redirectTo(const char* path) {
    std::FILE* file = std::fopen(path, "w");
    if (file) useConsoleFile(file);
    return file != nullptr;
}

/// The default file lies in a directory that others may write, under a name they can foresee: it is always a new
/// file, never one that is there, nor what a link there leads to. A name that is taken gets the process id, and a
/// number after it when that is taken too.
bool redirectToNewFile(const std::string& stem, std::string& path) {
    constexpr int kMostTries = 1000;
    const std::string withProcess = stem + "_" + std::to_string(getpid());
    for (int attempt = 0; attempt < kMostTries; ++attempt) {
        path = attempt == 0 ? stem : attempt == 1 ? withProcess : withProcess + "_" + std::to_string(attempt - 1);
        path += ".txt";
        const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        if (std::FILE* file = fdopen(descriptor, "w")) {
            useConsoleFile(file);
            return true;
        }
        const int error = errno;
        close(descriptor);
        unlink(path.c_str());
        errno = error;
        return false;
    }
    errno = EEXIST;
    return false;
}

std::string defaultFileStem() {
    tStart = std::time(nullptr);
    const std::string stamp = woxProcessInfo::formatLocalTime(tStart, "%Y%m%d_%H%M%S");
    return std::string(woxUtils::getSystemTempPath().orElse("./")) + "zul_msg_" +
           (stamp.empty() ? "00000000_000000" : stamp);
}

int redirectConsole(const char* path) {
    if (path && redirectTo(path)) return 0;
    const int pathError = errno;

    std::string fallback;
    const bool redirected = redirectToNewFile(defaultFileStem(), fallback);
    const int fallbackError = errno;
    if (!path) return redirected ? 0 : kDefaultFileFailed;

    printConsole("Unable to open console redirection file %s, reason: %s\n", path, std::strerror(pathError));
    if (redirected) {
        printConsole("Using default console redirection file %s\n", fallback.c_str());
        return 0;
    }
    printConsole("Unable to open default console redirection file %s also, reason: %s\n", fallback.c_str(),
                 std::strerror(fallbackError));
    return kBothFilesFailed;
}

}  // namespace

int openSTDERRFile(const char* path) {
    const woxSDKTurn turn(woxSDKTurn::Kind::Call);
    closeSTDERRFile();
    return underSDKGuard([path] { return redirectConsole(path); });
}

void closeSTDERRFile() {
    const woxSDKTurn turn(woxSDKTurn::Kind::Call);
    if (bSTDERRRedirected) std::fclose(pSTDERR);
    bSTDERRRedirected = false;
    pSTDERR = stderr;
}
