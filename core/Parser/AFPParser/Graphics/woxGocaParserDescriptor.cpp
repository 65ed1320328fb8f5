#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxUnits.h"
#include "core/DataStructures/Image/woxMappingOption.h"
#include "core/DataStructures/Resources/woxResGOCA.h"
#include "core/Parser/AFPParser/Graphics/woxGocaOrders.h"
#include "core/Parser/AFPParser/Graphics/woxGocaParser.h"

// The Graphics Data Descriptor: current defaults, window and drawing order subset.

namespace {

enum class Instruction : uint8_t { SetCurrentDefaults = 0x21, WindowSpecification = 0xF6, DrawingOrderSubset = 0xF7 };

constexpr uint8_t kStandardDefaults = 0x0F;
constexpr uint8_t kValuesFollow = 0x8F;

enum class AttributeSet : uint8_t {
    Drawing = 0x00,
    Line = 0x01,
    Character = 0x02,
    Marker = 0x03,
    Pattern = 0x04,
    Arc = 0x0B,
};

using DrawingState = woxGocaParser::DrawingState;

/// One attribute that Set Current Defaults can give, with the size of its value and its standard value.
struct DefaultAttribute {
    AttributeSet set;
    uint16_t maskBit;
    int size;
    uint32_t standard;
    void (*apply)(DrawingState& state, uint32_t value);
};

int16_t high(uint32_t value) {
    return static_cast<int16_t>(value >> 16);
}
int16_t low(uint32_t value) {
    return static_cast<int16_t>(value & 0xFFFF);
}

/// The mask bit of the character set among the character attributes.
constexpr uint16_t kCharacterSetBit = 0x0800;

constexpr DefaultAttribute kDefaultAttributes[] = {
    {AttributeSet::Drawing, 0x8000, 2, 0, [](DrawingState& s, uint32_t v) { s.color = v; }},
    {AttributeSet::Drawing, 0x2000, 1, 2, [](DrawingState& s, uint32_t v) { s.mix = static_cast<uint8_t>(v); }},
    {AttributeSet::Drawing, 0x1000, 1, 5,
     [](DrawingState& s, uint32_t v) { s.backgroundMix = static_cast<uint8_t>(v); }},
    {AttributeSet::Line, 0x8000, 1, 7, [](DrawingState& s, uint32_t v) { s.lineType = static_cast<uint8_t>(v); }},
    {AttributeSet::Line, 0x4000, 1, 1, [](DrawingState& s, uint32_t v) { s.lineWidth = static_cast<float>(v); }},
    {AttributeSet::Character, 0x8000, 4, 0,
     [](DrawingState& s, uint32_t v) { s.charAngle = woxGocaParser::angleOfVector(high(v), low(v)); }},
    {AttributeSet::Character, 0x4000, 4, 0,
     [](DrawingState& s, uint32_t v) {
         s.cellWidth = high(v);
         s.cellHeight = low(v);
     }},
    {AttributeSet::Character, 0x2000, 1, 1,
     [](DrawingState& s, uint32_t v) { s.charDirection = static_cast<uint8_t>(v); }},
    {AttributeSet::Character, 0x1000, 1, 2,
     [](DrawingState& s, uint32_t v) { s.charPrecision = static_cast<uint8_t>(v); }},
    {AttributeSet::Character, kCharacterSetBit, 1, 0,
     [](DrawingState& s, uint32_t v) { s.charSet = static_cast<uint8_t>(v); }},
    {AttributeSet::Character, 0x0400, 4, 0, [](DrawingState&, uint32_t) {}},  // the shear, which we do not draw
    {AttributeSet::Marker, 0x1000, 1, 2,
     [](DrawingState& s, uint32_t v) { s.markerPrecision = static_cast<uint8_t>(v); }},
    {AttributeSet::Marker, 0x0800, 1, 0, [](DrawingState& s, uint32_t v) { s.markerSet = static_cast<uint8_t>(v); }},
    {AttributeSet::Marker, 0x0100, 1, 1, [](DrawingState& s, uint32_t v) { s.markerSymbol = static_cast<uint8_t>(v); }},
    {AttributeSet::Pattern, 0x0800, 1, 0, [](DrawingState& s, uint32_t v) { s.patternSet = static_cast<uint8_t>(v); }},
    {AttributeSet::Pattern, 0x0100, 1, 16,
     [](DrawingState& s, uint32_t v) { s.patternSymbol = woxGocaParser::mapPatternSymbol(static_cast<uint8_t>(v)); }},
    {AttributeSet::Arc, 0x8000, 2, 1, [](DrawingState& s, uint32_t v) { s.majorAxis.x = low(v); }},
    {AttributeSet::Arc, 0x4000, 2, 0, [](DrawingState& s, uint32_t v) { s.majorAxis.y = low(v); }},
    {AttributeSet::Arc, 0x2000, 2, 0, [](DrawingState& s, uint32_t v) { s.minorAxis.x = low(v); }},
    {AttributeSet::Arc, 0x1000, 2, 1, [](DrawingState& s, uint32_t v) { s.minorAxis.y = low(v); }},
};

bool isKnownSet(AttributeSet set) {
    for (const DefaultAttribute& attribute : kDefaultAttributes) {
        if (attribute.set == set) return true;
    }
    return false;
}

uint16_t knownBitsOf(AttributeSet set) {
    uint16_t bits = 0;
    for (const DefaultAttribute& attribute : kDefaultAttributes) {
        if (attribute.set == set) bits |= attribute.maskBit;
    }
    return bits;
}

/// The flags of a window specification.
constexpr uint8_t kInvalidPresentationSpace = 0x80;
constexpr uint8_t kAbsoluteDimensions = 0x40;
constexpr uint8_t kEqualResolutions = 0x10;
constexpr uint8_t kFixedImageResolution = 0x08;

}  // namespace

