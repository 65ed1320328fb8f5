#include "core/DataStructures/Resources/woxIncludedRes.h"

#include "core/Base/woxDiagnostics.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/DataStructures/Content/woxReferenceObjectList.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxResGOCA.h"
#include "core/DataStructures/Resources/woxResObjectContainer.h"
#include "core/DataStructures/Resources/woxResOverlay.h"
#include "core/DataStructures/Resources/woxResPSEG.h"
#include "deplibs/wox/common/woxText.h"

namespace {

using ResType = woxRes::ResType;
using MediaType = woxGraphicObject::MediaType;

bool givesArea(const woxIncludedRes& entry) {
    const tagSIZE size = entry.getObjectSize();
    return size.cx != 0 && size.cy != 0;
}

/// The settings that images and container objects take alike, though they have no common base for them.
template <typename Object>
void applyArea(const woxIncludedRes& entry, Object& object, bool ownUnits) {
    if (givesArea(entry)) object.setSize(entry.getObjectSize());
    if (entry.getMappingOption() != woxIncludedRes::kNotGiven)
        object.setMappingOption(static_cast<decltype(object.getMappingOption())>(entry.getMappingOption()));
    object.setRefCoordinateSystem(entry.getRefCoordinateSystem());
    if (ownUnits) return;
    object.setXUnitBase(entry.getXoaBase());
    object.setYUnitBase(entry.getYoaBase());
    object.setXUnit(entry.getXoaUnits());
    object.setYUnit(entry.getYoaUnits());
}

void handOver(woxReferenceObjectList& list, woxLinkedList<woxGraphicObject>* objects, MediaType media) {
    woxIncludedRes::updateResObjects(objects);
    list.setObjectList(objects);
    list.setPresentationMedia(media);
}

void handOverContainer(woxReferenceObjectList& list, woxResObjectContainer& container) {
    handOver(list, container.getObjectList(), MediaType::ObjectContainer);
    if (const woxGraphicObject* first = container.getFirstObject()) list.setUnitsPerInch(first->getUnitsPerInch());
    if (const auto* overlay = dynamic_cast<const woxResOverlay*>(container.getParent())) {
        list.setSequenceId(overlay->getSequenceId());
    }
}

}  // namespace

woxIncludedRes::woxIncludedRes(_woxFloatPoint position, woxRes* resource) {
    if (!resource) {
        warnLineAndLog(LogFlag::Detail, "Warning! Include Resource cannot be empty.");
        return;
    }
    position_ = position;
    resource_ = resource;
    scannedGlobalRes_ = true;
}

woxIncludedRes::woxIncludedRes(_woxFloatPoint position, woxRes* resource, const char* name, ResType type)
    : position_(position), resource_(resource), name_(name), type_(type) {}

woxRes* woxIncludedRes::getIncludeRes() {
    if (resource_ && resource_->getType() == ResType::ObjectContainer) {
        woxGraphicObject* content = static_cast<woxResObjectContainer*>(resource_)->getFirstObject();
        if (content) applyObjectArea(*content);
    }
    return resource_;
}

void woxIncludedRes::applyObjectArea(woxGraphicObject& object) const {
    // The include's units measure the area it gives. An object that keeps an area of its own keeps the units it is
    // measured in: read in the include's, an area in 720ths would shrink to half in 1440ths.
    const bool ownUnits = !givesArea(*this) && object.getUnitsPerInch() != 0;
    if (resolution_ != 0 && !ownUnits) object.setUnitsPerInch(resolution_);

    if (object.getType() == GraphObjectType::Container) {
        auto& container = static_cast<woxContainerObject&>(object);
        if (objectType_ != IOBObjIdentifier::Unknown) container.setObjectType(objectType_);
        applyArea(*this, container, ownUnits);
        container.setXOriginOfObjectContent(xContentOrigin_);
        container.setYOriginOfObjectContent(yContentOrigin_);
        container.setSFObject(resource_->isSFResource());
        container.setObjectOffset(objectOffset_);
    } else if (object.getType() == GraphObjectType::Image) {
        auto& image = static_cast<woxImageObject&>(object);
        applyArea(*this, image, ownUnits);
        // The image was placed for the last include of the page; this include's area is what it fills now.
        if (objectSize_.cx != 0 && objectSize_.cy != 0) image.setFullImageSize(objectSize_);
    }

    if (containerType_ == MediaType::Page) object.setIncludePos(position_);
    object.setIAxisRot(xOrientation_);
    object.setBAxisRot(yOrientation_);
    object.setRotation(xOrientation_, woxGraphicObject::rotation::Clockwise);
}

// Writing

void woxIncludedRes::write(woxVisitor* visitor, bool mediumLevel) {
    if (isCircular()) {
        // MO:DCA lets an overlay include others, but none that includes it: there would be no end to it.
        warnLineAndLog(LogFlag::General, "Warning! %s %s includes itself: the inner one is not drawn", kindOfResource(),
                       orEmpty(resource_->getName()));
        theResources().countUndrawnObject();
        return;
    }
    if (isLeftOut()) return tellLeftOut();
    mediumLevel ? writeMediumIncludedRes(*visitor) : writeIncludedRes(*visitor);
}

const char* woxIncludedRes::kindOfResource() const {
    return resource_ && resource_->getType() == woxRes::ResType::Overlay ? "Overlay" : "Resource";
}

