#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "deplibs/wox/libimage/Decoder/woxImgDecoder.h"

class woxImgIOStream;

// What the CMYK and the RGB plane handler share.

/// One coded colour plane of an IOCA image with the decoder that suits its compression.
class woxImgIOCAPlane {
public:
    struct Kind {
        const char* model;  ///< "CMYK" or "RGB", for messages.
        const char* name;   ///< These two name the debug files.
        const char* letter;
        bool isInk;  ///< No ink is white; no light is black.
    };

    /// The data must outlive the plane. Raises TIL038 for a compression that such planes cannot have, and TIL051 for
    /// data of the wrong depth.
    woxImgIOCAPlane(const Kind& kind, const _woxImgInfo& image, woxByteSpan data, const woxImgParams& parameters);

    const Kind& kind() const { return kind_; }
    int height() const { return decoder_->getInfo()->height; }

    /// Replaces the plane by what a grey JPEG of the parameters' quality leaves of it.
    void reduceQuality(const woxImgParams& parameters);

    /// The next row, at least as wide as the image: columns that the plane lacks are white. Raises TIL051 when the
    /// row cannot be read.
    const uint8_t* readRow();
    void finalize();

private:
    void createDecoder(const _woxImgInfo& image, woxByteSpan data, const woxImgParams& parameters);
    void prefixTIFFHeader(const _woxImgInfo& image, woxByteSpan data, const woxImgParams& parameters);
    void createDecoderForMMR(const _woxImgInfo& image, woxByteSpan data, const woxImgParams& parameters);
    woxBytes convertToJPEG(const woxImgParams& parameters);
    void writeDebugFile(const char* suffix, woxByteSpan content) const;

    Kind kind_;
    int bitsPerPixel_;
    // What the decoder reads, where that is not the caller's data.
    woxBytes ownData_;
    woxImgDIBPtr ownBitmap_;
    std::unique_ptr<woxImgDecoder> decoder_;
    woxBytes row_;
    woxBytes debugRows_;
};

/// Makes the output row of one row of each plane.
using woxImgPlaneCombiner = std::function<void(const uint8_t* const* planeRows, uint8_t* out)>;

/// Encodes the image that `output` describes from its planes. The rows below the end of `leading`, one of the
/// planes, are white. The palette is for a DIB.
void encodeIOCAPlanes(std::span<woxImgIOCAPlane> planes, const woxImgIOCAPlane& leading,
                      const woxImgPlaneCombiner& combine, const _woxImgInfo& output, woxImgPaletteSpan palette,
                      WOXIMG_ENCODETYPE type, const woxImgParams& parameters, woxImgIOStream* stream);
