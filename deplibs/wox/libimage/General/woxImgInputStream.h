#pragma once

#include <cstdint>
#include <span>

#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libimage/General/woxImgEnums.h"

/// A read-only stream. Every read gives -1 when the bytes are not all there.
class woxImgInputStream {
public:
    explicit woxImgInputStream(const char* name) : name_(name) {}
    virtual ~woxImgInputStream() = default;

    virtual int open() = 0;
    virtual int close() = 0;
    virtual int readByte() = 0;
    /// Big-endian.
    virtual int readShort() = 0;
    /// Fills the whole buffer and gives its size, or reads nothing.
    virtual long readBytes(std::span<uint8_t> buffer) = 0;
    virtual long skipBytes(unsigned long count) = 0;
    virtual woxImgStreamKind getType() const = 0;

    void setName(const char* name) { name_ = name; }
    const char* getName() const { return name_.get(); }
    void setOffset(unsigned long offset) { offset_ = offset; }
    unsigned long getOffset() const { return offset_; }

protected:
    unsigned long offset_ = 0;

private:
    woxNullableText name_;
};
