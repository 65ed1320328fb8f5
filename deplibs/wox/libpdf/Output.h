#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "deplibs/wox/common/woxPendingFile.h"

namespace zpdf {

/// Where the bytes of a document go. Every failure raises `OutputError`.
class Output {
public:
    virtual ~Output() = default;
    virtual void write(std::string_view bytes) = 0;
    /// Returning from this means that every byte has arrived.
    virtual void close() = 0;
};

/// A stream that somebody else owns, such as standard output.
class StreamOutput : public Output {
public:
    explicit StreamOutput(std::FILE* stream) : stream_(stream) {}
    void write(std::string_view bytes) override;
    void close() override;

private:
    std::FILE* stream_;
};

/// A file that gets its name only when it was closed with success, so that no fragment passes for a result.
class FileOutput : public Output {
public:
    explicit FileOutput(const std::string& path);
    void write(std::string_view bytes) override;
    void close() override;

private:
    std::optional<woxPendingFile> file_;
};

/// Appends to a text that outlives the document.
class MemoryOutput : public Output {
public:
    explicit MemoryOutput(std::string& bytes) : bytes_(bytes) {}
    void write(std::string_view bytes) override { bytes_ += bytes; }
    void close() override {}

private:
    std::string& bytes_;
};

}  // namespace zpdf
