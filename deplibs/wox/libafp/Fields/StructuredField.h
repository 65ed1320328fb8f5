#pragma once

#include <cstdint>

#include "deplibs/wox/common/woxModcaIds.h"
#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libafp/Fields/Element.h"

namespace wox::afp {

constexpr uint16_t kIntroducerLength = 8;
constexpr size_t kLongestField = 32767;

/// What all structured fields of one kind share. Each kind has one constant, named after its acronym:
///
///     constexpr FieldTemplate SFI_EDT{FieldId::EndDocument, 16, {"EndDocument"}};
struct FieldTemplate {
    FieldId id;
    uint16_t length;  ///< Of introducer and fixed data. What `encode` leaves of it is zero.
    Traces traces;
};

/// A structured field. A derived class gives its template and appends its fixed data in `encode`; X'5A', the
/// introducer with the true length, and the triplets and groups that were added are written for it.
///
/// Made without a template, it writes the data it is given, which must be one whole field.
class StructuredField : public Element {
public:
    StructuredField();

    /// Keeps a copy. Empty data change nothing.
    void setData(woxByteSpan data);
    woxByteSpan getData() const { return data_; }
    size_t getDataLength() const { return data_.size(); }
    void setName(const char* name);
    const char* getName() const { return name_.get(); }

    /// The template's length and that of everything added, for containers that must split their fields.
    void setTotalLength(uint16_t value) { totalLength_ = value; }
    uint16_t getTotalLength() const { return totalLength_; }

    virtual void addTriplet(Triplet* triplet);

protected:
    explicit StructuredField(const FieldTemplate& kind);

    /// Appends the data.
    void encode(ByteWriter& out) override;
    /// Adds a triplet, group, order or control sequence of this length. They follow the fixed data, in order.
    void addParameter(Element* parameter, size_t length);
    /// Refuses null.
    void addGroup(RepeatingGroup* group);
    const Elements& parameters() const { return parameters_; }

private:
    void frame(ByteWriter& out) override;
    void precede(ByteWriter& out, WriteMode mode) const override;

    const FieldTemplate* kind_ = nullptr;
    woxNullableText name_;
    woxBytes data_;
    uint16_t totalLength_ = 0;
    Elements parameters_;
};

/// A field that holds just its name, or nothing when its template has no room for one: most Begin and End fields.
class MarkerField : public StructuredField {
public:
    /// `announcement` is the information line that writing it logs, with "%s" for the name if wanted; null for none.
    MarkerField(const FieldTemplate& kind, const char* announcement, const char* name = nullptr);

protected:
    void encode(ByteWriter& out) override;

private:
    const char* announcement_;
    bool named_;
};

/// A begin or end field that has no room for a name unless it has one.
class OptionalNameField : public MarkerField {
protected:
    using MarkerField::MarkerField;

private:
    void encode(ByteWriter& out) override;
};

/// A field that counts on triplets or groups. Without any it is written all the same, but answers -2.
class ListField : public StructuredField {
public:
    int write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) override;

protected:
    using StructuredField::StructuredField;
};

/// Data of any length, written as so many fields of one kind. Without data it writes nothing.
class SplitDataField : public StructuredField {
public:
    /// Takes these data instead of a copy. They must last until the field is written.
    void borrowData(woxByteSpan data) { borrowed_ = data; }
    woxByteSpan getData() const { return borrowed_.empty() ? StructuredField::getData() : borrowed_; }
    size_t getDataLength() const { return getData().size(); }

    int write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) override;

protected:
    SplitDataField(const FieldTemplate& kind, size_t pieceSize, woxByteSpan data);
    virtual void encodePiece(ByteWriter& out, woxByteSpan piece) = 0;

private:
    void encode(ByteWriter& out) final { encodePiece(out, piece_); }

    size_t pieceSize_;
    const char* noData_;
    woxByteSpan borrowed_, piece_;
};

/// The base of the fields that state a measurement system and an extent.
class Descriptor : public StructuredField {
public:
    struct Measures {
        uint8_t xUnitBase = 0, yUnitBase = 0;  ///< 0 is ten inches, 1 ten centimetres.
        uint16_t xUnits = 0, yUnits = 0;       ///< Per unit base.
        uint16_t xExtent = 0, yExtent = 0;

        /// With extents of three bytes.
        void appendTo(ByteWriter& out) const {
            out.u8(xUnitBase).u8(yUnitBase).u16(xUnits).u16(yUnits).u24(xExtent).u24(yExtent);
        }
    };

    /// 1440 to the inch: the units in which the interchange sets state their ranges.
    static constexpr uint16_t kInterchangeUnits = 14400;

    Descriptor() = default;
    explicit Descriptor(const Measures& measures) : measures_(measures) {}

    void setXUnitBase(uint8_t value) { measures_.xUnitBase = value; }
    uint8_t getXUnitBase() const { return measures_.xUnitBase; }
    void setYUnitBase(uint8_t value) { measures_.yUnitBase = value; }
    uint8_t getYUnitBase() const { return measures_.yUnitBase; }
    void setXUnits(uint16_t value) { measures_.xUnits = value; }
    uint16_t getXUnits() const { return measures_.xUnits; }
    void setYUnits(uint16_t value) { measures_.yUnits = value; }
    uint16_t getYUnits() const { return measures_.yUnits; }
    void setXExtent(uint16_t value) { measures_.xExtent = value; }
    uint16_t getXExtent() const { return measures_.xExtent; }
    void setYExtent(uint16_t value) { measures_.yExtent = value; }
    uint16_t getYExtent() const { return measures_.yExtent; }

protected:
    Descriptor(const FieldTemplate& kind, const Measures& measures) : StructuredField(kind), measures_(measures) {}
    void appendMeasures(ByteWriter& out) const { measures_.appendTo(out); }

private:
    Measures measures_;
};

}  // namespace wox::afp
