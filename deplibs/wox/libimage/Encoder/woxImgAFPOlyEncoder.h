#pragma once

#include <memory>

#include "deplibs/wox/libimage/Afp/woxImgAFPOly.h"
#include "deplibs/wox/libimage/Encoder/woxImgAFPEncoder.h"

/// Writes an image as an AFP page overlay that holds one IOCA image object. Nothing reaches the stream before
/// `finalize`, which opens and closes it.
class woxImgAFPOlyEncoder final : public woxImgAFPEncoder {
public:
    explicit woxImgAFPOlyEncoder(woxImgIOStream* stream = nullptr) : woxImgAFPEncoder(stream) {}

    woxImgEncoderKind getType() const override { return woxImgEncoderKind::AfpOverlay; }

    void initialize(const woxImgParams* parameters, const _woxImgInfo* info) override;
    void encode(woxImgDecoder* decoder) override;
    void finalize() override;

    // These three raise TIL026.
    int writeLine(woxByteSpan row) override;
    int writeColorTable(woxImgPaletteSpan colors) override;
    void encode(const _woxImgDIB* dib) override;

    static void chkEncodable(const _woxImgInfo* info) { checkDepth(info, kName); }

private:
    static constexpr const char* kName = "AFP Overlay";

    void requireInitialized() const;
    bool hasPrefix() const { return parameters_->isOn(WOXIMG_PARAM::SfiWith5A); }
    void addImage(const _woxImgInfo& info, woxBytes imageObject);

    std::unique_ptr<woxImgAFPOly> overlay_;
};
