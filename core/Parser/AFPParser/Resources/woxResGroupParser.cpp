#include "core/Parser/AFPParser/Resources/woxResGroupParser.h"

#include "core/DataStructures/woxGlobalDSPool.h"
#include "deplibs/wox/common/woxNotBuilt.h"

// TODO(afp-resources): the resource group parser.
woxResGroupParser* woxGlobalDSPool::getResGroupParser() {
    throwNotBuilt("Reading resource groups");
}

void woxResGroupParser::parse(woxStructuredField*, woxIOStream*) {
    throwNotBuilt("Reading resource groups");
}

void woxResGroupParser::parse(const char*) {
    throwNotBuilt("Reading resource groups");
}

void woxResGroupParser::parse(woxStream*) {
    throwNotBuilt("Reading resource groups");
}
