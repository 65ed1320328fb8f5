// A Type 1 font program (PFB) and font metrics (PFM), each read by its parser.
#include "deplibs/wox/libfont/DataStructures/woxFontRepresentation.h"
#include "deplibs/wox/libfont/Parser/woxType1PFBParser.h"
#include "deplibs/wox/libfont/Parser/woxType1PFMParser.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const woxByteSpan file(data, size);
    fuzz::ignoringInputErrors([&] { woxType1PFBParser().parseProgram(file); });
    fuzz::ignoringInputErrors([&] { woxType1PFMParser().parseMetrics(file); });
    fuzz::resetProcessState();
    return 0;
}
