#include "core/Builder/AFP/woxAFPColors.h"

#include "core/Base/woxColor.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/AFP/woxAFPPageContext.h"
#include "core/DataStructures/Content/woxGraphicObject.h"

namespace {

using Space = wox::Drawable::ColorSpace;

}  // namespace

woxAFPColors::woxAFPColors(woxAFPPageContext& context) : context_(context), ini_(context.ini), log_(context.log) {}

unsigned long woxAFPColors::greyOf(woxColorSpace space, unsigned long value) {
    uint8_t level = 0;
    switch (space) {
    case woxColorSpace::RGB: level = woxColor::RGB2GS(value); break;
    case woxColorSpace::CMYK: level = woxColor::CMYK2GS(value); break;
    case woxColorSpace::Highlight: level = woxColor::HIGHLIGHT2GS(value); break;
    case woxColorSpace::CIELab: level = woxColor::CIELAB2GS(value); break;
    default: break;
    }
    return level * 0x010101UL;
}

int16_t woxAFPColors::monochrome(int16_t oca) const {
    if (ini_.isColor() || oca == woxOCAColor::White || oca == woxOCAColor::Gray) return oca;
    return woxOCAColor::Black;
}

int woxAFPColors::nearestTableColor(woxColorSpace space, unsigned long value, const char* kind) {
    woxColor* const* table = ini_.getAFPColorTable();
    woxColor* found = nullptr;
    double distance = 0;
    if (table && space == woxColorSpace::CMYK) {
        found = woxUtils::getNearestSOCAColorFromCMYK(table, woxCMYK::unpack(value), &distance);
    } else if (table && space == woxColorSpace::RGB) {
        found = woxUtils::getNearestSOCAColorFromRGB(table, woxRGB::unpack(value), &distance);
    }
    if (found) return found->getSpotColorValue();
    if (log_.wants(LogFlag::Detail)) {
        log_.log("Warning! Color (0x%08X) of %s, does not match with any IBM SOCA color values. Using black color. ",
                 static_cast<unsigned>(value), kind);
    }
    return woxOCAColor::Black;
}

namespace {

/// A highlight or CIELab colour as RGB, the way the nearest standard colour is looked for.
unsigned long rgbForMatching(const woxIni& settings, const woxGraphicObject& object, woxColorSpace space,
                             unsigned long value) {
    switch (space) {
    case woxColorSpace::Highlight:
        return woxColor::HIGHLIGHT2RGB(woxUtils::toRGB(settings, woxColorSpace::SOCA, value),
                                       object.getColorPercentage());
    case woxColorSpace::CIELab: return woxColor::CIELAB2RGB(value);
    case woxColorSpace::CMYK: return woxColor::CMYK2RGB(value);
    default: return value;
    }
}

_woxAFPColor standardColor(unsigned long value) {
    return {Space::StandardOCA, value};
}

/// A standard colour without colour output: white and grey stay, any other becomes black.
_woxAFPColor lightOrBlack(unsigned long value) {
    return value == woxOCAColor::White || value == woxOCAColor::Gray ? standardColor(value)
                                                                     : standardColor(woxOCAColor::Black);
}

/// A colour judged as the RGB value it stands for, without colour output: white, grey where the output has greys,
/// else black.
_woxAFPColor standardGreyOf(unsigned long rgb, bool bilevel) {
    const bool grey =
        rgb != 0 && !bilevel && (rgb & 0xFF) == ((rgb >> 8) & 0xFF) && (rgb & 0xFF) == ((rgb >> 16) & 0xFF);
    if (rgb == 0xFFFFFF) return standardColor(woxOCAColor::White);
    return standardColor(grey ? woxOCAColor::Gray : woxOCAColor::Black);
}

}  // namespace

_woxAFPColor woxAFPColors::evaluate(const woxGraphicObject& object) {
    const woxColorSpace space = object.getFGColorSpace();
    const auto c = static_cast<unsigned long>(object.getForeColor());
    const bool known = space >= woxColorSpace::None && space <= woxColorSpace::SOCA;
    _woxAFPColor result;
    if (!known) {
        result = {Space::None, c};
    } else if (context_.complianceLevel == woxAFPVisitor::ComplianceLevel::ModcaP) {
        result = presentationColorOf(space, c);
    } else {
        result = interchangeColorOf(object, space, c);
    }
    if (context_.wantsGeneral()) {
        context_.visitor.logIPColorSpace(&object);
        context_.visitor.logOPColorSpace(static_cast<woxColorSpace>(result.space), result.value);
    }
    return result;
}

_woxAFPColor woxAFPColors::presentationColorOf(woxColorSpace space, unsigned long c) const {
    const bool color = ini_.isColor();
    if (space == woxColorSpace::SOCA) return color ? standardColor(c) : lightOrBlack(c);
    if (space == woxColorSpace::None || color) return {static_cast<Space>(space), c};
    if (ini_.getFormatType() != woxIni::kFormatTypeBW) return {Space::RGB, greyOf(space, c)};
    if (space == woxColorSpace::RGB)
        return c == 0xFFFFFF ? _woxAFPColor{Space::RGB, c} : standardColor(woxOCAColor::Black);
    return c == 0 ? _woxAFPColor{static_cast<Space>(space), 0} : standardColor(woxOCAColor::Black);
}

// Without standard colours enabled, the interchange sets write the presentation device's default for a colour of any
// space.
_woxAFPColor woxAFPColors::interchangeColorOf(const woxGraphicObject& object, woxColorSpace space, unsigned long c) {
    const bool color = ini_.isColor();
    const bool soca = ini_.isIS2SOCAColorEnabled();
    const bool is2 = context_.complianceLevel == woxAFPVisitor::ComplianceLevel::ModcaIS2;
    woxColorSpace effective = space;
    if (!soca) {
        if (space == woxColorSpace::None) {
            effective = woxColorSpace::None;
        } else if (space == woxColorSpace::RGB || space == woxColorSpace::CMYK) {
            effective = woxColorSpace::Gray;  // marks the device default below
        } else {
            effective = woxColorSpace::SOCA;
            c = woxOCAColor::PresentationDefault;
        }
    }
    _woxAFPColor result;
    if (effective == woxColorSpace::Gray) {
        result = standardColor(woxOCAColor::PresentationDefault);
    } else if (effective == woxColorSpace::None) {
        result = standardColor(!soca && is2 ? woxOCAColor::PresentationDefault : woxOCAColor::Black);
    } else if (effective == woxColorSpace::SOCA) {
        result = color ? standardColor(c) : lightOrBlack(c);
    } else if (!color) {
        result =
            standardGreyOf(rgbForMatching(ini_, object, effective, c), ini_.getFormatType() == woxIni::kFormatTypeBW);
    } else if (ini_.isIS2AllowFullRangeOfColorsForPTOCA() && object.getType() == GraphObjectType::Line) {
        result = {static_cast<Space>(effective), c};
    } else if (effective == woxColorSpace::CMYK) {
        result = standardColor(static_cast<unsigned long>(nearestTableColor(woxColorSpace::CMYK, c, "object")));
    } else {
        result = standardColor(static_cast<unsigned long>(
            nearestTableColor(woxColorSpace::RGB, rgbForMatching(ini_, object, effective, c), "object")));
    }
    if (is2 && soca && !ini_.isIS2AllowFullRangeOfColorsForPTOCA() && result.space == Space::StandardOCA &&
        result.value == woxOCAColor::White) {
        result.value = woxOCAColor::Medium;
    }
    return result;
}
