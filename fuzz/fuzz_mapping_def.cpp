// A font mapping definition read from the code page directory.
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeInput("mapping.def", {data, size});
    theIni().setQuiet("on");
    theIni().setCodePagePath(fuzz::workDirectory().c_str());
    theIni().setMappingDefFileName("mapping.def");
    fuzz::ignoringInputErrors([] { theMappingDef().load(theIni()); });
    fuzz::resetProcessState();
    return 0;
}
