// A TrueType or OpenType font file read by its parser, widths included.
#include "deplibs/wox/libfont/DataStructures/woxFontRepresentation.h"
#include "deplibs/wox/libfont/Parser/woxTTFParser.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ignoringInputErrors([&] {
        woxTTFParser parser;
        parser.setParseWidth(true);
        parser.parseFont(woxByteSpan(data, size));
    });
    fuzz::resetProcessState();
    return 0;
}
