#pragma once

#include "deplibs/wox/libimage/General/woxImgIOStream.h"

/// A stream in memory that grows as it is written. A gap left by moving the offset reads as zeros.
class woxImgBufferIOStream final : public woxImgIOStream {
public:
    static constexpr unsigned long kDefaultCapacity = 10240;

    woxImgBufferIOStream(const char* name, WOXIMG_SRM_OPRN_TYPE operation,
                         unsigned long initialCapacity = kDefaultCapacity)
        : woxImgIOStream(name, operation), initialCapacity_(initialCapacity) {}

    void setOffset(unsigned long offset) override { offset_ = offset; }
    long getOffset() override { return static_cast<long>(offset_); }
    /// Discards what the stream holds.
    int open() override;
    /// Keeps the data.
    int close() override { return 1; }
    int readByte() override;
    long readBytes(std::span<uint8_t> buffer) override;
    int skipBytes(unsigned long count) override;
    long writeBytes(woxByteSpan bytes) override;
    int writeByte(uint8_t byte) override;
    woxImgStreamKind getType() const override { return woxImgStreamKind::Memory; }
    woxBytes getData() const override { return buffer_; }

    /// The data, valid until the next write.
    woxByteSpan view() const { return buffer_; }
    /// Hands the data over without a copy and leaves the stream empty.
    woxBytes takeData();

    /// The room that `open` reserves.
    void setInitialCapacity(unsigned long capacity) { initialCapacity_ = capacity; }
    unsigned long getInitialCapacity() const { return initialCapacity_; }

private:
    woxBytes buffer_;
    unsigned long initialCapacity_;
};
