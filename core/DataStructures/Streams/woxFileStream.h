#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/DataStructures/Streams/woxStream.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxPendingFile.h"

/// A stream that reads or writes a file. The names "stdin" and "stdout" select the standard streams, which it never
/// closes; standard input can be positioned like any file. Reading past the end raises I001.
///
/// With a file path set, opening turns the name into `path/suffix/name.extension`.
///
/// Call `close()` on a stream for writing: only then is a failed last write reported, and only then does the file
/// get its name; until then it is written under a temporary one (`woxPendingFile`). A stream for writing that is
/// destroyed unclosed leaves no file.
class woxFileStream final : public woxStream {
public:
    enum class Operation : uint8_t { Read = 1, Write = 2 };

    /// A stream for writing, to be named with `setName`.
    woxFileStream();
    /// A stream for reading.
    explicit woxFileStream(const char* name);

    void setOperationType(Operation operation) { operation_ = operation; }
    Operation getOperationType() const { return operation_; }
    void setFilePath(const char* path) { path_ = path; }
    const char* getFilePath() const { return path_.get(); }
    void setFilePathSuffix(const char* suffix) { pathSuffix_ = suffix; }
    const char* getFilePathSuffix() const { return pathSuffix_.get(); }
    void setFileExtension(const char* extension) { extension_ = extension; }
    const char* getFileExtension() const { return extension_.get(); }
    using woxStream::setProperty;
    void setProperty(woxPropertyName name, const char* value) override;
    void setName(const char* name) override;

    Type getType() const override { return TYPE_FILE; }
    void initialize() override;
    void open() override;
    void openRead();
    void openWrite();
    /// Creates the directories of the path suffix below the file path. Negative on failure.
    int createOutputDirectory();
    void close() override;

    // These need an open file.
    void setIf5A() override;
    /// Raises I001 for reading at or past the end, as does every read after that.
    void setOffset(long offset) override;
    /// Reads the next chunk of the file and goes on from its start.
    void fetchData();
    void read() override;
    woxByteSpan getData() const override { return data_; }
    void setData(woxByteSpan data) override;
    void write() override { write(data_); }
    void write(woxByteSpan bytes) override;

private:
    woxByteSpan nextWindow() override;
    bool isInChunk(long offset) const { return offset >= chunkStart_ && offset < chunkEnd_; }
    /// False at the end of the file.
    bool readChunk();
    void seek(long offset);
    void requireFile() const;

    bool isNamed(std::string_view name) const { return orEmpty(getName()) == name; }
    std::string directory() const;
    void expandName();
    bool warnIfOpen() const;
    void openFile(const char* mode);
    void openStandardInput();

    Operation operation_;
    woxNullableText path_;
    woxNullableText pathSuffix_;
    woxNullableText extension_;
    bool nameIsExpanded_ = false;

    std::FILE* file_ = nullptr;
    woxFileHandle ownedFile_;                ///< `file_` when reading, unless that is standard input.
    std::optional<woxPendingFile> pending_;  ///< `file_` when writing, unless that is standard output.

    /// Holds the file's bytes from `chunkStart_` up to `chunkEnd_`, where the file itself stands.
    std::unique_ptr<uint8_t[]> chunk_;
    long chunkStart_ = 0;
    long chunkEnd_ = 0;

    woxBytes data_;
};
