// The triplets that say how an object is placed and coloured, and those that check how a stream is built.

#include <algorithm>
#include <array>
#include <cmath>

#include "core/Base/woxDiagnostics.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/woxSFIBlock/woxStructuredField.h"
#include "core/Parser/AFPParser/Triplets/woxTripletParser.h"

namespace {

constexpr uint8_t kTenInches = 0x00;
constexpr uint8_t kTenCentimetres = 0x01;
constexpr uint8_t kExtentsSizeType = 0x02;

/// The low `bits` bits of a byte.
constexpr uint8_t componentMask(uint8_t bits) {
    return bits >= 8 ? 0xFF : static_cast<uint8_t>((1u << bits) - 1);
}

/// Units per inch, from units per unit base.
int unitsPerInch(uint8_t base, uint16_t units) {
    constexpr double kInchInTenCentimetres = 25.4 / 100;
    if (base == kTenCentimetres) return static_cast<int>(std::lround(units * kInchInTenCentimetres));
    return units / 10;
}

}  // namespace

// ---- Placement

void woxTripletParser::mappingOptionTriplet() {
    validateIDAndLength(TripletId::MappingOption, 3, "Mapping Option");
    found_.mappingOption = data_.u8();
    if (!logMeaning("Mapping option", found_.mappingOption,
                    {{0x00, "position"},
                     {0x10, "position and trim"},
                     {0x20, "scale to fit"},
                     {0x30, "center and trim"},
                     {0x41, "migration mapping"},
                     {0x42, "migration mapping"},
                     {0x50, "replicate and trim"},
                     {0x60, "scale to fill"}})) {
        warnLineAndLog(logLevel_, "Warning! Illegal Value for Map Value in Mapping Option Triplet: 0x%x",
                       found_.mappingOption);
    }
}

void woxTripletParser::lineDataObjectPositionMigrationTriplet() {
    validateIDAndLength(TripletId::LineDataObjectPositionMigration, 3, "Line Data Object Position Migration");
    found_.temporaryOrientation = data_.u8();
    if (!logMeaning("Temporary orientation", found_.temporaryOrientation,
                    {{0x00, "standard page origin, 0 degrees"},
                     {0x01, "lower left origin, 270 degrees"},
                     {0x02, "lower right origin, 180 degrees"},
                     {0x03, "upper right origin, 90 degrees"}})) {
        log("Warning! Illegal Temporary Orientation value : 0x%02X", found_.temporaryOrientation);
    }
}

void woxTripletParser::descriptorPositionTriplet() {
    validateIDAndLength(TripletId::DescriptorPosition, 3, "Descriptor Position");
    descriptorPosition_ = data_.u8();
    logLine(LogFlag::Detail, "Descriptor position identifier: 0x%02X", descriptorPosition_);
}

void woxTripletParser::pagePositionInformationTriplet() {
    validateIDAndLength(TripletId::PagePositionInformation, 3, "Page Position Information");
    constexpr uint8_t kLastGroup = 8;
    found_.pagePositionGroup = data_.u8();
    if (found_.pagePositionGroup >= 1 && found_.pagePositionGroup <= kLastGroup) {
        log("Page position repeating group: %u", found_.pagePositionGroup);
    } else {
        log("Warning! Illegal page position repeating group: 0x%02X", found_.pagePositionGroup);
    }
}

void woxTripletParser::objectAreaMeasurementUnitsTriplet() {
    validateIDAndLength(TripletId::ObjectAreaMeasurementUnits, 8, "Object Area Measurement Units");
    found_.xUnitBase = data_.u8();
    found_.yUnitBase = data_.u8();
    found_.xUnits = data_.u16();
    found_.yUnits = data_.u16();
    found_.resolution = unitsPerInch(found_.xUnitBase, found_.xUnits);

    const auto checkBase = [this](char axis, uint8_t base) {
        if (base == kTenInches) {
            log("%c unit base: ten inches", axis);
        } else if (base == kTenCentimetres) {
            log("%c unit base: ten centimetres", axis);
        } else {
            warnLineAndLog(logLevel_, "Warning! Invalid value for %c base unit: 0x%x", axis, base);
        }
    };
    checkBase('X', found_.xUnitBase);
    checkBase('Y', found_.yUnitBase);
    log("Units per unit base: X %u, Y %u; %d units per inch", found_.xUnits, found_.yUnits, found_.resolution);
}

