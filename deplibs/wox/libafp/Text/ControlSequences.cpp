#include "deplibs/wox/libafp/Text/ControlSequences.h"

#include "deplibs/wox/libafp/General/DataPool.h"

namespace wox::afp {

struct SequenceTemplate {
    ControlSequence::Type type;
    uint8_t length;
    uint8_t chainedFunction;
    Traces traces;
    /// The information line, of the one or two values of the sequence.
    const char* line = nullptr;
    /// Logged instead when the sequence is left out.
    const char* omissionWarning = nullptr;
};

namespace {

using Type = ControlSequence::Type;

constexpr SequenceTemplate PTX_AMB{Type::AMB, 4, 0xD3, {"AMBControlSequence"}, "Absolute Move Baseline: %d"};
constexpr SequenceTemplate PTX_AMI{Type::AMI, 4, 0xC7, {"AMIControlSequence"}, "Absolute Move Inline: %d"};
constexpr SequenceTemplate PTX_RMB{Type::RMB, 4, 0xD5, {"RMBControlSequence"}, "Relative Move Baseline: %d"};
constexpr SequenceTemplate PTX_RMI{Type::RMI, 4, 0xC9, {"RMIControlSequence"}, "Relative Move Inline: %d"};
constexpr SequenceTemplate PTX_SVI{
    Type::SVI, 4, 0xC5, {}, "Set Varibale Space Character Increment: Increment value=%d "};
constexpr SequenceTemplate PTX_DBR{Type::DBR, 7, 0xE7, {}, "DRAW B AXIS RULE: Length=%d Width=%d"};
constexpr SequenceTemplate PTX_DIR{Type::DIR, 7, 0xE5, {}, "DRAW I AXIS RULE: Length=%d Width=%d"};
constexpr SequenceTemplate PTX_SCFL{Type::SCFL, 3, 0xF1, {"SCFLControlSequence"}};
constexpr SequenceTemplate PTX_SIA{Type::SIA, 5, 0xC3, {}};
constexpr SequenceTemplate PTX_STC{Type::STC, 4, 0x75, {"STCControlSequence"}};
constexpr SequenceTemplate PTX_SEC{Type::SEC, 16, 0x81, {"SECControlSequence"}};
constexpr SequenceTemplate PTX_STO{Type::STO, 6, 0xF7, {"STOControlSequence"}};
constexpr SequenceTemplate PTX_USC{
    Type::USC, 3,
    0x77,      {"USCControlSequence"},
    nullptr,   "PTOCA Underscore control sequence not allowed for MODCA-IS2 AFP Compliance. Ignoring the sequence"};
constexpr SequenceTemplate PTX_OVS{
    Type::OVS, 5,
    0x73,      {"OVSControlSequence"},
    nullptr,   "PTOCA Oversrike control sequence not allowed for MODCA-IS2 AFP Compliance. Ignoring the sequence"};
constexpr SequenceTemplate PTX_TRN{Type::TRN, 2, 0xDB, {"TRNControlSequence", "Stream = (NULL)"}};
constexpr SequenceTemplate PTX_NOP{Type::NOP, 2, 0xF9, {"PTXNOPControlSequence"}};

}  // namespace

ControlSequence::ControlSequence(const SequenceTemplate& kind) : SelfIdentifyingParameter(kind.traces), kind_(kind) {}

ControlSequence::Type ControlSequence::getType() const {
    return kind_.type;
}

uint8_t ControlSequence::currentLength() const {
    return kind_.length;
}

const char* ControlSequence::informationLine() const {
    return kind_.line;
}

void ControlSequence::frame(ByteWriter& out) {
    if (evaluateLength() == 0) {
        _ao_logWarning(kind_.omissionWarning);
        return;
    }
    encode(out.u8(length_).u8(chained_ ? kind_.chainedFunction : kind_.chainedFunction - 1));
}

void DistanceControlSequence::encode(ByteWriter& out) {
    _ao_logInfoVA(informationLine(), distance_);
    out.u16(distance_);
}

AMBControlSequence::AMBControlSequence(int16_t displacement) : DistanceControlSequence(PTX_AMB, displacement) {}
AMIControlSequence::AMIControlSequence(int16_t displacement) : DistanceControlSequence(PTX_AMI, displacement) {}
RMBControlSequence::RMBControlSequence(int16_t increment) : DistanceControlSequence(PTX_RMB, increment) {}
RMIControlSequence::RMIControlSequence(int16_t increment) : DistanceControlSequence(PTX_RMI, increment) {}
SVIControlSequence::SVIControlSequence(int16_t increment) : DistanceControlSequence(PTX_SVI, increment) {}

void RuleControlSequence::encode(ByteWriter& out) {
    constexpr uint8_t kWidthFraction = 0;
    _ao_logInfoVA(informationLine(), ruleLength_, width_);
    out.u16(ruleLength_).u16(width_).u8(kWidthFraction);
}

DBRControlSequence::DBRControlSequence(int16_t width, int16_t length) : RuleControlSequence(PTX_DBR, width, length) {}
DIRControlSequence::DIRControlSequence(int16_t width, int16_t length) : RuleControlSequence(PTX_DIR, width, length) {}

SCFLControlSequence::SCFLControlSequence(uint8_t localFontId) : ControlSequence(PTX_SCFL), id_(localFontId) {}

void SCFLControlSequence::encode(ByteWriter& out) {
    _ao_logInfoVA("Set coded font Local: %d", id_);
    out.u8(id_);
}

SIAControlSequence::SIAControlSequence(int16_t adjustment, uint8_t direction)
    : ControlSequence(PTX_SIA), adjustment_(adjustment), direction_(direction) {}

void SIAControlSequence::encode(ByteWriter& out) {
    _ao_logInfoVA("Set Inter Character Adjustment: Adjustment value=%d ", adjustment_);
    _ao_logInfoVA("Set Inter Character Adjustment Direction : Direction value=%d ", direction_);
    out.u16(adjustment_).u8(direction_);
}

STCControlSequence::STCControlSequence(uint16_t color) : ControlSequence(PTX_STC), color_(color) {}

void STCControlSequence::encode(ByteWriter& out) {
    _ao_logInfo("Set Text Color");
    _ao_logInfoVA("Fore Ground Color: 0x%x", color_);
    out.u16(color_);
}

SECControlSequence::SECControlSequence(ColorSpace space, uint32_t value)
    : ControlSequence(PTX_SEC), space_(space), value_(value) {}

uint8_t SECControlSequence::currentLength() const {
    const bool allowed = !outputProfile().isIS2() || outputProfile().isAllowFullRangeOfColorsForPTOCA();
    return allowed && ColorSpecificationTriplet::isWritten(space_) ? PTX_SEC.length : 0;
}

void SECControlSequence::encode(ByteWriter& out) {
    _ao_logInfo("Set Extended Text Color");
    ColorSpecificationTriplet::appendColor(out, space_, value_);
}

TextOrientation TextOrientation::reduced() const {
    const auto degrees = [](int value) { return static_cast<int16_t>((value % 360 + 360) % 360); };
    const auto minutes = [](int value) { return static_cast<uint8_t>(value % 60); };
    return {degrees(inlineDegrees), degrees(baselineDegrees), minutes(inlineMinutes), minutes(baselineMinutes)};
}

STOControlSequence::STOControlSequence(const TextOrientation& orientation)
    : ControlSequence(PTX_STO), axes_(orientation.reduced()) {}

void STOControlSequence::encode(ByteWriter& out) {
    _ao_logInfo("Set Text Orientation");
    _ao_logInfoVA("I-Axis Degrees: %d ", axes_.inlineDegrees);
    _ao_logInfoVA("I-Axis Minutes: %d ", axes_.inlineMinutes);
    _ao_logInfoVA("B-Axis Degrees: %d ", axes_.baselineDegrees);
    _ao_logInfoVA("B-Axis Minutes: %d ", axes_.baselineMinutes);
    out.u16(axes_.inlineDegrees << 7 | axes_.inlineMinutes << 1)
        .u16(axes_.baselineDegrees << 7 | axes_.baselineMinutes << 1);
}

USCControlSequence::USCControlSequence(uint8_t bypass) : ControlSequence(PTX_USC), bypass_(bypass) {}

uint8_t USCControlSequence::currentLength() const {
    return outputProfile().isIS2() ? 0 : PTX_USC.length;
}

void USCControlSequence::encode(ByteWriter& out) {
    _ao_logInfoVA("UnderScore: BYPSIDEN value=%d ", bypass_);
    out.u8(bypass_);
}

OVSControlSequence::OVSControlSequence(uint8_t bypass, uint16_t character)
    : ControlSequence(PTX_OVS), bypass_(bypass), character_(character) {}

uint8_t OVSControlSequence::currentLength() const {
    return outputProfile().isIS2() ? 0 : PTX_OVS.length;
}

void OVSControlSequence::encode(ByteWriter& out) {
    _ao_logInfoVA("OverStrike : value=%d ", bypass_);
    out.u8(bypass_).u16(character_);
}

DataControlSequence::DataControlSequence(const SequenceTemplate& kind, woxByteSpan data)
    : ControlSequence(kind), data_(asText(clampedSpan(data, 0, kLongestData))) {}

void DataControlSequence::setData(woxByteSpan data) {
    if (data.empty()) {
        _ao_logDebugInfo("\tData = (null)");
        return;
    }
    data_ = std::string(asText(clampedSpan(data, 0, kLongestData)));
}

uint8_t DataControlSequence::currentLength() const {
    return static_cast<uint8_t>(ControlSequence::currentLength() + data_.size());
}

TRNControlSequence::TRNControlSequence(woxByteSpan data) : DataControlSequence(PTX_TRN, data) {}

void TRNControlSequence::encode(ByteWriter& out) {
    _ao_logInfoVA("Transparent Data: %s", data_.c_str());
    translate_ && !isEbcdic_ ? out.text(data_) : out.bytes(getData());
}

PTXNOPControlSequence::PTXNOPControlSequence(woxByteSpan data) : DataControlSequence(PTX_NOP, data) {}

}  // namespace wox::afp
