#include "deplibs/wox/common/woxTempFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/common/woxPendingFile.h"

namespace {

woxFileHandle adoptDescriptor(int descriptor, const char* mode) {
    if (descriptor < 0) return nullptr;
    woxFileHandle file(fdopen(descriptor, mode));
    if (!file) close(descriptor);
    return file;
}

}  // namespace

std::optional<woxTempFile> woxTempFile::create(std::string_view directory, std::string_view suffix) {
    std::string path(directory.empty() ? defaultDirectory() : directory);
    if (!path.ends_with('/')) path += '/';
    path.append("skarvelXXXXXX").append(suffix);
    const woxUnfinished::Hold held;

    woxFileHandle file = adoptDescriptor(mkostemps(path.data(), static_cast<int>(suffix.size()), O_CLOEXEC), "w+b");
    if (!file) return std::nullopt;
    woxUnfinished::add(path);
    return woxTempFile(std::move(path), std::move(file));
}

woxFileHandle woxTempFile::createUnnamed(std::string_view directory) {
    std::optional<woxTempFile> named = create(directory);
    if (!named) return nullptr;
    unlink(named->path_.c_str());
    woxUnfinished::forget(named->path_);
    return std::move(named->file_);
}

const char* woxTempFile::defaultDirectory() {
    for (const char* variable : {"TMP", "TMPDIR"}) {
        if (const char* directory = std::getenv(variable); !isNullOrEmpty(directory)) return directory;
    }
    return "/tmp";
}

woxTempFile::~woxTempFile() {
    if (!file_) return;
    unlink(path_.c_str());
    woxUnfinished::forget(path_);
}

bool woxTempFile::keep() {
    const bool failed = std::ferror(file_.get());
    if (std::fclose(file_.release()) == 0 && !failed) return true;
    unlink(path_.c_str());
    woxUnfinished::forget(path_);
    return false;
}

woxFileHandle createFileNoFollow(const char* path) {
    return adoptDescriptor(open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666), "wb");
}
