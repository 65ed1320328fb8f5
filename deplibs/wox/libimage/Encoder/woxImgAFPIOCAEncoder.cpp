#include "deplibs/wox/libimage/Encoder/woxImgAFPIOCAEncoder.h"

#include <utility>

#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/Decoder/woxImgDIBDecoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgCCITTEncoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgJPEGEncoder.h"
#include "deplibs/wox/libimage/General/woxImgBufferIOStream.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

namespace {

constexpr const char* kClass = "woxImgAFPIOCAEncoder";

using RECID = woxImgAFPIOCAImage::RECID;

bool isByteAligned(int width) {
    return width % 8 == 0;
}

WOXIMG_ENCODETYPE bilevelTypeFor(WOXIMG_COMPRESSION compression) {
    using enum WOXIMG_COMPRESSION;
    switch (compression) {
    case G3_1D: return WOXIMG_ENCODETYPE::IocaG3Mh;
    case G3_2D: return WOXIMG_ENCODETYPE::IocaG3Mr;
    case Uncompressed:
    case G4:
    case IbmMmr:
    case IocaRl4:
    case Lzw:
    case PackBits: return WOXIMG_ENCODETYPE::IocaG4;
    default: return WOXIMG_ENCODETYPE::Unknown;
    }
}

WOXIMG_ENCODETYPE continuousToneTypeFor(WOXIMG_COMPRESSION compression) {
    using enum WOXIMG_COMPRESSION;
    const bool suits = compression == Uncompressed || (compression >= Jpeg && compression <= PackBits);
    return suits ? WOXIMG_ENCODETYPE::IocaJpeg : WOXIMG_ENCODETYPE::Unknown;
}

}  // namespace

/// The G4 or JPEG encoder that compresses an image anew, with all that it borrows.
class woxImgAFPIOCAEncoder::Compressor {
public:
    /// G4
    Compressor(const woxImgParams& parameters, const _woxImgInfo& info, bool invert)
        : parameters_(parameters), info_(info), stream_("CCITT", WOXIMG_SRM_OPRN_TYPE::None) {
        // The description holds the width asked for, which may since have been widened to whole bytes.
        parameters_.set(WOXIMG_PARAM::OutputWidth, 0);
        auto ccitt = std::make_unique<woxImgCCITTEncoder>(&stream_);
        ccitt->setEncodeType(WOXIMG_ENCODETYPE::CcittG4);
        ccitt->initialize(&parameters_, &info_);
        ccitt->setInvert(invert);
        encoder_ = std::move(ccitt);
    }

    /// JPEG
    Compressor(const woxImgParams& parameters, const _woxImgInfo& info)
        : parameters_(parameters),
          info_(info),
          stream_("encode", WOXIMG_SRM_OPRN_TYPE::Write),
          encoder_(std::make_unique<woxImgJPEGEncoder>(&stream_)) {
        encoder_->initialize(&parameters_, &info_);
    }

    woxImgEncoder& encoder() { return *encoder_; }

    /// The encoder lends the decoder our copy of the parameters, which does not last.
    void encode(woxImgDecoder& decoder, const woxImgParams* lastingParameters) {
        const woxScopeExit restore([&] { decoder.setParameters(lastingParameters); });
        encoder_->encode(&decoder);
    }

    woxBytes finish() {
        encoder_->finalize();
        return stream_.takeData();
    }

private:
    woxImgParams parameters_;
    _woxImgInfo info_;
    woxImgBufferIOStream stream_;
    std::unique_ptr<woxImgEncoder> encoder_;
};

woxImgAFPIOCAEncoder::woxImgAFPIOCAEncoder(woxImgIOStream* stream) : woxImgAFPEncoder(stream) {}

woxImgAFPIOCAEncoder::~woxImgAFPIOCAEncoder() = default;

void woxImgAFPIOCAEncoder::initialize(const woxImgParams* parameters, const _woxImgInfo* info) {
    imgTrace(kClass, "initialize");
    if (!info) return;
    if (!parameters) throwImgError(woxImgMsg::ParametersAreNull);
    info_ = info;
    parameters_ = parameters;
    outputInfo_ = *info;
    if (const int width = parameters->getInt(WOXIMG_PARAM::OutputWidth); width > 0) outputInfo_->width = width;
    if (const int height = parameters->getInt(WOXIMG_PARAM::OutputHeight); height > 0) outputInfo_->height = height;
    chkEncodable(info);
    initialized_ = true;
}

