#include "deplibs/wox/libfont/DataStructures/woxRearrangedFont.h"

#include <algorithm>
#include <iterator>

int _cid_raf_bfrange::addRange(uint16_t start, uint16_t end, uint8_t singleStart) {
    if (std::ssize(ranges_) >= capacity_) return -1;
    ranges_.push_back({start, end, singleStart});

    const auto codeOf = [&](int codePoint) { return static_cast<uint8_t>(singleStart + codePoint - start); };
    bounds_.minDoubleByte = std::min(bounds_.minDoubleByte, start);
    bounds_.maxDoubleByte = std::max(bounds_.maxDoubleByte, end);
    bounds_.minSingleByte = std::min(bounds_.minSingleByte, singleStart);
    bounds_.maxSingleByte = std::max(bounds_.maxSingleByte, codeOf(end));
    for (int codePoint = start; codePoint <= end; ++codePoint) {
        codePoints_[codeOf(codePoint)] = static_cast<uint16_t>(codePoint);
    }
    return 0;
}

int _cid_rearranged_font::addBFRange(const _cid_font_entity* entity, uint16_t capacity) {
    if (blocks_.size() >= count_) return kBeyondCount;
    blocks_.emplace_back(entity, capacity);
    return static_cast<int>(blocks_.size());
}

int _cid_rearranged_font::addRange(uint16_t number, uint16_t start, uint16_t end, uint8_t singleStart) {
    if (number > count_) return kBeyondCount;
    if (!getBFRange(number)) return kNoSuchBlock;
    if (end - start > UINT8_MAX) return kRangeTooLong;

    // A line beyond those that the block announced still maps its code points.
    blocks_[number - 1].addRange(start, end, singleStart);
    for (int codePoint = start; codePoint <= end; ++codePoint) {
        singleByteCodes_[codePoint] = static_cast<uint8_t>(singleStart + codePoint - start);
        blockNumbers_[codePoint] = number;
    }
    return 0;
}

const _cid_raf_bfrange* _cid_rearranged_font::getBFRange(int number) const {
    return number >= 1 && number <= std::ssize(blocks_) ? &blocks_[number - 1] : nullptr;
}

_dbcp2sbcp _cid_rearranged_font::map(uint16_t codePoint) const {
    const int number = blockNumbers_[codePoint];
    const _cid_raf_bfrange* block = getBFRange(number);
    return {codePoint, singleByteCodes_[codePoint], number, block ? block->getEntity() : nullptr};
}
