#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "deplibs/wox/common/woxModcaIds.h"
#include "deplibs/wox/libafp/Fields/Element.h"

namespace wox::afp {

struct TripletTemplate;

/// A length byte, an identifier and data. A derived class appends the data in `encode`; they are cut or padded with
/// zeros to the length that the parent has counted on. A length of 0 leaves the triplet out.
class Triplet : public SelfIdentifyingParameter {
public:
    /// Tells the classes apart. Mostly it is the identifier that they write.
    enum class Type : uint8_t {
        Carried = 0x00,
        CGCSGID = 0x01,
        FQN = 0x02,
        MappingOption = 0x04,
        ObjectClassification = 0x10,
        IS = 0x18,
        FDS = 0x1F,
        ROT = 0x21,
        ERLI = 0x22,
        RLI = 0x24,
        AV = 0x36,
        DescriptorPosition = 0x43,
        POCP = 0x46,
        RUA = 0x47,
        MeasurementUnits = 0x4B,
        ObjectAreaSize = 0x4C,
        ColorSpecification = 0x4E,
        MediumOrientation = 0x68,
        ROI = 0x6C,
        PCC = 0x7C,
        MD = 0x7F,
        FRMT = 0x84,
        RMT = 0x94,
        OOI = 0x96,
        LDTS = 0x97,
        EFT = 0x98,
    };

    Type getType() const;
    uint8_t evaluateLength() final { return length_ = currentLength(); }

protected:
    explicit Triplet(const TripletTemplate& kind);

    /// The template's length, unless it depends on the values.
    virtual uint8_t currentLength() const;

private:
    void frame(ByteWriter& out) override;

    const TripletTemplate& kind_;
};

/// A triplet of the input, written as it came: its length, identifier and data.
class CarriedTriplet : public Triplet {
public:
    /// The whole triplets of a run of them, up to the first that its bytes cut short.
    static std::vector<Ref<CarriedTriplet>> split(woxByteSpan triplets);

    /// The bytes are one whole triplet.
    explicit CarriedTriplet(woxByteSpan bytes);
    woxByteSpan bytes() const { return asBytes(bytes_); }

private:
    uint8_t currentLength() const override { return static_cast<uint8_t>(bytes_.size()); }
    void frame(ByteWriter& out) override { out.bytes(bytes()); }
    void encode(ByteWriter&) override {}

    std::string bytes_;
};

struct TripletTemplate {
    TripletId id;
    Triplet::Type type;
    uint8_t length;
    Traces traces;
};

}  // namespace wox::afp
