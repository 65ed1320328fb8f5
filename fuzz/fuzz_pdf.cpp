// A PDF file read as input and converted to AFP by the whole program, which draws every page through our device.
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzz::writeInput("input.pdf", {data, size});
    fuzz::runProgram({"-pdfin", "-AFP", input});
    return 0;
}
