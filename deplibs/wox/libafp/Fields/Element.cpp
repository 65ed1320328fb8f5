#include "deplibs/wox/libafp/Fields/Element.h"

#include <utility>

#include "deplibs/wox/libafp/General/DataStream.h"
#include "deplibs/wox/libafp/Triplets/Triplet.h"

namespace wox::afp {
namespace {

constexpr Traces kTripletGroup{"TripletRepeatingGroup", "\tStream or pLstWritableContext or TotalLength = (NULL)"};

}  // namespace

int Element::write(DataStream* stream, WriteMode mode, ResumePoint) {
    // Fields are written one after another, so one buffer serves them all; a write within a write makes its own.
    static woxBytes spare;
    traceWrite();
    if (!stream) return refuse(traces_.noStream);
    ByteWriter out(std::exchange(spare, {}));
    precede(out, mode);
    const size_t start = out.size();
    frame(out);
    const int result = out.size() == start ? kRefused : stream->write(out.written());
    spare = std::move(out).release();
    return result;
}

void Element::appendTo(ByteWriter& out) {
    traceWrite();
    frame(out);
}

void RepeatingGroup::addEntry(SelfIdentifyingParameter* entry) {
    if (!entry) {
        _ao_logDebugInfo("\tTriplet = (NULL)");
        return;
    }
    length_ += entry->evaluateLength();
    addTo(entries_, entry);
}

void RepeatingGroup::appendEntries(ByteWriter& out) const {
    for (Element* entry : entries_) entry->appendTo(out);
}

TripletRepeatingGroup::TripletRepeatingGroup() : RepeatingGroup(kTripletGroup) {}

void TripletRepeatingGroup::addTriplet(Triplet* triplet) {
    addEntry(triplet);
}

void TripletRepeatingGroup::encode(ByteWriter& out) {
    if (entries().empty()) {
        _ao_logDebugInfo(kTripletGroup.noStream);
        return;
    }
    appendEntries(out.u16(length_));
}

}  // namespace wox::afp
