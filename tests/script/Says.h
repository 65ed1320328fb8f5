#pragma once

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

namespace test {

MATCHER_P(SaysEachOf, pieces, "holds each of " + ::testing::PrintToString(pieces)) {
    for (const std::string& piece : pieces) {
        if (arg.find(piece) == std::string::npos) {
            *result_listener << "which lacks " << ::testing::PrintToString(piece);
            return false;
        }
    }
    return true;
}

/// Matches what a script printed when it holds each of the pieces, and names the first one that it lacks:
///
///     EXPECT_THAT(result.err, Says({"walk A B C\n", "cycle: 1\n"}));
inline auto Says(std::vector<std::string> pieces) {
    return SaysEachOf(std::move(pieces));
}

}  // namespace test
