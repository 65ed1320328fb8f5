#pragma once

#include <string>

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

private:
    void resetCursors() override { cursor_ = nullptr; }

    ObjectList::Node* cursor_ = nullptr;
};
