#pragma once

#include <cstdint>

#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libafp/Triplets/Triplet.h"

namespace wox::afp {

/// Page Overlay Conditional Processing.
class POCPTriplet : public Triplet {
public:
    enum class OverlayType : uint8_t {};

    explicit POCPTriplet(OverlayType type = {});
    void init();
    void setOverlayType(OverlayType value) { type_ = value; }
    OverlayType getOverlayType() const { return type_; }
    void setLevel(uint8_t value) { level_ = value; }
    uint8_t getLevel() const { return level_; }

private:
    void encode(ByteWriter& out) override { out.u8(type_).u8(level_); }

    OverlayType type_;
    uint8_t level_;
};

/// Resource Object Include: a page segment or overlay, placed relative to a line.
class ROITriplet : public Triplet {
public:
    enum ObjectType : uint8_t { PageSegment = 0x5F, Overlay = 0xDF };
    static constexpr uint16_t kNoOrientation = 0xFFFF;

    ROITriplet();
    void setObjectName(const char* name) { name_ = name; }
    const char* getObjectName() const { return name_.get(); }
    void setObjectType(uint8_t value) { objectType_ = value; }
    uint8_t getObjectType() const { return objectType_; }
    void setRelativeIAxisOffset(int16_t value) { inlineOffset_ = value; }
    int16_t getRelativeIAxisOffset() const { return inlineOffset_; }
    void setRelativeBAxisOffset(int16_t value) { baselineOffset_ = value; }
    int16_t getRelativeBAxisOffset() const { return baselineOffset_; }
    void setObjectOrientation(uint16_t value) { orientation_ = value; }
    uint16_t getObjectOrientation() const { return orientation_; }

private:
    uint8_t currentLength() const override;
    void encode(ByteWriter& out) override;

    uint8_t objectType_ = 0;
    woxNullableText name_;
    int16_t inlineOffset_ = 0, baselineOffset_ = 0;
    uint16_t orientation_ = kNoOrientation;
};

/// Page Count Control.
class PCCTriplet : public Triplet {
public:
    enum class eCountControl : uint8_t { Unset = 0xFF };

    PCCTriplet();
    void setPageNumber(uint16_t value) { pageNumber_ = value; }
    uint16_t getPageNumber() const { return pageNumber_; }
    void setCountControl(eCountControl value) { control_ = value; }
    eCountControl getCountControl() const { return control_; }
    void setCountFlags(uint8_t value) { flags_ = value; }
    uint8_t getCountFlags() const { return flags_; }

private:
    void encode(ByteWriter& out) override;

    uint16_t pageNumber_ = 0;
    eCountControl control_ = eCountControl::Unset;
    uint8_t flags_ = 0;
};

/// Margin Definition.
class MDTriplet : public Triplet {
public:
    MDTriplet();
    void setTextOrientation(uint32_t value) { orientation_ = value; }
    uint32_t getTextOrientation() const { return orientation_; }
    void setLeftMargin(uint16_t value) { left_ = value; }
    uint16_t getLeftMargin() const { return left_; }
    void setTopMargin(uint16_t value) { top_ = value; }
    uint16_t getTopMargin() const { return top_; }
    void setRightMargin(uint16_t value) { right_ = value; }
    uint16_t getRightMargin() const { return right_; }
    void setBottomMargin(uint16_t value) { bottom_ = value; }
    uint16_t getBottomMargin() const { return bottom_; }

private:
    void encode(ByteWriter& out) override;

    uint32_t orientation_ = 0;
    uint16_t left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

}  // namespace wox::afp
