#include "core/Builder/AFP/woxAFPColors.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "core/Base/woxColor.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/AFP/woxAFPPageContext.h"
#include "core/DataStructures/Content/woxGraphicObject.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxModcaIds.h"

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

// Objects passed through

namespace {

/// A field as the input parser keeps it: its length, identifier, flags and sequence number, then its data.
constexpr size_t kStoredIntroducerSize = 8;

FieldId idOf(const woxBytes& stored) {
    return static_cast<FieldId>(stored[2] << 16 | stored[3] << 8 | stored[4]);
}

/// Where the data of a kept field begins: after its extension, where it has one.
size_t dataStartOf(const woxBytes& stored) {
    size_t start = kStoredIntroducerSize;
    if ((stored[5] & kFieldExtensionFlag) != 0 && stored.size() > start) start += stored[start];
    return std::min(start, stored.size());
}

/// A standard colour without colour output, as `monochrome` has it; the defaults and the colour of the medium, which
/// name no hue, stay.
uint16_t monochromeOCA(uint16_t oca) {
    switch (oca) {
    case woxOCAColor::Default:
    case woxOCAColor::White:
    case woxOCAColor::Black:
    case woxOCAColor::Gray:
    case woxOCAColor::DeviceDefault:
    case woxOCAColor::PresentationDefault:
    case woxOCAColor::Medium:
    case woxOCAColor::CurrentDefault: return oca;
    default: return woxOCAColor::Black;
    }
}

void putMonochromeOCA(uint8_t* at) {
    storeBigEndian<2>(at, monochromeOCA(loadBigEndian<uint16_t>(at)));
}

/// The byte of Set Color names a colour as the low byte of one after `DeviceDefault`. Its zero, the drawing default,
/// stands for any colour that has to become black, which one byte cannot name.
void putMonochromeColorIndex(uint8_t& index) {
    const uint16_t oca = monochromeOCA(woxOCAColor::DeviceDefault + index);
    if (oca != woxOCAColor::DeviceDefault + index) index = 0;
}

/// A Set Process Color order's data: a reserved byte, the space, four reserved bytes, the bits of each component and
/// the value. A colour of eight bits to the component becomes its grey in its own space.
void putGreyProcessColor(std::span<uint8_t> order) {
    constexpr size_t kSpace = 1, kBits = 6, kValue = 10;
    if (order.size() <= kValue) return;
    const std::span<uint8_t> value = order.subspan(kValue);
    const auto eightBits = [&](size_t components) {
        return value.size() >= components &&
               std::ranges::all_of(order.subspan(kBits, components), [](uint8_t bits) { return bits == 8; });
    };
    enum ProcessSpace : uint8_t { RGB = 0x01, CMYK = 0x04, CIELab = 0x08, Standard = 0x40 };
    switch (order[kSpace]) {
    case RGB:
        if (eightBits(3)) std::fill_n(value.begin(), 3, woxColor::RGB2GS(woxRGB{value[0], value[1], value[2]}));
        break;
    case CMYK:
        if (eightBits(4)) {
            const uint8_t level = woxColor::CMYK2GS(woxCMYK{value[0], value[1], value[2], value[3]});
            std::fill_n(value.begin(), 3, 0);
            value[3] = static_cast<uint8_t>(0xFF - level);
        }
        break;
    case CIELab:
        // Lightness alone is the grey of the colour.
        if (eightBits(3)) std::fill_n(value.begin() + 1, 2, 0);
        break;
    case Standard:
        if (value.size() >= 2) putMonochromeOCA(value.data());
        break;
    default: break;
    }
}

/// Walks the drawing orders of a graphics object's data, which may run on from one Graphics Data field into the next.
void greyDrawingOrders(std::span<uint8_t> data) {
    enum Order : uint8_t { SetColor = 0x0A, SetExtendedColor = 0x26, SetProcessColor = 0xB2, Extended = 0xFE };
    constexpr uint8_t kFormatBits = 0x88, kTwoByteFormat = 0x08;
    size_t at = 0;
    while (at < data.size()) {
        const uint8_t code = data[at];
        const size_t left = data.size() - at;
        if (code == 0x00 || code == 0xFF) {
            ++at;
        } else if (code == Extended) {
            if (left < 4) return;
            at += 4 + loadBigEndian<uint16_t>(&data[at + 2]);
        } else if ((code & kFormatBits) == kTwoByteFormat) {
            if (left < 2) return;
            if (code == SetColor) putMonochromeColorIndex(data[at + 1]);
            at += 2;
        } else {
            if (left < 2 || left - 2 < data[at + 1]) return;
            const std::span<uint8_t> order = data.subspan(at + 2, data[at + 1]);
            if (code == SetExtendedColor && order.size() >= 2) putMonochromeOCA(order.data());
            if (code == SetProcessColor) putGreyProcessColor(order);
            at += 2 + order.size();
        }
    }
}

/// The default colour that a Set Current Defaults instruction of the descriptor gives the drawing attributes.
void greyDefaultColor(std::span<uint8_t> descriptor) {
    constexpr uint8_t kSetCurrentDefaults = 0x21, kDrawingAttributes = 0x00, kValuesFollow = 0x8F;
    constexpr uint16_t kColorBit = 0x8000;
    for (size_t at = 0; at + 2 <= descriptor.size(); at += 2 + descriptor[at + 1]) {
        const std::span<uint8_t> instruction = descriptor.subspan(at + 2);
        if (descriptor[at] != kSetCurrentDefaults || instruction.size() < 6 || descriptor[at + 1] < 6) continue;
        if (instruction[0] == kDrawingAttributes && (loadBigEndian<uint16_t>(&instruction[1]) & kColorBit) != 0 &&
            instruction[3] == kValuesFollow) {
            putMonochromeOCA(&instruction[4]);
        }
    }
}

}  // namespace

void woxAFPColors::greyPassedObject(woxAFPObject::FieldList& fields) const {
    // The drawing orders of all the object's Graphics Data fields, end to end, and where each field's share begins.
    woxBytes orders;
    std::vector<std::pair<woxBytes*, size_t>> shares;
    for (woxBytes& stored : fields) {
        if (stored.size() < kStoredIntroducerSize) continue;
        const size_t start = dataStartOf(stored);
        const std::span<uint8_t> data = std::span(stored).subspan(start);
        switch (idOf(stored)) {
        case FieldId::GraphicsData:
            shares.emplace_back(&stored, start);
            orders.insert(orders.end(), data.begin(), data.end());
            break;
        case FieldId::GraphicsDataDescriptor: greyDefaultColor(data); break;
        case FieldId::BarCodeDataDescriptor: {
            constexpr size_t kBarCodeColor = 15;
            if (data.size() >= kBarCodeColor + 2) putMonochromeOCA(&data[kBarCodeColor]);
            break;
        }
        default: break;
        }
    }
    if (orders.empty()) return;
    greyDrawingOrders(orders);
    size_t from = 0;
    for (const auto& [stored, start] : shares) {
        const size_t size = stored->size() - start;
        std::copy_n(orders.begin() + static_cast<std::ptrdiff_t>(from), size,
                    stored->begin() + static_cast<std::ptrdiff_t>(start));
        from += size;
    }
}
