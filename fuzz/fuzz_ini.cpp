// An ini file read into the settings, which then check themselves.
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Parser/Config/woxZULIniParser.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::writeInput("run.ini", {data, size});
    theIni().setQuiet("on");
    theIni().setINIFileName(path.c_str());
    fuzz::ignoringInputErrors([] {
        woxZULIniParser(theIni()).parse();
        theIni().validateSelf();
    });
    fuzz::resetProcessState();
    return 0;
}
