#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

#include "deplibs/wox/common/woxBytes.h"

/// The data of a structured field or a triplet, with a read position and big-endian reads.
///
/// A read beyond the data consumes the rest and raises I199. On a record that was never given data, reads raise
/// E063 for a field and E059 for a triplet. Spans stay valid until the record is refilled.
class woxRecordData {
public:
    woxRecordData(const woxRecordData&) = delete;
    woxRecordData& operator=(const woxRecordData&) = delete;

    /// All of the data, whatever the read position. Never raises.
    woxByteSpan bytes() const { return bytes_; }
    /// The data from the read position on, without consuming it. Never raises.
    woxByteSpan unreadBytes() const { return bytes_.subspan(position_); }

    int getAvailableBytes() const {
        requireData();
        return static_cast<int>(bytes_.size() - position_);
    }

    uint8_t getByte() { return getBigEndian<uint8_t>(); }
    uint16_t getShort() { return getBigEndian<uint16_t>(); }
    int16_t getSignedShort() { return getBigEndian<int16_t>(); }
    uint32_t getInt() { return getBigEndian<uint32_t>(); }
    long getLong() { return getBigEndian<long>(); }
    /// Any other width, such as the signed three bytes of an offset: `getBigEndian<int32_t, 3>()`.
    template <std::integral T, size_t Size = sizeof(T)>
    T getBigEndian() {
        return loadBigEndian<T, Size>(take(Size).data());
    }

    /// Consumes `count` bytes, none for a count below 1, and gives them without a copy.
    woxByteSpan getBytes(int count) {
        requireData();
        return take(count > 0 ? static_cast<size_t>(count) : 0);
    }
    /// Consumes and gives the rest.
    woxByteSpan getBytes() { return getBytes(getAvailableBytes()); }
    void skipBytes(int count) { getBytes(count); }
    /// Adds no terminator. Gives `count`.
    uint16_t getChars(char* buffer, int count);

protected:
    enum class Kind : uint8_t { Field, Triplet };

    explicit woxRecordData(Kind kind) : kind_(kind) {}
    ~woxRecordData() = default;

    /// Reads from the start of `bytes`, which the derived record keeps alive.
    void setBytes(woxByteSpan bytes) {
        bytes_ = bytes;
        position_ = 0;
        hasData_ = true;
    }
    // Neither goes beyond the bytes that are there.
    void truncate(size_t length);
    void setPosition(size_t position);

    size_t position() const { return position_; }
    void requireData() const {
        if (!hasData_) [[unlikely]]
            raiseNoData();
    }

private:
    woxByteSpan take(size_t count) {
        if (count > bytes_.size() - position_) [[unlikely]]
            raiseEndOfData();
        position_ += count;
        return bytes_.subspan(position_ - count, count);
    }
    [[noreturn]] void raiseNoData() const;
    [[noreturn]] void raiseEndOfData();

    woxByteSpan bytes_;
    size_t position_ = 0;
    bool hasData_ = false;
    Kind kind_;
};
