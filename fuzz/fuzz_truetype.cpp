// A TrueType or OpenType font file read by its parser, widths included, both as a file of its own and as a program
// that a PDF embeds.
#include "deplibs/wox/libfont/DataStructures/woxFontRepresentation.h"
#include "deplibs/wox/libfont/Parser/woxTTFParser.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const bool embedded : {false, true}) {
        fuzz::ignoringInputErrors([&] {
            woxTTFParser parser;
            parser.setParseWidth(true);
            parser.setEmbeddedInPDF(embedded);
            parser.parseFont(woxByteSpan(data, size));
        });
    }
    fuzz::resetProcessState();
    return 0;
}
