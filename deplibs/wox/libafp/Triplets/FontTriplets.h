#pragma once

#include <cstdint>

#include "deplibs/wox/libafp/Triplets/Triplet.h"

namespace wox::afp {

/// Font Descriptor Specification. It is short unless the font is an outline font or the output is IS/2.
class FDSTriplet : public Triplet {
public:
    enum class CharStrokeThickness : uint8_t {
        NotSpecified,
        UltraLight,
        ExtraLight,
        Light,
        SemiLight,
        Medium,
        SemiBold,
        Bold,
        ExtraBold,
        UltraBold
    };
    enum class W2HRatio : uint8_t {
        NotSpecified,
        UltraCondensed,
        ExtraCondensed,
        Condensed,
        SemiCondensed,
        Medium,
        SemiExpanded,
        Expanded,
        ExtraExpanded,
        UltraExpanded
    };
    struct Design {
        bool italic = false, underscored = false, hollow = false, overstruck = false, proportional = false,
             kerned = false;
    };

    /// Sizes are in 1440ths of an inch.
    explicit FDSTriplet(uint16_t height = 0, uint16_t width = 0, uint8_t designFlags = 0,
                        CharStrokeThickness weight = CharStrokeThickness::Medium, W2HRatio ratio = W2HRatio::Medium);
    FDSTriplet(uint16_t height, uint16_t width, const Design& design, CharStrokeThickness weight, W2HRatio ratio);

    void setCharacterStrokeThickness(CharStrokeThickness value) { weight_ = value; }
    CharStrokeThickness getCharacterStrokeThickness() const { return weight_; }
    void setCharacterWidthToHeightRatio(W2HRatio value) { ratio_ = value; }
    W2HRatio getCharacterWidthToHeightRatio() const { return ratio_; }
    void setHeight(uint16_t value) { height_ = value; }
    uint16_t getHeight() const { return height_; }
    void setWidth(uint16_t value) { width_ = value; }
    uint16_t getWidth() const { return width_; }
    void setDescriptorFlags(uint8_t value) { designFlags_ = value; }
    uint8_t getDescriptorFlags() const { return designFlags_; }
    void setOutlineFont(bool value) { outline_ = value; }
    bool getOutlineFont() const { return outline_; }
    void setTransForm(bool on) { transform_ = on; }
    bool getTransform() const { return transform_; }

private:
    uint8_t currentLength() const override;
    void encode(ByteWriter& out) override;

    uint16_t height_, width_;
    uint8_t designFlags_;
    CharStrokeThickness weight_;
    W2HRatio ratio_;
    bool outline_ = false;
    bool transform_ = false;
};

/// Extension Font.
class EFTTriplet : public Triplet {
public:
    explicit EFTTriplet(uint16_t gcsgid = 0);
    void setGraphicCharacterSetGID(uint16_t value) { gcsgid_ = value; }
    uint16_t getGraphicCharacterSetGID() const { return gcsgid_; }

private:
    void encode(ByteWriter& out) override { out.u16(gcsgid_); }

    uint16_t gcsgid_;
};

}  // namespace wox::afp
