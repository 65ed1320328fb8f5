#include "deplibs/wox/libafp/PageDef/ResPageDefinition.h"

#include "deplibs/wox/common/woxNotBuilt.h"

namespace wox::afp {

// TODO(mixed-mode): the page definition's data maps and conditional processing.

DataMap* ResPageDefinition::getDataMap(const char*) {
    throwNotBuilt("Page definitions");
}

DataMap* ResPageDefinition::getFirstDataMap() {
    throwNotBuilt("Page definitions");
}

DataMap* ResPageDefinition::getNextDataMap() {
    throwNotBuilt("Page definitions");
}

ConditionalProcessingControl* ResPageDefinition::getConditionalProcessingControl(uint16_t) {
    throwNotBuilt("Page definitions");
}

void ResPageDefinition::resetCCP() {
    throwNotBuilt("Page definitions");
}

}  // namespace wox::afp
