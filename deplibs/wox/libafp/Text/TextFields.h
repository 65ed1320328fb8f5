#pragma once

#include "deplibs/wox/libafp/Fields/StructuredField.h"

namespace wox::afp {

class ControlSequence;

/// One chain of control sequences, which it closes when it is written. Without any it writes nothing.
class PresentationTextData : public StructuredField {
public:
    /// Of the sequence that closes the chain, which `getTotalLength` does not count.
    static constexpr size_t kClosingLength = 2;

    PresentationTextData();
    void addControlSequence(ControlSequence* sequence);
    int write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) override;

private:
    void encode(ByteWriter& out) override;
};

class PresentationTextDescriptor : public Descriptor {
public:
    explicit PresentationTextDescriptor(const Measures& measures);

private:
    void encode(ByteWriter& out) override;
};

}  // namespace wox::afp
