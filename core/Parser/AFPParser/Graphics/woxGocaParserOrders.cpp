#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Document/woxPtocaMedia.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxResGOCA.h"
#include "core/Parser/AFPParser/Graphics/woxGocaOrders.h"
#include "core/Parser/AFPParser/Graphics/woxGocaParser.h"

// How drawing orders are framed and joined across Graphics Data fields, and the orders that set attributes.

namespace {

constexpr size_t kMaxJoinedLength = 65535;
constexpr int kExtendedPrefix = 0xFE;

bool isFixedOneByte(uint8_t code) {
    return code == 0x00 || code == 0xFF;
}

bool isFixedTwoByte(uint8_t code) {
    constexpr uint8_t kFormatBits = 0x88;
    constexpr uint8_t kTwoByteFormat = 0x08;
    return (code & kFormatBits) == kTwoByteFormat;
}

/// Where an order lies in its buffer.
struct Frame {
    int id = 0;  ///< the code, or 0xFE00 and the qualifier for an extended order
    size_t header = 0;
    size_t length = 0;
    bool complete = false;
};

Frame frameAt(woxByteSpan data, size_t start) {
    const size_t left = data.size() - start;
    const uint8_t code = data[start];
    Frame frame{.id = code};
    if (isFixedOneByte(code)) {
        frame.header = 1;
    } else if (code == kExtendedPrefix) {
        frame.id = left >= 2 ? 0xFE00 | data[start + 1] : 0xFE00;
        frame.header = 4;
        if (left >= frame.header) frame.length = loadBigEndian<uint16_t>(&data[start + 2]);
    } else if (isFixedTwoByte(code)) {
        frame.header = 1;
        frame.length = 1;
    } else {
        frame.header = 2;
        if (left >= frame.header) frame.length = data[start + 1];
    }
    frame.complete = left >= frame.header && left - frame.header >= frame.length;
    return frame;
}

void warnDataMissing(int id) {
    theResources().countUndrawnObject();
    if (id > 0xFF) {
        warnLineAndLog(LogFlag::Detail, "Error! Data missing for order 0x%04X", id);
    } else {
        warnLineAndLog(LogFlag::Detail, "Error! Data missing for order 0x%02X", id);
    }
}

uint8_t componentMask(uint8_t bits) {
    constexpr uint8_t kByteBits = 8;
    return bits >= kByteBits ? 0xFF : static_cast<uint8_t>((1u << bits) - 1);
}

/// How a colour space of Set Process Color is coded, and the bytes of its value.
struct ColorLayout {
    uint8_t code;
    woxColorSpace space;
    size_t valueSize;
};

const ColorLayout* colorLayoutOf(uint8_t code) {
    static constexpr ColorLayout kLayouts[] = {
        {0x01, woxColorSpace::RGB, 3},    {0x04, woxColorSpace::CMYK, 4}, {0x06, woxColorSpace::Highlight, 2},
        {0x08, woxColorSpace::CIELab, 3}, {0x40, woxColorSpace::SOCA, 2},
    };
    const auto found = std::ranges::find(kLayouts, code, &ColorLayout::code);
    return found == std::end(kLayouts) ? nullptr : found;
}

using ComponentMasks = uint8_t[4];

/// The value of a colour, each component cut to the bits that its mask keeps; 0 for CIELAB, which is read and not used.
unsigned long maskedColor(woxColorSpace space, woxByteSpan value, const ComponentMasks& masks) {
    switch (space) {
    case woxColorSpace::RGB: return (value[0] & masks[0]) | (value[1] & masks[1]) << 8 | (value[2] & masks[2]) << 16;
    case woxColorSpace::CMYK:
        return static_cast<unsigned long>(value[0] & masks[0]) << 24 | (value[1] & masks[1]) << 16 |
               (value[2] & masks[2]) << 8 | (value[3] & masks[3]);
    case woxColorSpace::Highlight:
    case woxColorSpace::SOCA: return value[0] << 8 | value[1];
    default: return 0;
    }
}

const char* lineTypeName(uint8_t type) {
    static constexpr const char* kNames[] = {"Default ( Solid )",    "Dotted line",        "Short dashed line",
                                             "Dash-dot line",        "Double dotted line", "Long dashed line",
                                             "Dash-double-dot line", "Solid line",         "Invisible line"};
    return type < std::size(kNames) ? kNames[type] : "Reserved Value";
}

const char* patternSymbolName(uint8_t symbol) {
    static constexpr const char* kNames[] = {"Drawing Default(Solid Fill)",
                                             "Dotted Patterns of 1st intensity",
                                             "Dotted Patterns of 2nd intensity",
                                             "Dotted Patterns of 3rd intensity",
                                             "Dotted Patterns of 4th intensity",
                                             "Dotted Patterns of 5th intensity",
                                             "Dotted Patterns of 6th intensity",
                                             "Dotted Patterns of 7th intensity",
                                             "Dotted Patterns of 8th intensity",
                                             "Vertical Lines",
                                             "Horizontal Lines",
                                             "Diagnoal Lines <bottom left - top right> 1",
                                             "Diagnoal Lines <bottom left - top right> 2",
                                             "Diagnoal Lines <Top left - Bottom right> 1",
                                             "Diagnoal Lines <Top left - Bottom right> 2",
                                             "No Fill",
                                             "Solid Fill"};
    if (symbol == kPatternBlank) return "Blank( No Fill).";
    return symbol < std::size(kNames) ? kNames[symbol] : "Reserved Value";
}

const char* markerSymbolName(uint8_t symbol) {
    static constexpr const char* kNames[] = {"Drawing Default", "Cross",        "Plus",         "Diamond",
                                             "Square",          "6 Point star", "8 Point star", "Filled Diamond",
                                             "Filled Square",   "Dot",          "Small circle"};
    if (symbol == static_cast<uint8_t>(MarkerSymbol::Blank)) return "Blank";
    return symbol < std::size(kNames) ? kNames[symbol] : "Reserved Value";
}

}  // namespace

