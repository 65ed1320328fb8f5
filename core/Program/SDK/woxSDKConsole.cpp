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

namespace {

constexpr int kDefaultFileFailed = -1;
constexpr int kBothFilesFailed = -2;

bool bSTDERRRedirected = false;

bool redirectTo(const char* path) {
    std::FILE* file = std::fopen(path, "w");
    if (!file) return false;
    pSTDERR = file;
    bSTDERRRedirected = true;
    return true;
}

std::string defaultFileName() {
    tStart = std::time(nullptr);
    const std::string stamp = woxProcessInfo::formatLocalTime(tStart, "%Y%m%d_%H%M%S");
    return std::string(woxUtils::getSystemTempPath().orElse("./")) + "zul_msg_" +
           (stamp.empty() ? "00000000_000000" : stamp) + ".txt";
}

int redirectConsole(const char* path) {
    if (path && redirectTo(path)) return 0;
    const int pathError = errno;

    const std::string fallback = defaultFileName();
    const bool redirected = redirectTo(fallback.c_str());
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
    closeSTDERRFile();
    return underSDKGuard([path] { return redirectConsole(path); });
}

void closeSTDERRFile() {
    if (bSTDERRRedirected) std::fclose(pSTDERR);
    bSTDERRRedirected = false;
    pSTDERR = stderr;
}
