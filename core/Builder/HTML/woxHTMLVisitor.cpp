#include "core/Builder/HTML/woxHTMLVisitor.h"

woxHTMLVisitor::woxHTMLVisitor() {
    setVisitorType("html");
}

void woxHTMLVisitor::setCoordinateSystemAxisOrigin() {
    coordinateSystem_->setNativeAxisOrgin(woxCoordinateSystem::nativeAxisOrigin::TopLeft);
}
