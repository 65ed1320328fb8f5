#include "core/Parser/AFPParser/Resources/woxResParser.h"

#include "deplibs/wox/common/woxNotBuilt.h"

// TODO(afp-resources): the resource parser base and its file search.
void woxResParser::setInputFilename(const char*) {}
