#include "core/Parser/AFPParser/Document/woxOverlayParser.h"

#include "core/DataStructures/woxGlobalDSPool.h"
#include "deplibs/wox/common/woxNotBuilt.h"

// TODO(afp-parser): the overlay parser.
woxOverlayParser* woxGlobalDSPool::getOverlayParser() {
    throwNotBuilt("Reading overlays");
}

std::unique_ptr<woxRes> woxOverlayParser::parse(woxStructuredField*) {
    throwNotBuilt("Reading overlays");
}
