#pragma once

#include "core/DataStructures/Content/woxGraphicObject.h"

/// A TIFF file placed on a page by its name.
class woxTiffObject : public woxGraphicObject {
public:
    void write(woxVisitor* visitor) override;
    void fixAbsPosition(woxCoordinateSystem&) override {}
    void findBBox() override {}
    GraphObjectType getType() const override { return GraphObjectType::Tiff; }

    const char* getFilename() const { return fileName_.get(); }
    void setFilename(const char* name) { fileName_ = name; }
    tagSIZE getSize() const { return size_; }
    void setSize(tagSIZE size) { size_ = size; }

private:
    woxNullableText fileName_;
    tagSIZE size_;
};
