// An AFP spool converted to PDF by the whole program: fields, triplets, documents, pages, resources and all objects.
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzz::writeInput("input.afp", {data, size});
    fuzz::runProgram({"-afpin", "-PDF", input});
    return 0;
}
