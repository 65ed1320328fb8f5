#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"

woxFileHandle woxUtils::openFile(const char* path, char mode) {
    if (!path) return nullptr;

    const char letter = lowerCase(mode);
    const bool known = letter == 'r' || letter == 'w';
    woxFileHandle file(known ? std::fopen(path, letter == 'r' ? "rb" : "wb") : nullptr);
    if (!file) {
        const int error = known ? errno : EINVAL;
        warnLineAndLog(LogFlag::General, "Warning! Unable to open file %s: %s", path, std::strerror(error));
        errno = error;  // callers quote it in their own messages
    }
    return file;
}

woxFileHandle woxUtils::openFile(const char* directory, const char* name, char mode) {
    if (!directory || !name) return nullptr;
    std::string path = directory;
    return openFile(checkAndAddSlash(path).append(name).c_str(), mode);
}

woxFileHandle woxUtils::openUniqueFile(std::string_view stem, std::string_view extension, std::string& path) {
    constexpr int kMostTries = 1000;
    const std::string unique = std::string(stem) + "_" + std::to_string(getpid());
    for (int attempt = 0; attempt < kMostTries; ++attempt) {
        path = unique + (attempt == 0 ? "" : "_" + std::to_string(attempt)) + std::string(extension);
        const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            woxFileHandle file(fdopen(descriptor, "wb"));
            if (!file) close(descriptor);
            if (file) return file;
        }
        if (descriptor >= 0 || errno != EEXIST) break;
    }
    const int error = errno;
    warnLineAndLog(LogFlag::General, "Warning! Unable to open file %s: %s", path.c_str(), std::strerror(error));
    errno = error;
    return nullptr;
}

int woxUtils::closeFile(woxFileHandle file, const char* path) {
    if (!file || std::fclose(file.release()) == 0) return 0;

    const int error = errno;
    warnLineAndLog(LogFlag::General, "Warning! cannot close the file %s: %s", path ? path : "", std::strerror(error));
    errno = error;
    return EOF;
}

std::optional<woxBytes> woxUtils::readFile(const char* path) {
    const long size = getFileSize(path);
    if (size == 0) return std::nullopt;
    const woxFileHandle file(std::fopen(path, "rb"));
    if (!file) return std::nullopt;

    woxBytes content(size);
    if (std::fread(content.data(), 1, content.size(), file.get()) != content.size()) return std::nullopt;
    return content;
}

int woxUtils::writeFile(const char* path, woxByteSpan data) {
    woxFileHandle file(path ? std::fopen(path, "wb") : nullptr);
    if (!file) return -1;

    const bool written = data.empty() || std::fwrite(data.data(), 1, data.size(), file.get()) == data.size();
    const bool closed = std::fclose(file.release()) == 0;
    return written && closed ? 1 : -1;
}

int woxUtils::deleteFile(const char* path) {
    if (!path) {
        logLine(LogFlag::Any, "Warning! Cannot delete a filename with NULL value.");
        return 0;
    }
    if (std::remove(path) != 0) {
        logLine(LogFlag::Any, "Warning! Unable to delete file (%s), reason: %s", path, std::strerror(errno));
        return 0;
    }
    return 1;
}

void woxUtils::removeOwnFile(const std::string& path) {
    std::error_code error;
    if (!path.empty() && std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::regular)
        std::filesystem::remove(path, error);
}