int woxGocaParser::angleOfVector(int x, int y) {
    if (y == 0 && x >= 0) return 0;
    if (x == 0 && y > 0) return 90;
    if (y == 0 && x < 0) return 180;
    if (x == 0 && y < 0) return 270;
    // Letters set along a curve each take the angle of their own vector.
    const long degrees = std::lround(std::atan2(y, x) * 180 / std::numbers::pi);
    return static_cast<int>((degrees + 360) % 360);
}

uint8_t woxGocaParser::mapPatternSymbol(uint8_t value) {
    constexpr uint8_t kNoFill = 15;
    constexpr uint8_t kSolidFill = 16;
    if (value == kPatternBlank) return kNoFill;
    if (value == 0) return kSolidFill;
    return value;
}

// Framing

void woxGocaParser::parseGraphicsDataCollection(tagWOX_DATA_BUFFER_LIST* list) {
    if (!list || list->getSize() == 0) return;

    woxBytes carried;
    int carriedId = 0;
    SkipCount skip = 0;
    for (tagWOX_DATA_BUFFER& buffer : list->buffers()) {
        // An empty field between the two parts of an order changes nothing.
        if (buffer.data.empty()) continue;
        if (!carried.empty()) {
            if (carried.size() + buffer.data.size() > kMaxJoinedLength) {
                const char* format =
                    carriedId > 0xFF ? "Error! Too much data (%d) to adjust when processing interleaved order 0x%04X"
                                     : "Error! Too much data (%d) to adjust when processing interleaved order 0x%02X";
                // The orders of this field and of every later one are lost.
                theResources().countUndrawnObject();
                warnLineAndLog(LogFlag::Detail, format, static_cast<int>(buffer.data.size()), carriedId);
                return;
            }
            buffer.data.insert(buffer.data.begin(), carried.begin(), carried.end());
            buffer.length = buffer.data.size();
            carried.clear();
        }
        interpretBuffer(buffer.data, carried, carriedId, skip);
        buffer.data = {};
    }
    if (!carried.empty()) warnDataMissing(carriedId);
}

void woxGocaParser::interpretBuffer(woxByteSpan data, woxBytes& carried, int& carriedId, SkipCount& skip) {
    size_t position = std::min<uint64_t>(skip, data.size());
    skip -= position;
    while (position < data.size()) {
        const Frame frame = frameAt(data, position);
        if (!frame.complete) {
            carried.assign(data.begin() + static_cast<ptrdiff_t>(position), data.end());
            carriedId = frame.id;
            return;
        }
        ++orderCount_;
        woxByteReader order(data.subspan(position + frame.header, frame.length));
        const SkipCount after = handleOrder(frame.id, order);
        // Every order ends where its length says, however much of it its handler read.
        position += frame.header + frame.length;
        const size_t skipped = std::min<uint64_t>(after, data.size() - position);
        position += skipped;
        skip = after - skipped;
    }
}