void woxGocaParser::graphicsDataDescriptor() {
    logStructuredField("GDD", "Graphics Data Descriptor");
    // Each instruction reads its own fields; a byte that begins none is passed over.
    while (field().getAvailableBytes() > 0) {
        switch (static_cast<Instruction>(field().getByte())) {
        case Instruction::SetCurrentDefaults: gddCurrentDefaults(); break;
        case Instruction::WindowSpecification: gddWindowSpecification(); break;
        case Instruction::DrawingOrderSubset: gddDrawingOrderSubset(); break;
        default: break;
        }
    }
}

void woxGocaParser::gddCurrentDefaults() {
    field().skipBytes(1);
    const uint8_t set = field().getByte();
    const uint16_t mask = field().getShort();
    const uint8_t flags = field().getByte();
    const bool standard = flags == kStandardDefaults;
    if (!standard && flags != kValuesFollow) {
        logLine(LogFlag::Detail, "Warning! Illegal reserved bits in flag parameter (0x%02X)", flags);
    }
    parseSetAndMask(set, mask, standard);
}

void woxGocaParser::parseSetAndMask(uint8_t set, uint16_t mask, bool standard) {
    const auto attributeSet = static_cast<AttributeSet>(set);
    if (!isKnownSet(attributeSet)) {
        logLine(LogFlag::Detail, "Warning! Illeagal Attribute Set Id : 0x%X", set);
        return;
    }

    constexpr uint16_t kReservedMaskByteBit = 0x4000;
    constexpr uint16_t kReservedMarkerBits = 0x0600;
    if (attributeSet == AttributeSet::Drawing && (mask & kReservedMaskByteBit)) {
        logLine(LogFlag::Detail, "Warning! Reserved bits not equal to zero in mask byte : 0x%X", mask);
    } else if (const uint16_t reserved = mask & ~knownBitsOf(attributeSet); reserved != 0) {
        const bool bothPatternBits = (reserved & kReservedMarkerBits) == kReservedMarkerBits;
        const bool checkedApart = attributeSet == AttributeSet::Marker || attributeSet == AttributeSet::Pattern;
        if (!checkedApart || bothPatternBits || (reserved & ~kReservedMarkerBits)) {
            logLine(LogFlag::Detail, "Warning! Reserved bits not equal to zero in mask : 0x%X", mask);
        }
    }

    // The values follow in the order of the mask bits, from the highest.
    for (const DefaultAttribute& attribute : kDefaultAttributes) {
        if (attribute.set != attributeSet || !(mask & attribute.maskBit)) continue;
        uint32_t value = attribute.standard;
        if (!standard) {
            value = 0;
            for (int i = 0; i < attribute.size; ++i) value = value << 8 | field().getByte();
        }
        attribute.apply(defaults_, value);
        if (attributeSet == AttributeSet::Character && attribute.maskBit == kCharacterSetBit)
            selectFont(defaults_.charSet);
    }
    if (standard) logLine(LogFlag::Detail, " Attributes are set to standard defaults");
}

