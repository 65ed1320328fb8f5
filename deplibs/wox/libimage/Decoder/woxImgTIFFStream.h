#pragma once

#include "deplibs/wox/libimage/General/woxImgIOStream.h"

/// Presents a synthetic TIFF header and the bare data that it describes as one file, without copying either.
/// Both must outlive the stream. It does only what libtiff needs for reading.
class woxImgTIFFStream final : public woxImgIOStream {
public:
    woxImgTIFFStream(const char* name, WOXIMG_SRM_OPRN_TYPE operation, woxByteSpan header, woxByteSpan data)
        : woxImgIOStream(name, operation), header_(header), data_(data) {
        dataLength_ = header.size() + data.size();
    }

    void setOffset(unsigned long offset) override { offset_ = offset; }
    long getOffset() override { return static_cast<long>(offset_); }
    /// 0 at or past the end.
    long readBytes(std::span<uint8_t> buffer) override;
    woxImgStreamKind getType() const override { return woxImgStreamKind::Tiff; }

    int open() override { return 0; }
    int close() override { return 0; }
    int readByte() override { return 0; }
    int skipBytes(unsigned long) override { return 0; }
    long writeBytes(woxByteSpan) override { return 0; }
    int writeByte(uint8_t) override { return 0; }

private:
    woxByteSpan header_;
    woxByteSpan data_;
};
