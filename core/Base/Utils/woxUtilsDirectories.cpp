#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Base/woxUtils.h"

namespace {

int ensureDirectory(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        if (mkdir(path.c_str(), ACCESSPERMS) == 0) return 0;
        // A conversion running beside this one may just have made it.
        if (errno != EEXIST || stat(path.c_str(), &status) != 0) return -1;
    }
    if (S_ISDIR(status.st_mode)) return 0;
    errno = ENOTDIR;
    return woxUtils::kNotADirectory;
}

std::string parentOf(std::string_view path) {
    while (path.size() > 1 && path.ends_with('/')) path.remove_suffix(1);
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? "." : path.substr(0, slash + 1));
}

bool isWritableDirectory(const char* path) {
    const long mode = woxUtils::getFileMode(path);
    return woxUtils::isDirectory(mode) && woxUtils::isWritable(mode);
}

bool isDirectoryItself(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

int woxUtils::makePath(const char* path) {
    const std::string whole = orEmpty(path);
    if (whole.empty()) return 0;
    if (whole.size() >= PATH_MAX) {
        errno = ENAMETOOLONG;
        return kPathTooLong;
    }
    for (size_t slash = whole.find('/', 1); slash != std::string::npos; slash = whole.find('/', slash + 1)) {
        if (const int result = ensureDirectory(whole.substr(0, slash))) return result;
    }
    return ensureDirectory(whole);
}

int woxUtils::makeDirectory(const char* path) {
    if (!path) return -1;
    struct stat status {};
    if (lstat(path, &status) == 0 && S_ISLNK(status.st_mode) && unlink(path) != 0) return -1;
    if (isWritableDirectory(path)) return 0;
    return mkdir(path, getFileMode(parentOf(path).c_str()) & ALLPERMS);
}

std::optional<std::vector<std::string>> woxUtils::listDirectory(const char* path) {
    const woxHandle<DIR, closedir> directory(opendir(orEmpty(path)));
    if (!directory) return std::nullopt;

    std::vector<std::string> names;
    while (true) {
        errno = 0;
        const dirent* entry = readdir(directory.get());
        if (!entry) break;
        names.emplace_back(entry->d_name);
    }
    if (errno != 0) return std::nullopt;
    return names;
}

int woxUtils::removeDirectory(const char* path, bool recursive) {
    if (!path) return -1;
    const auto names = listDirectory(path);
    if (!names) return kCannotOpenDirectory;

    std::string directory = path;
    checkAndAddSlash(directory);
    for (const std::string& name : *names) {
        if (name == "." || name == "..") continue;
        const std::string entry = directory + name;
        if (!isDirectoryItself(entry)) {
            deleteFile(entry.c_str());
        } else if (recursive) {
            removeDirectory(entry.c_str(), true);
        }
    }
    return rmdir(path);
}

woxNullableText woxUtils::getSystemTempPath() {
    for (std::string candidate : {orEmpty(std::getenv("TMP")), orEmpty(std::getenv("TMPDIR")), "/tmp"}) {
        if (isWritableDirectory(candidate.c_str())) return checkAndAddSlash(candidate);
    }
    return {};
}
