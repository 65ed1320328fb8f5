// An AFP spool drawn into pictures by the whole program. The input's first byte chooses the kind of picture, and the
// rest is the spool.
#include <iterator>

#include "fuzz/FuzzSupport.h"

namespace {

constexpr const char* kFormats[] = {"-TIFF", "-PNG", "-JPEG", "-GIF"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string input = fuzz::writeInput("input.afp", {data + 1, size - 1});
    fuzz::runProgram({"-afpin", kFormats[data[0] % std::size(kFormats)], input});
    return 0;
}
