#include <limits>

#include "core/Base/woxUtils.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Content/woxCoordinateSystem.h"
#include "core/DataStructures/Document/woxMedia.h"
#include "core/DataStructures/Resources/woxIncludedRes.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Resources/woxMediumMapRecords.h"
#include "core/DataStructures/Resources/woxResPSEG.h"
#include "deplibs/wox/common/woxHandles.h"

namespace {

using ResType = woxRes::ResType;

void addNumbered(woxMedia::IncludedResList& list, std::unique_ptr<woxIncludedRes> entry) {
    entry->setSequenceId(list.getCount() + 1);
    list.add(std::move(entry));
}

woxRes* resourceOf(woxIncludedRes* entry) {
    return entry ? entry->getIncludeRes() : nullptr;
}

woxRes* findResourceFrom(woxMedia::IncludedResNode* node, ResType type, woxMedia::IncludedResNode*& cursor) {
    for (; node; node = node->getNextNodePtr()) {
        woxIncludedRes* entry = node->getInfo();
        woxRes* resource = resourceOf(entry);
        if (!resource || resource->getType() != type) continue;

        cursor = node;
        resource->setIncludePos(entry->getIncludePos());
        resource->setIncludedRotation(entry->getXOrientation());
        resource->setSequenceId(entry->getSequenceId());
        return resource;
    }
    return nullptr;
}

}  // namespace

void woxMedia::addMappedRes(std::unique_ptr<woxMappedRes> entry) {
    if (entry) ensureList(mappedResources_).add(std::move(entry));
}

void woxMedia::removeAllMappedRes() {
    // A new list, since the old one may be shared with a copy page.
    if (mappedResources_) setMappedResList(std::make_shared<MappedResList>(true));
}

void woxMedia::keepMappedResList(std::shared_ptr<MappedResList> list) {
    if (list) keptMappedResources_.push_back(std::move(list));
}

void woxMedia::setMappedResList(std::shared_ptr<MappedResList> list) {
    activeMappedRes_ = nullptr;
    mappedResources_ = std::move(list);
}

woxMappedRes* woxMedia::getMappedRes(uint8_t localId) const {
    for (woxMappedRes* entry : elementsOf(mappedResources_.get())) {
        if (entry && entry->getLocalID() == localId) return entry;
    }
    return nullptr;
}

void woxMedia::setActiveMappedRes(int localId) {
    if (localId < 0 || localId > std::numeric_limits<uint8_t>::max()) return;
    if (woxMappedRes* entry = getMappedRes(static_cast<uint8_t>(localId))) activeMappedRes_ = entry;
}

woxMappedRes* woxMedia::fetchMappedRes(woxRes* resource) {
    if (!resource) return nullptr;
    for (woxMappedRes* entry : elementsOf(mappedResources_.get())) {
        if (entry && entry->getMappedResType() == resource->getType() && entry->getMappedRes() == resource)
            return entry;
    }
    return nullptr;
}

void woxMedia::addInclRes(std::unique_ptr<woxIncludedRes> entry) {
    if (entry) addNumbered(ensureList(includedResources_), std::move(entry));
}

void woxMedia::addMediumInclRes(std::unique_ptr<woxIncludedRes> entry) {
    if (entry) addNumbered(ensureList(mediumResources_), std::move(entry));
}

void woxMedia::addMediumOverlays(const woxLinkedList<char>* names) {
    for (const char* name : elementsOf(names)) {
        addMediumInclRes(std::make_unique<woxIncludedRes>(_woxFloatPoint{}, nullptr, name, ResType::Overlay));
    }
}

void woxMedia::addMediumOverlays(const _woxResourceObjectInclude* include) {
    if (!include || include->objectType != _woxResourceObjectInclude::kOverlay) return;
    const _woxFloatPoint position{static_cast<float>(include->xOffset), static_cast<float>(include->yOffset)};
    addMediumInclRes(std::make_unique<woxIncludedRes>(position, nullptr, include->name, ResType::Overlay));
}

void woxMedia::addScriptIncludedRes(std::unique_ptr<woxIncludedRes> entry) {
    addToOwningList(scriptResources_, std::move(entry));
}

void woxMedia::setInclResList(std::shared_ptr<IncludedResList> list) {
    includedCursors_ = {};
    includedResources_ = std::move(list);
}

