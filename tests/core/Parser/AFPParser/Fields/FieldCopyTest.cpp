#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/Parser/AFPParser/woxFieldReading.h"
#include "deplibs/wox/common/woxText.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/PoolTest.h"

namespace {

using namespace test;

struct Copy {
    const char* what;
    std::string read;
    std::string written;
};

class FieldCopy : public PoolTest {};

// A copy states the length of what it holds, also where the input stated less than the introducer.
TEST_F(FieldCopy, StatesTheLengthOfWhatItHolds) {
    const std::vector<Copy> cases = {
        {"plain", hex("5A 000A D3EEEE 00 0000 C1C2"), hex("5A 000A D3EEEE 00 0000 C1C2")},
        {"with an extension", hex("5A 000D D3EEEE 80 0000 03 EEFF C1C2"), hex("5A 000D D3EEEE 80 0000 03 EEFF C1C2")},
        {"stating less than its introducer", hex("5A 0005 D3EEEE 00 0000"), hex("5A 0008 D3EEEE 00 0000")},
        {"with an extension flag and no room for it", hex("5A 0008 D3EEEE 80 0000"), hex("5A 0008 D3EEEE 80 0000")},
    };
    for (const Copy& c : cases) {
        SCOPED_TRACE(c.what);
        woxIOStream input;
        input.open(asBytes(c.read));
        EXPECT_EQ(asText(encodeField(*input.getSFIBlock())), c.written);
    }
}

}  // namespace
