// Line data converted to PDF by the whole program. The input's first byte chooses the spool file type, and the rest is
// the records.
#include <string>

#include "fuzz/FuzzSupport.h"

namespace {

/// Each carriage control, code page and record format that the reader tells apart.
constexpr const char* kDefinitions[] = {
    "ASA,ASCII,LF,133",    "MachineCode,500,RDW",     "ASA,500,FIXED,20",
    "ASA,ASCII,VAR,80,on", "MachineCode,500,CRLF,80", "Siemens_MachineCode,500,RDW",
    "S1P,ASCII,CR",        "0x0C,ASCII,LF,132,on,on", "SF,ASCII,LF",
};

std::string settingsFor(const char* definition) {
    const std::string& program = fuzz::programDirectory();
    return "[Settings]\nInputFormat=LPD\nSpoolFileType=Report\nFileCreationMode=DOC_COLD\nOutputFormat=PDF\n"
           "ScriptProcedure=" +
           program + "skarvel.pm\nCpPath=" + program + "afpcp\nExtFontPath=" + program +
           "extfont\nAFPFontPath=" + program + "samples/resource\n[Report]\nDEF=" + definition + "\nBODY=Report\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string settings = settingsFor(kDefinitions[data[0] % std::size(kDefinitions)]);
    const std::string ini = fuzz::writeInput("lines.ini", settings);
    const std::string input = fuzz::writeInput("input.txt", {data + 1, size - 1});
    fuzz::runProgram({"-if:" + ini, "-lpdin", "-PDF", input});
    return 0;
}
