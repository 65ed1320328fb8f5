#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxTempFile.h"

class woxIni;

/// The data of one image, or one image cell, while its fields come in.
///
/// It stays in memory while it fits the configured image cache ("ImageMaxCacheSize"). From the bytes that would
/// exceed it, all of it goes to a temporary file of its own in the configured "TempPath", created exclusively and
/// readable by this user only. The file is removed when the data is taken or cleared, and with the spool, so that an
/// image that ends by an exception leaves nothing behind.
class woxImageDataSpool {
public:
    /// The settings are read at each append, and must outlive the spool.
    explicit woxImageDataSpool(const woxIni& settings) : settings_(settings) {}

    /// Appends the bytes. `name` is the image's unique name, which the file name ends with when it is a plain word.
    /// Raises E075 when the file cannot be created or a write to it falls short.
    void append(woxByteSpan bytes, const char* name);
    /// All the bytes, in order, and forgets them. Raises E073 when the file cannot be read back.
    woxBytes take();
    /// Forgets the bytes and removes the file.
    void clear();

    /// The bytes appended since the last take or clear.
    uint64_t size() const { return size_; }
    bool isSpilled() const { return file_.has_value(); }
    /// The path of the file; empty while the data is in memory.
    std::string spillPath() const { return file_ ? file_->path() : std::string(); }

private:
    void spill(const char* name);
    void write(woxByteSpan bytes);

    const woxIni& settings_;
    woxBytes memory_;
    std::optional<woxTempFile> file_;
    uint64_t size_ = 0;
};
