#include "deplibs/wox/libafp/Triplets/Triplet.h"

namespace wox::afp {

Triplet::Triplet(const TripletTemplate& kind) : SelfIdentifyingParameter(kind.traces), kind_(kind) {}

Triplet::Type Triplet::getType() const {
    return kind_.type;
}

uint8_t Triplet::currentLength() const {
    return kind_.length;
}

void Triplet::frame(ByteWriter& out) {
    constexpr uint8_t kNotEvaluated = 0xFF;
    if (length_ == kNotEvaluated) evaluateLength();
    if (length_ == 0) return;
    const size_t start = out.size();
    encode(out.u8(length_).u8(kind_.id));
    out.resize(start + length_);
}

}  // namespace wox::afp
