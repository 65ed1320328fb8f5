// A form definition read as a file from the form definition directory, for a document converted to PDF.
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string document = fuzz::aDocument();
    const std::string input = fuzz::writeInput("input.afp", document);
    fuzz::writeInput("forms/F1FUZZ", {data, size});
    fuzz::runProgram({"-afpin", "-PDF", "-fd:F1FUZZ", "-fdp:" + fuzz::workDirectory() + "/forms", input});
    return 0;
}
