#include "deplibs/wox/libafp/Triplets/Triplet.h"

namespace wox::afp {
namespace {

constexpr TripletTemplate TRP_CARRIED{TripletId{}, Triplet::Type::Carried, 0, {"CarriedTriplet"}};

}  // namespace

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

CarriedTriplet::CarriedTriplet(woxByteSpan bytes) : Triplet(TRP_CARRIED), bytes_(asText(bytes)) {}

std::vector<Ref<CarriedTriplet>> CarriedTriplet::split(woxByteSpan triplets) {
    constexpr size_t kHeaderSize = 2;
    std::vector<Ref<CarriedTriplet>> found;
    for (size_t at = 0; at + kHeaderSize <= triplets.size();) {
        const size_t length = triplets[at];
        if (length < kHeaderSize || at + length > triplets.size()) break;
        found.push_back(make<CarriedTriplet>(triplets.subspan(at, length)));
        at += length;
    }
    return found;
}

}  // namespace wox::afp
