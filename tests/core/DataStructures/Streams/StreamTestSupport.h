#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "core/DataStructures/Streams/woxStream.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/PoolTest.h"

/// The code of the exception that the action raises, such as "E074".
std::string codeOf(auto action) {
    return test::messageThrownBy(action).substr(0, 4);
}

/// What is left of a stream, which must end with the message `endCode`.
inline std::string restOf(woxStream& stream, const char* endCode) {
    std::string bytes;
    const std::string code = codeOf([&] {
        for (;;) bytes += static_cast<char>(stream.getByte());
    });
    EXPECT_EQ(code, endCode);
    return bytes;
}

/// Bytes in which a misplaced block shows.
inline std::string patternOf(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
    return bytes;
}
