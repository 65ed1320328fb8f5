#pragma once

#include <memory>

#include "deplibs/wox/libimage/Afp/woxImgAFPImages.h"
#include "deplibs/wox/libimage/Encoder/woxImgAFPEncoder.h"

/// Writes an image as IOCA: bilevel (function set 10) or JPEG (function set 11). G3 and G4 data that fits is passed
/// through; other bilevel data becomes G4. Nothing reaches the stream before `finalize`, which opens and closes it.
class woxImgAFPIOCAEncoder final : public woxImgAFPEncoder {
public:
    explicit woxImgAFPIOCAEncoder(woxImgIOStream* stream = nullptr);
    ~woxImgAFPIOCAEncoder() override;

    woxImgEncoderKind getType() const override { return woxImgEncoderKind::AfpIoca; }

    void initialize(const woxImgParams* parameters, const _woxImgInfo* info) override;
    /// In line mode the rows arrive through `writeLine`. Set the encode type first.
    void initialize(const woxImgParams* parameters, const _woxImgInfo* info, bool lineMode);
    /// Changes nothing.
    void initialize(int width, int height, int bitsPerPixel, WOXIMG_COMPRESSION compression);
    void finalize() override;

    /// Outside line mode both do nothing and give 0.
    int writeLine(woxByteSpan row) override;
    int writeColorTable(woxImgPaletteSpan colors) override;

    void encode(woxImgDecoder* decoder) override;
    void encode(const _woxImgDIB* dib) override;
    /// Takes data that is already compressed as the description says.
    void encode(woxByteSpan data);

    /// Whether X'5A' precedes every structured field. It does, except in an overlay that has none.
    void setPrefix(bool prefix) { prefix_ = prefix; }

    static void chkEncodable(const _woxImgInfo* info) { checkDepth(info, "AFP IOCA"); }
    static void chkEncodable(const tagBITMAPINFOHEADER*) {}

    /// Chooses the encode type that suits an image, unless one has been set.
    void findEncodeType(int bitsPerPixel, int width, WOXIMG_COMPRESSION compression);
    /// Whether such source data could be used unchanged under the encode type.
    bool isDataPassThrough(const _woxImgInfo* info, WOXIMG_IMGTYPE imageType, WOXIMG_COMPRESSION compression) const;

private:
    class Compressor;

    void requireInfo() const;
    bool isBilevelOutput() const;
    void initializeForFS10();
    void initializeForFS11();
    void encodeAsFS10(woxImgDecoder& decoder);
    void encodeAsFS11(woxImgDecoder& decoder);
    bool canPassThrough(const woxImgDecoder& decoder) const;
    void passThrough(woxImgDecoder& decoder);
    void finishCompression(Compressor& compressor);
    /// Of the output description, at the parameters' resolution.
    void createImage(WOXIMG_COMPRESSION compression, woxImgAFPIOCAImage::RECID recording, woxBytes data);

    std::unique_ptr<woxImgAFPIOCAImage> image_;
    std::unique_ptr<Compressor> lineCompressor_;  ///< Only in line mode.
    bool prefix_ = true;
};
