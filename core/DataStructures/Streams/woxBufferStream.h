#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/DataStructures/Streams/woxStream.h"
#include "deplibs/wox/common/woxHandles.h"

/// A stream over memory: a borrowed buffer, a copy of one, or a buffer that grows with what is written to it.
/// It is named after the address and the length of its bytes. Reading past the end raises I199.
class woxBufferStream final : public woxStream {
public:
    /// An empty stream with room for `capacity` bytes.
    explicit woxBufferStream(size_t capacity = 0);
    /// Borrowed bytes must outlive the stream; otherwise they are copied.
    woxBufferStream(woxByteSpan data, bool borrow) { setData(data, borrow); }

    using woxStream::setData;
    /// Replaces the content and goes back to its start. No bytes only make the stream empty.
    void setData(woxByteSpan data, bool borrow);
    woxByteSpan getData() const override { return {data_, static_cast<size_t>(getDataLen())}; }
    /// Never more than the bytes that are there.
    void setDataLen(long length) override;
    size_t getCapacity() const { return capacity_; }

    using woxStream::write;
    /// Writes at the offset; the content then ends after these bytes. Borrowed bytes are copied first.
    void write(woxByteSpan bytes) override;

    Type getType() const override { return TYPE_BUFFER; }
    void initialize() override;
    void open() override { setOpen(true); }
    void close() override { setOpen(false); }
    void setIf5A() override;
    const char* getName() const override;
    /// Takes the address of `name`, not its characters.
    void setName(const char* name) override;

private:
    woxByteSpan nextWindow() override;
    bool isBorrowed() const { return data_ != owned_.get(); }
    void reserve(size_t capacity);
    void nameAfter(const void* address);

    woxMallocHandle<uint8_t> owned_;
    size_t capacity_ = 0;
    const uint8_t* data_ = nullptr;
    size_t filled_ = 0;  ///< The bytes at `data_` that have a value; the length may have been set lower.

    uintptr_t namedAddress_ = 0;
    long namedLength_ = 0;
    mutable std::string name_;
};
