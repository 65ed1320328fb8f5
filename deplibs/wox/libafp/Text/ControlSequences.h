#pragma once

#include <cstdint>
#include <string>

#include "deplibs/wox/common/woxOCAColor.h"
#include "deplibs/wox/libafp/Triplets/ObjectTriplets.h"

// The PTOCA control sequences, named by their acronyms.

namespace wox::afp {

struct SequenceTemplate;

/// A length byte, a function type and data, which a derived class appends in `encode`.
class ControlSequence : public SelfIdentifyingParameter {
public:
    enum class Type {
        AMB = 0,
        AMI = 1,
        DBR = 4,
        DIR = 5,
        OVS = 7,
        NOP = 8,
        RMB = 9,
        RMI = 10,
        SCFL = 13,
        SEC = 14,
        SIA = 16,
        STC = 17,
        STO = 18,
        SVI = 19,
        TRN = 21,
        USC = 22,
    };

    Type getType() const;
    /// 0 for a sequence that is left out, as the compliance level may demand.
    uint8_t evaluateLength() final { return length_ = currentLength(); }
    /// An unchained sequence ends the chain.
    void setChain(bool chained) { chained_ = chained; }
    bool isChained() const { return chained_; }

protected:
    explicit ControlSequence(const SequenceTemplate& kind);
    virtual uint8_t currentLength() const;
    const char* informationLine() const;

private:
    void frame(ByteWriter& out) override;

    const SequenceTemplate& kind_;
    bool chained_ = true;
};

/// A sequence whose data are one 16-bit distance.
class DistanceControlSequence : public ControlSequence {
protected:
    DistanceControlSequence(const SequenceTemplate& kind, int16_t distance)
        : ControlSequence(kind), distance_(distance) {}

    int16_t distance_;

private:
    void encode(ByteWriter& out) override;
};

/// Absolute Move Baseline.
class AMBControlSequence : public DistanceControlSequence {
public:
    explicit AMBControlSequence(int16_t displacement = 0);
    void setDisplacement(int16_t value) {
        _ao_logDebugInfoVA("wox::afp::AMBControlSequence::setDisplacement( %d )", value);
        distance_ = value;
    }
    int16_t getDisplacement() const { return distance_; }
};

/// Absolute Move Inline.
class AMIControlSequence : public DistanceControlSequence {
public:
    explicit AMIControlSequence(int16_t displacement = 0);
    void setDisplacement(int16_t value) {
        _ao_logDebugInfoVA("wox::afp::AMIControlSequence::setDisplacement( %d )", value);
        distance_ = value;
    }
    int16_t getDisplacement() const { return distance_; }
};

/// Relative Move Baseline.
class RMBControlSequence : public DistanceControlSequence {
public:
    explicit RMBControlSequence(int16_t increment = 0);
    void setIncrement(int16_t value) {
        _ao_logDebugInfoVA("wox::afp::RMBControlSequence::setIncrement( %d )", value);
        distance_ = value;
    }
    int16_t getIncrement() const { return distance_; }
};

/// Relative Move Inline.
class RMIControlSequence : public DistanceControlSequence {
public:
    explicit RMIControlSequence(int16_t increment = 0);
    void setIncrement(int16_t value) {
        _ao_logDebugInfoVA("wox::afp::RMIControlSequence::setIncrement( %d )", value);
        distance_ = value;
    }
    int16_t getIncrement() const { return distance_; }
};

/// Set Variable Space Character Increment.
class SVIControlSequence : public DistanceControlSequence {
public:
    static constexpr int16_t kFontDefault = -1;

    explicit SVIControlSequence(int16_t increment = 0);
    void setIncrement(int16_t value) { distance_ = value; }
    int16_t getIncrement() const { return distance_; }
};

class RuleControlSequence : public ControlSequence {
public:
    void setWidth(int16_t value) { width_ = value; }
    int16_t getWidth() const { return width_; }
    void setLength(int16_t value) { ruleLength_ = value; }
    int16_t getLength() const { return ruleLength_; }

protected:
    RuleControlSequence(const SequenceTemplate& kind, int16_t width, int16_t length)
        : ControlSequence(kind), width_(width), ruleLength_(length) {}

private:
    void encode(ByteWriter& out) override;

    int16_t width_, ruleLength_;
};

/// Draw B-axis Rule.
class DBRControlSequence : public RuleControlSequence {
public:
    DBRControlSequence(int16_t width, int16_t length);
};

/// Draw I-axis Rule.
class DIRControlSequence : public RuleControlSequence {
public:
    DIRControlSequence(int16_t width, int16_t length);
};

/// Set Coded Font Local.
class SCFLControlSequence : public ControlSequence {
public:
    explicit SCFLControlSequence(uint8_t localFontId = 0);
    void setLocalFontId(uint8_t value) {
        _ao_logDebugInfoVA("wox::afp::SCFLControlSequence::setLocalFontId( %d )", value);
        id_ = value;
    }
    uint8_t getLocalFontId() const { return id_; }

private:
    void encode(ByteWriter& out) override;

    uint8_t id_;
};

/// Set Intercharacter Adjustment.
class SIAControlSequence : public ControlSequence {
public:
    explicit SIAControlSequence(int16_t adjustment = 0, uint8_t direction = 0);
    void setAdjustment(int16_t value) { adjustment_ = value; }
    int16_t getAdjustment() const { return adjustment_; }
    void setDirection(uint8_t value) { direction_ = value; }
    uint8_t getDirection() const { return direction_; }

private:
    void encode(ByteWriter& out) override;

