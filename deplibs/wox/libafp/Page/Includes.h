#pragma once

#include <cstdint>

#include "deplibs/wox/libafp/Fields/StructuredField.h"
#include "deplibs/wox/libafp/Triplets/ObjectTriplets.h"

namespace wox::afp {

/// Places a resource on the page by its name. By itself it includes an object container.
class IncludeObject : public StructuredField {
public:
    enum class Type { PageSegment = 0, PageOverlay = 1, ObjectContainer = 2 };
    using ObjectType = ObjectClassificationTriplet::ObjectType;

    IncludeObject(const char* name, int16_t xOffset, int16_t yOffset, int16_t rotation);
    virtual Type getType() const { return Type::ObjectContainer; }

    void setXOffSet(int16_t value) {
        _ao_logDebugInfoVA("wox::afp::IncludeObject::setXOffSet( %d )", value);
        xOffset_ = value;
    }
    int16_t getXOffSet() const { return xOffset_; }
    void setYOffSet(int16_t value) {
        _ao_logDebugInfoVA("wox::afp::IncludeObject::setYOffSet( %d )", value);
        yOffset_ = value;
    }
    int16_t getYOffSet() const { return yOffset_; }
    void setRotation(int16_t value) {
        _ao_logDebugInfoVA("wox::afp::IncludeObject::setRotation( %d )", value);
        rotation_ = value;
    }
    int16_t getRotation() const { return rotation_; }

    // These count for an object container only.
    void setObjectType(ObjectType type) { traced("setObejctType", objectType_) = type; }
    ObjectType getObjectType() const { return objectType_; }
    void setXOrientation(int16_t degrees) { traced(__func__, xOrientation_) = degrees; }
    int16_t getXOrientation() const { return xOrientation_; }
    void setYOrientation(int16_t degrees) { traced(__func__, yOrientation_) = degrees; }
    int16_t getYOrientation() const { return yOrientation_; }
    void setXOriginOfObjectContent(int16_t x) { traced(__func__, xContent_) = x; }
    int16_t getXOriginOfObjectContent() const { return xContent_; }
    void setYOriginOfObjectContent(int16_t y) { traced(__func__, yContent_) = y; }
    int16_t getYOriginOfObjectContent() const { return yContent_; }
    void setRefCoordinateSystem(uint8_t system) { traced(__func__, referenceSystem_) = system; }
    uint8_t getRefCoordinateSystem() const { return referenceSystem_; }
    void setXoaBase(uint8_t base) { traced(__func__, area_.xUnitBase) = base; }
    uint8_t getXoaBase() const { return traced(__func__, area_.xUnitBase); }
    void setYoaBase(uint8_t base) { traced(__func__, area_.yUnitBase) = base; }
    uint8_t getYoaBase() const { return traced(__func__, area_.yUnitBase); }
    void setXoaUnits(uint16_t units) { traced(__func__, area_.xUnits) = units; }
    uint16_t getXoaUnits() const { return traced(__func__, area_.xUnits); }
    void setYoaUnits(uint16_t units) { traced(__func__, area_.yUnits) = units; }
    uint16_t getYoaUnits() const { return traced(__func__, area_.yUnits); }
    void setSizeType(uint8_t value) { sizeType_ = value; }
    uint8_t getSizeType() const { return sizeType_; }
    void setXoaSize(uint16_t value) { area_.xExtent = value; }
    uint16_t getXoaSize() const { return area_.xExtent; }
    void setYoaSize(uint16_t value) { area_.yExtent = value; }
    uint16_t getYoaSize() const { return area_.yExtent; }
    void setMappingOption(uint8_t value) { mappingOption_ = value; }
    uint8_t getMappingOption() const { return mappingOption_; }

protected:
    /// What the field itself says it includes.
    enum class IncludedKind : uint8_t { PageSegment = 0x5F, OtherObjectData = 0x92 };

    IncludeObject(const FieldTemplate& kind, const char* name, int16_t xOffset, int16_t yOffset, int16_t rotation);
    void logPlace(const char* label) const;
    /// The fixed data of an Include Object.
    void encodeFixedPart(ByteWriter& out, IncludedKind kind);

private:
    static constexpr uint8_t kScaleToFit = 0x20;

    template <typename T>
    static T& traced(const char* operation, T& member) {
        _ao_logDebugInfoVA("wox::afp::IncludeObject::%s", operation);
        return member;
    }
    void encode(ByteWriter& out) override;

    int16_t xOffset_, yOffset_, rotation_;
    ObjectType objectType_ = ObjectType::None;
    int16_t xOrientation_ = 0, yOrientation_ = 0;
    int16_t xContent_ = 0, yContent_ = 0;
    uint8_t referenceSystem_ = 0;
    Descriptor::Measures area_;
    uint8_t sizeType_ = 0;
    uint8_t mappingOption_ = kScaleToFit;
};

class IncludePageOverlay : public IncludeObject {
public:
    /// The rotation is in degrees, or an orientation code.
    IncludePageOverlay(const char* name, int16_t xOffset, int16_t yOffset, int16_t rotation);
    Type getType() const override { return Type::PageOverlay; }

private:
    void encode(ByteWriter& out) override;
};

class IncludePageSegment : public IncludeObject {
public:
    IncludePageSegment(const char* name, int16_t xOffset, int16_t yOffset);
    Type getType() const override { return Type::PageSegment; }

private:
    void encode(ByteWriter& out) override;
};

/// A page segment placed at its X and Y orientations, which an Include Page Segment has no room for: written as an
/// Include Object of a page segment, without triplets.
class IncludeRotatedPageSegment : public IncludeObject {
public:
    IncludeRotatedPageSegment(const char* name, int16_t xOffset, int16_t yOffset);
    Type getType() const override { return Type::PageSegment; }

private:
    void encode(ByteWriter& out) override;
};

}  // namespace wox::afp
