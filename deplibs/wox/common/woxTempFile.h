#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "deplibs/wox/common/woxHandles.h"

/// A new file under a name that no other process can take or foresee, open for reading and writing.
/// It is removed with this object, and by a stopped run (`woxUnfinished`) even when it was kept.
class woxTempFile {
public:
    /// Gives nothing, and leaves the reason in `errno`, when the file cannot be made.
    static std::optional<woxTempFile> create(std::string_view directory, std::string_view suffix = {});

    /// A file that has no name, so it is gone once closed, even after a crash. Null on failure.
    static woxFileHandle createUnnamed(std::string_view directory);

    /// `TMP`, else `TMPDIR`, else /tmp.
    static const char* defaultDirectory();

    woxTempFile(woxTempFile&&) = default;
    woxTempFile& operator=(woxTempFile&&) = delete;
    ~woxTempFile();

    const std::string& path() const { return path_; }
    std::FILE* file() const { return file_.get(); }

    /// Closes the file and leaves its removal to the caller. When a write has failed it is removed, and false given.
    [[nodiscard]] bool keep();

private:
    woxTempFile(std::string path, woxFileHandle file) : path_(std::move(path)), file_(std::move(file)) {}

    std::string path_;
    woxFileHandle file_;
};

/// Creates or empties a file of a foreseeable name, but never through a symbolic link that someone has planted in
/// a shared directory. Null on failure.
woxFileHandle createFileNoFollow(const char* path);
