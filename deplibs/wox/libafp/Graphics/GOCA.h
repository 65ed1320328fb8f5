#pragma once

#include <cstdint>

#include "deplibs/wox/libafp/Graphics/GraphicsFields.h"
#include "deplibs/wox/libafp/Neutral/Container.h"
#include "deplibs/wox/libafp/Neutral/Image.h"
#include "deplibs/wox/libafp/ObjectArea/ObjectAreaFields.h"

namespace wox::afp {

class BeginSegmentOrder;

/// A graphics object. It packs its orders into fields of bounded size, all of one segment. Give it the details of its
/// area and its orders, then write it once.
class GOCA : public Container {
public:
    struct AreaDetails {
        uint8_t descriptorPositionId = 0;
        uint16_t xSize = 0, ySize = 0;
        long color = 0;
        uint8_t positionId = 0;
        uint8_t referenceCoordinateSystem = 0;
        uint8_t sizeType = 0;
        uint8_t windowUnitBase = 0;
        ColorSpecificationTriplet::ColorSpace colorSpace{};
    };

    /// The position and rotation given here are also those of the content within the area.
    GOCA(const char* name, const Image::Geometry& geometry, const GraphicsWindow& window);

    void setObjectAreaDescriptorDetails(const AreaDetails& details);
    void setName(const char* name) { name_ = Utils::copyName(name); }
    const char* getName() const { return name_.get(); }
    void setXPosition(uint16_t value) { geometry_.xPosition = value; }
    uint16_t getXPosition() const { return geometry_.xPosition; }
    void setYPsotion(uint16_t value) { geometry_.yPosition = value; }
    uint16_t getYPsotion() const { return geometry_.yPosition; }
    void setXBase(uint8_t value) { geometry_.xUnitBase = value; }
    uint8_t getXBase() const { return geometry_.xUnitBase; }
    void setYBase(uint8_t value) { geometry_.yUnitBase = value; }
    uint8_t getYBase() const { return geometry_.yUnitBase; }
    void setXUnits(uint16_t value) { geometry_.xUnits = value; }
    uint16_t getXUnits() const { return geometry_.xUnits; }
    void setYUnits(uint16_t value) { geometry_.yUnits = value; }
    uint16_t getYUnits() const { return geometry_.yUnits; }
    void setXRotation(uint16_t value) { geometry_.xRotation = value; }
    uint16_t getXRotation() const { return geometry_.xRotation; }
    void setYRotation(uint16_t value) { geometry_.yRotation = value; }
    uint16_t getYRotation() const { return geometry_.yRotation; }

    void addOrder(GOCAOrder* order);
    /// Counts the orders that open each field too.
    int getOrderCount() const;
    /// Sets the count of the fields that are closed.
    void setOrderCount(int count) { orderCount_ = count; }

    void addStructuredField(StructuredField* field, Position position) { placeChild(field, position); }
    void addObjectEnvironmentGroup();

    int initialize() override;
    int finalize() override;
    int write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) override;

private:
    void openGraphicsData();
    void closeSegment();

    woxNullableText name_;
    Image::Geometry geometry_, content_;
    GraphicsWindow window_;
    AreaDetails area_;
    Ref<GraphicsData> graphicsData_;
    Ref<BeginSegmentOrder> segment_;
    int orderCount_ = 0;
};

}  // namespace wox::afp
