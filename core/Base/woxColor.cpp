#include "core/Base/woxColor.h"

#include <algorithm>
#include <cmath>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxText.h"

namespace {

constexpr woxStandardColor kStandardColors[woxColor::kTableSize] = {
    {woxOCAColor::Default, "Default", "default", {0, 0, 0}},
    {woxOCAColor::Blue, "Blue", "blue", {0, 0, 255}},
    {woxOCAColor::Red, "Red", "red", {255, 0, 0}},
    {woxOCAColor::Magenta, "Pink", "magenta", {255, 0, 255}},
    {woxOCAColor::Green, "Green", "green", {0, 255, 0}},
    {woxOCAColor::Cyan, "Cyan", "cyan", {0, 255, 255}},
    {woxOCAColor::Yellow, "Yellow", "yellow", {255, 255, 0}},
    {woxOCAColor::White, "White", "white", {255, 255, 255}},
    {woxOCAColor::Black, "Black", "black", {0, 0, 0}},
    {woxOCAColor::DarkBlue, "DarkBlue", "darkblue", {0, 0, 170}},
    {woxOCAColor::Orange, "Orange", "orange", {255, 128, 0}},
    {woxOCAColor::Purple, "Purple", "purple", {170, 0, 170}},
    {woxOCAColor::DarkGreen, "DarkGreen", "darkgreen", {0, 146, 0}},
    {woxOCAColor::DarkCyan, "DarkCyan", "darkcyan", {0, 146, 170}},
    {woxOCAColor::Mustard, "Mustard", "mustard", {196, 160, 32}},
    {woxOCAColor::Gray, "Gray", "gray", {131, 131, 131}},
    {woxOCAColor::Brown, "Brown", "brown", {144, 48, 0}},
    {woxOCAColor::Medium, "Medium", "medium", {255, 255, 255}},
};

uint8_t rounded(double level) {
    return static_cast<uint8_t>(level + 0.5);
}

double luminance(double red, double green, double blue) {
    return 0.299 * red + 0.587 * green + 0.114 * blue;
}

}  // namespace

std::span<const woxStandardColor, woxColor::kTableSize> woxColor::standardColors() {
    return kStandardColors;
}

const woxStandardColor& woxColor::standardColor(unsigned long ocaValue) {
    if (ocaValue <= woxOCAColor::Brown) return kStandardColors[ocaValue];
    if (ocaValue == woxOCAColor::Medium) return kStandardColors[kMediumSlot];
    if (ocaValue > woxOCAColor::DeviceDefault && ocaValue < woxOCAColor::PresentationDefault) {
        return kStandardColors[ocaValue - woxOCAColor::DeviceDefault];
    }
    return kStandardColors[woxOCAColor::Default];
}

void woxColor::setCMYK(uint8_t cyan, uint8_t magenta, uint8_t yellow, uint8_t black) {
    components_ = {cyan, magenta, yellow, black};
}

void woxColor::setHighlight(uint16_t number, uint8_t coverage, uint8_t shading) {
    components_ = {0, 0, coverage, shading};
    storeLittleEndian<2>(&components_[0], number);
}

void woxColor::setCIELab(uint8_t lightness, int8_t a, int8_t b) {
    components_ = {0, lightness, static_cast<uint8_t>(a), static_cast<uint8_t>(b)};
}

void woxColor::setSOCA(uint16_t value) {
    components_ = {};
    storeLittleEndian<2>(&components_[2], value);
}

void woxColor::setYCbCr(uint8_t y, int8_t cb, int8_t cr) {
    components_ = {components_[0], y, static_cast<uint8_t>(cb), static_cast<uint8_t>(cr)};
}

uint32_t woxColor::word() const {
    return loadLittleEndian<uint32_t>(components_.data());
}

void woxColor::evaluateToleranceRange(uint8_t tolerance) {
    if (space_ != ColorSpace::RGB && space_ != ColorSpace::CMYK) return;
    for (size_t i = firstComponent(); i < components_.size(); ++i) {
        lowerBounds_[i] = static_cast<uint8_t>(std::max(components_[i] - tolerance, 0));
        upperBounds_[i] = static_cast<uint8_t>(std::min(components_[i] + tolerance, 255));
    }
}

