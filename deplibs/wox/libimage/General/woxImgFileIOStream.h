#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>

#include "deplibs/wox/common/woxPendingFile.h"
#include "deplibs/wox/libimage/General/woxImgIOStream.h"

/// A stream over the file of its name. While it is closed, reads and writes give -1.
/// Only `close` tells whether all data reached the file, and only then does the file get its name: until then it is
/// written under a temporary one (`woxPendingFile`), which the destructor removes.
class woxImgFileIOStream final : public woxImgIOStream {
public:
    using woxImgIOStream::woxImgIOStream;

    void setOffset(unsigned long offset) override;
    long getOffset() override;
    /// Creates or empties the file, unless it is open already. Raises TIL008 without a name, TIL018 on failure.
    int open() override;
    /// Raises TIL039 when any write to the file has failed.
    int close() override;
    int readByte() override;
    long readBytes(std::span<uint8_t> buffer) override;
    int skipBytes(unsigned long count) override;
    long writeBytes(woxByteSpan bytes) override;
    int writeByte(uint8_t byte) override;
    woxImgStreamKind getType() const override { return woxImgStreamKind::File; }
    /// The system's reason (an errno value) for the first open, write or close that failed; 0 while none has.
    int failure() const { return failure_; }

private:
    long advance(size_t transferred, size_t wanted);
    std::FILE* file() const { return file_ ? file_->file() : nullptr; }

    std::optional<woxPendingFile> file_;
    int failure_ = 0;
};
