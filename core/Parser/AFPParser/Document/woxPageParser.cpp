#include "core/Parser/AFPParser/Document/woxPageParser.h"

#include "core/DataStructures/woxGlobalDSPool.h"
#include "deplibs/wox/common/woxNotBuilt.h"

// TODO(afp-parser): the page parser.
woxPageParser* woxGlobalDSPool::getPageParser() {
    throwNotBuilt("Reading pages");
}

std::unique_ptr<woxPtocaPage> woxPageParser::readPage(woxStructuredField*) {
    throwNotBuilt("Reading pages");
}
