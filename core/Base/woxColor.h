#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/Base/woxColorSpace.h"
#include "deplibs/wox/common/woxNullableText.h"

/// What a standard OCA value is called, and how it looks unless the configuration says otherwise.
struct woxStandardColor {
    woxOCAColor::Value value;
    const char* name;      ///< Looked up in the configuration's colour list.
    const char* spotName;  ///< Recognised by `woxColor::getSpotColorValue`.
    woxRGB rgb;
};

/// A named colour with the range of values that match it, and the conversions between colour spaces.
class woxColor {
public:
    using ColorSpace = woxColorSpace;

    /// The AFP colour table has the standard OCA values 0 to 16 in the slots of those numbers, then Medium.
    static constexpr size_t kTableSize = 18;
    static constexpr size_t kGraySlot = woxOCAColor::Gray;
    static constexpr size_t kMediumSlot = 17;

    /// In the order of the AFP colour table.
    static std::span<const woxStandardColor, kTableSize> standardColors();
    /// The default colour for a value that is no standard one.
    static const woxStandardColor& standardColor(unsigned long ocaValue);

    void setName(const char* name) { name_ = name; }
    const char* getName() const { return name_.get(); }
    void setColorSpace(ColorSpace space) { space_ = space; }
    ColorSpace getColorSpace() const { return space_; }
    void setTolerance(int tolerance) { tolerance_ = tolerance; }
    int getTolerance() const { return tolerance_; }
    void setMinShadingValue(int value) { minShading_ = value; }
    int getMinShadingValue() const { return minShading_; }
    void setMaxShadingValue(int value) { maxShading_ = value; }
    int getMaxShadingValue() const { return maxShading_; }

    // The setters fill the four bytes of one component word and leave the colour space alone.
    void setRGB(uint8_t red, uint8_t green, uint8_t blue) { components_ = {0, red, green, blue}; }
    void setCMYK(uint8_t cyan, uint8_t magenta, uint8_t yellow, uint8_t black);
    void setHighlight(uint16_t number, uint8_t coverage, uint8_t shading);
    void setCIELab(uint8_t lightness, int8_t a, int8_t b);
    void setSOCA(uint16_t value);
    void setYCbCr(uint8_t y, int8_t cb, int8_t cr);
    void setYCrCb(uint8_t y, int8_t cr, int8_t cb) { setYCbCr(y, cr, cb); }

    // All of these give the component word, which is not a packed colour value: red is its second-lowest byte.
    uint32_t getRGB() const { return word(); }
    uint32_t getCMYK() const { return word(); }
    uint32_t getHighlight() const { return word(); }
    uint32_t getCIELab() const { return word(); }
    uint32_t getSOCA() const { return word(); }
    uint32_t getYCbCr() const { return word(); }
    uint32_t getYCrCb() const { return word(); }

    /// What `setRGB` was given.
    woxRGB rgb() const { return {components_[1], components_[2], components_[3]}; }

    /// Sets the range that matches within tolerance. Call it after the components and the colour space are set.
    void evaluateToleranceRange(uint8_t tolerance);
    bool doesRGBMatch(uint8_t red, uint8_t green, uint8_t blue, bool withinTolerance) const;
    /// An RGB colour always matches within tolerance, since the conversion rounds.
    bool doesCMYKMatch(uint8_t cyan, uint8_t magenta, uint8_t yellow, uint8_t black, bool withinTolerance) const;
    /// The standard OCA value of the colour's name; 0 for any other name.
    uint16_t getSpotColorValue() const;

    static woxRGB CMYK2RGB(woxCMYK color);
    static unsigned long CMYK2RGB(unsigned long cmyk) { return CMYK2RGB(woxCMYK::unpack(cmyk)).pack(); }
    static uint8_t CMYK2GS(woxCMYK color);
    static uint8_t CMYK2GS(unsigned long cmyk) { return CMYK2GS(woxCMYK::unpack(cmyk)); }
    static uint8_t RGB2GS(woxRGB color);
    static uint8_t RGB2GS(unsigned long rgb) { return RGB2GS(woxRGB::unpack(rgb)); }

    /// Tints a packed RGB value towards white. A coverage outside 1 to 100 per cent leaves it as it is.
    static unsigned long HIGHLIGHT2RGB(unsigned long rgb, uint8_t coverage);
    /// A highlight colour depends on the printer, so it has no grey level but black.
    static uint8_t HIGHLIGHT2GS(unsigned long /*highlight*/) { return 0; }

    struct XYZ {
        double x, y, z;
    };
    /// With the D65 white point.
    static XYZ CIELAB2XYZ(uint8_t lightness, int8_t a, int8_t b);
    /// To sRGB; what lies outside its gamut is clamped.
    static woxRGB XYZ2RGB(XYZ color);
    static woxRGB CIELAB2RGB(uint8_t lightness, int8_t a, int8_t b) { return XYZ2RGB(CIELAB2XYZ(lightness, a, b)); }
    static uint8_t CIELAB2GS(uint8_t lightness, int8_t a, int8_t b);
    // No parser supplies the components of a packed CIELab value, so every one is black.
    static unsigned long CIELAB2RGB(unsigned long /*lab*/) { return kBlackRGB; }
    static uint8_t CIELAB2GS(unsigned long /*lab*/) { return 0; }

private:
    using Components = std::array<uint8_t, 4>;

    uint32_t word() const;
    size_t firstComponent() const { return space_ == ColorSpace::RGB ? 1 : 0; }
    bool matches(const Components& value, bool withinTolerance) const;

    woxNullableText name_;
    ColorSpace space_ = ColorSpace::None;
    Components components_{};
    Components lowerBounds_{};
    Components upperBounds_{};
    int minShading_ = 0;
    int maxShading_ = 0;
    int tolerance_ = 0;
};
