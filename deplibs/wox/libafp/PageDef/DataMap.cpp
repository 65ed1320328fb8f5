#include "deplibs/wox/libafp/PageDef/DataMap.h"

#include <algorithm>
#include <cstring>

#include "deplibs/wox/libafp/Page/ActiveEnvironmentGroup.h"

namespace wox::afp {

DataMap::DataMap() = default;
DataMap::~DataMap() = default;

const char* DataMap::getName() const {
    return begin_ ? begin_->getName() : nullptr;
}

ActiveEnvironmentGroup* DataMap::getActiveEnvironmentGroup() const {
    _ao_logDebugInfo("wox::afp::DataMap::getActiveEnvironmentGroup");
    return environment_;
}

void DataMap::setActiveEnvironmentGroup(ActiveEnvironmentGroup* group) {
    if (!group) {
        _ao_logDebugInfo("\tActiveEnvironmentGroup = (NULL)");
        return;
    }
    environment_ = group;
}

void DataMap::addStructuredField(StructuredField* field, Position position) {
    if (!field) return;
    if (position == Position::Back) {
        fields_.emplace_back(field);
    } else {
        fields_.emplace(fields_.begin(), field);
    }
}

void DataMap::keep(StructuredField* field) {
    addStructuredField(field, Position::Back);
}

void DataMap::addBeginDataMap(BeginDataMap* field) {
    if (!field) return;
    keep(field);
    begin_ = field;
}

void DataMap::addLineDescriptorCount(LineDescriptorCount* count) {
    if (!count) return;
    keep(count);
    lineCount_ = count->getLNDCount();
    lines_.clear();
    lines_.reserve(static_cast<size_t>(lineCount_) + 1);
    lines_.push_back(nullptr);
}

LineDescriptor* DataMap::addLineDescriptor(LineDescriptor* descriptor) {
    if (!descriptor) return nullptr;
    // The count comes from the input, and a descriptor beyond it or before it still has its number in the chains.
    if (lines_.empty()) lines_.push_back(nullptr);
    if (lines_.size() > kMostLineDescriptors) return nullptr;
    keep(descriptor);
    descriptor->setLineNumber(static_cast<uint16_t>(lines_.size()));
    lines_.push_back(descriptor);
    return descriptor;
}

void DataMap::addFixedDataSize(FixedDataSize* size) {
    if (!size) return;
    keep(size);
    fixedDataSize_ = size->getFDXLength();
    fixedData_.clear();
    fixedData_.reserve(fixedDataSize_);
    hasFixedData_ = true;
}

void DataMap::addFixedDataText(FixedDataText* text) {
    if (!text) return;
    keep(text);
    appendBytes(fixedData_, text->getOriginalText());
    hasFixedData_ = true;
}

void DataMap::initLNDArray() {
    std::ranges::fill(lines_, nullptr);
}

LineDescriptor* DataMap::getLineDescriptor(int number) const {
    if (number < 1 || static_cast<size_t>(number) >= lines_.size()) return nullptr;
    return lines_[static_cast<size_t>(number)];
}

LineDescriptor* DataMap::getSkipLineDescriptorByChannelCode(int channel, int start, int limit) const {
    const uint16_t first = static_cast<uint16_t>(start);
    // A chain longer than the table has met a descriptor twice, and will not find the channel any more.
    size_t steps = lines_.size();
    for (LineDescriptor* line = getLineDescriptor(first); line && steps-- > 0;) {
        if (line->getChannelCode() == channel) return line;
        const uint16_t next = line->getNextSkipLND();
        if ((limit > 0 && next > limit) || next == first || next == line->getLineNumber()) return nullptr;
        line = getLineDescriptor(next);
    }
    return nullptr;
}

LineDescriptor* DataMap::getSkipLineDescriptorByChannelCode(int channel, int current, bool wrap) const {
    LineDescriptor* line = getLineDescriptor(current);
    if (!line) return nullptr;
    const uint16_t next = line->getNextSkipLND();
    if (next == 0) return line;
    LineDescriptor* found = getSkipLineDescriptorByChannelCode(channel, next, 0);
    if (!found && wrap && current > 1) found = getSkipLineDescriptorByChannelCode(channel, 1, next - 1);
    return found;
}

LineDescriptor* DataMap::getSpaceLineDescriptorBySpaceCount(int count, int current) const {
    LineDescriptor* line = getLineDescriptor(current);
    if (count <= 0) return line;
    const auto step = [this](const LineDescriptor* from) { return getLineDescriptor(from->getNextSpaceLND()); };
    const int tableSize = static_cast<int>(lines_.size());
    for (int taken = 0; line;) {
        const uint16_t next = line->getNextSpaceLND();
        if (next == 0) return nullptr;
        if (++taken == count) return getLineDescriptor(next);
        if (next == line->getLineNumber()) return nullptr;
        line = getLineDescriptor(next);
        if (taken <= tableSize || !line) continue;
        // More steps than descriptors: the chain goes round a loop without end, so only the rest of the way round
        // the loop is left to walk.
        int period = 1;
        const LineDescriptor* around = step(line);
        for (; around && around != line && period <= tableSize; around = step(around)) ++period;
        if (around != line) return nullptr;
        for (int rest = (count - taken) % period; rest > 0; --rest) line = step(line);
        return line;
    }
    return nullptr;
}

int DataMap::getFixedData(uint8_t* buffer, int offset, int length) const {
    if (!buffer) return kRefused;
    buffer[0] = 0;
    if (!hasFixedData_) return kRefused;
    if (offset >= 0 && static_cast<size_t>(offset) > fixedData_.size()) return kNothingToWrite;
    if (offset < 0 || length < 0) return kRefused;
    const woxByteSpan slice = clampedSpan(fixedData_, static_cast<uint64_t>(offset), static_cast<uint64_t>(length));
    if (!slice.empty()) std::memcpy(buffer, slice.data(), slice.size());
    return static_cast<int>(slice.size());
}

}  // namespace wox::afp
