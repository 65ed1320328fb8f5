// An AFP spool converted to HTML by the whole program.
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzz::writeInput("input.afp", {data, size});
    fuzz::runProgram({"-afpin", "-html", input});
    return 0;
}
