#include "core/Parser/AFPParser/Resources/woxFormDefParser.h"

#include "core/DataStructures/woxGlobalDSPool.h"
#include "deplibs/wox/common/woxNotBuilt.h"

// TODO(afp-resources): the form definition parser.
woxFormDefParser* woxGlobalDSPool::getFormDefParser() {
    throwNotBuilt("Reading form definitions");
}

std::unique_ptr<woxFORMDEF> woxFormDefParser::parse(woxStream*, ResLocation, const char*) {
    throwNotBuilt("Reading form definitions");
}
