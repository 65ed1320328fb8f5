#pragma once

#include <gmock/gmock.h>

#include <initializer_list>
#include <utility>

#include "core/Base/woxIni.h"
#include "tests/support/PoolTest.h"

/// Works on the configuration of a fresh service pool.
class SettingsTest : public test::PoolTest {
protected:
    using Settings = std::initializer_list<std::pair<const char*, const char*>>;

    static woxIni& ini() { return theIni(); }

    static void set(Settings settings) {
        for (const auto& [key, value] : settings) EXPECT_EQ(ini().setAttribute(key, value, false), 0) << key;
    }

    /// Starts again from the defaults, with these settings and an empty console.
    void restartWith(Settings settings) {
        woxGlobalDSPool::destroy();
        console.take();
        set(settings);
    }
};
