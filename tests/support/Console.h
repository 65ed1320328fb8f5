#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "deplibs/wox/common/woxConsole.h"

namespace test {

/// Collects the program's console messages while it lives.
class ConsoleCapture {
public:
    ConsoleCapture() : stream_(open_memstream(&text_, &size_)), previous_(std::exchange(pSTDERR, stream_)) {}
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;
    ~ConsoleCapture() {
        pSTDERR = previous_;
        std::fclose(stream_);
        std::free(text_);
    }

    /// What was printed since the last call.
    std::string take() {
        std::fflush(stream_);
        const size_t start = std::exchange(taken_, size_);
        return {text_ + start, size_ - start};
    }

private:
    char* text_ = nullptr;
    size_t size_ = 0;
    size_t taken_ = 0;
    std::FILE* stream_;
    std::FILE* previous_;
};

}  // namespace test
