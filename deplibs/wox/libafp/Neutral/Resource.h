#pragma once

#include <string>
#include <utility>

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
    /// The triplets of the input's Begin Resource, written in place of the resource type of the group's own: those of
    /// a font of an object container name it as the pages map it.
    void setBeginTriplets(std::string triplets) { beginTriplets_ = std::move(triplets); }
    const std::string& getBeginTriplets() const { return beginTriplets_; }

    int write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) override;

private:
    woxNullableText name_;
    std::string beginTriplets_;
};

}  // namespace wox
