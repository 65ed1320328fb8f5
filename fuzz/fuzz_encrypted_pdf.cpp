// An encrypted PDF file read with its owner and user passwords and converted to PDF, encrypted with them again.
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzz::writeInput("input.pdf", {data, size});
    fuzz::runProgram({"-pdfin", "-PDF", "-ps:owner,user", input});
    return 0;
}
