#include "core/DataStructures/Document/woxFormPage.h"

#include "core/Builder/woxVisitor.h"

void woxFormPage::fixAbsolutePosition(woxCoordinateSystem& coordinates) {
    fixResourcePositions(getScriptIncludedResList(), coordinates);
    fixResourcePositions(getMediumInclResList(), coordinates);
    fixIncludedResPositions(coordinates);
    setUpCoordinateSystem(coordinates);
    fixObjectPositions(coordinates);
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
