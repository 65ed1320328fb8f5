#include <cmath>
#include <cstdlib>
#include <limits>
#include <span>

#include "core/Base/woxColor.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"

namespace {

std::span<woxColor* const> slotsOf(woxColor* const* table) {
    return {table, table ? woxColor::kTableSize : 0};
}

/// Magenta goes by two names; for every other colour they are the same.
const woxStandardColor* standardColorNamed(const char* name) {
    for (const woxStandardColor& standard : woxColor::standardColors()) {
        if (equalsIgnoringCase(standard.name, orEmpty(name)) || equalsIgnoringCase(standard.spotName, orEmpty(name))) {
            return &standard;
        }
    }
    return nullptr;
}

bool isShadeOf(const woxColor& gray, woxRGB color) {
    return std::abs(color.green - color.red) <= gray.getTolerance() &&
           std::abs(color.blue - color.red) <= gray.getTolerance() && color.red >= gray.getMinShadingValue() &&
           color.red <= gray.getMaxShadingValue();
}

int squaredDistance(woxRGB a, woxRGB b) {
    const auto squared = [](int difference) { return difference * difference; };
    return squared(a.red - b.red) + squared(a.green - b.green) + squared(a.blue - b.blue);
}

}  // namespace

unsigned long woxUtils::toRGB(const woxIni& settings, woxColorSpace space, unsigned long value) {
    if (space != woxColorSpace::SOCA) return value;
    const woxStandardColor& standard = woxColor::standardColor(value);
    const woxColor* const configured = settings.getAFPColor(standard.name);
    return (configured ? configured->rgb() : standard.rgb).pack();
}

bool woxUtils::doesAFPSOCAColorExist(const woxIni& settings, unsigned long value, woxColorSpace space,
                                     unsigned long* ocaValue) {
    if (space == woxColorSpace::SOCA) {
        *ocaValue = value;
        return true;
    }
    if (space != woxColorSpace::RGB) return false;

    const woxRGB color = woxRGB::unpack(value);
    for (const auto& configured : settings.getAFPColorList()) {
        if (configured->rgb() != color) continue;
        if (const woxStandardColor* standard = standardColorNamed(configured->getName())) *ocaValue = standard->value;
        return true;
    }
    for (const woxStandardColor& standard : woxColor::standardColors()) {
        if (standard.rgb != color) continue;
        *ocaValue = standard.value;
        return true;
    }
    return false;
}

bool woxUtils::isSOCAColor(const woxIni& settings, woxColorSpace space, unsigned long value, bool withinTolerance) {
    switch (space) {
    case woxColorSpace::SOCA: return true;
    case woxColorSpace::RGB:
        return getSpotColorFromRGB(settings.getAFPColorTable(), woxRGB::unpack(value), withinTolerance) != nullptr;
    case woxColorSpace::CMYK:
        return getSpotColorFromCMYK(settings.getAFPColorTable(), woxCMYK::unpack(value), withinTolerance) != nullptr;
    default: return false;
    }
}

woxColor* woxUtils::getSpotColorFromRGB(woxColor* const* table, woxRGB color, bool withinTolerance) {
    for (woxColor* slot : slotsOf(table)) {
        if (slot && slot->doesRGBMatch(color.red, color.green, color.blue, withinTolerance)) return slot;
    }
    return nullptr;
}

woxColor* woxUtils::getSpotColorFromCMYK(woxColor* const* table, woxCMYK color, bool withinTolerance) {
    for (woxColor* slot : slotsOf(table)) {
        if (slot && slot->doesCMYKMatch(color.cyan, color.magenta, color.yellow, color.black, withinTolerance)) {
            return slot;
        }
    }
    return nullptr;
}

woxColor* woxUtils::getNearestSOCAColorFromRGB(woxColor* const* table, woxRGB color, double* distance) {
    if (!table) return nullptr;
    if (woxColor* gray = table[woxColor::kGraySlot]; gray && isShadeOf(*gray, color)) return gray;

    woxColor* nearest = nullptr;
    int least = std::numeric_limits<int>::max();
    for (woxColor* slot : slotsOf(table)) {
        if (!slot) continue;
        if (const int squared = squaredDistance(slot->rgb(), color); squared < least) {
            least = squared;
            nearest = slot;
        }
    }
    if (nearest && distance) *distance = std::sqrt(least);
    return nearest;
}

woxColor* woxUtils::getNearestSOCAColorFromCMYK(woxColor* const* table, woxCMYK color, double* distance) {
    return getNearestSOCAColorFromRGB(table, woxColor::CMYK2RGB(color), distance);
}

bool woxUtils::isWhite(woxColorSpace space, unsigned long value) {
    switch (space) {
    case woxColorSpace::RGB: return value == kWhiteRGB;
    case woxColorSpace::CMYK: return value == kWhiteCMYK;
    case woxColorSpace::SOCA: return value == woxOCAColor::White;
    default: return false;
    }
}

bool woxUtils::isMediumColor(woxColorSpace space, unsigned long value) {
    return value == (space == woxColorSpace::CMYK ? kWhiteCMYK : kWhiteRGB);
}