void woxMedia::setScriptIncludedResList(std::unique_ptr<IncludedResList> list) {
    scriptResources_ = std::move(list);
}

woxRes* woxMedia::getResource(const char* name, const IncludedResList* list, ResType type) {
    for (woxIncludedRes* entry : elementsOf(list)) {
        woxRes* resource = resourceOf(entry);
        if (resource && resource->getType() == type && woxUtils::areStringsEqual(resource->getName(), name)) {
            return resource;
        }
    }
    return nullptr;
}

woxRes* woxMedia::getOverlay(const char* name) const {
    woxRes* overlay = getResource(name, mediumResources_.get(), ResType::Overlay);
    return overlay ? overlay : getResource(name, includedResources_.get(), ResType::Overlay);
}

woxRes* woxMedia::getFirstResource(ResType type, IncludedResNode** cursor, const IncludedResList* list) {
    if (!list || !cursor || type == ResType::None) return nullptr;
    return findResourceFrom(list->getFirst(), type, *cursor);
}

woxRes* woxMedia::getNextResource(ResType type, IncludedResNode** cursor, const IncludedResList* list) {
    if (!list || !cursor || !*cursor || type == ResType::None) return nullptr;
    return findResourceFrom((*cursor)->getNextNodePtr(), type, *cursor);
}

woxMedia::IncludedResNode** woxMedia::includedCursor(ResType type) {
    switch (type) {
    case ResType::Overlay: return &includedCursors_.overlay;
    case ResType::PageSegment: return &includedCursors_.pageSegment;
    case ResType::ObjectContainer: return &includedCursors_.container;
    default: return nullptr;
    }
}

woxRes* woxMedia::getFirstMediaRes(ResType type) {
    return getFirstResource(type, includedCursor(type), includedResources_.get());
}

woxRes* woxMedia::getNextMediaRes(ResType type) {
    return getNextResource(type, includedCursor(type), includedResources_.get());
}

woxRes* woxMedia::getFirstMediumMapRes(ResType type) {
    return type == ResType::Overlay ? getFirstResource(type, &mediumOverlayCursor_, mediumResources_.get()) : nullptr;
}

woxRes* woxMedia::getNextMediumMapRes(ResType type) {
    return type == ResType::Overlay ? getNextResource(type, &mediumOverlayCursor_, mediumResources_.get()) : nullptr;
}

void woxMedia::fixResourcePositions(IncludedResList* entries, woxCoordinateSystem& coordinates) {
    for (woxIncludedRes* entry : elementsOf(entries)) {
        if (woxRes* resource = resourceOf(entry)) resource->fixAbsPosition(coordinates);
    }
}

void woxMedia::fixIncludedResPositions(woxCoordinateSystem& coordinates) {
    for (woxIncludedRes* entry : elementsOf(includedResources_.get())) {
        woxRes* resource = resourceOf(entry);
        if (!resource) continue;
        if (resource->getType() == ResType::PageSegment) {
            static_cast<woxResPSEG*>(resource)->setContainerResolution(resolution_);
        }
        resource->fixAbsPosition(coordinates);
    }
}

void woxMedia::setUpCoordinateSystem(woxCoordinateSystem& system) const {
    system.setNativeAxisOrgin(woxCoordinateSystem::nativeAxisOrigin::TopLeft);
    system.setIExtent(size_.cx);
    system.setBExtent(size_.cy);
    system.setResolution(resolution_);
}

void woxMedia::fixObjectPositions(woxCoordinateSystem& coordinates) {
    for (woxGraphicObject* object : elementsOf(objects_.get())) {
        if (!object) continue;
        object->setPresentationMedia(woxGraphicObject::MediaType::Page);
        object->fixAbsPosition(coordinates);
    }
}

void woxMedia::writeObjects(const ObjectList* objects, woxVisitor& visitor) {
    for (woxGraphicObject* object : elementsOf(objects)) {
        if (object) object->write(&visitor);
    }
}

void woxMedia::writeResources(const IncludedResList* entries, woxVisitor& visitor, bool mediumLevel) {
    for (woxIncludedRes* entry : elementsOf(entries)) {
        if (entry) {
            entry->setParent(this);
            const woxScopeExit detach([entry] { entry->setParent(nullptr); });
            entry->write(&visitor, mediumLevel);
        }
        // The resource had local font ids of its own.
        visitor.setCurrentFontLocalMapId(woxVisitor::kNoFontLocalMapId);
    }
}
