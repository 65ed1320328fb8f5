#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/DataStructures/Resources/woxResWithObjects.h"

/// A page segment: images and graphics that take on the resolution of whatever includes them.
class woxResPSEG : public woxResWithObjects {
public:
    explicit woxResPSEG(const char* name = nullptr) : woxResWithObjects(ResType::PageSegment, name) {}

    std::string toString(const ListingOptions&) override { return listingHead(); }
    /// Warns and writes nothing before `fixAbsPosition`.
    void write(woxVisitor* visitor, _woxFloatPoint position) override;
    void fixAbsPosition(woxCoordinateSystem& coordinates) override;
    void bind() {}

    /// The object's place in the list becomes its sequence id.
    void addObject(std::unique_ptr<woxGraphicObject> object) override;
    /// Takes over the objects and leaves the list empty.
    void appendObjectList(ObjectList* objects);

    /// Units per inch of the media that includes the segment.
    uint16_t getContainerResolution() const { return containerResolution_; }
    void setContainerResolution(uint16_t resolution) { containerResolution_ = resolution; }

    // Two independent walks, over the images and over the areas. Both pass over removed objects.

    woxGraphicObject* getFirstImage();
    woxGraphicObject* getNextImage();
    woxGraphicObject* getFirstVector();
    woxGraphicObject* getNextVector();

private:
    void resetCursors() override { imageCursor_ = vectorCursor_ = nullptr; }

    uint16_t containerResolution_ = 240;
    ObjectList::Node* imageCursor_ = nullptr;
    ObjectList::Node* vectorCursor_ = nullptr;
};
