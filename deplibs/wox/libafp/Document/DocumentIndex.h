#pragma once

#include "deplibs/wox/libafp/Neutral/Container.h"

namespace wox::afp {

/// The begin and end fields of an index. The library has nothing to put between them.
class DocumentIndex : public Container {
public:
    explicit DocumentIndex(const char* name = nullptr) : name_(name) {}

    void setName(const char* name);
    const char* getName() const { return name_.get(); }

    int initialize() override;
    int finalize() override;
    int write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) override;

private:
    woxNullableText name_;
};

}  // namespace wox::afp
