#pragma once

#include <cstdint>

#include "deplibs/wox/libafp/Fields/StructuredField.h"
#include "deplibs/wox/libafp/Neutral/Image.h"
#include "deplibs/wox/libafp/Triplets/ObjectTriplets.h"

namespace wox::afp {

class ObjectAreaDescriptor : public Descriptor {
public:
    using ColorSpace = ColorSpecificationTriplet::ColorSpace;
    struct Details {
        uint8_t positionId = 0;
        uint8_t sizeType = 0;
        long color = 0;
        ColorSpace colorSpace = ColorSpace::None;
    };

    ObjectAreaDescriptor(const Measures& measures, const Details& details);
    void setDescriptorPositioId(uint8_t value) { details_.positionId = value; }
    uint8_t getDescriptorPositioId() const { return details_.positionId; }
    void setSizeType(uint8_t value) { details_.sizeType = value; }
    uint8_t getSizeType() const { return details_.sizeType; }
    void setColor(long value) { details_.color = value; }
    long getColor() const { return details_.color; }
    void setColorSpace(ColorSpace value) { details_.colorSpace = value; }
    ColorSpace getColorSpace() const { return details_.colorSpace; }

    // Writing the field adds them.
    int addDescriptorPositionTriplet();
    int addMeasurementUnitsTriplet();
    int addObjectAreaSizeTriplet();
    int addColorSpecificationTriplet();

private:
    void encode(ByteWriter& out) override;
    int addTraced(const char* name, Triplet* triplet);

    Details details_;
};

/// A place and the directions of its axes, in degrees or as orientation codes.
struct Origin {
    int16_t x = 0, y = 0;
    uint16_t xRotation = 0, yRotation = 0;

    static Origin of(const Image::Geometry& geometry) {
        return {static_cast<int16_t>(geometry.xPosition), static_cast<int16_t>(geometry.yPosition), geometry.xRotation,
                geometry.yRotation};
    }
};

/// Where an object's area lies on the page, and its content in the area.
class AreaPlacement {
public:
    AreaPlacement() = default;
    AreaPlacement(const Origin& area, const Origin& content, uint8_t referenceSystem)
        : area_(area), content_(content), referenceSystem_(referenceSystem) {}

    void setPlacement(const AreaPlacement& placement) { *this = placement; }
    void setXPos(int16_t value) { area_.x = value; }
    int16_t getXPos() const { return area_.x; }
    void setYPos(int16_t value) { area_.y = value; }
    int16_t getYPos() const { return area_.y; }
    void setXRot(uint16_t value) { area_.xRotation = value; }
    uint16_t getXRot() const { return area_.xRotation; }
    void setYRot(uint16_t value) { area_.yRotation = value; }
    uint16_t getYRot() const { return area_.yRotation; }
    void setXocPos(int16_t value) { content_.x = value; }
    int16_t getXocPos() const { return content_.x; }
    void setYocPos(int16_t value) { content_.y = value; }
    int16_t getYocPos() const { return content_.y; }
    void setXocRot(uint16_t value) { content_.xRotation = value; }
    uint16_t getXocRot() const { return content_.xRotation; }
    void setYocRot(uint16_t value) { content_.yRotation = value; }
    uint16_t getYocRot() const { return content_.yRotation; }
    void setRefCSys(uint8_t value) { referenceSystem_ = value; }
    uint8_t getRefCSys() const { return referenceSystem_; }

protected:
    Origin area_, content_;
    uint8_t referenceSystem_ = 0;
};

class ObjectAreaDefinition : public SelfIdentifyingParameter, public AreaPlacement {
public:
    explicit ObjectAreaDefinition(const AreaPlacement& placement = {});
    uint8_t evaluateLength() override { return length_ = 23; }

private:
    void encode(ByteWriter& out) override;
};

/// It has no bytes of its own.
class ObjectAreaRepeatingGroup : public RepeatingGroup {
public:
    ObjectAreaRepeatingGroup();
    void addObjectAreaDefinition(ObjectAreaDefinition* definition) { addEntry(definition); }

private:
    void encode(ByteWriter& out) override { appendEntries(out); }
};

/// In IS/2 the positions are brought into the allowed range, with a warning.
class ObjectAreaPosition : public StructuredField, public AreaPlacement {
public:
    ObjectAreaPosition();
    void setObjectPositionId(uint8_t value) { id_ = value; }
    uint8_t getObjectPositionId() const { return id_; }
    /// Gives the units for the range.
    void setObjectAreaDescriptor(ObjectAreaDescriptor* descriptor) { descriptor_ = descriptor; }
    ObjectAreaDescriptor* getObjectAreaDescriptor() const { return descriptor_; }
    void addRepeatingGroup(ObjectAreaRepeatingGroup* group) { addGroup(group); }

private:
    void encode(ByteWriter& out) override;
    void clampForIS2();

    uint8_t id_ = 0;
    Ref<ObjectAreaDescriptor> descriptor_;
};

}  // namespace wox::afp
