// A code-page file and the GCGID table of the code page directory, both read from the same bytes: as the map file of a
// code page, as the program's own translation, and as the Unicode values of glyph names.
#include <cstdint>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Fonts/woxGCGID2UnicodeDef.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeInput("cp/500.cp", {data, size});
    fuzz::writeInput("cp/gcgid2unicode.def", {data, size});
    const std::string directory = fuzz::workDirectory() + "/cp";
    theIni().setQuiet("on");
    theIni().setCodePagePath(directory.c_str());
    theIni().setGCGID2UnicodeDef("gcgid2unicode.def");
    fuzz::ignoringInputErrors([&] {
        woxCodePage page(500, directory.c_str());
        page.fillCodePageArray(theIni());
        page.getLineCount(page.getMapFileName());
        uint8_t toAscii[woxCodePage::kSingleByteSize] = {};
        woxCodePage::fillCodePageArray(toAscii, 500, theIni());
        woxGCGID2UnicodeDef* glyphNames = woxGlobalDSPool::getSingleton()->getGCGID2UnicodeDef();
        glyphNames->load(theIni());
        glyphNames->getUnicodeValue("LA010000");
    });
    fuzz::resetProcessState();
    return 0;
}