void woxImgAFPIOCAEncoder::initialize(const woxImgParams* parameters, const _woxImgInfo* info, bool lineMode) {
    initialize(parameters, info);
    if (lineMode && info) isBilevelOutput() ? initializeForFS10() : initializeForFS11();
}

void woxImgAFPIOCAEncoder::initialize(int, int, int, WOXIMG_COMPRESSION) {
    imgTrace(kClass, "initialize");
}

void woxImgAFPIOCAEncoder::requireInfo() const {
    if (!info_) throwImgError(woxImgMsg::InfoIsNull);
}

bool woxImgAFPIOCAEncoder::isBilevelOutput() const {
    using enum WOXIMG_ENCODETYPE;
    const WOXIMG_ENCODETYPE type = getEncodeType();
    return type == IocaG3Mh || type == IocaG3Mr || type == IocaG4 || (type != IocaJpeg && info_->bitsPerPixel == 1);
}

// Line mode

void woxImgAFPIOCAEncoder::initializeForFS10() {
    lineCompressor_ =
        std::make_unique<Compressor>(*parameters_, *outputInfo_, info_->photometric == WOXIMG_PHOTOMETRIC::BlackIsZero);
}

void woxImgAFPIOCAEncoder::initializeForFS11() {
    lineCompressor_ = std::make_unique<Compressor>(*parameters_, *outputInfo_);
}

int woxImgAFPIOCAEncoder::writeLine(woxByteSpan row) {
    return lineCompressor_ ? lineCompressor_->encoder().writeLine(row) : 0;
}

int woxImgAFPIOCAEncoder::writeColorTable(woxImgPaletteSpan colors) {
    return lineCompressor_ ? lineCompressor_->encoder().writeColorTable(colors) : 0;
}

// Whole images

void woxImgAFPIOCAEncoder::encode(woxImgDecoder* decoder) {
    imgTrace(kClass, "encode");
    if (!decoder) throwImgError(woxImgMsg::DecoderIsNull, "");
    requireInfo();
    isBilevelOutput() ? encodeAsFS10(*decoder) : encodeAsFS11(*decoder);
}

void woxImgAFPIOCAEncoder::encode(const _woxImgDIB* dib) {
    imgTrace(kClass, "encode");
    if (!dib) throwImgError(woxImgMsg::DecoderIsNull, "");
    woxImgDIBDecoder decoder(dib->block());
    encode(&decoder);
}

void woxImgAFPIOCAEncoder::encode(woxByteSpan data) {
    imgTrace(kClass, "encode");
    requireInfo();
    createImage(info_->compression, RECID::Ridic, woxBytes(data.begin(), data.end()));
}

void woxImgAFPIOCAEncoder::encodeAsFS10(woxImgDecoder& decoder) {
    decoder.setParameters(parameters_);
    if (canPassThrough(decoder)) return passThrough(decoder);

    Compressor compressor(*parameters_, *outputInfo_,
                          decoder.getInfo()->photometric == WOXIMG_PHOTOMETRIC::BlackIsZero);
    compressor.encode(decoder, parameters_);
    finishCompression(compressor);
}

void woxImgAFPIOCAEncoder::encodeAsFS11(woxImgDecoder& decoder) {
    Compressor compressor(*parameters_, *outputInfo_);
    compressor.encode(decoder, parameters_);
    finishCompression(compressor);
}

bool woxImgAFPIOCAEncoder::canPassThrough(const woxImgDecoder& decoder) const {
    // A bitmap may come with the description of the fax data that it was decoded from.
    if (!isG3OrG4(info_->compression) || decoder.getType() == woxImgDecoderKind::Dib) return false;
    if (info_->photometric == WOXIMG_PHOTOMETRIC::BlackIsZero) {
        imgLogInfo(
            "Data can not be passed through as is. Source Image photometric is \"Black is zero\" where as IOCA "
            "photometric should be \"white is zero\" ");
    }
    // Each G4 strip starts against a white reference line, so joined strips are no G4 stream.
    const bool joinable = info_->compression != WOXIMG_COMPRESSION::G4 || info_->stripCount <= 1 || info_->tiled;
    // Rows coded wider than the image are coded anew at its width, so that no reader takes their padding for pixels.
    return joinable && info_->codedWidth == 0 && info_->photometric == WOXIMG_PHOTOMETRIC::WhiteIsZero &&
           outputInfo_->width == info_->width && outputInfo_->height == info_->height &&
           (isByteAligned(info_->width) || parameters_->getInt(WOXIMG_PARAM::ByteAlignData) == 0);
}

