#pragma once

#include "deplibs/wox/libimage/Encoder/woxImgEncoder.h"

/// Writes a whole bitmap as a BMP, PNG, GIF or PCX file through the imaging kit.
///
/// 24-bit pixels are taken as red, green, blue only while the parameter SwapRgbToBgr is on; without it they are
/// taken as blue, green, red.
class woxImgCxEncoder final : public woxImgEncoder {
public:
    explicit woxImgCxEncoder(woxImgIOStream* stream = nullptr, WOXIMG_IMGTYPE type = WOXIMG_IMGTYPE::Png)
        : woxImgEncoder(stream), imageType_(type) {}

    woxImgEncoderKind getType() const override { return woxImgEncoderKind::Kit; }
    void setImageType(WOXIMG_IMGTYPE type) { imageType_ = type; }
    WOXIMG_IMGTYPE getImageType() const { return imageType_; }

    void initialize(const woxImgParams* parameters, const _woxImgInfo* info) override;
    void finalize() override;
    /// Always raises TIL026.
    int writeLine(woxByteSpan row) override;
    int writeColorTable(woxImgPaletteSpan) override { return 0; }
    /// Encodes the decoder's bitmap, which is decoded first if need be.
    void encode(woxImgDecoder* decoder) override;
    void encode(const _woxImgDIB* dib) override;

private:
    bool ensureInitialized(const _woxImgInfo& info);
    void write(const _woxImgDIB& dib);

    WOXIMG_IMGTYPE imageType_;
    _woxImgInfo ownInfo_;
};
