#pragma once

#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libafp/General/Writable.h"

namespace wox {

/// The bytes of a file, copied as they are whatever the write mode. A file that cannot be read is a `wox::Error`.
class FileObject : public Writable {
public:
    FileObject() = default;
    FileObject(const char* path, bool deleteFile) : path_(path), deleteFile_(deleteFile) {}
    ~FileObject() override;

    void setFullyQualifiedName(const char* path) { path_ = path; }
    const char* getFullyQualifiedName() const { return path_.get(); }
    /// The file is removed with this object.
    void setDeleteFile(bool on) { deleteFile_ = on; }
    bool isDeleteFile() const { return deleteFile_; }
    /// A file that cannot be opened is then only logged as an error.
    void setMayBeMissing(bool on) { mayBeMissing_ = on; }

    int write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) override;

private:
    woxNullableText path_;
    bool deleteFile_ = false;
    bool mayBeMissing_ = false;
};

}  // namespace wox
