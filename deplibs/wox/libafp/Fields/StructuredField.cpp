#include "deplibs/wox/libafp/Fields/StructuredField.h"

#include "deplibs/wox/libafp/General/Utils.h"
#include "deplibs/wox/libafp/Triplets/Triplet.h"

namespace wox::afp {
namespace {

constexpr Traces kReadyMade{"StructuredField", nullptr};
constexpr uint8_t kCarriageControl = 0x5A;

}  // namespace

StructuredField::StructuredField() : Element(kReadyMade) {}

StructuredField::StructuredField(const FieldTemplate& kind)
    : Element(kind.traces), kind_(&kind), totalLength_(kind.length) {}

void StructuredField::setData(woxByteSpan data) {
    if (!data.empty()) data_ = woxBytes(data.begin(), data.end());
}

void StructuredField::setName(const char* name) {
    name_ = Utils::copyName(name);
}

void StructuredField::addTriplet(Triplet* triplet) {
    if (!triplet) {
        _ao_logDebugInfo("Triplet = (NULL)");
        return;
    }
    addParameter(triplet, triplet->evaluateLength());
}

void StructuredField::addParameter(Element* parameter, size_t length) {
    totalLength_ += length;
    addTo(parameters_, parameter);
}

void StructuredField::addGroup(RepeatingGroup* group) {
    if (!group) {
        _ao_logDebugInfo("\tRepeatingGroup = (NULL)");
        return;
    }
    addParameter(group, group->evaluateLength());
}

void StructuredField::encode(ByteWriter& out) {
    out.bytes(data_);
}

void StructuredField::frame(ByteWriter& out) {
    if (!kind_) return encode(out);

    const size_t start = out.size();
    out.u16(0).u24(kind_->id).u8(0).u16(0);
    encode(out);
    if (out.size() < start + kind_->length) out.resize(start + kind_->length);
    for (Element* parameter : parameters_) parameter->appendTo(out);

    // A length that wrapped round would derail every reader from here to the end of the file.
    if (out.size() - start > UINT16_MAX) throw "A structured field is longer than its length can say";
    out.storeU16(start, out.size() - start);
}

void StructuredField::precede(ByteWriter& out, WriteMode mode) const {
    if (hasAny(mode, WriteMode::With5A)) out.u8(kCarriageControl);
}

MarkerField::MarkerField(const FieldTemplate& kind, const char* announcement, const char* name)
    : StructuredField(kind), announcement_(announcement), named_(kind.length >= kIntroducerLength + kNameLength) {
    if (name) setName(name);
}

void MarkerField::encode(ByteWriter& out) {
    _ao_logInfoVA(announcement_, orNullText(getName()));
    if (named_) out.name(getName());
}

void OptionalNameField::encode(ByteWriter& out) {
    MarkerField::encode(out);
    if (getName()) out.name(getName());
}

int ListField::write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) {
    const int result = StructuredField::write(stream, mode, resumeAt);
    return result == kDone && parameters().empty() ? kNothingToWrite : result;
}

SplitDataField::SplitDataField(const FieldTemplate& kind, size_t pieceSize, woxByteSpan data)
    : StructuredField(kind), pieceSize_(pieceSize), noData_(kind.traces.noStream) {
    setData(data);
}

int SplitDataField::write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) {
    if (!stream || getData().empty()) return refuse(noData_);
    int result = kDone;
    for (size_t offset = 0; offset < getDataLength(); offset += pieceSize_) {
        piece_ = clampedSpan(getData(), offset, pieceSize_);
        result = StructuredField::write(stream, mode, resumeAt);
    }
    return result;
}

}  // namespace wox::afp
