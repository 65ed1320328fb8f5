// Line data, with the shipped spool file type, converted to PDF by the whole program.
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzz::writeInput("input.txt", {data, size});
    fuzz::runProgram({"-lpdin", "-PDF", input});
    return 0;
}