void woxIncludedRes::tellLeftOut() const {
    const char* name = orEmpty(resource_ ? resource_->getName() : nullptr);
    if (resource_ && woxRes::Visit::refusalOf(*resource_) == woxRes::Visit::Refusal::TooOften) {
        // Told once for each walk from an inclusion of the page; each inclusion left out counts.
        if (woxRes::Visit::tellsTooOften()) {
            warnLineAndLog(LogFlag::General,
                           "Warning! Resources that include one another come more than %ld times: %s %s and those "
                           "after it are not drawn",
                           woxRes::Visit::kMostEntered, kindOfResource(), name);
        }
    } else {
        warnLineAndLog(LogFlag::General, "Warning! %s %s is nested deeper than %d levels: it is not drawn",
                       kindOfResource(), name, woxRes::Visit::kMaxDepth);
    }
    theResources().countUndrawnObject();
}

bool woxIncludedRes::isCircular() const {
    if (!resource_) return false;
    const bool circular = woxRes::Visit::refusalOf(*resource_) == woxRes::Visit::Refusal::Circular;
    if (circular) {
        logLine(LogFlag::Detail, "Warning! Resource (%s) includes itself. The inclusion is skipped.",
                orEmpty(resource_->getName()));
    }
    return circular;
}

bool woxIncludedRes::isLeftOut() const {
    if (!resource_) return false;
    const woxRes::Visit::Refusal refusal = woxRes::Visit::refusalOf(*resource_);
    return refusal == woxRes::Visit::Refusal::TooDeep || refusal == woxRes::Visit::Refusal::TooOften;
}

int woxIncludedRes::writeIndirectObjectReference(woxVisitor* visitor) {
    return visitor->writeIndirectObjectReference(this);
}

void woxIncludedRes::writeIncludedRes(woxVisitor& visitor) {
    woxRes* resource = offer(visitor, false);
    if (!resource) return;

    if (referenceList_) {
        setObjectList(resource, referenceList_, &visitor);
        resource->setParent(nullptr);
        return;
    }
    const ResType type = resource->getType();
    const bool logged = type == ResType::Overlay || type == ResType::PageSegment || type == ResType::ObjectContainer;
    writeInPlace(visitor, logged ? std::optional(resolution_) : std::nullopt, false);
}

void woxIncludedRes::writeMediumIncludedRes(woxVisitor& visitor) {
    const woxRes* resource = offer(visitor, true);
    if (!resource) return;

    const auto* overlay = dynamic_cast<const woxResOverlay*>(resource);
    writeInPlace(visitor, overlay ? std::optional(overlay->getResolution()) : std::nullopt, true);
}

woxRes* woxIncludedRes::offer(woxVisitor& visitor, bool mediumLevel) {
    const bool wantsContent = visitor.writeObjectReference(this, mediumLevel) == woxVisitor::kExpandResource;
    woxRes* resource = getIncludeRes();
    if (!wantsContent) {
        writeIndirectObjectReference(&visitor);
        if (resource) resource->writeObjectReference(&visitor);
        return nullptr;
    }
    if (resource) {
        visitor.setCurrentFontLocalMapId(woxVisitor::kNoFontLocalMapId);
        resource->setSequenceId(sequenceId_);
        resource->setParent(parent_);
    }
    return resource;
}

void woxIncludedRes::writeInPlace(woxVisitor& visitor, std::optional<uint16_t> loggedResolution, bool mediumLevel) {
    resource_->setIncludePos(position_);
    resource_->setIncludedRotation(xOrientation_);

    const bool logged = loggedResolution && logWants(LogFlag::General);
    if (logged) visitor.logContainerBegin(resource_, position_, *loggedResolution, mediumLevel);
    resource_->write(&visitor, position_);
    if (logged) visitor.logContainerEnd(resource_);

    resource_->setIncludedRotation(0);
    resource_->setIncludePos({});
    resource_->setParent(nullptr);
}

// Placing through a reference object list

void woxIncludedRes::setObjectList(woxRes* resource, woxReferenceObjectList* list, woxVisitor* visitor) {
    if (!resource || !list) return;

    list->setIncludePos(position_);
    list->setParent(resource);
    list->setIncludedRotation(xOrientation_);
    list->setSequenceId(resource->getSequenceId());
    list->setInclusion(*this);

    switch (resource->getType()) {
    case ResType::Overlay: {
        auto& overlay = static_cast<woxResOverlay&>(*resource);
        overlay.writeIncludedRes(visitor, position_);
        handOver(*list, overlay.getObjectList(), MediaType::Overlay);
        list->setUnitsPerInch(overlay.getResolution());
        break;
    }
    case ResType::PageSegment: {
        auto& segment = static_cast<woxResPSEG&>(*resource);
        handOver(*list, segment.getObjectList(), MediaType::PageSegment);
        list->setUnitsPerInch(segment.getContainerResolution());
        break;
    }
    case ResType::GOCA: {
        auto& graphics = static_cast<woxResGOCA&>(*resource);
        handOver(*list, graphics.getObjectList(), MediaType::Graphics);
        list->setUnitsPerInch(graphics.getResolution());
        break;
    }
    case ResType::ObjectContainer: handOverContainer(*list, static_cast<woxResObjectContainer&>(*resource)); break;
    default: break;
    }
}

void woxIncludedRes::updateResObjects(woxLinkedList<woxGraphicObject>* objects) {
    if (!objects) return;
    for (woxGraphicObject* object : *objects) {
        if (object && object->getType() != GraphObjectType::ReferenceList) object->setIncludePos(0, 0);
    }
}

std::string woxIncludedRes::toString() const {
    const std::string text =
        formatText(" {Type=%-4s Name=%-8s Position=(%-7.2f,%-7.2f)", woxRes::getTypeAsString(type_, nullptr),
                   name_.orElse("NULL"), position_.x, position_.y);
    if (type_ != ResType::ObjectContainer) return text + " }";
    return text + formatText(" ObjectType=%-4s }", woxContainerObject::getObjectTypeAsString(objectType_));
}
