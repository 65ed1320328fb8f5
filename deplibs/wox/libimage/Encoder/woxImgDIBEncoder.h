#pragma once

#include <cstdint>

#include "deplibs/wox/libimage/Encoder/woxImgEncoder.h"

/// Writes the block of a library bitmap: header, colour table, rows. Row by row, the caller writes all three.
class woxImgDIBEncoder final : public woxImgEncoder {
public:
    explicit woxImgDIBEncoder(woxImgIOStream* stream = nullptr) : woxImgEncoder(stream) {}

    woxImgEncoderKind getType() const override { return woxImgEncoderKind::Dib; }
    void initialize(const woxImgParams* parameters, const _woxImgInfo* info) override;
    void finalize() override;
    int writeLine(woxByteSpan row) override;
    int writeColorTable(woxImgPaletteSpan colors) override;
    void encode(woxImgDecoder* decoder) override;
    void encode(const _woxImgDIB* dib) override;

    /// The size is the description's, the resolution the parameters'.
    void writeDIBHeader();
    /// Writes a grey ramp from black to white with as many entries as the depth has.
    int writeColorTable();

    static tagBITMAPINFOHEADER createDIBHeader(int64_t width, int64_t height, int bitsPerPixel, int xDpi, int yDpi);
};
