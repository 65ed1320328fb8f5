#include "core/DataStructures/Content/woxReferenceObjectList.h"

#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Content/woxCoordinateSystem.h"
#include "core/DataStructures/Document/woxMedia.h"
#include "core/DataStructures/Resources/woxRes.h"
#include "core/DataStructures/Resources/woxResObjectContainer.h"

namespace {

using MediaType = woxGraphicObject::MediaType;

/// Gives an object its own placement back at the end of a scope, whatever the output has used up or left of the lent
/// one. The next inclusion of the resource would be displaced otherwise.
class PlacementLoan {
public:
    explicit PlacementLoan(woxGraphicObject& object)
        : object_(object),
          parent_(object.getParent()),
          containerSequenceId_(object.getContainerSequenceId()),
          includePos_(object.getIncludePos()),
          media_(object.getPresentationMedia()),
          axes_(object) {}
    PlacementLoan(const PlacementLoan&) = delete;
    PlacementLoan& operator=(const PlacementLoan&) = delete;

    ~PlacementLoan() {
        object_.setParent(parent_);
        object_.setContainerSequenceId(containerSequenceId_);
        object_.setIncludePos(includePos_);
        object_.setPresentationMedia(media_);
    }

private:
    woxGraphicObject& object_;
    woxRes* parent_;
    int64_t containerSequenceId_;
    _woxFloatPoint includePos_;
    MediaType media_;
    woxKeptAxes axes_;
};

/// Whether the inclusion has set the object's rotation already. It does so for the content of an object container
/// (`woxIncludedRes::getIncludeRes`), which turning it again would turn twice.
bool isTurnedByInclusion(const woxGraphicObject& object, const woxRes& resource) {
    return resource.getType() == woxRes::ResType::ObjectContainer &&
           static_cast<const woxResObjectContainer&>(resource).getFirstObject() == &object;
}

bool isLogged(MediaType media) {
    return logWants(LogFlag::General) &&
           (media == MediaType::Overlay || media == MediaType::PageSegment || media == MediaType::ObjectContainer);
}

}  // namespace

void woxReferenceObjectList::initialize() {
    objects_ = nullptr;
    includedRotation_ = 0;
    inclusion_.reset();
    setIncludePos({});
    setParent(nullptr);
    setPresentationMedia(MediaType::Unknown);
}

void woxReferenceObjectList::write(woxVisitor* visitor) {
    if (!visitor) return;
    // Without content the resource stayed a reference, which the output may place here.
    if (!objects_) return visitor->placeObjectReference(this);
    if (!getParent()) return;

    // The parent will not do here: that of a nested list is the outer resource.
    woxRes* resource = inclusion_ ? inclusion_->getIncludeRes() : nullptr;
    if (!resource) return writeObjects(*visitor);

    const woxRes::Visit visit(*resource);
    if (!visit.entered()) return;
    resource->setParent(inclusion_->getParent());
    resource->setSequenceId(inclusion_->getSequenceId());
    woxIncludedRes::updateResObjects(objects_);
    writeObjects(*visitor, resource);
    resource->setParent(nullptr);
}

void woxReferenceObjectList::writeObjects(woxVisitor& visitor, const woxRes* included) const {
    visitor.setCurrentFontLocalMapId(woxVisitor::kNoFontLocalMapId);
    logBegin(visitor);
    for (woxGraphicObject* object : *objects_) {
        if (object) {
            writePlaced(*object, visitor, included);
        } else {
            warnLineAndLog(LogFlag::Detail, "Warning! Cannot display null object.");
        }
    }
    visitor.setCurrentFontLocalMapId(woxVisitor::kNoFontLocalMapId);
    logEnd(visitor);
}

void woxReferenceObjectList::writePlaced(woxGraphicObject& object, woxVisitor& visitor, const woxRes* included) const {
    woxRes& resource = *getParent();
    const PlacementLoan loan(object);
    const woxScopeExit straighten([&resource] { resource.setIncludedRotation(0); });

    // A nested inclusion is positioned in the units of this one.
    const woxGraphicObject& measured =
        object.getType() == GraphObjectType::ReferenceList ? *this : std::as_const(object);
    const float scale = measured.scaleTo(visitor.coordinateSystem().getResolution());
    const _woxFloatPoint own = object.getIncludePos();
    object.setIncludePos(own.x * scale + getIncludePos().x, own.y * scale + getIncludePos().y);
    // Both axes turn, or the points of graphics, which each axis places, would leave the inclusion.
    if (!included || !isTurnedByInclusion(object, *included)) {
        object.setIAxisRot(turnedBy(object.getIAxisRot(), includedRotation_));
        object.setBAxisRot(turnedBy(object.getBAxisRot(), includedRotation_));
    }
    object.setPresentationMedia(getPresentationMedia());
    object.setContainerSequenceId(getSequenceId());
    object.setParent(&resource);
    resource.setIncludedRotation(includedRotation_);
    resource.setIncludePos(getIncludePos());

    object.write(&visitor);
}

void woxReferenceObjectList::logBegin(woxVisitor& visitor) const {
    if (!isLogged(getPresentationMedia())) return;

    const auto* overlay = dynamic_cast<const woxMedia*>(getParent());
    const uint16_t resolution = overlay && getPresentationMedia() == MediaType::Overlay
                                    ? overlay->getResolution()
                                    : visitor.coordinateSystem().getResolution();
    visitor.logContainerBegin(getParent(), getIncludePos(), resolution, false);
}

void woxReferenceObjectList::logEnd(woxVisitor& visitor) const {
    if (isLogged(getPresentationMedia())) visitor.logContainerEnd(getParent());
}
