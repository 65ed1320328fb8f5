#pragma once

#include <cstdint>

#include "deplibs/wox/libafp/Fields/StructuredField.h"

namespace wox::afp {

class BeginImageObject : public MarkerField {
public:
    explicit BeginImageObject(const char* name);
};

class EndImageObject : public MarkerField {
public:
    explicit EndImageObject(const char* name);
};

/// The size of an IOCA image in its own points, and the function set that its data keep to.
class ImageSpace {
public:
    static constexpr uint8_t kBilevelFunctionSet = 0x0A, kNoFunctionSet = 0xFF;

    void setUnitBase(uint8_t value) { unitBase_ = value; }
    uint8_t getUnitBase() const { return unitBase_; }
    void setXResol(uint16_t value) { xResolution_ = value; }
    uint16_t getXResol() const { return xResolution_; }
    void setYResol(uint16_t value) { yResolution_ = value; }
    uint16_t getYResol() const { return yResolution_; }
    void setXSize(uint16_t value) { xSize_ = value; }
    uint16_t getXSize() const { return xSize_; }
    void setYSize(uint16_t value) { ySize_ = value; }
    uint16_t getYSize() const { return ySize_; }
    void setIOCA_FCNSET(uint8_t value) { functionSet_ = value; }
    uint8_t getIOCA_FCNSET() const { return functionSet_; }
    void setIDDFunctinSet(bool value) { logsColor_ = value; }
    bool getIDDFunctinSet() const { return logsColor_; }

private:
    uint8_t unitBase_ = 0;
    uint16_t xResolution_ = 0, yResolution_ = 0;
    uint16_t xSize_ = 0, ySize_ = 0;
    uint8_t functionSet_ = kNoFunctionSet;
    bool logsColor_ = false;
};

class ImageDataDescriptor : public StructuredField, public ImageSpace {
public:
    /// The colour is a standard OCA number, written for a bilevel image unless it is a default.
    explicit ImageDataDescriptor(const ImageSpace& space = {}, long color = 0);
    void setColor(long value) { color_ = value; }
    long getColor() const { return color_; }

private:
    void encode(ByteWriter& out) override;
    void logValues() const;

    long color_;
};

class ImagePictureData : public SplitDataField {
public:
    explicit ImagePictureData(woxByteSpan data = {});

private:
    void encodePiece(ByteWriter& out, woxByteSpan piece) override;
};

class MapImageObject : public StructuredField {
public:
    static constexpr uint8_t kNoMapping = 0xFF;

    explicit MapImageObject(uint8_t mappingOption);
    void setMapValue(uint8_t value) { mappingOption_ = value; }
    uint8_t getMapValue() const { return mappingOption_; }
    void addRepeatingGroup(TripletRepeatingGroup* group) { addGroup(group); }

private:
    void encode(ByteWriter& out) override;

    uint8_t mappingOption_;
};

}  // namespace wox::afp
