#include "deplibs/wox/libimage/Decoder/woxImgDecoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgEncoder.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgFileIOStream.h"
#include "deplibs/wox/libimage/General/woxImgIOCACMYKHandler.h"
#include "deplibs/wox/libimage/General/woxImgIOCARGBHandler.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

namespace {

bool isIoca(const woxImgDecoder& decoder) {
    return decoder.getType() == woxImgDecoderKind::Ioca;
}

bool isEncodedFromBitmapOnly(WOXIMG_ENCODETYPE type) {
    using enum WOXIMG_ENCODETYPE;
    const bool tiff = type == TiffUncompressed || (type >= TiffG3_1D && type <= TiffPackBits);
    return tiff || type == Bmp || type == Png || type == Gif || type == Pcx;
}

bool hasCmykPlanes(const _woxImgInfo& info) {
    using enum WOXIMG_COMPRESSION;
    const WOXIMG_COMPRESSION compression = info.compression;
    if (info.bandCount != 4) return false;
    if (info.bitsPerPixel == 32) return compression == Uncompressed || compression == Jpeg || compression == Lzw;
    return info.bitsPerPixel == 4 && (compression == Uncompressed || compression == G4 || compression == IbmMmr);
}

bool hasRgbPlanes(const _woxImgInfo& info) {
    return info.bandCount == 3 && info.bitsPerPixel == 24 && info.compression == WOXIMG_COMPRESSION::Jpeg;
}

/// Empty for a band that the data lacks, which the plane handlers report.
woxByteSpan planeOf(const _woxImgBandData& data, size_t band) {
    return band < data.bands.size() ? data.bands[band] : woxByteSpan();
}

}  // namespace

void woxImgProcessor::encodeFromDecoder(WOXIMG_ENCODETYPE type, woxImgIOStream* stream) {
    const std::unique_ptr<woxImgEncoder> encoder = woxImgUtils::getEncoder(type, stream);
    encoder->initialize(&parameters_, decoder_->getInfo());
    encoder->encode(decoder_.get());
    encoder->finalize();
}

void woxImgProcessor::chkAndProcessAFPOly(WOXIMG_ENCODETYPE type, const char* file) {
    imgTrace(kClass, "chkAndProcessAFPOly");
    const _woxImgInfo& info = *requireDecoder().getInfo();
    if (info.imageType != WOXIMG_IMGTYPE::Tiff && info.imageType != WOXIMG_IMGTYPE::Jpeg) {
        throwImgError(woxImgMsg::UnsupportedImageType, getImageTypeName(info.imageType));
    }
    if (!isG3OrG4(info.compression) && info.compression != WOXIMG_COMPRESSION::Jpeg) {
        throwImgError(woxImgMsg::CompressionNotSupportedFor, getCompressionName(info.compression), "AFP Output");
    }
    woxImgFileIOStream stream(file, WOXIMG_SRM_OPRN_TYPE::Write);
    encodeFromDecoder(type, &stream);
    stream.close();
}

bool woxImgProcessor::chkAndProcessIOCA(WOXIMG_ENCODETYPE type, woxImgIOStream* stream) {
    if (!decoder_) return false;
    const _woxImgInfo& info = *decoder_->getInfo();
    const bool bilevel = isG3OrG4(info.compression) && info.photometric == WOXIMG_PHOTOMETRIC::WhiteIsZero;
    const bool needsAligning = info.width % 8 != 0 && parameters_.getInt(WOXIMG_PARAM::ByteAlignData) != 0;
    // Rows coded wider than the image are decoded, cut to its width and coded anew.
    if (!bilevel || needsAligning || info.codedWidth != 0) return false;
    encodeFromDecoder(type, stream);
    return true;
}

bool woxImgProcessor::chkAndProcessIOCAPlaneImages(WOXIMG_ENCODETYPE type, woxImgIOStream* stream) {
    if (!isIoca(requireDecoder()) || isEncodedFromBitmapOnly(type)) return false;
    const _woxImgInfo& info = *decoder_->getInfo();
    if (hasCmykPlanes(info)) return chkAndProcessCMYKIOCA(type, stream);
    return hasRgbPlanes(info) && chkAndProcessRGBIOCA(type, stream);
}

bool woxImgProcessor::chkAndProcessCMYKIOCA(WOXIMG_ENCODETYPE type, woxImgIOStream* stream) {
    imgTrace(kClass, "chkAndProcessCMYKIOCA");
    if (!isIoca(requireDecoder())) return false;
    const _woxImgBandData bands = getEncodedBandData();
    woxImgIOCACMYKHandler handler(stream);
    handler.setSource(decoder_->getInfo(), planeOf(bands, 0), planeOf(bands, 1), planeOf(bands, 2), planeOf(bands, 3));
    handler.convert(type, &parameters_);
    return true;
}

bool woxImgProcessor::chkAndProcessRGBIOCA(WOXIMG_ENCODETYPE type, woxImgIOStream* stream) {
    imgTrace(kClass, "chkAndProcessRGBIOCA");
    if (!isIoca(requireDecoder()) || !hasRgbPlanes(*decoder_->getInfo())) return false;
    const _woxImgBandData bands = getEncodedBandData();
    woxImgIOCARGBHandler handler(stream);
    handler.setSource(decoder_->getInfo(), planeOf(bands, 0), planeOf(bands, 1), planeOf(bands, 2));
    handler.convert(type, &parameters_);
    return true;
}
