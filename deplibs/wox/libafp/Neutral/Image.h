#pragma once

#include <cstdint>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libafp/General/Utils.h"
#include "deplibs/wox/libafp/Neutral/Container.h"

namespace wox {

/// What every image object has, whatever its MO:DCA form. It keeps a copy of the data.
class Image : public Container {
public:
    struct Geometry {
        uint16_t xPosition = 0, yPosition = 0;
        uint8_t xUnitBase = 0, yUnitBase = 0;
        uint16_t xUnits = 0, yUnits = 0;
        uint16_t xRotation = 0, yRotation = 0;
    };

    Image() = default;
    Image(const char* name, woxByteSpan data, const Geometry& geometry) : geometry_(geometry) {
        setName(name);
        setData(data);
    }

    void setName(const char* name) { name_ = Utils::copyName(name); }
    const char* getName() const { return name_.get(); }
    /// Empty data change nothing.
    void setData(woxByteSpan data) {
        if (!data.empty()) data_ = woxBytes(data.begin(), data.end());
    }
    woxByteSpan getData() const { return data_; }
    size_t getDataLength() const { return data_.size(); }

    const Geometry& getGeometry() const { return geometry_; }
    void setColor(long value) {
        _ao_logDebugInfoVA("wox::Image::setColor( %d )", static_cast<int>(value));
        color_ = value;
    }
    long getColor() const { return color_; }
    void setXPosition(uint16_t value) {
        _ao_logDebugInfoVA("wox::Image::setXPosition( %d )", value);
        geometry_.xPosition = value;
    }
    uint16_t getXPosition() const { return geometry_.xPosition; }
    void setYPosition(uint16_t value) {
        _ao_logDebugInfoVA("wox::Image::setYPosition( %d )", value);
        geometry_.yPosition = value;
    }
    uint16_t getYPosition() const { return geometry_.yPosition; }
    void setXUnitBase(uint8_t value) { geometry_.xUnitBase = value; }
    uint8_t getXUnitBase() const { return geometry_.xUnitBase; }
    void setYUnitBase(uint8_t value) { geometry_.yUnitBase = value; }
    uint8_t getYUnitBase() const { return geometry_.yUnitBase; }
    void setXUnit(uint16_t value) { geometry_.xUnits = value; }
    uint16_t getXUnit() const { return geometry_.xUnits; }
    void setYUnit(uint16_t value) { geometry_.yUnits = value; }
    uint16_t getYUnit() const { return geometry_.yUnits; }
    void setXRotation(uint16_t value) { geometry_.xRotation = value; }
    uint16_t getXRotation() const { return geometry_.xRotation; }
    void setYRotation(uint16_t value) { geometry_.yRotation = value; }
    uint16_t getYRotation() const { return geometry_.yRotation; }

    int write(DataStream*, WriteMode, ResumePoint) override {
        _ao_logDebugInfo("wox::Image::write()");
        return kDone;
    }

private:
    woxNullableText name_;
    woxBytes data_;
    long color_ = 0;
    Geometry geometry_{};
};

}  // namespace wox
