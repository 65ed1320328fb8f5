#pragma once

#include <string>
#include <utility>

#include "core/DataStructures/Resources/woxResWithObjects.h"

/// An object container as a resource: a JPEG, a PDF, a TrueType font or other foreign data.
class woxResObjectContainer : public woxResWithObjects {
public:
    explicit woxResObjectContainer(const char* name = nullptr) : woxResWithObjects(ResType::ObjectContainer, name) {}

    std::string toString(const ListingOptions& options) override;
    void write(woxVisitor* visitor, _woxFloatPoint position) override;
    void fixAbsPosition(woxCoordinateSystem& coordinates) override;

    woxGraphicObject* getFirstObject() const { return firstNode() ? firstNode()->getInfo() : nullptr; }
    /// A walk over the container objects that are not removed.
    woxGraphicObject* getFirstContainer();
    woxGraphicObject* getNextContainer();
    /// The triplets of the Begin Resource that held the container in the input's resource group, as they came.
    const std::string& getBeginTriplets() const { return beginTriplets_; }
    void setBeginTriplets(std::string triplets) { beginTriplets_ = std::move(triplets); }

private:
    void resetCursors() override { cursor_ = nullptr; }

    ObjectList::Node* cursor_ = nullptr;
    std::string beginTriplets_;
};
