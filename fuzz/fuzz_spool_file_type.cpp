// A spool-file-type section of the ini file, with any section it names after it, read as line-data input reads it.
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Parser/LPDParser/woxSpoolFileTypeParser.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = "[Report]\n" + std::string(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzz::writeInput("run.ini", text);
    theIni().setQuiet("on");
    theIni().setINIFileName(path.c_str());
    fuzz::ignoringInputErrors([] {
        woxSpoolFileTypeParser parser(theIni());
        woxGlobalDSPool::getSingleton()->setSpoolFileType(parser.parse("Report"));
        theIni().addSectionLoaded(IniSection::SpoolFileType);
        theIni().validateSelf();
    });
    fuzz::resetProcessState();
    return 0;
}
