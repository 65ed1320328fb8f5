#include "core/DataStructures/Resources/woxResOverlay.h"

#include "core/Base/woxDiagnostics.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Content/woxCoordinateSystem.h"
#include "core/DataStructures/Resources/woxIncludedRes.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Resources/woxResContent.h"
#include "core/DataStructures/Resources/woxResPSEG.h"

namespace {

using MediaKind = woxGraphicObject::MediaType;

void trace(const char* point, const char* operation, const char* name) {
    printTrace(DevTestLevel::StructureTrace, "[ResOverlay]: (%s): %s(%s)\n", point, operation, name);
}

template <typename Entry>
std::string listEntries(const woxLinkedList<Entry>* entries) {
    if (!entries || entries->isEmpty()) return "None";
    std::string text;
    for (const Entry* entry : *entries) text += entry->toString();
    return text;
}

}  // namespace

woxResOverlay::woxResOverlay(const char* name) : woxRes(ResType::Overlay, name) {
    setMediaType(mediaType::Overlay);
}

std::string woxResOverlay::toString(const ListingOptions&) {
    const std::string newLine = std::string("\r\n") + kListingIndent;
    return listingHead() + "Mapped Resources=" + listEntries(getMappedResList()) +         //
           newLine + "Medium Included Resources=" + listEntries(getMediumInclResList()) +  //
           newLine + "Included Resources=" + listEntries(getInclResList()) + "\r\n";
}

void woxResOverlay::fixAbsPosition(woxCoordinateSystem& coordinates) {
    if (isAbsolutePositionFixed()) return;
    const Visit visit(*this);
    if (!visit.entered()) return;

    for (woxIncludedRes* entry : elementsOf(getInclResList())) {
        if (woxRes* resource = entry->getIncludeRes()) fixIncluded(*resource, coordinates);
    }

    coordinates.setNativeAxisOrgin(woxCoordinateSystem::nativeAxisOrigin::TopLeft);
    coordinates.setIExtent(getWidth());
    coordinates.setBExtent(getHeight());
    coordinates.setResolution(getResolution());
    fixResourceObjects(getObjectList(), MediaKind::Overlay, coordinates, getResolution());
    setAbsolutePositionFixed(true);
}

void woxResOverlay::fixIncluded(woxRes& resource, woxCoordinateSystem& coordinates) {
    if (resource.getType() == ResType::PageSegment) {
        static_cast<woxResPSEG&>(resource).setContainerResolution(getResolution());
    }
    resource.fixAbsPosition(coordinates);
}

void woxResOverlay::write(woxVisitor* visitor, _woxFloatPoint position) {
    trace("Begin", "write", getName());
    fptInclResPos = position;
    if (!getObjectList() && !getInclResList()) return;

    const Visit visit(*this);
    if (!visit.entered()) return;
    writeInclusions(visitor);
    writeObjects(visitor, position);
    trace("End", "write", getName());
}

void woxResOverlay::writeIncludedRes(woxVisitor* visitor, _woxFloatPoint) {
    const Visit visit(*this);
    if (visit.entered()) writeInclusions(visitor);
}

void woxResOverlay::writeInclusions(woxVisitor* visitor) {
    woxCoordinateSystem& coordinates = visitor->coordinateSystem();
    const uint16_t resolution = coordinates.getResolution();
    for (woxIncludedRes* entry : elementsOf(getInclResList())) {
        woxRes* resource = entry->getIncludeRes();
        if (!resource) continue;
        if (resource->getType() != ResType::Overlay) fixIncluded(*resource, coordinates);
        entry->setParent(this);
        entry->write(visitor, false);
        entry->setParent(nullptr);
    }
    coordinates.setResolution(resolution);
}

void woxResOverlay::writeObjects(woxVisitor* visitor, _woxFloatPoint position) {
    for (woxGraphicObject* object : elementsOf(getObjectList())) {
        if (!object) continue;
        object->setPresentationMedia(MediaKind::Overlay);
        if (object->getType() != GraphObjectType::ReferenceList) {
            object->setIncludePos(position);
            object->setParent(this);
        }
        object->setContainerSequenceId(getSequenceId());
        object->write(visitor);
        object->setContainerSequenceId(0);
        object->setParent(nullptr);
    }
}

void woxResOverlay::writeObjectReference(woxVisitor* visitor) {
    const Visit visit(*this);
    if (!visit.entered()) return;

    trace("Begin", "writeObjectReference", getName());
    for (woxMappedRes* entry : elementsOf(getMappedResList())) entry->writeIndirectObjectReference(visitor);
    // The overlays that this one includes refer to resources of their own, and may include others.
    for (woxIncludedRes* entry : elementsOf(getInclResList())) {
        if (entry->isCircular()) continue;
        if (entry->isLeftOut()) {
            entry->tellLeftOut();
            continue;
        }
        entry->writeIndirectObjectReference(visitor);
        if (woxRes* included = entry->getIncludeRes()) included->writeObjectReference(visitor);
    }
    trace("End", "writeObjectReference", getName());
}
