#include "core/DataStructures/Document/woxIPSLPDPage.h"

#include "core/Base/woxDiagnostics.h"

void woxIPSLPDPage::bind(const woxIni& settings) {
    if (!isIncludedResListBounded()) bindIncludedRes(settings);
    if (!isMediumResListBounded()) bindMediumRes(settings);
    if (!isScriptIncludedResListBounded()) bindScriptIncludedRes(settings);
    if (!isTextObjectBounded()) bindTextObjects(settings);
}

void woxIPSLPDPage::write(woxVisitor* visitor) {
    woxTraceScope trace("woxIPSLPDPage", "write");
    trace.endAs(writePage(visitor));
}
