// A document index given with -xf, read before the document of two page groups that it indexes is converted to PDF.
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string document = fuzz::aDocument();
    const std::string input = fuzz::writeInput("input.afp", document);
    const std::string index = fuzz::writeInput("input.ind", {data, size});
    fuzz::runProgram({"-afpin", "-PDF", "-xf:" + index, input});
    return 0;
}
