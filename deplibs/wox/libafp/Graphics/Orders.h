#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "deplibs/wox/libafp/Triplets/ObjectTriplets.h"

// The GOCA drawing orders.

namespace wox::afp {

struct OrderTemplate;

struct _SPOINT {
    int16_t x = 0;
    int16_t y = 0;
};

/// An element that can be longer than 255 bytes.
class ExtendedSelfIdentifyingParameter : public Element {
public:
    /// 0 for one that is left out, as the compliance level may demand.
    virtual uint16_t evaluateLength() = 0;

protected:
    using Element::Element;
};

/// An order code and data, which a derived class appends in `encode`. The data of a long order follow their length.
class GOCAOrder : public ExtendedSelfIdentifyingParameter {
public:
    enum class Type { Other = 0, BeginSegment = 1 };

    virtual Type getType() const { return Type::Other; }
    uint16_t evaluateLength() override;

protected:
    explicit GOCAOrder(const OrderTemplate& kind);

private:
    void frame(ByteWriter& out) override;

    const OrderTemplate& kind_;
};

/// A two-byte order: its code and one value.
class ShortOrder : public GOCAOrder {
protected:
    ShortOrder(const OrderTemplate& kind, uint8_t value) : GOCAOrder(kind), value_(value) {}

    uint8_t value_;

private:
    void encode(ByteWriter& out) override { out.u8(value_); }
};

class SetBackgroundMixOrder : public ShortOrder {
public:
    static constexpr uint8_t kLeaveAlone = 5;

    explicit SetBackgroundMixOrder(uint8_t mixMode = 0);
    void setMixMode(uint8_t value) { value_ = value; }
    uint8_t getMixMode() const { return value_; }
};

class SetLineTypeOrder : public ShortOrder {
public:
    enum eLineType : uint8_t {
        Default,
        Dotted,
        ShortDashed,
        DashDot,
        DoubleDotted,
        LongDashed,
        DashDoubleDot,
        Solid,
        Invisible
    };

    explicit SetLineTypeOrder(eLineType type = Default);
    void setLineType(eLineType type) { value_ = type; }
    eLineType getLineType() const { return eLineType{value_}; }
};

class SetLineWidthOrder : public ShortOrder {
public:
    explicit SetLineWidthOrder(uint8_t multiplier = 0);
    void setIntegralMultiplier(uint8_t value) { value_ = value; }
    uint8_t getIntegralMultiplier() const { return value_; }
};

class SetPatternSetOrder : public ShortOrder {
public:
    explicit SetPatternSetOrder(uint8_t localId = 0);
    void setLocalID(uint8_t value) { value_ = value; }
    uint8_t getLocalID() const { return value_; }
};

class SetPatternSymbolOrder : public ShortOrder {
public:
    enum eSymbolCodePoint : uint8_t { Default = 0, NoFill = 15, SolidFill = 16 };

    explicit SetPatternSymbolOrder(eSymbolCodePoint symbol = Default);
    void setSymbolCodePoint(eSymbolCodePoint symbol) { value_ = symbol; }
    eSymbolCodePoint getSymbolCodePoint() const { return eSymbolCodePoint{value_}; }
};

class BeginAreaOrder : public ShortOrder {
public:
    static constexpr uint8_t kWithoutBoundary = 0x80;
    static constexpr uint8_t kWithBoundary = 0xC0;
    /// Fills by the non-zero winding rule; without it the area fills by the alternate (even-odd) rule.
    static constexpr uint8_t kNonZeroWinding = 0x20;

    explicit BeginAreaOrder(uint8_t flags = kWithBoundary);
    void setFlags(uint8_t value) { value_ = value; }
    uint8_t getFlags() const { return value_; }
};

class EndAreaOrder : public GOCAOrder {
public:
    EndAreaOrder();
    /// Keeps at most 255 bytes.
    void setData(woxByteSpan data);
    woxByteSpan getData() const { return data_; }
    size_t getDataLength() const { return data_.size(); }
    uint16_t evaluateLength() override { return GOCAOrder::evaluateLength() + data_.size(); }

private:
    void encode(ByteWriter& out) override { out.bytes(data_); }

    woxBytes data_;
};

class BeginSegmentOrder : public GOCAOrder {
public:
    BeginSegmentOrder();
    Type getType() const override { return Type::BeginSegment; }

    // Both names keep four characters.
    void setSegmentName(const char* name);
    const char* getSegmentName() const { return name_.c_str(); }
    void setPredecessorSuccessorName(const char* name);
    const char* getPredecessorSuccessorName() const { return neighbour_.c_str(); }
    void setEBCDICTranslationEncoding(bool on) { translate_ = on; }
    bool isEBCDICTranslationEncoding() const { return translate_; }
    void setFlag1(uint8_t value) { flag1_ = value; }
    uint8_t getFlag1() const { return flag1_; }
    void setFlag2(uint8_t value) { flag2_ = value; }
    uint8_t getFlag2() const { return flag2_; }
    void setSegmentDataLength(uint16_t value) { dataLength_ = value; }
    uint16_t getSegmentDataLength() const { return dataLength_; }

