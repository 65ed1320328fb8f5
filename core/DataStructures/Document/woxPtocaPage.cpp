#include "core/DataStructures/Document/woxPtocaPage.h"

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Content/woxCoordinateSystem.h"
#include "deplibs/wox/common/woxChecked.h"

namespace {

/// Each layer has local font ids of its own.
void forgetFont(woxVisitor& visitor) {
    visitor.setCurrentFontLocalMapId(woxVisitor::kNoFontLocalMapId);
}

void writeUserObjects(const woxMedia::ObjectList* objects, woxVisitor& visitor) {
    for (woxGraphicObject* object : elementsOf(objects)) {
        if (!object) continue;
        object->setPresentationMedia(woxGraphicObject::MediaType::Page);
        object->write(&visitor);
    }
    forgetFont(visitor);
}

}  // namespace

woxPtocaPage::woxPtocaPage(const woxPtocaPage& original) : woxPtocaPage(original.settings()) {
    shareContentOf(original);
    setParseId(original.getParseId());
    setId(original.getId());
    setPageGroupName(original.getPageGroupName());
    indexed_ = original.indexed_;
    tleCount_ = original.tleCount_;
    activeMediumMapName_ = original.activeMediumMapName_;
}

void woxPtocaPage::write(woxVisitor* visitor) {
    if (!visitor) return;
    const woxTraceScope trace("PtocaPage", "write");
    if (isFlushed() || !visitor->isInitialized()) return;

    writePageStart(*visitor);
    visitor->writeWatermark();
    fixAbsolutePosition(visitor->coordinateSystem());
    widenExtentsToMedium(visitor->coordinateSystem());
    visitor->setCoordinateSystemAxisOrigin();
    writeLayers(*visitor);
    writeContentBlocks(*visitor);
    visitor->finalizePage();

    recordSinglePageOutput(*visitor);
    setFlushed(true);
}

void woxPtocaPage::fixAbsolutePosition(woxCoordinateSystem& coordinates) {
    fixResourcePositions(getScriptIncludedResList(), coordinates);
    fixResourcePositions(getMediumInclResList(), coordinates);
    fixIncludedResPositions(coordinates);
    setUpCoordinateSystem(coordinates);
    fixObjectPositions(coordinates);
}

void woxPtocaPage::widenExtentsToMedium(woxCoordinateSystem& coordinates) const {
    const auto width = saturatingCast<long>(getMediumWidth());
    const auto height = saturatingCast<long>(getMediumHeight());
    if (width > getWidth()) coordinates.setIExtent(width);
    if (height > getHeight()) coordinates.setBExtent(height);
}

void woxPtocaPage::writeLayers(woxVisitor& visitor) {
    const auto writeScriptObjects = [&](const ObjectList* objects) {
        forgetFont(visitor);
        if (!objects) return;
        writeObjects(objects, visitor);
        forgetFont(visitor);
    };

    writeScriptIncludedResources(&visitor);
    writeScriptObjects(getBelowSFObjectsList());
    writeMediumOverlays(&visitor);

    visitor.setPageOffset(getMediumOffsetPosition());
    writeIncludedRes(&visitor);
    forgetFont(visitor);
    writeObjects(getObjectList(), visitor);
    forgetFont(visitor);
    visitor.resetPageOffset();

    writeScriptObjects(getAboveSFObjectsList());
    writeUserObjects(getCustomObjectsList(), visitor);
    writeUserObjects(getCustomMediaObjectsList(), visitor);
}

void woxPtocaPage::writeMediumOverlays(woxVisitor* visitor) {
    const woxTraceScope trace("PtocaPage", "writeMediumOverlays");
    if (visitor) writeResources(getMediumInclResList(), *visitor, true);
}

void woxPtocaPage::writeIncludedRes(woxVisitor* visitor) {
    printTrace(DevTestLevel::StructureTrace, "[PtocaPage]: (Begin): writeIncludedRes\n");
    if (visitor) writeResources(getInclResList(), *visitor, false);
}

void woxPtocaPage::writeScriptIncludedResources(woxVisitor* visitor) {
    if (visitor) writeResources(getScriptIncludedResList(), *visitor, false);
}

void woxPtocaPage::recordSinglePageOutput(woxVisitor& visitor) {
    keepMemoryOutput(visitor);

    const woxIni& ini = visitor.settings();
    if (ini.isSinglePageOutput() && !ini.isMemoryOutputStream()) {
        const std::string path = std::string(orEmpty(ini.getOutputFilePath())) + orEmpty(getOutputFilename());
        setOutputFileSize(woxUtils::getFileSize(path.c_str()));
    }
}