void woxGocaParser::gddDrawingOrderSubset() {
    const bool detail = logWants(LogFlag::Detail);
    const char* labels[] = {"Length",           "Subset", nullptr, "Level", "Version", "Length of coordinate format",
                            "Coordinate format"};
    for (const char* label : labels) {
        if (field().getAvailableBytes() == 0) return;
        if (!label) {
            if (field().getAvailableBytes() < 2) return field().skipBytes(field().getAvailableBytes());
            if (const uint16_t reserved = field().getShort(); reserved != 0 && detail) {
                theLog().logInfo(" Invalid reserved bytes 0x%X", reserved);
            }
            continue;
        }
        const uint8_t value = field().getByte();
        if (detail) theLog().logInfo(" Drawing order subset %s : 0x%02X", label, value);
    }
}

void woxGocaParser::gddWindowSpecification() {
    woxByteReader data(field().unreadBytes());
    const uint8_t length = data.u8();
    const uint8_t flags = data.u8();
    const uint8_t reserved = data.u8();
    const uint8_t format = data.u8();
    const uint8_t unitBase = data.u8();
    const uint16_t xResolution = data.u16();
    const uint16_t yResolution = data.u16();
    const uint16_t imageResolution = data.u16();
    window_.left = data.s16();
    window_.right = data.s16();
    window_.bottom = data.s16();
    window_.top = data.s16();
    field().skipBytes(static_cast<int>(data.offset()));

    if (logWants(LogFlag::Detail)) {
        woxLogStream& log = theLog();
        log.logInfo(" Window specification length : %d", length);
        log.logInfo("%s", (flags & kInvalidPresentationSpace) ? " Invalid picture presentation space"
                                                              : " 2D Picture presentation space");
        if (flags & kAbsoluteDimensions) log.logInfo(" Absolute picture dimensions");
        if (flags & kEqualResolutions) log.logInfo(" Equal resolutions");
        if (flags & kFixedImageResolution) log.logInfo(" Fixed image resolution");
        if (reserved != 0) log.logInfo(" Invalid reserverd byte (0x%02X)", reserved);
        log.logInfo(" Coordinate format : 0x%02X", format);
        if (unitBase != kUnitBaseTenInches)
            log.logInfo(" Invalid unit base (0x%02X), taken as ten centimeters", unitBase);
        if (xResolution != yResolution) log.logInfo(" Warning! X and Y resolution are not same");
        log.logInfo(" Window : left %d, right %d, bottom %d, top %d", window_.left, window_.right, window_.bottom,
                    window_.top);
    }
    findWindowGeometry();

    const uint8_t base = unitBase == kUnitBaseTenInches ? kUnitBaseTenInches : kUnitBaseTenCentimetres;
    const double unitsPerInchX = unitsPerInch(base, xResolution);
    if (imageResolution != 0) imageResolution_ = static_cast<int>(unitsPerInch(base, imageResolution));
    if (resource().getResolution() == 0) resource().setResolution(static_cast<uint16_t>(unitsPerInchX));
}

void woxGocaParser::findWindowGeometry() {
    Window& w = window_;
    const bool leftRightNonNegative = w.left >= 0 && w.right >= 0;
    const bool leftRightNonPositive = w.left <= 0 && w.right <= 0;
    const bool topBottomNonNegative = w.top >= 0 && w.bottom >= 0;
    const bool topBottomNonPositive = w.top <= 0 && w.bottom <= 0;
    if (leftRightNonNegative && topBottomNonNegative) {
        w.quadrant = 1;
    } else if (leftRightNonPositive && topBottomNonNegative) {
        w.quadrant = 2;
    } else if (leftRightNonPositive && topBottomNonPositive) {
        w.quadrant = 3;
    } else if (leftRightNonNegative && topBottomNonPositive) {
        w.quadrant = 4;
    } else {
        w.quadrant = 0;
    }

    if (w.left > 0 && w.top > 0) {
        w.originQuadrant = 1;
    } else if (w.left < 0 && w.top > 0) {
        w.originQuadrant = 2;
    } else if (w.left < 0 && w.top < 0) {
        w.originQuadrant = 3;
    } else if (w.left > 0 && w.top < 0) {
        w.originQuadrant = 4;
    } else {
        w.originQuadrant = w.quadrant;
    }

    // The window's extent, wherever it lies; points are measured from its top left corner.
    w.width = std::abs(w.right - w.left);
    w.height = std::abs(w.top - w.bottom);

    const uint8_t option = resource().getMappingOption();
    if (option == static_cast<uint8_t>(woxMappingOption::ScaleToFit) ||
        option == static_cast<uint8_t>(woxMappingOption::CenterAndTrim)) {
        objectX_ = areaSize_.cx / 2 - w.width / 2;
        objectY_ = areaSize_.cy / 2 - w.height / 2;
    }
    logLine(LogFlag::Detail, "GOCA in %d (0x%02X) quadrant", w.quadrant, w.quadrant);
}
