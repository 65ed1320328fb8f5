// A PDF file read as input and converted to PDF by the whole program.
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzz::writeInput("input.pdf", {data, size});
    fuzz::runProgram({"-pdfin", "-PDF", input});
    return 0;
}
