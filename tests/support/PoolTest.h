#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "tests/support/Console.h"
#include "tests/support/Paths.h"

namespace test {

/// Gives the pool a registry made with its settings, as the driver does when a run begins.
inline void installResources() {
    woxGlobalDSPool::getSingleton()->setGlobalRes(std::make_unique<woxGlobalRes>(theIni()));
}

/// A test with a fresh service pool that holds a registry, a captured console and a directory of its own.
class PoolTest : public ::testing::Test {
protected:
    explicit PoolTest(bool withResources = true) {
        woxGlobalDSPool::destroy();
        if (withResources) installResources();
    }
    ~PoolTest() override { woxGlobalDSPool::destroy(); }

    void startLog(const char* level) {
        theLog().setLogLevel(level);
        theLog().open((dir / "test.log").c_str());
    }

    /// Ends the log and gives its text.
    std::string finishLog() {
        theLog().close();
        return readFile(dir / "test.log");
    }

    ConsoleCapture console;
    TempDir dir;
};

/// The message of the `woxException` that an action throws; empty when it throws none.
template <typename Action>
std::string messageThrownBy(Action&& action) {
    try {
        action();
    } catch (woxException* caught) {
        return std::unique_ptr<woxException>(caught)->getExcMsg();
    }
    return {};
}

}  // namespace test
