#include "core/DataStructures/Document/woxMMDPage.h"

woxMMDPage::woxMMDPage(const woxMMDPage& original) : woxMMDPage(original.settings()) {
    shareContentOf(original);
    setParseId(original.getParseId());
    setId(original.getId());
}

void woxMMDPage::bind(const woxIni& settings) {
    if (!isMappedResListBounded()) bindMappedRes(settings);
    if (!isIncludedResListBounded()) bindIncludedRes(settings);
    if (!isMediumResListBounded()) bindMediumRes(settings);
    if (!isTextObjectBounded()) woxMedia::bindTextObjects(settings);
    if (!isScriptIncludedResListBounded()) bindScriptIncludedRes(settings);
}
