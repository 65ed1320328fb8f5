#include "deplibs/wox/libafp/Graphics/Orders.h"

#include <array>

#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libafp/General/DataPool.h"

namespace wox::afp {

struct OrderTemplate {
    enum Form { Short, Long };

    uint8_t code;
    Form form;
    uint16_t length;  ///< Without data of varying length.
    const char* displayName;
    Traces traces;
    /// Logged instead when the order is left out.
    const char* omissionWarning = nullptr;
};

namespace {

using enum OrderTemplate::Form;

constexpr OrderTemplate GSBMX{0x0D, Short, 2, "Set Background Mix", {"SetBackgroundMixOrder"}};
constexpr OrderTemplate GSLT{0x18, Short, 2, "Set Line Type", {"SetLineTypeOrder"}};
constexpr OrderTemplate GSLW{0x19, Short, 2, "Set Line Width", {"SetLineWidthOrder"}};
constexpr OrderTemplate GSPS{0x08, Short, 2, "Set Pattern Set", {"SetPatternSetOrder"}};
constexpr OrderTemplate GSPT{0x28, Short, 2, "Set Pattern Symbol", {"SetPatternSymbolOrder"}};
constexpr OrderTemplate GBAR{0x68, Short, 2, "Begin Area", {"BeginAreaOrder"}};
constexpr OrderTemplate GEAR{0x60, Long, 2, "End Area", {"EndAreaOrder"}};
constexpr OrderTemplate GBSEG{0x70, Long, 14, "Begin Segment", {"BeginSegmentOrder"}};
constexpr OrderTemplate GSCP{0x21, Long, 6, "Set Current Position", {"SetCurrentPositionOrder"}};
constexpr OrderTemplate GSECOL{0x26, Long, 4, "Set Extended Color", {"SetExtendedColorOrder"}};
constexpr OrderTemplate GSFLW{
    0x11,
    Long,
    4,
    "Set Fractional Line Width",
    {"SetFractionalLineWidthOrder"},
    "GOCA Set Fractional line width order not allowed for MODCA-IS2 AFP Compliance. Ignoring the GOCA Order"};
constexpr OrderTemplate GSPCOL{0xB2, Long, 12, "Set Process Color", {"SetProcessColorOrder"}};
constexpr OrderTemplate GCLINE{0x81, Long, 2, "Line At CP", {"DummyPointsAtCPOrder"}};
constexpr OrderTemplate GLINE{0xC1, Long, 2, "Line", {"DummyPointsOrder"}};

constexpr size_t kSegmentNameLength = 4;
constexpr size_t kPointLength = 4;

}  // namespace

GOCAOrder::GOCAOrder(const OrderTemplate& kind) : ExtendedSelfIdentifyingParameter(kind.traces), kind_(kind) {}

uint16_t GOCAOrder::evaluateLength() {
    return kind_.length;
}

void GOCAOrder::frame(ByteWriter& out) {
    const uint16_t length = evaluateLength();
    if (length == 0) {
        _ao_logWarning(kind_.omissionWarning);
        return;
    }
    _ao_logInfoVA("GOCA: %s", kind_.displayName);
    out.u8(kind_.code);
    if (kind_.form == Long) out.u8(length - 2);
    encode(out);
}

SetBackgroundMixOrder::SetBackgroundMixOrder(uint8_t mixMode) : ShortOrder(GSBMX, mixMode) {}
SetLineTypeOrder::SetLineTypeOrder(eLineType type) : ShortOrder(GSLT, type) {}
SetLineWidthOrder::SetLineWidthOrder(uint8_t multiplier) : ShortOrder(GSLW, multiplier) {}
SetPatternSetOrder::SetPatternSetOrder(uint8_t localId) : ShortOrder(GSPS, localId) {}
SetPatternSymbolOrder::SetPatternSymbolOrder(eSymbolCodePoint symbol) : ShortOrder(GSPT, symbol) {}
BeginAreaOrder::BeginAreaOrder(uint8_t flags) : ShortOrder(GBAR, flags) {}
EndAreaOrder::EndAreaOrder() : GOCAOrder(GEAR) {}
BeginSegmentOrder::BeginSegmentOrder() : GOCAOrder(GBSEG) {}
SetCurrentPositionOrder::SetCurrentPositionOrder(_SPOINT position) : GOCAOrder(GSCP), position_(position) {}
SetExtendedColorOrder::SetExtendedColorOrder(eColor color) : GOCAOrder(GSECOL), color_(color) {}
LineAtCPOrder::LineAtCPOrder() : DummyPointsAtCPOrder(GCLINE) {}
LineOrder::LineOrder() : DummyPointsOrder(GLINE) {}

void EndAreaOrder::setData(woxByteSpan data) {
    data = clampedSpan(data, 0, UINT8_MAX);
    data_ = woxBytes(data.begin(), data.end());
}

void BeginSegmentOrder::setSegmentName(const char* name) {
    name_ = std::string(orEmpty(name)).substr(0, kSegmentNameLength);
}

void BeginSegmentOrder::setPredecessorSuccessorName(const char* name) {
    neighbour_ = std::string(orEmpty(name)).substr(0, kSegmentNameLength);
}

void BeginSegmentOrder::encode(ByteWriter& out) {
    const auto appendName = [&](const std::string& name) {
        (translate_ ? out.text(name) : out.bytes(asBytes(name))).fill(kSegmentNameLength - name.size());
    };
    appendName(name_);
    out.u8(flag1_).u8(flag2_).u16(dataLength_);
    appendName(neighbour_);
}

SetFractionalLineWidthOrder::SetFractionalLineWidthOrder(uint8_t integral, uint8_t fraction)
    : GOCAOrder(GSFLW), integral_(integral), fraction_(fraction) {}

uint16_t SetFractionalLineWidthOrder::evaluateLength() {
    return outputProfile().isIS2() ? 0 : GSFLW.length;
}

struct SetProcessColorOrder::Components {
    const char* label;
    std::array<uint8_t, 4> bits;
    woxBytes bytes;
};

SetProcessColorOrder::SetProcessColorOrder(eColorSpace space, uint32_t color) : GOCAOrder(GSPCOL) {
    setColor(space, color);
}

void SetProcessColorOrder::setColor(eColorSpace space, uint32_t color) {
    space_ = space;
    switch (space) {
    case eColorSpace::CMYK:
    case eColorSpace::Highlight: color_ = color; break;
    case eColorSpace::RGB:
    case eColorSpace::CIELab: color_ = color & 0xFFFFFF; break;
    case eColorSpace::StandardOCA: color_ = color & 0xFFFF; break;
    default: color_ = 0;
    }
}

SetProcessColorOrder::Components SetProcessColorOrder::components() const {
    const auto byte = [&](int index) { return static_cast<uint8_t>(color_ >> 8 * index); };
    switch (space_) {
    case eColorSpace::RGB: return {"\tRGB:", {8, 8, 8, 0}, {byte(0), byte(1), byte(2)}};
    case eColorSpace::CMYK: return {"\tCMYK:", {8, 8, 8, 8}, {byte(3), byte(2), byte(1), byte(0)}};
    case eColorSpace::CIELab: return {"\tCIELab:", {8, 8, 8, 0}, {byte(2), byte(1), byte(0)}};
    case eColorSpace::Highlight: {
        Components highlight{"\tHighlight:", {16}, {byte(3), byte(2)}};
        size_t component = 1;
        for (uint8_t percentage : {byte(1), byte(0)}) {
            highlight.bits[component++] = percentage ? 8 : 0;
            if (percentage) highlight.bytes.push_back(percentage);
        }
        return highlight;
    }
    default: return {"\tStandard OCA:", {16}, {byte(1), byte(0)}};
    }
}

uint16_t SetProcessColorOrder::evaluateLength() {
    const bool allowed = !outputProfile().isIS2() || outputProfile().isAllowFullRangeOfColorsForGOCA();
    return allowed && space_ != eColorSpace::None ? GSPCOL.length + components().bytes.size() : 0;
}

void SetProcessColorOrder::encode(ByteWriter& out) {
    const Components color = components();
    _ao_logInfo(color.label);
    for (uint8_t byte : color.bytes) _ao_logInfoVA("\t0x%02X", byte);
    out.u8(0).u8(space_).fill(4).bytes(color.bits).bytes(color.bytes);
}

int DummyPointsAtCPOrder::addPoint(_SPOINT point) {
    if (points_.size() == UINT8_MAX / kPointLength) return 1;
    points_.push_back(point);
    return 0;
}

uint16_t DummyPointsAtCPOrder::evaluateLength() {
    return GOCAOrder::evaluateLength() + kPointLength * points_.size();
}

void DummyPointsAtCPOrder::encode(ByteWriter& out) {
    for (_SPOINT point : points_) out.u16(point.x).u16(point.y);
}

}  // namespace wox::afp
