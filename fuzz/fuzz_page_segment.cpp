// A page segment read as a file from the page segment directory, included by both pages of a document converted to
// PDF.
#include "deplibs/wox/common/woxModcaIds.h"
#include "fuzz/FuzzSupport.h"
#include "tests/support/AfpBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace test;
    static const std::string document = [] {
        const std::string include = field(FieldId::IncludePageSegment, name("S1FUZZ") + u24(480) + u24(240));
        return afp::document(afp::page("P1", include) + afp::page("P2", include + afp::text("AFTER")));
    }();
    const std::string input = fuzz::writeInput("input.afp", document);
    fuzz::writeInput("segments/S1FUZZ", {data, size});
    fuzz::runProgram({"-afpin", "-PDF", "-psp:" + fuzz::workDirectory() + "/segments", input});
    return 0;
}
