#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

/// The codes of the GOCA drawing orders that graphics objects are read for.
enum class GocaOrder : uint8_t {
    NoOperation = 0x00,
    Comment = 0x01,
    SegmentCharacteristics = 0x04,
    SetPatternSet = 0x08,
    SetColor = 0x0A,
    SetMix = 0x0C,
    SetBackgroundMix = 0x0D,
    SetFractionalLineWidth = 0x11,
    SetLineType = 0x18,
    SetLineWidth = 0x19,
    SetCurrentPosition = 0x21,
    SetArcParameters = 0x22,
    SetExtendedColor = 0x26,
    SetPatternSymbol = 0x28,
    SetMarkerSymbol = 0x29,
    SetCharacterCell = 0x33,
    SetCharacterAngle = 0x34,
    SetCharacterShear = 0x35,
    SetMarkerCell = 0x37,
    SetCharacterSet = 0x38,
    SetCharacterPrecision = 0x39,
    SetCharacterDirection = 0x3A,
    SetMarkerPrecision = 0x3B,
    SetMarkerSet = 0x3C,
    EndProlog = 0x3E,
    EndArea = 0x60,
    BeginArea = 0x68,
    BeginSegment = 0x70,
    EndSegment = 0x71,
    BoxAtCurrentPosition = 0x80,
    LineAtCurrentPosition = 0x81,
    MarkerAtCurrentPosition = 0x82,
    CharacterStringAtCurrentPosition = 0x83,
    FilletAtCurrentPosition = 0x85,
    FullArcAtCurrentPosition = 0x87,
    BeginImageAtCurrentPosition = 0x91,
    ImageData = 0x92,
    EndImage = 0x93,
    RelativeLineAtCurrentPosition = 0xA1,
    PartialArcAtCurrentPosition = 0xA3,
    SetProcessColor = 0xB2,
    Box = 0xC0,
    Line = 0xC1,
    Marker = 0xC2,
    CharacterString = 0xC3,
    Fillet = 0xC5,
    FullArc = 0xC7,
    BeginImage = 0xD1,
    RelativeLine = 0xE1,
    PartialArc = 0xE3,
};

/// Set Pattern Symbol's value for a blank pattern.
inline constexpr uint8_t kPatternBlank = 0x40;

/// The orders of two bytes that are known and not drawn: pushes and pops, line ends and joins, paths.
inline bool isUnsupportedFixedOrder(uint8_t code) {
    static constexpr uint8_t kCodes[] = {0x09, 0x1A, 0x1B, 0x3F, 0x48, 0x49, 0x4A, 0x4C, 0x4D, 0x58, 0x59,
                                         0x5A, 0x5B, 0x69, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7F};
    return std::ranges::find(kCodes, code) != std::end(kCodes);
}

/// The long orders that are known and not drawn: segment calls, transforms, Bezier curves, clip paths and others.
inline bool isUnsupportedLongOrder(uint8_t code) {
    static constexpr uint8_t kCodes[] = {0x03, 0x07, 0x14, 0x15, 0x23, 0x24, 0x25, 0x27, 0x31, 0x32, 0x43,
                                         0x51, 0x54, 0x55, 0x61, 0x62, 0x64, 0x65, 0x66, 0x67, 0x74, 0x75,
                                         0x77, 0x86, 0xA0, 0xA4, 0xA5, 0xA6, 0xA7, 0xB1, 0xB4, 0xC6, 0xD0,
                                         0xD2, 0xD3, 0xD6, 0xD7, 0xD8, 0xE0, 0xE4, 0xE5, 0xE6, 0xE7, 0xF1};
    return std::ranges::find(kCodes, code) != std::end(kCodes);
}

/// Those of them that would put marks on the page: a called segment, three-point arcs, sharp fillets, Bezier curves,
/// the text of Character String Move and Fill Path. Leaving one out leaves the drawing incomplete.
inline bool isUndrawnFigureOrder(uint8_t code) {
    static constexpr uint8_t kCodes[] = {0x07, 0x86, 0xA4, 0xA5, 0xB1, 0xC6, 0xD7, 0xE5, 0xF1};
    return std::ranges::find(kCodes, code) != std::end(kCodes);
}
