#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"

namespace {

constexpr const char* kViewer = "acroread";

struct MimeType {
    const char* formatName;
    const char* type;
};

constexpr MimeType kMimeTypes[] = {
    {"", "application/pdf"}, {"pdf", "application/pdf"}, {"pdfa", "application/pdf"}, {"tif", "image/tiff"},
    {"tiff", "image/tiff"},  {"jpg", "image/jpeg"},      {"jpeg", "image/jpeg"},      {"afp", "application/afp"},
    {"ascii", "text/plain"}, {"png", "application/png"}, {"html", "text/html"},
};

/// The viewer gets none of the converter's input, and none of its open files but the error stream.
[[noreturn]] void becomeViewer(const char* path) {
    std::signal(SIGHUP, SIG_IGN);
    const int nowhere = open("/dev/null", O_RDWR);
    dup2(nowhere, STDIN_FILENO);
    dup2(nowhere, STDOUT_FILENO);
    closefrom(STDERR_FILENO + 1);
    execlp(kViewer, kViewer, path, nullptr);
    _exit(EXIT_FAILURE);
}

}  // namespace

const char* woxUtils::getIPAddress() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return nullptr;
    const hostent* host = gethostbyname(name);
    if (!host || host->h_addrtype != AF_INET || !host->h_addr_list[0]) return nullptr;

    in_addr address{};
    std::memcpy(&address, host->h_addr_list[0], sizeof address);
    return inet_ntoa(address);
}

const char* woxUtils::getMimeType(const char* formatName) {
    for (const MimeType& entry : kMimeTypes) {
        if (areStringsEqual(entry.formatName, orEmpty(formatName))) return entry.type;
    }
    return "";
}

bool woxUtils::canPreview() {
    const std::string_view searchPath = orEmpty(std::getenv("PATH"));
    for (size_t start = 0; start <= searchPath.size();) {
        const size_t colon = std::min(searchPath.find(':', start), searchPath.size());
        // An empty entry is the current directory, as the shell takes it.
        std::string directory(searchPath.substr(start, colon - start));
        if (directory.empty()) directory = ".";
        if (access((directory + "/" + kViewer).c_str(), X_OK) == 0) return true;
        start = colon + 1;
    }
    return false;
}

void woxUtils::preview(const char* path) {
    if (!path) return;
    const std::string argument = std::string(*path == '-' ? "./" : "") + path;

    // Started by a child that ends at once, the viewer leaves no zombie behind in a long-lived process.
    const pid_t child = fork();
    if (child == 0) {
        if (fork() == 0) becomeViewer(argument.c_str());
        _exit(EXIT_SUCCESS);
    }
    while (child > 0 && waitpid(child, nullptr, 0) < 0 && errno == EINTR) continue;
}
