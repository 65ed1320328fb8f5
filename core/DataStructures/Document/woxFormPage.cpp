#include "core/DataStructures/Document/woxFormPage.h"

#include "core/Builder/woxVisitor.h"

void woxFormPage::fixAbsolutePosition() {
    fixResourcePositions(getScriptIncludedResList());
    fixResourcePositions(getMediumInclResList());
    fixIncludedResPositions();
    setUpCoordinateSystem();
    fixObjectPositions();
}

void woxFormPage::writeMediumOverlays(woxVisitor* visitor) {
    if (visitor) writeResources(getMediumInclResList(), *visitor, true);
}

void woxFormPage::writeContent(woxVisitor& visitor) {
    writeMediumOverlays(&visitor);
    visitor.setPageOffset(getMediumOffsetPosition());
    woxIPSPage::writeContent(visitor);
    visitor.resetPageOffset();
}