bool woxColor::matches(const Components& value, bool withinTolerance) const {
    const Components& lower = withinTolerance ? lowerBounds_ : components_;
    const Components& upper = withinTolerance ? upperBounds_ : components_;
    for (size_t i = firstComponent(); i < value.size(); ++i) {
        if (value[i] < lower[i] || value[i] > upper[i]) return false;
    }
    return true;
}

bool woxColor::doesRGBMatch(uint8_t red, uint8_t green, uint8_t blue, bool withinTolerance) const {
    return space_ == ColorSpace::RGB && matches({0, red, green, blue}, withinTolerance);
}

bool woxColor::doesCMYKMatch(uint8_t cyan, uint8_t magenta, uint8_t yellow, uint8_t black, bool withinTolerance) const {
    if (space_ == ColorSpace::CMYK) return matches({cyan, magenta, yellow, black}, withinTolerance);
    const woxRGB converted = CMYK2RGB(woxCMYK{cyan, magenta, yellow, black});
    return doesRGBMatch(converted.red, converted.green, converted.blue, true);
}

uint16_t woxColor::getSpotColorValue() const {
    for (const woxStandardColor& standard : kStandardColors) {
        if (equalsIgnoringCase(name_.view(), standard.spotName)) return standard.value;
    }
    return woxOCAColor::Default;
}

woxRGB woxColor::CMYK2RGB(woxCMYK color) {
    const double black = color.black / 255.0;
    const auto light = [black](uint8_t ink) { return rounded(255 * (1 - (ink / 255.0 * (1 - black) + black))); };
    return {light(color.cyan), light(color.magenta), light(color.yellow)};
}

uint8_t woxColor::CMYK2GS(woxCMYK color) {
    const double ink = luminance(color.cyan, color.magenta, color.yellow) + color.black;
    return rounded(std::max(255 - ink, 0.0));
}

uint8_t woxColor::RGB2GS(woxRGB color) {
    return rounded(0.3 * color.red + 0.59 * color.green + 0.11 * color.blue);
}

unsigned long woxColor::HIGHLIGHT2RGB(unsigned long rgb, uint8_t coverage) {
    const woxRGB color = woxRGB::unpack(rgb);
    if (coverage < 1 || coverage >= 100) return color.pack();
    const auto tinted = [uncovered = static_cast<float>(100 - coverage)](uint8_t level) {
        const float fraction = static_cast<float>(level) / 255;
        return static_cast<uint8_t>(255 * (fraction + (1 - fraction) * uncovered / 100));
    };
    return woxRGB{tinted(color.red), tinted(color.green), tinted(color.blue)}.pack();
}

woxColor::XYZ woxColor::CIELAB2XYZ(uint8_t lightness, int8_t a, int8_t b) {
    const auto expanded = [](double f) { return f >= 6.0 / 29 ? f * f * f : (f - 16.0 / 116) / 7.787; };
    const double fy = (lightness + 16.0) / 116;
    return {95.047 * expanded(a / 500.0 + fy), 100 * expanded(fy), 108.883 * expanded(fy - b / 200.0)};
}

woxRGB woxColor::XYZ2RGB(XYZ color) {
    const auto encoded = [](double linear) {
        const double level = linear > 0.0031308 ? 1.055 * std::pow(linear, 1 / 2.4) - 0.055 : 12.92 * linear;
        return static_cast<uint8_t>(255 * std::clamp(level, 0.0, 1.0));
    };
    const double x = color.x / 100;
    const double y = color.y / 100;
    const double z = color.z / 100;
    return {encoded(3.2406 * x - 1.5372 * y - 0.4986 * z), encoded(-0.9689 * x + 1.8758 * y + 0.0415 * z),
            encoded(0.0557 * x - 0.2040 * y + 1.0570 * z)};
}

uint8_t woxColor::CIELAB2GS(uint8_t lightness, int8_t a, int8_t b) {
    const woxRGB color = CIELAB2RGB(lightness, a, b);
    return rounded(luminance(color.red, color.green, color.blue));
}
