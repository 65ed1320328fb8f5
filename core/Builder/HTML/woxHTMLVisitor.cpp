#include "core/Builder/HTML/woxHTMLVisitor.h"

woxHTMLVisitor::woxHTMLVisitor(woxIni& settings, woxOutputCounts& counts) : woxScriptVisitor(settings, counts) {
    setVisitorType("html");
}

void woxHTMLVisitor::setCoordinateSystemAxisOrigin() {
    coordinateSystem_->setNativeAxisOrgin(woxCoordinateSystem::nativeAxisOrigin::TopLeft);
}
