#pragma once

#include <cstdint>
#include <optional>

#include "core/Base/woxLinkedList.h"
#include "core/DataStructures/Content/woxGraphicObject.h"
#include "core/DataStructures/Resources/woxIncludedRes.h"

/// Places the content of an included resource, its parent, at its include position.
///
/// The content stays the resource's. Each object is lent this placement while it is written, so one resource can
/// appear in many places.
class woxReferenceObjectList : public woxGraphicObject {
public:
    /// Forgets the resource and its placement.
    void initialize();

    void write(woxVisitor* visitor) override;
    void fixAbsPosition(woxCoordinateSystem&) override {}
    void findBBox() override {}
    GraphObjectType getType() const override { return GraphObjectType::ReferenceList; }

    woxLinkedList<woxGraphicObject>* getObjectList() const { return objects_; }
    void setObjectList(woxLinkedList<woxGraphicObject>* objects) { objects_ = objects; }
    uint16_t getIncludedRotation() const { return includedRotation_; }
    void setIncludedRotation(uint16_t degrees) { includedRotation_ = degrees; }
    /// Copies the entry that filled the list. Its settings go back on the shared resource for each write, since other
    /// inclusions of that resource may have come in between.
    void setInclusion(const woxIncludedRes& entry) { inclusion_ = entry; }

private:
    /// `included` is the resource of the inclusion, where the list has one.
    void writeObjects(woxVisitor& visitor, const woxRes* included = nullptr) const;
    void logBegin(woxVisitor& visitor) const;
    void logEnd(woxVisitor& visitor) const;
    void writePlaced(woxGraphicObject& object, woxVisitor& visitor, const woxRes* included) const;

    woxLinkedList<woxGraphicObject>* objects_ = nullptr;
    uint16_t includedRotation_ = 0;
    std::optional<woxIncludedRes> inclusion_;
};
