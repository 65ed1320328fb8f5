#include "core/Parser/AFPParser/Image/woxImageDataSpool.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "deplibs/wox/common/woxNullableText.h"

namespace {

/// The name comes from our own counter, but a file name takes nothing that could lead elsewhere.
bool isPlainWord(std::string_view name) {
    constexpr size_t kMaxLength = 64;
    if (name.empty() || name.size() > kMaxLength) return false;
    for (const char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!plain) return false;
    }
    return true;
}

}  // namespace

void woxImageDataSpool::append(woxByteSpan bytes, const char* name) {
    if (!file_ && size_ + bytes.size() > settings_.getImageMaxCacheSize()) spill(name);
    if (file_) {
        write(bytes);
    } else {
        appendBytes(memory_, bytes);
    }
    size_ += bytes.size();
}

void woxImageDataSpool::spill(const char* name) {
    const char* directory = orEmpty(settings_.getTempPath());
    const std::string_view suffix = isPlainWord(orEmpty(name)) ? std::string_view(name) : std::string_view();
    std::optional<woxTempFile> created = woxTempFile::create(directory, suffix);
    if (!created) {
        const int error = errno;
        std::string attempted(*directory ? directory : woxTempFile::defaultDirectory());
        if (!attempted.ends_with('/')) attempted += '/';
        attempted.append("skarvelXXXXXX").append(suffix);
        throwMessage(ErrorId::StreamWriteFailed, attempted, std::strerror(error));
    }
    file_.emplace(std::move(*created));
    write(memory_);
    memory_ = {};
}

void woxImageDataSpool::write(woxByteSpan bytes) {
    if (bytes.empty()) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_->file()) != bytes.size()) {
        throwMessage(ErrorId::StreamWriteFailed, file_->path(), std::strerror(errno));
    }
}

woxBytes woxImageDataSpool::take() {
    if (!file_) {
        size_ = 0;
        return std::exchange(memory_, {});
    }

    std::FILE* file = file_->file();
    const std::string path = file_->path();
    // The last writes may have waited in the buffer: a failure to flush them is a short write.
    if (std::fflush(file) != 0) {
        const int error = errno;
        clear();
        throwMessage(ErrorId::StreamWriteFailed, path, std::strerror(error));
    }
    woxBytes data(size_);
    errno = 0;
    const bool read =
        std::fseek(file, 0, SEEK_SET) == 0 && std::fread(data.data(), 1, data.size(), file) == data.size();
    const int error = errno;
    clear();
    if (!read) throwMessage(ErrorId::StreamReadFailed, path, error ? std::strerror(error) : "The file ends early");
    return data;
}

void woxImageDataSpool::clear() {
    memory_ = {};
    file_.reset();
    size_ = 0;
}
