#pragma once

#include "core/Builder/woxPassiveVisitor.h"

namespace test {

/// An output that is always open, has every resource expanded and draws nothing. A test overrides what it watches.
class NullVisitor : public woxPassiveVisitor {
public:
    bool isInitialized() override { return true; }
};

}  // namespace test