void woxTripletParser::objectAreaSizeTriplet() {
    validateIDAndLength(TripletId::ObjectAreaSize, 9, "Object Area Size");
    sizeType_ = data_.u8();
    if (sizeType_ != kExtentsSizeType) {
        log("Warning! Illegal Size Type: 0x%x in Object Area Size Triplet", sizeType_);
        return;
    }
    const uint32_t x = extentOf(data_.u24());
    const uint32_t y = extentOf(data_.u24());
    found_.objectSize = {x, y};
    log("Object area size: %u by %u", x, y);
}

uint16_t woxTripletParser::extentOf(uint32_t field) {
    // Some producers write an extent that an axis turned the other way made negative, in two's complement. Taken by
    // its low bytes, -3 is an area some 270 inches long. Its size is taken, and the run says that the object may not
    // stand where it was meant to.
    constexpr uint32_t kSign = 0x800000, kWhole = 0x1000000;
    if (field & kSign) {
        field = kWhole - field;
        if (!negativeExtentTold_) {
            warnLineAndLog(LogFlag::General,
                           "Warning! An object area of negative extent (-%u) is taken as %u: its object may not stand "
                           "where it was meant to",
                           field, field);
        }
        negativeExtentTold_ = true;
        theResources().countUndrawnObject();
    }
    // Only the low two bytes of each extent count.
    return static_cast<uint16_t>(field);
}

// ---- Colour

void woxTripletParser::colorSpecificationTriplet() {
    validateIDAndLength(TripletId::ColorSpecification, 14, 16, "Color Specification");
    constexpr size_t kComponents = 4;
    constexpr size_t kCheckedReservedSize = 3;

    bool reservedSet = data_.u8() != 0;
    const uint8_t space = data_.u8();
    const woxByteSpan reserved = data_.take(std::min<size_t>(data_.remaining(), 4));
    for (const uint8_t byte : reserved.first(std::min(reserved.size(), kCheckedReservedSize))) reservedSet |= byte != 0;
    if (reservedSet) log("Warning! Reserved bytes not equal to 0x00\n");

    std::array<uint8_t, kComponents> bits{};
    for (uint8_t& componentBits : bits) componentBits = data_.u8();

    struct Space {
        uint8_t code;
        woxColorSpace space;
        size_t size;
        const char* name;
    };
    static constexpr Space kSpaces[] = {
        {0x01, woxColorSpace::RGB, 3, "RGB"},
        {0x04, woxColorSpace::CMYK, 4, "CMYK"},
        {0x06, woxColorSpace::Highlight, 2, "highlight"},
        {0x08, woxColorSpace::CIELab, 3, "CIELab"},
        {0x40, woxColorSpace::SOCA, 2, "standard OCA"},
    };
    const auto found = std::ranges::find(kSpaces, space, &Space::code);
    if (found == std::end(kSpaces)) {
        warnLineAndLog(logLevel_, "Warning! Illegal Color Space: %d (0x%x)", space, space);
        return;
    }
    found_.colorSpace = found->space;
    log("Color space: %s; bits in components: %u, %u, %u, %u", found->name, bits[0], bits[1], bits[2], bits[3]);
    if (data_.remaining() < found->size) return;
    colorValue(bits);
}

