#include "core/Builder/HTML/woxHTMLVisitor.h"

#include "core/Builder/woxPageSize.h"

woxHTMLVisitor::woxHTMLVisitor(woxIni& settings, woxOutputCounts& counts) : woxScriptVisitor(settings, counts) {
    setVisitorType("html");
}

void woxHTMLVisitor::setCoordinateSystemAxisOrigin() {
    coordinateSystem_->setNativeAxisOrgin(woxCoordinateSystem::nativeAxisOrigin::TopLeft);
}

void woxHTMLVisitor::initializePage(woxPage* page) {
    if (page) refusePageWithoutSize(*page);
    woxScriptVisitor::initializePage(page);
}
