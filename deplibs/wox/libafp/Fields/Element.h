#pragma once

#include <cstdint>
#include <vector>

#include "deplibs/wox/libafp/Fields/ByteWriter.h"
#include "deplibs/wox/libafp/General/Writable.h"

namespace wox::afp {

class Triplet;

/// How a kind of element shows in the debug log.
struct Traces {
    /// "wox::afp::<className>::write" is logged when it is written; null logs nothing.
    const char* className = nullptr;
    /// Logged when `write` gets no stream; null logs nothing.
    const char* noStream = "\tStream = (NULL)";
};

/// A piece of MO:DCA that is just bytes: a structured field, or a triplet, order, control sequence or repeating group
/// inside one. Each kind says only what it adds, in `encode`; a field reaches the stream in a single write.
class Element : public Writable {
public:
    /// Refused without a stream, or when the element has no bytes.
    int write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) override;
    /// Adds the element to the one that contains it.
    void appendTo(ByteWriter& out);

protected:
    /// The traces are a constant that outlives the element.
    explicit Element(const Traces& traces) : traces_(traces) {}

    /// Appends the element's own values, and logs what it has to say of them.
    virtual void encode(ByteWriter& out) = 0;
    /// Puts the introducer of this family of elements around `encode`.
    virtual void frame(ByteWriter& out) { encode(out); }
    virtual void precede(ByteWriter&, WriteMode) const {}

private:
    void traceWrite() const {
        if (isLogged(LogLevel::Debug) && traces_.className)
            _ao_logDebugInfoVA("wox::afp::%s::write", traces_.className);
    }

    const Traces& traces_;
};

using Elements = std::vector<Ref<Element>>;

/// Most fields and groups hold a few parameters, and a list that grows from one by doubling would move them twice.
inline void addTo(Elements& elements, Element* element) {
    constexpr size_t kUsualCount = 4;
    if (elements.empty()) elements.reserve(kUsualCount);
    elements.emplace_back(element);
}

/// An element of at most 255 bytes that states its own length.
class SelfIdentifyingParameter : public Element {
public:
    /// Called by the parent when the parameter is added, so every value must be set by then.
    virtual uint8_t evaluateLength() = 0;

protected:
    using Element::Element;

    uint8_t length_ = 0xFF;
};

/// A group of parameters that a structured field repeats.
class RepeatingGroup : public Element {
public:
    virtual uint16_t evaluateLength() { return length_; }

protected:
    explicit RepeatingGroup(const Traces& traces, uint16_t length = 2) : Element(traces), length_(length) {}

    void addEntry(SelfIdentifyingParameter* entry);
    void appendEntries(ByteWriter& out) const;
    const Elements& entries() const { return entries_; }

    uint16_t length_;

private:
    Elements entries_;
};

/// A two-byte length and triplets. It is left out while it has none.
class TripletRepeatingGroup : public RepeatingGroup {
public:
    TripletRepeatingGroup();
    void addTriplet(Triplet* triplet);

private:
    void encode(ByteWriter& out) override;
};

}  // namespace wox::afp