woxGocaParser::SkipCount woxGocaParser::handleOrder(int id, woxByteReader& order) {
    if (id > 0xFF) {
        extendedOrder(id, order);
        return 0;
    }
    const auto code = static_cast<uint8_t>(id);
    if (isFixedOneByte(code)) {
        logLine(LogFlag::Detail, "Fixed 1 byte format order 0x%02X", code);
        return 0;
    }
    if (isFixedTwoByte(code)) {
        fixedTwoByteOrder(code, order.u8());
        return 0;
    }
    return longOrder(code, order);
}

void woxGocaParser::extendedOrder(int id, woxByteReader& order) {
    logLine(LogFlag::Detail, "Unsupported Extended format order 0x%04X: Length=%d", id,
            static_cast<int>(order.remaining()));
}

void woxGocaParser::fixedTwoByteOrder(uint8_t code, uint8_t value) {
    using enum GocaOrder;
    switch (static_cast<GocaOrder>(code)) {
    case SetPatternSet: current_.patternSet = value; return logLine(LogFlag::Detail, "Set Pattern Set : 0x%x", value);
    case SetColor:
        current_.color = woxOCAColor::DeviceDefault + value;
        setColorSpecSpace(woxColorSpace::SOCA);
        return logLine(LogFlag::Detail, "Set Color (Color index value in OCA Table): 0x%x", value);
    case SetMix: current_.mix = value; return logLine(LogFlag::Detail, "Set Mix: 0x%x", value);
    case SetBackgroundMix:
        current_.backgroundMix = value;
        return logLine(LogFlag::Detail, "Set Background Mix: 0x%x", value);
    case SetLineType: return lineType(value);
    case SetLineWidth: return lineWidth(false, value);
    case SetPatternSymbol: return patternSymbol(value);
    case SetMarkerSymbol: return markerSymbol(value);
    case SetCharacterSet: return charSet(value);
    case SetCharacterPrecision: return charPrecision(value);
    case SetCharacterDirection: return charDirection(value);
    case SetMarkerPrecision: return markerPrecision(value);
    case SetMarkerSet: return markerSet(value);
    case EndProlog: return endProlog(value);
    case BeginArea: return beginArea(value);
    default: break;
    }
    if (isUnsupportedFixedOrder(code)) {
        logLine(LogFlag::Detail, "Unsupported Fixed 2 byte format order 0x%02X: Value=0x%02X", code, value);
    } else {
        unknownDrawOrder(code);
    }
}

woxGocaParser::SkipCount woxGocaParser::longOrder(uint8_t code, woxByteReader& order) {
    using enum GocaOrder;
    switch (static_cast<GocaOrder>(code)) {
    case Comment: commentDrawOrder(order); break;
    case SegmentCharacteristics:
        logLine(LogFlag::Detail, "Segment characteristics not applicable for AFP GOCA");
        logUnsupportedLongOrder(code, order);
        break;
    case SetFractionalLineWidth: fractionalLineWidth(order); break;
    case SetCurrentPosition: currentPosition(order); break;
    case SetArcParameters: arcParameters(order); break;
    case SetExtendedColor: extendedColor(order); break;
    case SetCharacterCell: charCellSize(order); break;
    case SetCharacterAngle: charAngle(order); break;
    case SetCharacterShear: logLine(LogFlag::Detail, "Char Shear Angle not applicable for AFP GOCA"); break;
    case SetMarkerCell: logLine(LogFlag::Detail, "Set Marker Cell:Not Applicable for AFP GOCA "); break;
    case EndArea: endArea(); break;
    case BeginSegment: return beginSegment(order);
    case EndSegment: break;
    case BoxAtCurrentPosition: createBox(order, true); break;
    case Box: createBox(order, false); break;
    case LineAtCurrentPosition: createLine(order, true); break;
    case Line: createLine(order, false); break;
    case MarkerAtCurrentPosition: createMarker(order, true); break;
    case Marker: createMarker(order, false); break;
    case CharacterStringAtCurrentPosition: createText(order, true); break;
    case CharacterString: createText(order, false); break;
    case FilletAtCurrentPosition: createFillet(order, true); break;
    case Fillet: createFillet(order, false); break;
    case FullArcAtCurrentPosition: createFullArc(order, true); break;
    case FullArc: createFullArc(order, false); break;
    case BeginImageAtCurrentPosition: beginImage(order, true); break;
    case BeginImage: beginImage(order, false); break;
    case ImageData: imageData(order); break;
    case EndImage: endImage(order); break;
    case RelativeLineAtCurrentPosition: createRelativeLine(order, true); break;
    case RelativeLine: createRelativeLine(order, false); break;
    case PartialArcAtCurrentPosition: createPartialArc(order, true); break;
    case PartialArc: createPartialArc(order, false); break;
    case SetProcessColor: processColor(order); break;
    default:
        if (isUnsupportedLongOrder(code)) {
            logUnsupportedLongOrder(code, order);
            if (isUndrawnFigureOrder(code)) ++undrawnFigures_;
        } else {
            unknownDrawOrder(code);
        }
        break;
    }
    return 0;
}

