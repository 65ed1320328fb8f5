// The documents of an AFP stream read by the parser alone. Without the program's start-up the fuzzer tries many more
// inputs a second than through the whole conversion, and so goes deeper into fields, triplets and objects.
#include <memory>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxMediumMap.h"
#include "core/Parser/AFPParser/Document/woxModcaParser.h"
#include "core/Parser/AFPParser/woxAFPParser.h"
#include "fuzz/FuzzSupport.h"

namespace {

/// Invoke Medium Map "M1": with that map in force, a page needs no form definition.
constexpr uint8_t kInvokeMap[] = {0x5A, 0x00, 0x10, 0xD3, 0xAB, 0xCC, 0x00, 0x00, 0x00,
                                  0xD4, 0xF1, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40};

void useMediumMap() {
    auto map = std::make_unique<woxMediumMap>("M1");
    map->setFound(true);
    woxGlobalDSPool::getSingleton()->getGlobalRes()->add(std::move(map));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    woxAFPParser::resetStaticState();
    theIni().setQuiet("on");
    theIni().setImmediatePageWrite("off");
    // Temporary files go where the driver puts them, the system's temporary directory: the target's own.
    theIni().setDefaultTempPath();
    fuzz::installResources();
    useMediumMap();

    woxBytes input(std::begin(kInvokeMap), std::end(kInvokeMap));
    input.insert(input.end(), data, data + size);
    fuzz::ignoringInputErrors([&] {
        woxModcaParser& parser = theModcaParser();
        parser.setStreamType(woxStream::TYPE_BUFFER);
        parser.setParseBuffer(std::move(input));
        for (auto document = parser.parseFirst(nullptr); document; document = parser.parseNext(nullptr)) {
        }
    });
    fuzz::resetProcessState();
    return 0;
}