void woxImgAFPIOCAEncoder::passThrough(woxImgDecoder& decoder) {
    const WOXIMG_COMPRESSION compression = info_->compression;
    if (info_->tiled) {
        throwImgError(woxImgMsg::UnsupportedDecompression, "TIFF",
                      formatText("%s (tiled)", woxImgUtils::getCompressionName(compression)));
    }
    imgLogInfo("Getting encoded data from source image");
    woxBytes data = decoder.getEncodedData();
    // Handing out its data may have changed the decoder's fill order.
    outputInfo_->fillOrder = decoder.getInfo()->fillOrder;
    const bool padded = isByteAligned(info_->width) || (compression != WOXIMG_COMPRESSION::G4 && info_->dataPadded);
    createImage(compression, padded ? RECID::Ridic : RECID::UnpaddedRidic, std::move(data));
}

void woxImgAFPIOCAEncoder::finishCompression(Compressor& compressor) {
    woxBytes data = compressor.finish();
    // Newly compressed data never has the reversed bits that the source may have had.
    outputInfo_->fillOrder = WOXIMG_FILLORDER::MsbFirst;
    if (compressor.encoder().getType() == woxImgEncoderKind::Ccitt) {
        // Rows are coded at the width that Image Size gives, so that no reader takes padding for pixels.
        const RECID recording = isByteAligned(outputInfo_->width) ? RECID::Ridic : RECID::UnpaddedRidic;
        return createImage(WOXIMG_COMPRESSION::G4, recording, std::move(data));
    }
    outputInfo_->bitsPerPixel = parameters_->colorSpace() == WOXIMG_COLORSPACE::GrayScale ? 8 : 24;
    createImage(WOXIMG_COMPRESSION::Jpeg, RECID::Ridic, std::move(data));
}

void woxImgAFPIOCAEncoder::createImage(WOXIMG_COMPRESSION compression, RECID recording, woxBytes data) {
    _woxImgInfo& output = *outputInfo_;
    output.compression = compression;
    output.xResolution = parameters_->getInt(WOXIMG_PARAM::XResolution);
    output.yResolution = parameters_->getInt(WOXIMG_PARAM::YResolution);

    image_ = std::make_unique<woxImgAFPIOCAImage>();
    image_->setImageSize({output.width, output.height});
    image_->setResolution(output.xResolution);
    image_->setYResolution(output.yResolution);
    image_->setBitsPerPixel(output.bitsPerPixel);
    image_->setFillOrder(output.fillOrder);
    image_->setCompression(compression);
    image_->setRecording(recording);
    image_->setData(std::move(data));
}

void woxImgAFPIOCAEncoder::finalize() {
    imgTrace(kClass, "finalize");
    if (const auto compressor = std::move(lineCompressor_)) finishCompression(*compressor);
    setVisitor(std::make_unique<woxImgAFPVisitor>(stream_, parameters_, prefix_));
    stream_->open();
    imgLogInfo("Writing IOCA");
    if (image_) image_->write(getVisitor());
    stream_->close();
}

// Advice for callers

void woxImgAFPIOCAEncoder::findEncodeType(int bitsPerPixel, int width, WOXIMG_COMPRESSION compression) {
    if (getEncodeType() != WOXIMG_ENCODETYPE::Unknown) return;
    if (bitsPerPixel == 1) {
        setEncodeType(isByteAligned(width) ? bilevelTypeFor(compression) : WOXIMG_ENCODETYPE::IocaG4);
    } else if (bitsPerPixel == 8 || bitsPerPixel == 24) {
        setEncodeType(continuousToneTypeFor(compression));
    }
}

bool woxImgAFPIOCAEncoder::isDataPassThrough(const _woxImgInfo* info, WOXIMG_IMGTYPE imageType,
                                             WOXIMG_COMPRESSION compression) const {
    if (imageType != WOXIMG_IMGTYPE::Jpeg && imageType != WOXIMG_IMGTYPE::Tiff && imageType != WOXIMG_IMGTYPE::Ioca) {
        return false;
    }
    using enum WOXIMG_COMPRESSION;
    if (info->bitsPerPixel != 1) return compression == Jpeg && getEncodeType() == WOXIMG_ENCODETYPE::IocaJpeg;
    if (!isByteAligned(info->width)) return false;
    if (isG3OrG4(compression)) return getEncodeType() == bilevelTypeFor(compression);
    return compression == Uncompressed || compression == IbmMmr || compression == IocaRl4;
}
