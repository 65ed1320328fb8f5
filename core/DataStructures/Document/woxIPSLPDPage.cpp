#include "core/DataStructures/Document/woxIPSLPDPage.h"

#include "core/Base/woxDiagnostics.h"

void woxIPSLPDPage::bind() {
    if (!isIncludedResListBounded()) bindIncludedRes();
    if (!isMediumResListBounded()) bindMediumRes();
    if (!isScriptIncludedResListBounded()) bindScriptIncludedRes();
    if (!isTextObjectBounded()) bindTextObjects();
}

void woxIPSLPDPage::write(woxVisitor* visitor) {
    woxTraceScope trace("woxIPSLPDPage", "write");
    trace.endAs(writePage(visitor));
}