bool woxGocaParser::isShortOrder(uint8_t code, const woxByteReader& order) const {
    if (!order.overran()) return false;
    logLine(LogFlag::Detail, "Error! Order 0x%02X is too short for its parameters, and is skipped", code);
    return true;
}

void woxGocaParser::logUnsupportedLongOrder(uint8_t code, const woxByteReader& order) const {
    logLine(LogFlag::Detail, "Unsupported Long format order 0x%02X: Length=%d", code,
            static_cast<int>(order.remaining()));
}

void woxGocaParser::unknownDrawOrder(int code) {
    printUnlessQuiet("Warning! Unexpected Draw Order ID: 0x%x", code);
    logLine(LogFlag::Detail, "Warning! Unexpected Draw Order ID: 0x%x", code);
}

// Attributes

void woxGocaParser::commentDrawOrder(woxByteReader& order) {
    constexpr size_t kMaxComment = 255;
    const int length = static_cast<int>(order.remaining());
    const woxByteSpan comment = order.take(std::min(order.remaining(), kMaxComment));
    if (!logWants(LogFlag::Detail)) return;
    theLog().logInfo("Comment Length: %d, ReadLength=%d Comment : %s ", length, static_cast<int>(comment.size()),
                     woxUtils::XlateData(comment).c_str());
}

void woxGocaParser::lineWidth(bool fractional, float width) {
    current_.lineWidth = !fractional && width == 0 ? defaults_.lineWidth : width;
    if (!fractional) logLine(LogFlag::Detail, "Set line width : %f", current_.lineWidth);
}

void woxGocaParser::fractionalLineWidth(woxByteReader& order) {
    const uint8_t whole = order.u8();
    const uint8_t fraction = order.u8();
    if (isShortOrder(static_cast<uint8_t>(GocaOrder::SetFractionalLineWidth), order)) return;
    logLine(LogFlag::Detail, "Set fractional line width : %f Integer: 0x%02X Fractional: 0x%02X",
            whole + fraction / 256.0, whole, fraction);
    lineWidth(true, static_cast<float>(whole + fraction / 256.0));
}

void woxGocaParser::currentPosition(woxByteReader& order) {
    const _woxFloatPoint point = readPoint(order);
    if (isShortOrder(static_cast<uint8_t>(GocaOrder::SetCurrentPosition), order)) return;
    position_ = point;
    logLine(LogFlag::Detail, "Set Current position: %li, %li", static_cast<long>(point.x), static_cast<long>(point.y));
}

void woxGocaParser::extendedColor(woxByteReader& order) {
    const uint16_t color = order.u16();
    if (isShortOrder(static_cast<uint8_t>(GocaOrder::SetExtendedColor), order)) return;
    current_.color = color;
    setColorSpecSpace(woxColorSpace::SOCA);
    logLine(LogFlag::Detail, "Set Extented Color(Color index value in OCA Table): 0x%x", color);
}

void woxGocaParser::lineType(uint8_t type) {
    current_.lineType = type;
    logLine(LogFlag::Detail, "Set Line Type : %s", lineTypeName(type));
}

void woxGocaParser::arcParameters(woxByteReader& order) {
    const int16_t p = order.s16();
    const int16_t q = order.s16();
    const int16_t r = order.s16();
    const int16_t s = order.s16();
    if (isShortOrder(static_cast<uint8_t>(GocaOrder::SetArcParameters), order)) return;
    current_.majorAxis = {static_cast<float>(p), static_cast<float>(s)};
    current_.minorAxis = {static_cast<float>(r), static_cast<float>(q)};
    logLine(LogFlag::Detail, "Arc Parameters( Major/Minor Axis Point):(%d,%d),(%d,%d)", p, s, r, q);
}