void woxTripletParser::colorValue(std::span<const uint8_t, 4> bits) {
    constexpr uint8_t kNumberBits = 16;
    constexpr uint8_t kPercentageBits = 8;
    const auto masked = [&](size_t component) -> unsigned long { return data_.u8() & componentMask(bits[component]); };

    switch (found_.colorSpace) {
    case woxColorSpace::RGB: {
        const unsigned long red = masked(0), green = masked(1), blue = masked(2);
        found_.color = red | green << 8 | blue << 16;
        break;
    }
    case woxColorSpace::CMYK: {
        const unsigned long cyan = masked(0), magenta = masked(1), yellow = masked(2), black = masked(3);
        found_.color = cyan << 24 | magenta << 16 | yellow << 8 | black;
        break;
    }
    case woxColorSpace::Highlight: {
        const uint16_t number = data_.u16();
        found_.color = bits[0] == kNumberBits ? number : 0;
        const bool hasCoverage = !data_.atEnd();
        const uint8_t coverage = data_.u8();
        const bool hasShading = !data_.atEnd();
        const uint8_t shading = data_.u8();
        colorPercentage_ = hasCoverage && bits[1] == kPercentageBits ? coverage : 0;
        shadingPercentage_ = hasShading && bits[2] == kPercentageBits ? shading : 0;
        log("Coverage percentage: %u, shading percentage: %u", colorPercentage_, shadingPercentage_);
        break;
    }
    case woxColorSpace::CIELab: {
        const uint8_t l = data_.u8(), a = data_.u8(), b = data_.u8();
        log("CIELab color: L 0x%02X, a 0x%02X, b 0x%02X", l, a, b);
        return;
    }
    default: {
        const uint16_t number = data_.u16();
        found_.color = bits[0] == kNumberBits ? number : 0;
        break;
    }
    }
    log("Color value: 0x%08lX", found_.color);
}

// ---- Media and mixing

void woxTripletParser::mediaEjectControlTriplet() {
    validateIDAndLength(TripletId::MediaEjectControl, 4, "Media Eject Control");
    const uint8_t reserved = data_.u8();
    const uint8_t eject = data_.u8();
    if (!logWants(LogFlag::General)) return;
    if (reserved != 0) logLine(LogFlag::General, "Warning! Reserved byte is not 0x00: 0x%02X", reserved);
    static constexpr Meaning kEjects[] = {{0x01, "new sheet"},
                                          {0x02, "next partition"},
                                          {0x03, "next front-side partition"},
                                          {0x04, "next back-side partition"}};
    const auto found = std::ranges::find(kEjects, eject, &Meaning::code);
    if (found == std::end(kEjects)) {
        logLine(LogFlag::General, "Warning! Illegal Eject Control Value: 0x%02X", eject);
    } else {
        logLine(LogFlag::General, "Eject control: 0x%02X (%s)", eject, found->text);
    }
}

void woxTripletParser::mediumOrientationTriplet() {
    validateIDAndLength(TripletId::MediumOrientation, 3, "Medium Orientation");
    const uint8_t orientation = data_.u8();
    if (!logMeaning("Medium orientation", orientation,
                    {{0x00, "portrait"}, {0x01, "landscape"}, {0x04, "portrait 90"}, {0x05, "landscape 90"}})) {
        log("Warning! Illegal Orientation Value");
    }
}

void woxTripletParser::presentationSpaceResetMixingTriplet() {
    validateIDAndLength(TripletId::PresentationSpaceResetMixing, 3, "Presentation Space Reset Mixing");
    constexpr uint8_t kDoNotReset = 0x80;
    const uint8_t flags = data_.u8();
    log(flags & kDoNotReset ? "Mixing: do not reset to the color of the medium"
                            : "Mixing: reset to the color of the medium");
}

void woxTripletParser::presentationSpaceMixingRulesTriplet() {
    validateIDAndLength(TripletId::PresentationSpaceMixingRules, 2, 10, "Presentation Space Mixing Rules");
    constexpr uint8_t kFirstKeyword = 0x70;
    constexpr uint8_t kLastKeyword = 0x73;
    while (data_.remaining() >= 2) {
        const uint8_t keyword = data_.u8();
        const uint8_t rule = data_.u8();
        if (keyword < kFirstKeyword || keyword > kLastKeyword) {
            warnLineAndLog(logLevel_, "Warning! Illegal Mixing value: 0x%x", keyword);
        } else {
            log("Mixing keyword 0x%02X: rule 0x%02X", keyword, rule);
        }
    }
}

