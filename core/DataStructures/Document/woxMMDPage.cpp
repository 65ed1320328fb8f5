#include "core/DataStructures/Document/woxMMDPage.h"

woxMMDPage::woxMMDPage(const woxMMDPage& original) : woxMMDPage() {
    shareContentOf(original);
    setParseId(original.getParseId());
    setId(original.getId());
}

void woxMMDPage::bind() {
    if (!isMappedResListBounded()) bindMappedRes();
    if (!isIncludedResListBounded()) bindIncludedRes();
    if (!isMediumResListBounded()) bindMediumRes();
    if (!isTextObjectBounded()) woxMedia::bindTextObjects();
    if (!isScriptIncludedResListBounded()) bindScriptIncludedRes();
}
