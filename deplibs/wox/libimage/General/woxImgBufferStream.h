#pragma once

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libimage/General/woxImgInputStream.h"

/// Reads from a buffer that the caller keeps alive.
class woxImgBufferStream final : public woxImgInputStream {
public:
    explicit woxImgBufferStream(const char* name, woxByteSpan data = {}) : woxImgInputStream(name), data_(data) {}

    int open() override { return 1; }
    int close() override { return 1; }
    int readByte() override;
    int readShort() override;
    long readBytes(std::span<uint8_t> buffer) override;
    long skipBytes(unsigned long count) override;
    woxImgStreamKind getType() const override { return woxImgStreamKind::ReadOnlyBuffer; }

    woxByteSpan getData() const { return data_; }
    unsigned long getDataLength() const { return data_.size(); }
    /// Can only shorten the data.
    void setDataLength(unsigned long length) { data_ = clampedSpan(data_, 0, length); }

private:
    bool hasNext(unsigned long count) const { return offset_ < data_.size() && hasBytes(data_, offset_, count); }

    woxByteSpan data_;
};
