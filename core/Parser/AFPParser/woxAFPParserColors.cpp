#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "core/Base/woxDiagnostics.h"
#include "core/Parser/AFPParser/woxAFPParser.h"

namespace {

/// A colour space of Set Extended Text Color.
struct ExtendedColorSpace {
    uint8_t code;
    woxColorSpace space;
    size_t valueSize;
    const char* name;
};

constexpr ExtendedColorSpace kExtendedColorSpaces[] = {
    {0x01, woxColorSpace::RGB, 3, "RGB Color Space"},
    {0x04, woxColorSpace::CMYK, 4, "CMYK Color Space"},
    {0x06, woxColorSpace::Highlight, 2, "HighLight Color Space <not handled>"},
    {0x08, woxColorSpace::CIELab, 3, "CIELAB Color Space <not handled>"},
    {0x40, woxColorSpace::SOCA, 2, "Standard OCA Color Space"},
};

/// One value for each of the four components.
using Components = std::array<uint8_t, 4>;

constexpr uint8_t kByteBits = 8;
constexpr uint8_t kColorNumberBits = 16;

unsigned long readComponents(woxByteReader& parameters, const ExtendedColorSpace& space, const Components& bits) {
    Components value{};
    for (size_t i = 0; i < space.valueSize; ++i) {
        const uint8_t byte = parameters.u8();
        logLine(LogFlag::Content, "Color Byte %zu: 0x%02X (%d)", i + 1, byte, byte);
        value[i] = byte & ((1 << std::min(bits[i], kByteBits)) - 1);
    }

    unsigned long color = 0;
    if (space.space == woxColorSpace::RGB) color = woxRGB{value[0], value[1], value[2]}.pack();
    if (space.space == woxColorSpace::CMYK) color = woxCMYK{value[0], value[1], value[2], value[3]}.pack();
    logLine(LogFlag::Content, "Color value in the defined format and encoding : 0x%08lX", color);
    return color;
}

unsigned long readColorNumber(woxByteReader& parameters, const ExtendedColorSpace& space, const Components& bits) {
    const uint16_t number = parameters.u16();
    logLine(LogFlag::Content, "Color value: 0x%04X (%d)", number, number);
    if (space.space == woxColorSpace::Highlight) {
        const uint8_t coverage = parameters.u8() & (bits[1] == kByteBits ? UINT8_MAX : 0);
        const uint8_t shading = parameters.u8() & (bits[2] == kByteBits ? UINT8_MAX : 0);
        logLine(LogFlag::Content, "Coverage percentage: 0x%02X (%d)", coverage, coverage);
        logLine(LogFlag::Content, "Shading percentage: 0x%02X (%d)", shading, shading);
    }

    const unsigned long color = bits[0] == kColorNumberBits ? number : 0;
    logLine(LogFlag::Content, "Color value in the defined format and encoding : 0x%04lX", color);
    return color;
}

/// Null for a value that has no name.
const char* imageColorName(long color) {
    using Color = woxOCAColor;
    if (color >= Color::DeviceDefault && color < Color::PresentationDefault) color -= Color::DeviceDefault;
    switch (color) {
    case Color::Default:
    case Color::PresentationDefault: return "Presentation-process default";
    case Color::Blue: return "Blue";
    case Color::Red: return "Red";
    case Color::Magenta: return "Pink/magenta";
    case Color::Green: return "Green";
    case Color::Cyan: return "Turquoise/cyan";
    case Color::Yellow: return "Yellow";
    case Color::Black: return "Black";
    case Color::Gray: return "Grey";
    case Color::Brown: return "Brown";
    case Color::Medium: return "Color of medium";
    case textCondition::kDefaultColor: return "Current Default";
    default: return nullptr;
    }
}

}  // namespace

bool woxAFPParser::setExtendedTextColor(uint8_t& remaining) {
    logLine(LogFlag::Content, "Set Extended Color");
    woxByteReader parameters(clampedSpan(field().unreadBytes(), 0, remaining));
    const bool isSet = readExtendedTextColor(parameters, false);
    field().skipBytes(static_cast<int>(parameters.offset()));
    remaining -= static_cast<uint8_t>(parameters.offset());
    return isSet;
}

bool woxAFPParser::readExtendedTextColor(woxByteReader& parameters, bool ignoreSizes) {
    constexpr size_t kReservedBytes = 4;
    parameters.skip(1);
    const uint8_t code = parameters.u8();
    if (parameters.remaining() >= kReservedBytes) parameters.skip(kReservedBytes);
    Components bits{parameters.u8(), parameters.u8(), parameters.u8(), parameters.u8()};

    const auto* space = std::ranges::find(kExtendedColorSpaces, code, &ExtendedColorSpace::code);
    const bool isKnown = space != std::end(kExtendedColorSpaces);
    if (isKnown) {
        logLine(LogFlag::Content, "%s : 0x%02x", space->name, code);
    } else {
        logLine(LogFlag::Content, "Warning! Illegal Color Space: 0x%x", code);
    }
    for (size_t i = 0; i < bits.size(); ++i) {
        logLine(LogFlag::Content, "No. of bits in Component %zu: 0x%02x", i + 1, bits[i]);
    }
    if (!isKnown) {
        logLine(LogFlag::Content, "Warning! Illegal Color value: 0x%08X", 0);
        return false;
    }

    colorSpecSpace_ = space->space;
    if (parameters.remaining() < space->valueSize) return false;

    if (ignoreSizes) bits = {kColorNumberBits, kByteBits, kByteBits, kByteBits};
    const bool isNumber = space->space == woxColorSpace::Highlight || space->space == woxColorSpace::SOCA;
    const unsigned long color = (isNumber ? readColorNumber : readComponents)(parameters, *space, bits);
    if (space->space == woxColorSpace::CIELab) return false;
    defaultColor_ = color;
    defaultColorSpace_ = space->space;
    return true;
}

void woxAFPParser::logImageColor(long color) {
    if (const char* name = imageColorName(color)) {
        logLine(LogFlag::Detail, "Color of the Image : %s", name);
    } else {
        logLine(LogFlag::Detail, "Error! Invalid color value In Image object descriptor");
    }
}
