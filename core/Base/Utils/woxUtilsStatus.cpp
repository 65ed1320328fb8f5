#include <sys/stat.h>

#include <ctime>
#include <optional>
#include <string>

#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxPendingFile.h"

namespace {

std::optional<struct stat> statusOf(const char* path) {
    struct stat status {};
    if (!path || stat(path, &status) != 0) return std::nullopt;
    return status;
}

using ToCalendar = std::tm* (*)(const std::time_t*, std::tm*);

woxNullableText formatLastChange(const char* path, ToCalendar toCalendar, const char* format) {
    const auto status = statusOf(path);
    std::tm calendar{};
    if (!status || !toCalendar(&status->st_mtime, &calendar)) return {};

    char text[32];
    return std::string(text, std::strftime(text, sizeof text, format, &calendar));
}

}  // namespace

long woxUtils::getFileMode(const char* path) {
    std::string withSlashes = orEmpty(path);
    const auto status = statusOf(convertPath(withSlashes).c_str());
    return status ? status->st_mode : 0;
}

bool woxUtils::isDirectory(long mode) {
    return S_ISDIR(mode);
}

bool woxUtils::isFile(long mode) {
    return S_ISREG(mode);
}

bool woxUtils::isSocket(long mode) {
    return S_ISSOCK(mode);
}

bool woxUtils::isReadable(long mode) {
    return mode & S_IRUSR;
}

bool woxUtils::isWritable(long mode) {
    return mode & S_IWUSR;
}

bool woxUtils::isFileExists(const char* name, const char* directory) {
    return isFile(getFileWithExtension(directory, name, nullptr).get());
}

long woxUtils::getFileSize(const char* path) {
    // A file that waits to be named with the others of its set is measured where its bytes are.
    const std::string where = path ? woxPendingSet::whereIs(path) : std::string();
    const auto status = statusOf(path ? where.c_str() : nullptr);
    return status && isFile(status->st_mode) && isReadable(status->st_mode) ? status->st_size : 0;
}

woxNullableText woxUtils::getFileDate(const char* path) {
    return formatLastChange(path, gmtime_r, "%Y-%m-%d");
}

woxNullableText woxUtils::getFileTime(const char* path) {
    tzset();
    return formatLastChange(path, localtime_r, "%H:%M:%S");
}
