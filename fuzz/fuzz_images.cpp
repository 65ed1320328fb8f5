// An image file (TIFF, JPEG, PNG, GIF, BMP or PCX, told by its content) converted to PDF by the whole program.
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzz::writeInput("input.img", {data, size});
    fuzz::runProgram({"-PDF", input});
    return 0;
}
