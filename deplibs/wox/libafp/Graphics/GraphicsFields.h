#pragma once

#include <cstdint>

#include "deplibs/wox/libafp/Fields/StructuredField.h"

namespace wox::afp {

class GOCAOrder;

/// What a Graphics Data Descriptor consists of.
class ControlInstruction : public SelfIdentifyingParameter {
protected:
    using SelfIdentifyingParameter::SelfIdentifyingParameter;
};

/// The part of the drawing's own space that is shown, and its units.
struct GraphicsWindow {
    uint8_t pictureFrameSize = 0;
    uint8_t unitBase = 0;
    uint16_t xResolution = 0, yResolution = 0, imageResolution = 0;
    int16_t left = 0, right = 0, bottom = 0, top = 0;
    uint8_t flags = 0;
};

/// Window Specification.
class WSControlInstruction : public ControlInstruction {
public:
    explicit WSControlInstruction(const GraphicsWindow& window);
    void setPictureFrameSize(uint8_t value) { window_.pictureFrameSize = value; }
    uint8_t getPictureFrameSize() const { return window_.pictureFrameSize; }
    void setUnitBase(uint8_t value) { window_.unitBase = value; }
    uint8_t getUnitBase() const { return window_.unitBase; }
    void setXResolution(uint16_t value) { window_.xResolution = value; }
    uint16_t getXResolution() const { return window_.xResolution; }
    void setYResolution(uint16_t value) { window_.yResolution = value; }
    uint16_t getYResolution() const { return window_.yResolution; }
    void setImageXYResolution(uint16_t value) { window_.imageResolution = value; }
    uint16_t getImageXYResolution() const { return window_.imageResolution; }
    void setLeftEdgeOfWindow(int16_t value) { window_.left = value; }
    int16_t getLeftEdgeOfWindow() const { return window_.left; }
    void setRightEdgeOfWindow(int16_t value) { window_.right = value; }
    int16_t getRightEdgeOfWindow() const { return window_.right; }
    void setBottomEdgeOfWindow(int16_t value) { window_.bottom = value; }
    int16_t getBottomEdgeOfWindow() const { return window_.bottom; }
    void setTopEdgeOfWindow(int16_t value) { window_.top = value; }
    int16_t getTopEdgeOfWindow() const { return window_.top; }
    uint8_t evaluateLength() override { return length_ = 20; }

private:
    void encode(ByteWriter& out) override;

    GraphicsWindow window_;
};

/// Drawing Order Subset.
class DOSControlInstruction : public ControlInstruction {
public:
    DOSControlInstruction();
    void setProcessSpecifier(uint8_t value) { processSpecifier_ = value; }
    uint8_t getProcessSpecifier() const { return processSpecifier_; }
    void setSubsetLevel(uint8_t value) { subsetLevel_ = value; }
    uint8_t getSubsetLevel() const { return subsetLevel_; }
    void setVersion(uint8_t value) { version_ = value; }
    uint8_t getVersion() const { return version_; }
    void setFieldLength(uint8_t value) { fieldLength_ = value; }
    uint8_t getFieldLength() const { return fieldLength_; }
    void setCoordinateFormat(uint8_t value) { coordinateFormat_ = value; }
    uint8_t getCoordinateFormat() const { return coordinateFormat_; }
    uint8_t evaluateLength() override { return length_ = 9; }

private:
    void encode(ByteWriter& out) override;

    uint8_t processSpecifier_ = 0xB0;
    uint8_t subsetLevel_ = 2;
    uint8_t version_ = 0;
    uint8_t fieldLength_ = 1;
    uint8_t coordinateFormat_ = 0;
};

class GraphicsDataDescriptor : public ListField {
public:
    GraphicsDataDescriptor();
    void addControlInstruction(ControlInstruction* instruction);
};

class GraphicsData : public ListField {
public:
    GraphicsData();
    void addOrder(GOCAOrder* order);
    void setOrderCount(int value) { orderCount_ = value; }
    int getOrderCount() const { return orderCount_; }

private:
    int orderCount_ = 0;
};

class BeginGraphicsObject : public MarkerField {
public:
    explicit BeginGraphicsObject(const char* name);
};

class EndGraphicsObject : public MarkerField {
public:
    explicit EndGraphicsObject(const char* name);
};

}  // namespace wox::afp
