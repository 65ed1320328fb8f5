#pragma once

#include <cstdint>
#include <vector>

#include "deplibs/wox/libafp/Neutral/Container.h"
#include "deplibs/wox/libafp/PageDef/LineDescriptor.h"
#include "deplibs/wox/libafp/PageDef/PageDefFields.h"

namespace wox::afp {

class ActiveEnvironmentGroup;
class LineDescriptorCount;

/// How the records of line data become a page: line descriptors numbered from 1 in the order added, with the chains
/// they form by skipping and spacing; fixed text; and the page's environment. Filled once, then only asked.
class DataMap : public Writable {
public:
    /// The most line descriptors that a data map numbers. Further ones are ignored.
    static constexpr uint16_t kMostLineDescriptors = UINT16_MAX;

    DataMap();
    ~DataMap() override;

    /// The name of the Begin Data Map; null without one.
    const char* getName() const;
    void setLNDCount(uint16_t value) { lineCount_ = value; }
    uint16_t getLNDCount() const { return lineCount_; }
    void setFDSize(uint16_t value) { fixedDataSize_ = value; }
    uint16_t getFDSize() const { return fixedDataSize_; }
    /// The number the next line descriptor gets; 0 before the first count or descriptor.
    uint16_t getLNDArrLen() const { return static_cast<uint16_t>(lines_.size()); }
    /// Forgets the descriptors beyond the new end, or leaves empty numbers up to it.
    void setLNDArrLen(uint16_t value) { lines_.resize(value); }

    ActiveEnvironmentGroup* getActiveEnvironmentGroup() const;
    /// Ignores null.
    void setActiveEnvironmentGroup(ActiveEnvironmentGroup* group);

    // Each keeps the field, in order, and ignores null.
    void addStructuredField(StructuredField* field, Position position);
    void addBeginDataMap(BeginDataMap* field);
    void addBeginDataMapTransmissionSubcase(BeginDataMapTransmissionSubcase* field) { keep(field); }
    void addDataMapTransmissionSubcaseDescriptor(DataMapTransmissionSubcaseDescriptor* field) { keep(field); }
    void addEndDataMapTransmissionSubcase(EndDataMapTransmissionSubcase* field) { keep(field); }
    void addEndDataMap(EndDataMap* field) { keep(field); }
    /// Starts a new table of descriptors.
    void addLineDescriptorCount(LineDescriptorCount* count);
    /// Numbers the descriptor. Answers it, or null when it was null or one too many.
    LineDescriptor* addLineDescriptor(LineDescriptor* descriptor);
    /// Starts a new, empty fixed text.
    void addFixedDataSize(FixedDataSize* size);
    /// Appends the text's bytes as the page definition has them.
    void addFixedDataText(FixedDataText* text);

    /// Null for 0 and for numbers not given.
    LineDescriptor* getLineDescriptor(int number) const;
    /// The first descriptor with the channel code on the skip chain from `start`; null when the chain passes
    /// `limit` (if that is above 0), loops or ends first.
    LineDescriptor* getSkipLineDescriptorByChannelCode(int channel, int start, int limit) const;
    /// Where a skip to the channel goes from descriptor `current`. With `wrap`, the descriptors in front of the
    /// chain are searched from descriptor 1 as well.
    LineDescriptor* getSkipLineDescriptorByChannelCode(int channel, int current, bool wrap) const;
    /// The descriptor `count` steps down the spacing chain from `current`.
    LineDescriptor* getSpaceLineDescriptorBySpaceCount(int count, int current) const;

    /// Copies up to `length` bytes of the fixed text from `offset` and gives their number: -1 without fixed text or
    /// for a negative offset or length, -2 for an offset beyond the text. The first byte of `buffer` is set to 0
    /// first; `buffer` must hold `length` bytes, and nothing is added after them.
    int getFixedData(uint8_t* buffer, int offset, int length) const;
    woxByteSpan getFixedData() const { return fixedData_; }

    void initLNDArray();
    void deleteLNDArray() { lines_.clear(); }

    /// A data map is never written.
    int write(DataStream*, WriteMode, ResumePoint) override { return kRefused; }

private:
    void keep(StructuredField* field);

    Ref<ActiveEnvironmentGroup> environment_;
    std::vector<Ref<StructuredField>> fields_;
    BeginDataMap* begin_ = nullptr;
    uint16_t lineCount_ = 0;
    uint16_t fixedDataSize_ = 0;
    /// Slot n holds descriptor number n; slot 0 stays empty.
    std::vector<LineDescriptor*> lines_;
    bool hasFixedData_ = false;
    woxBytes fixedData_;
};

}  // namespace wox::afp
