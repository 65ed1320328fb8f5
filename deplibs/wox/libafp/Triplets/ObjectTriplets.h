#pragma once

#include <cstdint>

#include "deplibs/wox/libafp/Triplets/Triplet.h"

// The triplets that classify, measure and colour an object.

namespace wox::afp {

class MappingOptionTriplet : public Triplet {
public:
    explicit MappingOptionTriplet(uint8_t option);
    void setMappingOption(uint8_t value) { option_ = value; }
    uint8_t getMappingOption() const { return option_; }

private:
    void encode(ByteWriter& out) override;

    uint8_t option_;
};

/// Left out while it has no object type.
class ObjectClassificationTriplet : public Triplet {
public:
    enum class ObjectType {
        None,
        EPS,
        TIFF,
        COMSetUp,
        TapeLabelSetUp,
        WindowsDIB,
        OS2DIB,
        PCX,
        ColorMappingTable,
        GIF,
        JPEG,
        AnastakControlRecord,
        PDFPage,
        PDFResource,
        PCLPage,
        ColorProfile,
        IOCATile,
        TransparentEPS,
        TransparentPDFPage,
        TrueTypeFont,
        TrueTypeCollection,
        ResourceAccessTable,
    };

    explicit ObjectClassificationTriplet(ObjectType type = ObjectType::None);
    void setObjectType(ObjectType value) { type_ = value; }
    ObjectType getObjectType() const { return type_; }

private:
    uint8_t currentLength() const override;
    void encode(ByteWriter& out) override;

    ObjectType type_;
};

/// Interchange Set.
class ISTriplet : public Triplet {
public:
    enum class ISType { Presentation = 1, Resource = 3, Unset = 0x99 };
    enum class ISId { ModcaIS1 = 0, ModcaIS2 = 1, ModcaL = 2, Unset = 0x99 };

    explicit ISTriplet(ISType type = ISType::Unset, ISId id = ISId::Unset);

private:
    void encode(ByteWriter& out) override;

    ISType type_;
    ISId id_;
};

class DescriptorPositionTriplet : public Triplet {
public:
    explicit DescriptorPositionTriplet(uint8_t id = 0);
    void setDescriptorPositionId(uint8_t value) { id_ = value; }
    uint8_t getDescriptorPositionId() const { return id_; }

private:
    void encode(ByteWriter& out) override;

    uint8_t id_;
};

class MeasurementUnitsTriplet : public Triplet {
public:
    explicit MeasurementUnitsTriplet(uint8_t xBase = 0, uint8_t yBase = 0, uint16_t xUnits = 0, uint16_t yUnits = 0);
    void setXbase(uint8_t value) { xBase_ = value; }
    uint8_t getXbase() const { return xBase_; }
    void setYbase(uint8_t value) { yBase_ = value; }
    uint8_t getYbase() const { return yBase_; }
    void setXunit(uint16_t value) { xUnits_ = value; }
    uint16_t getXunit() const { return xUnits_; }
    void setYunit(uint16_t value) { yUnits_ = value; }
    uint16_t getYunit() const { return yUnits_; }

private:
    void encode(ByteWriter& out) override;

    uint8_t xBase_, yBase_;
    uint16_t xUnits_, yUnits_;
};

class ObjectAreaSizeTriplet : public Triplet {
public:
    static constexpr uint8_t kActualSize = 2;

    explicit ObjectAreaSizeTriplet(uint8_t sizeType = kActualSize, uint16_t xExtent = 0, uint16_t yExtent = 0);
    void setSizeType(uint8_t value) { sizeType_ = value; }
    uint8_t getSizeType() const { return sizeType_; }
    void setXoaSize(uint16_t value) { xExtent_ = value; }
    uint16_t getXoaSize() const { return xExtent_; }
    void setYoaSize(uint16_t value) { yExtent_ = value; }
    uint16_t getYoaSize() const { return yExtent_; }

private:
    void encode(ByteWriter& out) override;

    uint8_t sizeType_;
    uint16_t xExtent_, yExtent_;
};

/// Written for RGB (red in the lowest byte of the value) and CMYK (black in the lowest) only.
class ColorSpecificationTriplet : public Triplet {
public:
    enum class ColorSpace : uint8_t { None = 0, RGB = 1, CMYK = 4, Highlight = 6, CIELab = 8, StandardOCA = 0x40 };

    explicit ColorSpecificationTriplet(ColorSpace space = ColorSpace::None, uint32_t value = 0);
    static bool isWritten(ColorSpace space) { return space == ColorSpace::RGB || space == ColorSpace::CMYK; }
    /// Appends and logs the fourteen bytes of such a colour, which presentation text has in the same form.
    static void appendColor(ByteWriter& out, ColorSpace space, uint32_t value);

    void setColorSpace(ColorSpace value) {
        _ao_logDebugInfoVA("wox::afp::ColorSpecificationTriplet::setColorSpace ( %d )", static_cast<int>(value));
        space_ = value;
    }
    ColorSpace getColorSpace() const { return space_; }
    void setValue(uint32_t value) {
        _ao_logDebugInfoVA("wox::afp::ColorSpecificationTriplet::setValue( %d )", static_cast<int>(value));
        value_ = value;
    }
    uint32_t getValue() const { return value_; }

private:
    uint8_t currentLength() const override;
    void encode(ByteWriter& out) override;

    ColorSpace space_;
    uint32_t value_;
};

class MediumOrientationTriplet : public Triplet {
public:
    enum class eOrientation : uint8_t {
        Portrait,
        Landscape,
        ReversePortrait,
        ReverseLandscape,
        Portrait90,
        Landscape90
    };

    explicit MediumOrientationTriplet(eOrientation orientation);
    void setMediumOrientation(eOrientation value) { orientation_ = value; }
    eOrientation getMediumOrientation() const { return orientation_; }

private:
    void encode(ByteWriter& out) override;

    eOrientation orientation_;
};

}  // namespace wox::afp
