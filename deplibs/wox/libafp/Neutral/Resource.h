#pragma once

#include "deplibs/wox/libafp/Neutral/Container.h"

namespace wox {

/// A named container that is completed when it is written.
class Resource : public Container {
public:
    int initialize() override = 0;
    /// Runs before every write.
    int finalize() override = 0;
    void setInitialize(bool initialized) { initialized_ = initialized; }

    void setName(const char* name);
    const char* getName() const { return name_.get(); }
    /// Ignores null.
    void add(Writable* child);

    int write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) override;

private:
    woxNullableText name_;
};

}  // namespace wox
