// An AFP code page, coded font or character set, read as an inline resource by its parser.
#include <memory>

#include "core/Base/woxGlobalDSPool.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/Parser/AFPParser/Resources/woxCharSetParser.h"
#include "core/Parser/AFPParser/Resources/woxCodePageParser.h"
#include "core/Parser/AFPParser/Resources/woxCodedFontParser.h"
#include "core/Parser/woxParser.h"
#include "fuzz/FuzzSupport.h"

namespace {

void parseInline(woxResParser& parser, fuzz::Bytes data, const char* name) {
    woxIOStream input;
    fuzz::ignoringInputErrors([&] {
        input.open(woxByteSpan(data.data(), data.size()));
        woxParser::pmIOStream = &input;
        parser.parse(name, woxResLocation::Inline, nullptr);
    });
    woxParser::pmIOStream = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    woxGlobalDSPool& pool = *woxGlobalDSPool::getSingleton();
    fuzz::installResources();
    parseInline(*pool.getCodePageParser(), {data, size}, "T1FUZZ00");
    parseInline(*pool.getCodedFontParser(), {data, size}, "X0FUZZ00");
    parseInline(*pool.getCharSetParser(), {data, size}, "C0FUZZ00");
    fuzz::resetProcessState();
    return 0;
}
