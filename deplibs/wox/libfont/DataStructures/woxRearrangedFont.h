#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "deplibs/wox/libfont/DataStructures/woxCIDFontEntity.h"

/// One line of a bfrange block: consecutive double-byte code points with consecutive single-byte codes.
struct _cid_raf_range {
    uint16_t start = 0;
    uint16_t end = 0;
    uint8_t singleStart = 0;
};

/// Where a double-byte code point is found in a rearranged font.
struct _dbcp2sbcp {
    uint16_t doubleByteCodePoint = 0;
    uint8_t singleByteCode = 0;
    int rangeNumber = 0;                       ///< 0 when the font does not map the code point.
    const _cid_font_entity* entity = nullptr;  ///< The component font; null when the character set lacks it.

    void reset() { *this = {}; }
};

/// One bfrange block: the code points that one component font serves.
class _cid_raf_bfrange {
public:
    struct Bounds {
        uint8_t minSingleByte = UINT8_MAX;
        uint8_t maxSingleByte = 0;
        uint16_t minDoubleByte = UINT16_MAX;
        uint16_t maxDoubleByte = 0;
    };

    _cid_raf_bfrange(const _cid_font_entity* entity, int capacity) : entity_(entity), capacity_(capacity) {}

    /// 0, or -1 when the block has all the lines that it announced.
    int addRange(uint16_t start, uint16_t end, uint8_t singleStart);
    /// 0 for a code that is not in use.
    uint16_t getDoubleByteCodePoint(uint8_t singleByteCode) const { return codePoints_[singleByteCode]; }

    /// The component font, or null.
    const _cid_font_entity* getEntity() const { return entity_; }
    const std::vector<_cid_raf_range>& getRanges() const { return ranges_; }
    const Bounds& getBounds() const { return bounds_; }

private:
    const _cid_font_entity* entity_;
    int capacity_;
    std::vector<_cid_raf_range> ranges_;
    std::array<uint16_t, 256> codePoints_ = {};
    Bounds bounds_;
};

/// A double-byte font that is put together from single-byte component fonts. Its blocks are numbered from 1.
class _cid_rearranged_font {
public:
    enum Refusal : int { kBeyondCount = -1, kNoSuchBlock = -2, kRangeTooLong = -3 };

    /// `count` is the most blocks that the font takes.
    _cid_rearranged_font(std::string name, uint16_t count) : name_(std::move(name)), count_(count) {}

    const char* getName() const { return name_.c_str(); }

    /// The new block's number, or `kBeyondCount`.
    int addBFRange(const _cid_font_entity* entity, uint16_t capacity);
    /// 0 or a `Refusal`. A code point that is entered twice keeps the later entry.
    int addRange(uint16_t number, uint16_t start, uint16_t end, uint8_t singleStart);

    /// Null when there is no such block.
    const _cid_raf_bfrange* getBFRange(int number) const;
    _dbcp2sbcp map(uint16_t codePoint) const;

private:
    static constexpr size_t kCodeSpace = 0x10000;

    std::string name_;
    uint16_t count_;
    std::deque<_cid_raf_bfrange> blocks_;
    std::array<uint8_t, kCodeSpace> singleByteCodes_ = {};
    std::array<uint16_t, kCodeSpace> blockNumbers_ = {};
};
