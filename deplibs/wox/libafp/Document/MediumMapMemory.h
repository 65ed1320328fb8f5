#pragma once

#include <memory>
#include <utility>

#include "deplibs/wox/common/woxNullableText.h"

namespace wox::afp {

/// The medium map that a container, or a page group inside it, invoked last. It saves invoking that one again.
class MediumMapMemory {
public:
    bool isInForce(const char* name) const { return name && last_ == woxNullableText(name); }

    /// Also tells the containers around this one.
    void remember(const char* name) {
        last_ = name;
        invoked_ = true;
        if (const auto outer = outer_.lock()) outer->remember(name);
    }

    /// For a page group that is being added to another container, perhaps with invocations already in it.
    void nestIn(const std::shared_ptr<MediumMapMemory>& outer) {
        outer_ = outer;
        if (invoked_) outer->remember(last_.get());
    }

private:
    woxNullableText last_;
    bool invoked_ = false;
    std::weak_ptr<MediumMapMemory> outer_;
};

}  // namespace wox::afp