    // The bits of the second flag byte.
    void setChained(bool chained) { setBits(kUnchained, !chained); }
    bool isChained() const { return (flag2_ & kUnchained) == 0; }
    void setProlog(bool hasProlog) { setBits(kProlog, hasProlog); }
    bool doesPrologExist() const { return (flag2_ & kProlog) != 0; }
    /// A segment that is not new goes on with the one before it, as at first.
    void setNew(bool isNew) { setBits(kAppend, !isNew); }
    bool isNew() const { return (flag2_ & kAppend) == 0; }

private:
    static constexpr uint8_t kUnchained = 0x80, kProlog = 0x10, kAppend = 0x06;

    void setBits(uint8_t bits, bool on) { flag2_ = on ? flag2_ | bits : flag2_ & ~bits; }
    void encode(ByteWriter& out) override;

    std::string name_, neighbour_;
    uint8_t flag1_ = 0, flag2_ = kAppend;
    uint16_t dataLength_ = 0;
    bool translate_ = false;
};

class SetCurrentPositionOrder : public GOCAOrder {
public:
    explicit SetCurrentPositionOrder(_SPOINT position = {});
    void setXPosition(int16_t value) { position_.x = value; }
    int16_t getXPosition() const { return position_.x; }
    void setYPosition(int16_t value) { position_.y = value; }
    int16_t getYPosition() const { return position_.y; }

private:
    void encode(ByteWriter& out) override { out.u16(position_.x).u16(position_.y); }

    _SPOINT position_;
};

class SetExtendedColorOrder : public GOCAOrder {
public:
    /// A standard OCA colour number.
    enum eColor : uint16_t {};

    explicit SetExtendedColorOrder(eColor color = {});
    void setColor(eColor value) { color_ = value; }
    eColor getColor() const { return color_; }

private:
    void encode(ByteWriter& out) override { out.u16(color_); }

    eColor color_;
};

/// IS/2 leaves it out with a warning.
class SetFractionalLineWidthOrder : public GOCAOrder {
public:
    /// The fraction is in 256ths.
    explicit SetFractionalLineWidthOrder(uint8_t integral = 0, uint8_t fraction = 0);
    void setIntegralMultiplier(uint8_t value) { integral_ = value; }
    uint8_t getIntegralMultiplier() const { return integral_; }
    void setFractionalMultiplier(uint8_t value) { fraction_ = value; }
    uint8_t getFractionalMultiplier() const { return fraction_; }
    uint16_t evaluateLength() override;

private:
    void encode(ByteWriter& out) override { out.u8(integral_).u8(fraction_); }

    uint8_t integral_, fraction_;
};

/// IS/2 leaves it out unless the profile allows all colours.
class SetProcessColorOrder : public GOCAOrder {
public:
    using eColorSpace = ColorSpecificationTriplet::ColorSpace;

    explicit SetProcessColorOrder(eColorSpace space = eColorSpace::None, uint32_t color = 0);
    /// RGB has red in the lowest byte. In the other spaces the last component is there.
    void setColor(eColorSpace space, uint32_t color);
    eColorSpace getColorSpace() const { return space_; }
    uint32_t getColor() const { return color_; }
    uint16_t evaluateLength() override;

private:
    struct Components;

    Components components() const;
    void encode(ByteWriter& out) override;

    eColorSpace space_;
    uint32_t color_;
};

/// An order of points, which starts at the current position.
class DummyPointsAtCPOrder : public GOCAOrder {
public:
    /// Answers 1, and drops the point, when the order is full; else 0.
    int addPoint(_SPOINT point);
    uint16_t evaluateLength() override;

protected:
    using GOCAOrder::GOCAOrder;

    std::vector<_SPOINT> points_;

private:
    void encode(ByteWriter& out) override;
};

/// An order of points, which starts at its own first point.
class DummyPointsOrder : public DummyPointsAtCPOrder {
public:
    void setFirstPoint(_SPOINT point) { points_.front() = point; }
    void setFirstPoint(int16_t x, int16_t y) { setFirstPoint({x, y}); }
    _SPOINT getFirstPoint() const { return points_.front(); }
    int16_t getFirstPointXPosition() const { return getFirstPoint().x; }
    int16_t getFirstPointYPosition() const { return getFirstPoint().y; }

protected:
    explicit DummyPointsOrder(const OrderTemplate& kind) : DummyPointsAtCPOrder(kind) { addPoint({}); }
};

class LineAtCPOrder : public DummyPointsAtCPOrder {
public:
    LineAtCPOrder();
    int addEndPoint(_SPOINT point) { return addPoint(point); }
    int addEndPoint(int16_t x, int16_t y) { return addPoint({x, y}); }
};

class LineOrder : public DummyPointsOrder {
public:
    LineOrder();
    void setFirstLineStartPoint(_SPOINT point) { setFirstPoint(point); }
    void setFirstLineStartPoint(int16_t x, int16_t y) { setFirstPoint(x, y); }
    _SPOINT getFirstLineStartPoint() const { return getFirstPoint(); }
    int16_t getFirstLineStartPointXPosition() const { return getFirstPointXPosition(); }
    int16_t getFirstLineStartPointYPosition() const { return getFirstPointYPosition(); }
    int addEndPoint(_SPOINT point) { return addPoint(point); }
    int addEndPoint(int16_t x, int16_t y) { return addPoint({x, y}); }
};

}  // namespace wox::afp
