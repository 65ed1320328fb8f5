#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

namespace {

/// All zero when the file cannot be examined.
struct stat statusOf(const char* path) {
    struct stat status = {};
    if (isNullOrEmpty(path) || stat(path, &status) != 0) return {};
    return status;
}

}  // namespace

unsigned woxImgUtils::getFileMode(const char* path) {
    return statusOf(path).st_mode;
}

bool woxImgUtils::isDirectory(const char* path) {
    return S_ISDIR(getFileMode(path));
}

bool woxImgUtils::isFile(const char* path) {
    return S_ISREG(getFileMode(path));
}

bool woxImgUtils::isWritable(const char* path) {
    return (getFileMode(path) & S_IWUSR) != 0;
}

unsigned long woxImgUtils::getFileSize(const char* path) {
    const struct stat status = statusOf(path);
    return S_ISREG(status.st_mode) && (status.st_mode & S_IRUSR) ? static_cast<unsigned long>(status.st_size) : 0;
}

std::optional<woxBytes> woxImgUtils::readFile(const char* path) {
    const unsigned long size = getFileSize(path);
    const woxFileHandle file(size > 0 ? std::fopen(path, "rb") : nullptr);
    if (!file) return std::nullopt;
    woxBytes data(size);
    if (std::fread(data.data(), 1, size, file.get()) != size) return std::nullopt;
    return data;
}

int woxImgUtils::writeFile(const char* path, woxByteSpan data) {
    woxFileHandle file(std::fopen(orEmpty(path), "wb"));
    if (!file) return -1;
    const bool written = data.empty() || std::fwrite(data.data(), 1, data.size(), file.get()) == data.size();
    return std::fclose(file.release()) == 0 && written ? 1 : -1;
}

woxNullableText woxImgUtils::getFileNameOnly(const char* path, bool withExtension) {
    if (!path) return {};
    std::string_view name = path;
    if (const size_t slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    return std::string(withExtension ? name : name.substr(0, name.rfind('.')));
}

void woxImgUtils::convertPath(std::string& path) {
    std::ranges::replace(path, '\\', '/');
}

std::string& woxImgUtils::checkAndAddSlash(std::string& path) {
    if (!path.empty() && !path.ends_with('/')) path += '/';
    return path;
}

woxNullableText woxImgUtils::getSystemTempPath() {
    for (const char* candidate :
         std::initializer_list<const char*>{std::getenv("TMP"), std::getenv("TMPDIR"), "/tmp"}) {
        if (!isPathValid(candidate) || !isWritable(candidate)) continue;
        std::string directory = candidate;
        return checkAndAddSlash(directory);
    }
    return {};
}

woxNullableText woxImgUtils::getUniqueTempFileName() {
    const woxNullableText directory = getSystemTempPath();
    if (!directory) return {};
    std::string path = std::string(directory.view()) + "fileXXXXXX";
    const int descriptor = mkstemp(path.data());
    if (descriptor < 0) return {};
    close(descriptor);
    return path;
}
