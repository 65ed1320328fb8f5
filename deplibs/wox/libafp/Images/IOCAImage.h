#pragma once

#include <cstdint>

#include "deplibs/wox/libafp/Images/IOCAFields.h"
#include "deplibs/wox/libafp/Neutral/Image.h"
#include "deplibs/wox/libafp/ObjectArea/ObjectAreaFields.h"

namespace wox::afp {

/// Wraps a finished IOCA image segment in MO:DCA, without looking into it. It is written once.
class IOCAImage : public Image, public ImageSpace {
public:
    using ColorSpace = ColorSpecificationTriplet::ColorSpace;
    using Image::Image;

    void setDescriptorPositionId(uint8_t value) { descriptorPositionId_ = value; }
    uint8_t getDescriptorPositionId() const { return descriptorPositionId_; }
    void setXoaSize(uint16_t value) { xAreaSize_ = value; }
    uint16_t getXoaSize() const { return xAreaSize_; }
    void setYoaSize(uint16_t value) { yAreaSize_ = value; }
    uint16_t getYoaSize() const { return yAreaSize_; }
    void setSizeType(uint8_t value) { sizeType_ = value; }
    uint8_t getSizeType() const { return sizeType_; }
    void setColorSpace(ColorSpace value) { colorSpace_ = value; }
    ColorSpace getColorSpace() const { return colorSpace_; }
    void setOAPosID(uint8_t value) { areaPositionId_ = value; }
    uint8_t getOAPosID() const { return areaPositionId_; }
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
    void setMappingOption(uint8_t value) { mappingOption_ = value; }
    uint8_t getMappingOption() const { return mappingOption_; }

    // Writing calls these four, in this order.
    int initialize() override;
    void addObjectEnvironmentGroup();
    void addImagePictureData();
    int finalize() override;

    int write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) override;

private:
    uint8_t descriptorPositionId_ = 0;
    uint16_t xAreaSize_ = 0, yAreaSize_ = 0;
    uint8_t sizeType_ = 0;
    ColorSpace colorSpace_ = ColorSpace::None;
    uint8_t areaPositionId_ = 0;
    Origin content_;
    uint8_t referenceSystem_ = 0;
    uint8_t mappingOption_ = 0;
};

}  // namespace wox::afp
