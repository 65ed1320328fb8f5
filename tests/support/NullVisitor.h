#pragma once

#include "core/Base/woxDiagnostics.h"
#include "core/Builder/woxPassiveVisitor.h"
#include "core/Program/Reports/woxStatistic.h"

namespace test {

/// An output that is always open, has every resource expanded and draws nothing. A test overrides what it watches.
class NullVisitor : public woxPassiveVisitor {
public:
    NullVisitor() : woxPassiveVisitor(theIni(), woxStatistic::outputCounts()) {}
    bool isInitialized() override { return true; }
};

}  // namespace test
