#include <gtest/gtest.h>

#include "core/DataStructures/Script/woxScriptReferences.h"

namespace {

// The registry holds an object only while a reference to it lives; one made after they all died is a new one.
TEST(ScriptReferences, KeepAnObjectWhileAReferenceToItLives) {
    const int object = 0;
    const uint32_t first = woxScriptReferences::enter(&object);
    EXPECT_EQ(woxScriptReferences::enter(&object), first);
    woxScriptReferences::release(&object, first);
    EXPECT_TRUE(woxScriptReferences::isLive(&object, first));
    woxScriptReferences::release(&object, first);
    EXPECT_FALSE(woxScriptReferences::isLive(&object, first));
    const uint32_t again = woxScriptReferences::enter(&object);
    EXPECT_NE(again, first);
    EXPECT_TRUE(woxScriptReferences::isLive(&object, again));
    woxScriptReferences::leave(&object);
}

// A reference that outlived its object is freed after another object took the address: the newer one stays.
TEST(ScriptReferences, ReleaseNothingOfTheObjectThatTookTheAddressOfAStaleOne) {
    const int address = 0;
    const uint32_t stale = woxScriptReferences::enter(&address);
    woxScriptReferences::leave(&address);
    EXPECT_FALSE(woxScriptReferences::isLive(&address, stale));
    const uint32_t newer = woxScriptReferences::enter(&address);
    woxScriptReferences::release(&address, stale);
    EXPECT_TRUE(woxScriptReferences::isLive(&address, newer));
    EXPECT_FALSE(woxScriptReferences::isLive(&address, stale));
    woxScriptReferences::leave(&address);
}

}  // namespace
