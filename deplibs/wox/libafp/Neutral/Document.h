#pragma once

#include "deplibs/wox/libafp/Neutral/Container.h"

namespace wox {

class FileObject;
class Page;

/// Stays open across flushes until it is finalized.
class Document : public Container {
public:
    void setName(const char* name);
    const char* getName() const { return name_.get(); }

    int addPage(Page* page);
    void addFileObject(FileObject* file);

    int write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) override;
    int flush(DataStream* stream, WriteMode mode, ResumePoint* lastWritten) override;

private:
    woxNullableText name_;
};

}  // namespace wox
