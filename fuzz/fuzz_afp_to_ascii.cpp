// An AFP spool converted to ASCII text by the whole program.
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzz::writeInput("input.afp", {data, size});
    fuzz::runProgram({"-afpin", "-ASCII", input});
    return 0;
}