void woxGocaParser::patternSymbol(uint8_t symbol) {
    current_.patternSymbol = mapPatternSymbol(symbol);
    logLine(LogFlag::Detail, "Pattern Symbol: 0x%x (%s)", symbol, patternSymbolName(symbol));
}

void woxGocaParser::markerSymbol(uint8_t symbol) {
    current_.markerSymbol = symbol;
    logLine(LogFlag::Detail, "Marker Symbol: 0x%x (%s)", symbol, markerSymbolName(symbol));
}

void woxGocaParser::charCellSize(woxByteReader& order) {
    constexpr size_t kWithFractions = 8;
    const bool hasFractions = order.remaining() == kWithFractions;
    float width = order.s16();
    float height = order.s16();
    if (isShortOrder(static_cast<uint8_t>(GocaOrder::SetCharacterCell), order)) return;
    if (hasFractions) {
        constexpr float kFractionUnit = 65536;
        width += order.u16() / kFractionUnit;
        height += order.u16() / kFractionUnit;
    }
    current_.cellWidth = width;
    current_.cellHeight = height;
    logLine(LogFlag::Detail, "Set Character Cell : %f, %f", width, height);
}

void woxGocaParser::charAngle(woxByteReader& order) {
    const int16_t x = order.s16();
    const int16_t y = order.s16();
    if (isShortOrder(static_cast<uint8_t>(GocaOrder::SetCharacterAngle), order)) return;
    current_.charAngle = angleOfVector(x, y);
    logLine(LogFlag::Detail, "Char Angle: %i Degress", current_.charAngle);
}

void woxGocaParser::charSet(uint8_t localId) {
    current_.charSet = localId;
    selectFont(localId);
    constexpr uint8_t kSpecialSet = 0xFF;
    if (localId == 0) {
        logLine(LogFlag::Detail, "Set Char Set Local Id: 0x00 (Drawing Default)");
    } else if (localId == kSpecialSet) {
        logLine(LogFlag::Detail, "Set Char Set Local Id: 0xFF (Special char set)");
    } else {
        logLine(LogFlag::Detail, "Set Char Set Local Id: 0x%02X", localId);
    }
}

void woxGocaParser::selectFont(uint8_t localId) const {
    const woxMedia::MappedResList* own = resource().getMappedResList();
    if (own && !own->isEmpty()) {
        resource().setActiveMappedRes(localId);
    } else if (parentMedia_) {
        parentMedia_->setActiveMappedRes(localId);
    }
}

woxMappedRes* woxGocaParser::activeFont() const {
    if (woxMappedRes* own = resource().getActiveMappedRes()) return own;
    return parentMedia_ ? parentMedia_->getActiveMappedRes() : nullptr;
}

void woxGocaParser::charPrecision(uint8_t precision) {
    current_.charPrecision = precision;
    static constexpr const char* kLines[] = {
        "Set Char Precision: 0x00 (Drawing Default)", "Set Char Precision: 0x01 (String Precision)",
        "Set Char Precision: 0x02 (Character Precision)",
        "Set Char Precision: 0x03 (Stroke Precision - Not applicable for AFP GOCA)"};
    if (precision < std::size(kLines)) return logLine(LogFlag::Detail, "%s", kLines[precision]);
    logLine(LogFlag::Detail, "Set Char Precision: 0x%02X (Reserved Value)", precision);
}

void woxGocaParser::charDirection(uint8_t direction) {
    current_.charDirection = direction;
    static constexpr const char* kLines[] = {
        "Set Char Direction:0x00 (Drawing Default)", "Set Char Direction:0x01 (Left To Right)",
        "Set Char Direction:0x02 (Top to Bottom)", "Set Char Direction:0x03 (Right To Left)",
        "Set Char Direction:0x03 (Bottom To Top)"};
    if (direction < std::size(kLines)) return logLine(LogFlag::Detail, "%s", kLines[direction]);
    logLine(LogFlag::Detail, "Set Char Direction:0x%x (Reserved Value)", direction);
}

