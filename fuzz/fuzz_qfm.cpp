// A font-metric file read from the font-metric directory, then asked for what text output asks of it.
#include <memory>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Fonts/woxTarnFontMetric.h"
#include "core/Parser/AFPParser/Resources/woxQFMParser.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeInput("qfm/C0FUZZ00.qfm", {data, size});
    theIni().setQuiet("on");
    theIni().setQFMFontPath((fuzz::workDirectory() + "/qfm").c_str());
    fuzz::ignoringInputErrors([] {
        const std::unique_ptr<woxTarnFontMetric> metric = woxQFMParser(theIni()).parse("C0FUZZ00");
        if (!metric) return;
        metric->getCharacterSetName();
        for (const char* codePage : {"T1V10500", "T1000850", ""}) {
            if (metric->doesCodePageExist(codePage)) metric->getCharWidthArray(codePage);
        }
        for (int position = 0; position < 4; ++position) metric->getCharWidthArray(position);
    });
    fuzz::resetProcessState();
    return 0;
}
