#pragma once

#include <string>

#include "core/Base/woxLogicalLocation.h"

/// A logical location that stands for a local directory.
class woxDIRLogicalLocation final : public woxLogicalLocation {
public:
    static constexpr int kNoFileCount = -1;

    Type getType() const override { return Type::Directory; }

    void setDirectoryName(const char* directory) { directoryName_ = directory; }
    const char* getDirectoryName() const { return directoryName_.get(); }
    /// The pattern of the path below the directory. Backslashes become slashes.
    void setPathSuffixPattern(const char* pattern);
    const char* getPathSuffixPattern() const { return pathSuffixPattern_.get(); }
    void setFileCount(int count) { fileCount_ = count; }
    int getFileCount() const { return fileCount_; }

private:
    std::string describe() const override;

    woxNullableText directoryName_ = "../perl/data";
    woxNullableText pathSuffixPattern_ = "RequestId/MD5Id";
    int fileCount_ = kNoFileCount;
};