void woxGocaParser::markerPrecision(uint8_t precision) {
    current_.markerPrecision = precision;
    static constexpr const char* kLines[] = {
        "Set Marker Precision: 0x00 (Drawing Default)", "Set Marker Precision: 0x01 (String Precision)",
        "Set Marker Precision: 0x02 (Character Precision)",
        "Set Marker Precision: 0x03 (Stroke Precision - Not applicable for AFP GOCA)"};
    if (precision < std::size(kLines)) return logLine(LogFlag::Detail, "%s", kLines[precision]);
    logLine(LogFlag::Detail, "Set Marker Precision: 0x%02X (Reserved Values)", precision);
}

void woxGocaParser::markerSet(uint8_t set) {
    current_.markerSet = set;
    if (set == 0) return logLine(LogFlag::Detail, "Set Marker Set Local Id:0x00 (Drawing Default)");
    logLine(LogFlag::Detail, "Set Marker Set Local Id:0x%02X (Not applicable for AFP GOCA)", set);
}

void woxGocaParser::processColor(woxByteReader& order) {
    if (order.atEnd()) return;
    if (order.u8() != 0) logLine(LogFlag::Detail, "Reserved Byte Not Zero");
    if (order.atEnd()) return;
    const uint8_t space = order.u8();
    const ColorLayout* layout = colorLayoutOf(space);
    if (layout) {
        setColorSpecSpace(layout->space);
    } else {
        logLine(LogFlag::Detail, "Invalid Color Space : 0x%02X ", space);
    }

    constexpr int kReservedBytes = 4;
    for (int i = 0; i < kReservedBytes && !order.atEnd(); ++i) {
        if (const uint8_t reserved = order.u8(); reserved != 0) {
            logLine(LogFlag::Detail, "Reserved byte is not zero : 0x%02X", reserved);
        }
    }
    ComponentMasks masks = {};
    for (uint8_t& mask : masks) {
        if (!order.atEnd()) mask = componentMask(order.u8());
    }

    unsigned long color = 0;
    if (!layout) {
        logLine(LogFlag::Detail, "Warning! Illegal Color value: 0x%x", space);
    } else if (order.remaining() >= layout->valueSize) {
        color = maskedColor(layout->space, order.take(layout->valueSize), masks);
        if (layout->space != woxColorSpace::CIELab) {
            setPPDefColor(color);
            setPPDefColorSpace(layout->space);
        }
    }
    if (!order.atEnd()) {
        logLine(LogFlag::Detail, "Skipping %d bytes", static_cast<int>(order.remaining()));
        order.skip(order.remaining());
    }
    current_.color = static_cast<long>(color);
}

void woxGocaParser::restartSegmentAttributes() {
    current_ = objectStart_;
    setColorSpecSpace(woxColorSpace::SOCA);
}

void woxGocaParser::endProlog(uint8_t value) {
    logLine(LogFlag::Detail, "End Prolog");
    if (value != 0) logLine(LogFlag::Detail, "End Prolog: 0x%02X (Invalid reserved value)", value);
    if (!segment_) logLine(LogFlag::Detail, "Prolog not in the segment");
}

woxGocaParser::SkipCount woxGocaParser::beginSegment(woxByteReader& order) {
    constexpr uint8_t kUnchained = 0x80;
    constexpr uint8_t kProlog = 0x10;
    constexpr uint8_t kAppendBits = 0x06;

    const std::string name = woxUtils::XlateData(order.take(4));
    order.skip(1);
    const uint8_t flags = order.u8();
    const uint16_t dataLength = order.u16();
    order.skip(4);
    if (isShortOrder(static_cast<uint8_t>(GocaOrder::BeginSegment), order)) return 0;
    logLine(LogFlag::Detail, "Begin Segment : %s", name.c_str());

    const uint8_t append = flags & kAppendBits;
    if (append != 0 && append != kAppendBits) {
        logLine(LogFlag::Detail, "Segment Append Flag : 0x%i Reserved Value", append);
    }
    bool isNew = append == 0;
    if (append == kAppendBits && !segment_) {
        logLine(LogFlag::Detail, "No Segment exists to append the current segment");
        logLine(LogFlag::Detail, "Segment treated as new segment");
        isNew = true;
    }
    if (flags & kUnchained) {
        logLine(LogFlag::Detail, "Segment Chained: false. Segment ignored");
        segment_ = false;
        prolog_ = false;
        return dataLength;
    }
    if (isNew) {
        // A new segment draws with the attributes the object began with, not with those the last segment left, so
        // producers that write a segment per shape set only what differs from them.
        if (segment_) restartSegmentAttributes();
        prolog_ = flags & kProlog;
        segment_ = true;
    }
    return 0;
}
