#pragma once

#include "deplibs/wox/libimage/General/woxImgDIB.h"

class woxImgDecoder;
class woxImgEncoder;
class woxImgParams;

/// Changes the depth of an image, either from one bitmap to a new one or from a decoder to an encoder.
/// Parameters, decoder and encoder are borrowed. The second form gives a negative result on failure.
class woxImgConverter {
public:
    static constexpr int kConverted = 0;
    static constexpr int kFailed = -1;
    static constexpr int kSourceTooDeep = -2;
    static constexpr int kNoBitmap = -3;
    static constexpr int kReductionFailed = -4;

    virtual ~woxImgConverter() = default;

    virtual void initialize(const woxImgParams* parameters) { parameters_ = parameters; }
    virtual void finalize() {}
    virtual woxImgDIBPtr convert(const _woxImgDIB* dib, const woxImgParams* parameters) = 0;
    virtual int convert(woxImgDecoder* decoder, woxImgEncoder* encoder, const woxImgParams* parameters) = 0;

protected:
    /// A blank bitmap of the size of the source, with the resolution that the parameters state.
    static woxImgDIBPtr createResult(const _woxImgDIB& source, int bits, const woxImgParams* parameters);

    const woxImgParams* parameters_ = nullptr;
};

/// Dithers rows of 8-bit grey levels to 1 bit, where 1 is white. Any other depth raises TIL034.
class woxImg1BPPConverter final : public woxImgConverter {
public:
    woxImgDIBPtr convert(const _woxImgDIB* dib, const woxImgParams* parameters) override;
    int convert(woxImgDecoder* decoder, woxImgEncoder* encoder, const woxImgParams* parameters) override;

    /// Has the decoder's 8-bit rows read as indexes into these colours, each made grey as its row comes, in place
    /// of a whole bitmap of grey levels made first. The colours are borrowed until the conversion ends.
    void readIndexesInto(woxImgPaletteSpan colors) { indexedColors_ = colors; }

private:
    woxImgPaletteSpan indexedColors_;
};

/// Reduces to a palette that suits the image. The decoder must hold or refer to a bitmap, which the encoder gets
/// whole. A bitmap that cannot be reduced throws the empty text.
class woxImgPaletteConverter : public woxImgConverter {
public:
    woxImgDIBPtr convert(const _woxImgDIB* dib, const woxImgParams* parameters) override;
    int convert(woxImgDecoder* decoder, woxImgEncoder* encoder, const woxImgParams* parameters) override;

protected:
    woxImgPaletteConverter(const char* className, int bits) : className_(className), bits_(bits) {}

private:
    woxImgDIBPtr reduce(const _woxImgDIB& source) const;

    const char* className_;
    int bits_;
};

class woxImg4BPPConverter final : public woxImgPaletteConverter {
public:
    woxImg4BPPConverter() : woxImgPaletteConverter("woxImg4BPPConverter", 4) {}
};

class woxImg8BPPConverter final : public woxImgPaletteConverter {
public:
    woxImg8BPPConverter() : woxImgPaletteConverter("woxImg8BPPConverter", 8) {}
};

/// Turns 32-bit CMYK and 48-bit RGB into 24-bit RGB. A bitmap of fewer than 24 bits gives null.
class woxImg24BPPConverter final : public woxImgConverter {
public:
    /// This converter's result on success.
    static constexpr int kRowsWritten = 1;

    woxImgDIBPtr convert(const _woxImgDIB* dib, const woxImgParams* parameters) override;
    int convert(woxImgDecoder* decoder, woxImgEncoder* encoder, const woxImgParams* parameters) override;
};
