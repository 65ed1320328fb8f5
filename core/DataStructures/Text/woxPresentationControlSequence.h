#pragma once

#include <array>
#include <cstdint>

#include "deplibs/wox/common/woxBytes.h"

/// One control sequence of presentation text, collected while it is read, since it may begin in one structured field
/// and end in the next. A read past the end of the data gives zeros.
class woxPresentationControlSequence {
public:
    /// The function type; an odd one chains the next sequence.
    uint8_t getId() const { return id_; }
    void setId(uint8_t id) { id_ = id; }
    /// The length byte, which counts itself, the function type and the data.
    uint8_t getLength() const { return length_; }
    void setLength(uint8_t length) { length_ = length; }
    bool isProcessed() const { return processed_; }
    void setProcess(bool processed) { processed_ = processed; }
    void resetAll() {
        id_ = length_ = dataLength_ = readDataLength_ = cursor_ = 0;
        processed_ = false;
    }

    // Collecting

    woxByteSpan getData() const { return woxByteSpan(data_).first(dataLength_); }
    /// Both copy the bytes, as far as there is room, and set the data length.
    void setData(woxByteSpan bytes) {
        dataLength_ = 0;
        appendData(bytes);
    }
    void appendData(woxByteSpan bytes);
    uint8_t getDataLength() const { return dataLength_; }
    void setDataLength(uint8_t length) { dataLength_ = length; }
    /// How much of the sequence has been taken from the input, the length and function type included.
    uint8_t getReadDataLength() const { return readDataLength_; }
    void setReadDataLength(uint8_t length) { readDataLength_ = length; }
    void incrementReadBytesCount(uint8_t count) { readDataLength_ = static_cast<uint8_t>(readDataLength_ + count); }
    /// Whether the whole sequence has been taken.
    bool isQualified() const { return length_ == readDataLength_; }

    // Reading the parameters

    uint8_t getAvailableBytesLength() const {
        return static_cast<uint8_t>(cursor_ < dataLength_ ? dataLength_ - cursor_ : 0);
    }
    uint8_t getByte() { return cursor_ < dataLength_ ? data_[cursor_++] : 0; }
    uint16_t getShort() {
        const uint8_t high = getByte();
        return static_cast<uint16_t>(high << 8 | getByte());
    }
    int16_t getSignedShort() { return static_cast<int16_t>(getShort()); }
    /// The next bytes, fewer if the data ends first. They last until the data is next set.
    woxByteSpan getBytes(int count);

private:
    uint8_t id_ = 0;
    uint8_t length_ = 0;
    uint8_t dataLength_ = 0;
    uint8_t readDataLength_ = 0;
    uint8_t cursor_ = 0;
    bool processed_ = false;
    // A spool has hundreds of millions of sequences, so the record allocates nothing and is reused with `resetAll`.
    std::array<uint8_t, UINT8_MAX> data_{};
};