    int16_t adjustment_;
    uint8_t direction_;
};

/// Set Text Color.
class STCControlSequence : public ControlSequence {
public:
    static constexpr uint16_t kDeviceDefault = woxOCAColor::PresentationDefault;

    explicit STCControlSequence(uint16_t color = kDeviceDefault);
    void setForeGroundColor(uint16_t value) {
        _ao_logDebugInfoVA("wox::afp::STCControlSequence::setForeGroundColor( %d )", value);
        color_ = value;
    }
    uint16_t getForeGroundColor() const { return color_; }

private:
    void encode(ByteWriter& out) override;

    uint16_t color_;
};

/// Set Extended Text Color. Only RGB and CMYK are written, and in IS/2 only when the profile allows them.
class SECControlSequence : public ControlSequence {
public:
    using ColorSpace = ColorSpecificationTriplet::ColorSpace;

    explicit SECControlSequence(ColorSpace space = ColorSpace::None, uint32_t value = 0);
    void setColorSpace(ColorSpace value) {
        _ao_logDebugInfoVA("wox::afp::SECControlSequence::setColorSpace( %d )", static_cast<int>(value));
        space_ = value;
    }
    ColorSpace getColorSpace() const { return space_; }
    void setValue(uint32_t value) {
        _ao_logDebugInfoVA("wox::afp::SECControlSequence::setValue( %d )", static_cast<int>(value));
        value_ = value;
    }
    uint32_t getValue() const { return value_; }

private:
    uint8_t currentLength() const override;
    void encode(ByteWriter& out) override;

    ColorSpace space_;
    uint32_t value_;
};

/// The directions of the inline and the baseline axis.
struct TextOrientation {
    int16_t inlineDegrees = 0, baselineDegrees = 0;
    uint8_t inlineMinutes = 0, baselineMinutes = 0;

    /// Within one turn and one degree.
    TextOrientation reduced() const;
    bool operator==(const TextOrientation&) const = default;
};

/// Set Text Orientation.
class STOControlSequence : public ControlSequence {
public:
    explicit STOControlSequence(const TextOrientation& orientation = {});

    const TextOrientation& getOrientation() const { return axes_; }
    void setInlineDegrees(int16_t degrees) { set(axes_.inlineDegrees, degrees, "InlineDegrees"); }
    int16_t getInlineDegrees() const { return axes_.inlineDegrees; }
    void setInlineMinutes(uint8_t minutes) { set(axes_.inlineMinutes, minutes, "InlineMinutes"); }
    uint8_t getInlineMinutes() const { return axes_.inlineMinutes; }
    void setBaselineDegrees(int16_t degrees) { set(axes_.baselineDegrees, degrees, "BaselineDegrees"); }
    int16_t getBaselineDegrees() const { return axes_.baselineDegrees; }
    void setBaselineMinutes(uint8_t minutes) { set(axes_.baselineMinutes, minutes, "BaselineMinutes"); }
    uint8_t getBaselineMinutes() const { return axes_.baselineMinutes; }

private:
    template <typename T>
    void set(T& member, T value, const char* name) {
        _ao_logDebugInfoVA("wox::afp::STOControlSequence::set%s( %d )", name, value);
        member = value;
        axes_ = axes_.reduced();
    }
    void encode(ByteWriter& out) override;

    TextOrientation axes_;
};

/// Underscore. IS/2 leaves it out with a warning.
class USCControlSequence : public ControlSequence {
public:
    explicit USCControlSequence(uint8_t bypass = 0);
    void setUnderScore(uint8_t value) { bypass_ = value; }
    uint8_t getUnderScore() const { return bypass_; }

private:
    uint8_t currentLength() const override;
    void encode(ByteWriter& out) override;

    uint8_t bypass_;
};

/// Overstrike. IS/2 leaves it out with a warning.
class OVSControlSequence : public ControlSequence {
public:
    explicit OVSControlSequence(uint8_t bypass = 0, uint16_t character = 0);
    void setOverStrike(uint8_t value) { bypass_ = value; }
    uint8_t getOverStrike() const { return bypass_; }
    void setOverStrikeCharacter(uint16_t value) { character_ = value; }
    uint16_t getOverStrikeCharacter() const { return character_; }

private:
    uint8_t currentLength() const override;
    void encode(ByteWriter& out) override;

    uint8_t bypass_;
    uint16_t character_;
};

/// A sequence that carries free data.
class DataControlSequence : public ControlSequence {
public:
    static constexpr size_t kLongestData = 253;

    /// Keeps at most `kLongestData` bytes. Empty data change nothing.
    void setData(woxByteSpan data);
    woxByteSpan getData() const { return asBytes(data_); }
    size_t getDataLength() const { return data_.size(); }

protected:
    DataControlSequence(const SequenceTemplate& kind, woxByteSpan data);

    std::string data_;

private:
    uint8_t currentLength() const override;
};

/// Transparent Data: the characters. They are translated when the font wants EBCDIC and they are not yet.
class TRNControlSequence : public DataControlSequence {
public:
    explicit TRNControlSequence(woxByteSpan data = {});

    void setEBCDICTranslationEncoding(bool on) { translate_ = on; }
    bool isEBCDICTranslationEncoding() const { return translate_; }
    void setEBCDICData(bool on) { isEbcdic_ = on; }
    bool isEBCDICData() const { return isEbcdic_; }

private:
    void encode(ByteWriter& out) override;

    bool translate_ = false;
    bool isEbcdic_ = false;
};

/// No Operation: a comment, written in EBCDIC.
class PTXNOPControlSequence : public DataControlSequence {
public:
    explicit PTXNOPControlSequence(woxByteSpan data = {});

private:
    void encode(ByteWriter& out) override { out.text(data_); }
};

}  // namespace wox::afp
