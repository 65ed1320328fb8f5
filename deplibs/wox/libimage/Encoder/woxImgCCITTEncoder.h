#pragma once

#include "deplibs/wox/libimage/Encoder/woxImgEncoder.h"
#include "deplibs/wox/libimage/General/woxImgBufferIOStream.h"
#include "deplibs/wox/libimage/General/woxImgTIFFClient.h"

/// Writes the bare fax coding of a 1-bit image: one-dimensional Group 3 for the encode type CcittG3, else Group 4.
/// A 0 bit is white, whatever a palette says. The stream receives nothing before `finalize`, and nothing at all when
/// the runs of a bitmap given whole would take its size limit in Group 3.
class woxImgCCITTEncoder final : public woxImgEncoder {
public:
    explicit woxImgCCITTEncoder(woxImgIOStream* stream = nullptr);
    ~woxImgCCITTEncoder() override;

    woxImgEncoderKind getType() const override { return woxImgEncoderKind::Ccitt; }

    /// Whether `encode(decoder)` complements the rows. Bitmaps and single rows are never inverted.
    void setInvert(bool invert) { invert_ = invert; }
    bool isInverted() const { return invert_; }

    /// Raises TIL045 for any depth but 1.
    static void chkEncodable(int bitsPerPixel);

    void initialize(const woxImgParams* parameters, const _woxImgInfo* info) override;
    void initialize(int width, int height, int bitsPerPixel);
    void finalize() override;

    /// Rows narrower than the image are filled up with white, however they arrive.
    int writeLine(woxByteSpan row) override;
    int writeColorTable(woxImgPaletteSpan colors) override;
    void encode(woxImgDecoder* decoder) override;
    void encode(const _woxImgDIB* dib) override;

private:
    void requireReady() const;
    void codeRow();
    woxBytes closeAndTakeStrip();

    // libtiff codes the rows into a TIFF file of one strip in this stream.
    woxImgBufferIOStream workingStream_{"CCITTEncoder", WOXIMG_SRM_OPRN_TYPE::Write};
    woxTIFFHandle tiff_;
    unsigned height_ = 0;
    woxBytes row_;
    bool invert_ = false;
};
