#pragma once

#include <cstdint>
#include <span>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libimage/General/woxImgEnums.h"

/// The byte stream that encoders write to. Codecs only borrow a stream; its creator owns it.
class woxImgIOStream {
public:
    woxImgIOStream(const char* name, WOXIMG_SRM_OPRN_TYPE operation) : name_(name), operation_(operation) {}
    woxImgIOStream(const woxImgIOStream&) = delete;
    woxImgIOStream& operator=(const woxImgIOStream&) = delete;
    virtual ~woxImgIOStream() = default;

    virtual void setOffset(unsigned long offset) = 0;
    virtual long getOffset() = 0;
    /// Both give 1 on success.
    virtual int open() = 0;
    virtual int close() = 0;
    /// The byte, or -1.
    virtual int readByte() = 0;
    /// The number of bytes read, or -1.
    virtual long readBytes(std::span<uint8_t> buffer) = 0;
    virtual int skipBytes(unsigned long count) = 0;
    /// The number of bytes written, or -1.
    virtual long writeBytes(woxByteSpan bytes) = 0;
    /// 1, or -1.
    virtual int writeByte(uint8_t byte) = 0;
    virtual woxImgStreamKind getType() const = 0;
    /// A copy of what a memory stream holds; other streams give nothing.
    virtual woxBytes getData() const { return {}; }

    /// Writes all of the bytes or raises TIL039 with the stream's name.
    void writeAll(woxByteSpan bytes);

    void setName(const char* name) { name_ = name; }
    const char* getName() const { return name_.get(); }
    void setOperationType(WOXIMG_SRM_OPRN_TYPE operation) { operation_ = operation; }
    WOXIMG_SRM_OPRN_TYPE getOperationType() const { return operation_; }
    unsigned long getDataLength() const { return dataLength_; }

    /// A search for the smallest encoding sets the size from which a result is of no use to it. Writing goes on past
    /// the limit, but an encoder that can tell early that its result would reach it may stop and call `giveUp`.
    void setSizeLimit(uint64_t limit) { sizeLimit_ = limit; }
    uint64_t getSizeLimit() const { return sizeLimit_; }
    void giveUp() { gaveUp_ = true; }
    /// Whether what the stream has received, or would have, reaches the limit.
    bool reachedSizeLimit() const { return gaveUp_ || dataLength_ >= sizeLimit_; }

protected:
    unsigned long offset_ = 0;
    unsigned long dataLength_ = 0;

private:
    woxNullableText name_;
    WOXIMG_SRM_OPRN_TYPE operation_;
    uint64_t sizeLimit_ = UINT64_MAX;
    bool gaveUp_ = false;
};
