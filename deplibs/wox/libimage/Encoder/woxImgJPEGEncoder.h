#pragma once

#include <memory>

#include "deplibs/wox/libimage/Encoder/woxImgEncoder.h"

/// Writes a baseline JPEG through libjpeg. Rows of 24 bits are RGB, of 32 bits CMYK, all others grey; the
/// parameters choose the stored colour space, the quality, the density and, if they wish, the size.
/// What the rows do not cover of that size is white.
class woxImgJPEGEncoder final : public woxImgEncoder {
public:
    explicit woxImgJPEGEncoder(woxImgIOStream* stream = nullptr);
    ~woxImgJPEGEncoder() override;

    woxImgEncoderKind getType() const override { return woxImgEncoderKind::Jpeg; }

    void initialize(const woxImgParams* parameters, const _woxImgInfo* info) override;
    /// Opens the stream and starts the compressor.
    void initialize(int width, int height, int bitsPerPixel);
    /// Raises TIL025 when the depth does not suit the colour space.
    void chkEncodable(int bitsPerPixel) const;
    void finalize() override;
    /// Abandons the image.
    void cleanup();

    int writeLine(woxByteSpan row) override;
    int writeColorTable(woxImgPaletteSpan) override { return 0; }
    void encode(woxImgDecoder* decoder) override;
    void encode(const _woxImgDIB* dib) override;

private:
    struct Compressor;

    const woxImgParams& parameters() const;
    void setProperties(int width, int height, int bitsPerPixel);
    void writeRowsOf(woxImgDecoder& decoder);

    std::unique_ptr<Compressor> compressor_;
    _woxImgInfo ownInfo_;
};
