#pragma once

#include <memory>

#include "deplibs/wox/libimage/Encoder/woxImgEncoder.h"

/// Writes a zlib stream of bare rows, without predictor or palette. The zlib parameters apply to `writeLine` only.
class woxImgFlateEncoder final : public woxImgEncoder {
public:
    explicit woxImgFlateEncoder(woxImgIOStream* stream = nullptr);
    ~woxImgFlateEncoder() override;

    woxImgEncoderKind getType() const override { return woxImgEncoderKind::Flate; }
    void initialize(const woxImgParams* parameters, const _woxImgInfo* info) override;
    void finalize() override;
    int writeLine(woxByteSpan row) override;
    int writeColorTable(woxImgPaletteSpan colors) override;
    /// Compresses the decoder's encoded data as it is. Both forms close the stream, and both give up, writing nothing,
    /// when the stream's size limit would be reached.
    void encode(woxImgDecoder* decoder) override;
    void encode(const _woxImgDIB* dib) override;

private:
    class Compressor;

    void encodeWhole(woxByteSpan data);

    std::unique_ptr<Compressor> compressor_;
};
