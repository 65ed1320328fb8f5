#pragma once

#include <cstdint>
#include <memory>

#include "core/DataStructures/Document/woxPtocaMedia.h"
#include "core/DataStructures/Resources/woxRes.h"

/// A graphics object as a resource.
class woxResGOCA : public woxRes, public woxPtocaMedia {
public:
    explicit woxResGOCA(const char* name = nullptr);

    /// Only for PDF, TIFF and JPEG output.
    void write(woxVisitor* visitor, _woxFloatPoint position) override;
    void fixAbsPosition(woxCoordinateSystem& coordinates) override;
    void writeObjectReference(woxVisitor*) override {}
    const char* getPtocaMediaName() const override { return getName(); }
    /// Unlike other media it neither numbers the object nor follows its colour depth.
    void addObject(std::unique_ptr<woxGraphicObject> object) override;

    uint8_t getMappingOption() const { return mappingOption_; }
    void setMappingOption(uint8_t option) { mappingOption_ = option; }

private:
    uint8_t mappingOption_ = 0;
};
