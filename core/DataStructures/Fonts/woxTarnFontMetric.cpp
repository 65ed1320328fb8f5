#include "core/DataStructures/Fonts/woxTarnFontMetric.h"

#include "deplibs/wox/common/woxNotBuilt.h"

// TODO(font-mapping): the font-metric record.
bool woxTarnFontMetric::doesCodePageExist(const char*) const {
    throwNotBuilt("Font metrics");
}