void woxTripletParser::pageOverlayConditionalProcessingTriplet() {
    validateIDAndLength(TripletId::PageOverlayConditionalProcessing, 3, 4, "Page Overlay Conditional Processing");
    const uint8_t type = data_.u8();
    if (!logMeaning("Page overlay type", type, {{0x00, "normal"}, {0x01, "annotation"}, {0x02, "redaction"}})) {
        printUnlessQuiet("Error! Illegal Page Overlay Type: 0x%x\n", type);
        throwMessage(ErrorId::IllegalPageOverlayType, type, field_->getLastDataFileOffset());
    }
    if (data_.atEnd()) {
        log("Page overlay level: not defined");
        return;
    }
    const uint8_t level = data_.u8();
    if (level == 0x00 || level == 0xFF) {
        throwMessage(ErrorId::IllegalPageOverlayType, level, field_->getLastDataFileOffset());
    }
    log("Page overlay level: %u", level);
}

// ---- The build of the stream

void woxTripletParser::MODCAInterchangeSetTriplet() {
    validateIDAndLength(TripletId::InterchangeSet, 5, "MO:DCA Interchange Set");
    constexpr uint8_t kPresentationDocument = 0x01;
    constexpr uint8_t kResourceDocument = 0x03;
    constexpr uint16_t kIS1 = 0x0900;
    constexpr uint16_t kIS2 = 0x0C00;
    constexpr uint16_t kIS3 = 0x0D00;

    const uint8_t type = data_.u8();
    const uint16_t id = data_.u16();
    if (type == kPresentationDocument && (id == kIS1 || id == kIS2)) {
        log(id == kIS1 ? "MO:DCA-P IS/1" : "MO:DCA-P IS/2");
    } else if (type == kPresentationDocument && id == kIS3) {
        log("MO:DCA IS/3");
    } else if (type == kResourceDocument && id == kIS2) {
        log("MO:DCA-L");
    } else if (type == kPresentationDocument || type == kResourceDocument) {
        throwMessage(ErrorId::InvalidInterchangeSet, id, field_->getLastDataFileOffset());
    } else {
        warnAndLog(logLevel_, "Error! Invalid InterchangeSetTriplet Type 0x%x in function\n", type);
    }
}

void woxTripletParser::objectFunctionSetSpecificationTriplet() {
    validateIDAndLength(TripletId::ObjectFunctionSetSpecification, 8, 254, "Object Function Set Specification");
    log("Object Function Set Specification: ignored, only valid for MO:DCA-P IS/1 streams");

    const uint8_t type = data_.u8();
    if (!logMeaning("Object type", type,
                    {{0x02, "presentation text"}, {0x03, "graphics"}, {0x05, "retired value"}, {0x06, "image"}})) {
        warnLineAndLog(logLevel_, "Error! Invalid Object Type Value: 0x%x in objectFunctionSetSpecificationTriplet()",
                       type);
        throwMessage(ErrorId::IllegalReservedValue, field_->getLastDataFileOffset());
    }
    if (data_.u8() != 0) log("Warning! Archive version is not zero!");
    if (data_.u16() != 0x8000) log("Warning! MODCA Function set ID is not 0x8000!");
    const uint16_t set = data_.u16();
    if (!logMeaning("OCA function set", set, {{0x0000, "PTOCA PT1"}, {0x4000, "GOCA DR/2V0"}, {0x8000, "IOCA FS10"}})) {
        warnLineAndLog(logLevel_,
                       "Error! Invalid OCA function set Value: 0x%x in objectFunctionSetSpecificationTriplet()", set);
        throwMessage(ErrorId::IllegalReservedValue, field_->getLastDataFileOffset());
    }
}
