#include <memory>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Streams/woxDIRLogicalLocation.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "tests/support/PoolTest.h"

namespace {

class ServicePool : public test::PoolTest {
protected:
    // The pool begins empty.
    ServicePool() : PoolTest(false) {}

    static woxGlobalDSPool& pool() { return *woxGlobalDSPool::getSingleton(); }
};

TEST_F(ServicePool, KeepsAServiceUntilItIsDeletedOrReplaced) {
    EXPECT_FALSE(pool().isInstanceCreated(woxGlobalDSPool::DS_INI));
    pool().getIni()->setQuiet("on");
    for (const int number : {-1, 0, 2, 38, 49, 50, 1000}) {
        const auto kind = static_cast<woxGlobalDSPool::woxDSType>(number);
        EXPECT_FALSE(pool().isInstanceCreated(kind));
        pool().deleteInstance(kind);
    }
    EXPECT_TRUE(pool().getIni()->isQuiet());
    pool().deleteInstance(woxGlobalDSPool::DS_INI);
    EXPECT_FALSE(pool().getIni()->isQuiet());

    pool().setIni(nullptr);
    EXPECT_FALSE(pool().isInstanceCreated(woxGlobalDSPool::DS_INI));
}

TEST_F(ServicePool, SurvivesADestructorThatAsksForDeletedServices) {
    // Closing this log fails, and the warning needs the configuration and a log.
    theLog().setLogLevel("1");
    theLog().open("/dev/full");
    theLog().log("text");
    pool().setStartTime(5);
    woxGlobalDSPool::destroy();
    EXPECT_NE(console.take(), "");
    EXPECT_EQ(pool().getStartTime(), 0);
    EXPECT_FALSE(pool().isInstanceCreated(woxGlobalDSPool::DS_LOG_STREAM));
}

TEST_F(ServicePool, MakesOneStreamForALogicalLocation) {
    EXPECT_EQ(pool().getIOStream("out"), nullptr);
    auto location = std::make_unique<woxDIRLogicalLocation>();
    location->setName("OUT");
    theIni().addLogicalLocation(std::move(location));

    woxIOStream* stream = pool().getIOStream("out");
    ASSERT_NE(stream, nullptr);
    stream->setSpoolStream(true);
    EXPECT_EQ(pool().getIOStream("Out"), stream);
    pool().deleteIOStream("out");
    EXPECT_FALSE(pool().getIOStream("out")->isSpoolStream());
}

}  // namespace
