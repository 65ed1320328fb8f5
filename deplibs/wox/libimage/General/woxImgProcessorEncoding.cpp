#include <utility>

#include "deplibs/wox/libimage/Converter/woxImgGrayscaleConverter.h"
#include "deplibs/wox/libimage/Decoder/woxImgDecoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgEncoder.h"
#include "deplibs/wox/libimage/General/woxImgBufferIOStream.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgFileIOStream.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

using enum WOXIMG_ENCODETYPE;

namespace {

constexpr const char* kMemoryStreamName = "encode";

/// Whether every index of the palette is its own grey level.
bool isGrayRamp(woxImgPaletteSpan palette) {
    for (size_t i = 0; i < palette.size(); ++i) {
        const _woxRGBQuad& entry = palette[i];
        if (entry.red != i || entry.green != i || entry.blue != i) return false;
    }
    return true;
}

/// Whether a bitmap of this depth is turned grey here; for the rest, that is left to the encoder.
bool needsGrayConversion(WOXIMG_ENCODETYPE type, const _woxImgDIB& dib) {
    const int bits = dib.bitCount();
    if (bits == 8 && dib.hasPalette() && woxImgDIBUtils::isColorTableGray(dib.palette())) {
        // JPEG has no palette: its encoder writes the indexes as the levels, which they are only in a ramp.
        return (type == Jpeg || type == TiffJpeg) && !isGrayRamp(dib.palette());
    }

    switch (type) {
    case TiffUncompressed:
    case TiffG3_1D:
    case TiffG4:
    case TiffJpeg:
    case TiffLzw:
    case TiffPackBits:
    case Png: return bits == 1 || bits == 4 || bits == 8 || bits == 24;
    case Jpeg: return bits == 1 || bits == 4 || bits == 8;
    case Flate: return bits == 4 || bits == 8 || bits == 24;
    default: return false;
    }
}

/// Whether the TIFF encoder dithers the bitmap's palette indexes to a fax coding itself, making each row grey as it
/// comes, so that no bitmap of grey levels need be made of the whole page first.
bool encoderDithersIndexes(WOXIMG_ENCODETYPE type, const _woxImgDIB& dib, const woxImgParams& parameters) {
    const bool fax = type == TiffCcittRle || type == TiffG3_1D || type == TiffG3_2D || type == TiffG4;
    return fax && dib.bitCount() == 8 && dib.hasPalette() && parameters.getInt(WOXIMG_PARAM::DitherMethod) != 0 &&
           !parameters.isOn(WOXIMG_PARAM::DecodePaletteAsRgb);
}

/// The JPEG encoder makes nothing but CMYK of CMYK rows.
woxImgDIBPtr inksToRgb(const _woxImgDIB& cmyk, const _woxImgInfo& source) {
    const bool inverted =
        source.imageType == WOXIMG_IMGTYPE::Jpeg && source.photometric == WOXIMG_PHOTOMETRIC::BlackIsZero;
    auto rgb = std::make_unique<_woxImgDIB>(
        woxImgDIBUtils::makeHeader(cmyk.width(), cmyk.height(), 24, source.xResolution, source.yResolution));
    woxBytes inks;
    for (int y = 0; y < cmyk.height(); ++y) {
        inks.assign(cmyk.row(y).begin(), cmyk.row(y).end());
        if (inverted) woxImgUtils::inverseBytes(inks);
        woxImgDIBUtils::convertCMYKtoRGB(inks.data(), rgb->row(y).data(), cmyk.width());
    }
    return rgb;
}

}  // namespace

void woxImgProcessor::createEncoder(WOXIMG_ENCODETYPE type, woxImgIOStream* stream) {
    const bool oneShotOnly = type == Dib || type == CcittG3 || type == CcittG4 || type == AfpOverlay;
    encoder_.reset();
    if (!oneShotOnly) encoder_ = woxImgUtils::findEncoder(type, stream);
    if (!encoder_) throwImgError(woxImgMsg::UnsupportedImageType, "");
}

void woxImgProcessor::initialize(const _woxImgInfo* info) {
    if (encoder_) encoder_->initialize(&parameters_, info);
}

void woxImgProcessor::pageInitialize(const _woxImgInfo* info) {
    if (encoder_) encoder_->pageInitialize(&parameters_, info);
}

void woxImgProcessor::pageFinalize() {
    if (encoder_) encoder_->pageFinalize();
}

void woxImgProcessor::finalize() {
    if (encoder_) encoder_->finalize();
}

void woxImgProcessor::encode(const _woxImgDIB* dib) {
    imgTrace(kClass, "encode( woxImgDIB* )");
    if (encoder_) encodePage(dib);
}

void woxImgProcessor::encodeInPlace(_woxImgDIB& dib) {
    imgTrace(kClass, "encodeInPlace");
    if (!encoder_) return;
    // Resizing and flipping make a copy anyway.
    if (!wantsResize() && !wantsFlip() && wantsGrayConversion(encoder_->getEncodeType(), dib) &&
        woxImgGrayscaleConverter(&parameters_).convertInPlace(dib)) {
        return encoder_->encode(&dib);
    }
    encodePage(&dib);
}

void woxImgProcessor::encode(woxByteSpan packedDIB) {
    imgTrace(kClass, "encode( woxByte* )");
    if (encoder_) encodePage(woxImgDIBUtils::copyDIB(woxBytes(packedDIB.begin(), packedDIB.end())).get());
}

void woxImgProcessor::encodePage(const _woxImgDIB* dib) {
    const woxImgDIBPtr prepared = doPreprocess(dib, encoder_->getEncodeType());
    encoder_->encode(prepared ? prepared.get() : dib);
}

void woxImgProcessor::encode(woxImgDecoder* decoder) {
    imgTrace(kClass, "encode( woxImgDecoder* )");
    if (encoder_ && decoder) encoder_->encode(decoder);
}

void woxImgProcessor::addEncodedPageData(const _woxImgInfo* info, woxByteSpan data) {
    imgTrace(kClass, "addEncodedPageData( woxImgInfo*, woxByte*, unsigned int )");
    if (encoder_ && info && !data.empty()) encoder_->addEncodedPageData(info, data);
}

void woxImgProcessor::encode(const char* file, WOXIMG_ENCODETYPE type) {
    imgTrace(kClass, "encode( char*, WOXIMG_ENCODETYPE )");
    requireFileName(file);
    imgLogDebug("\t\tEncode FileName =>%s, Type=>%s", file, woxImgUtils::getEncodeTypeName(type));
    requireDecoder();
    if (type == AfpOverlay) return chkAndProcessAFPOly(type, file);

    woxImgFileIOStream stream(file, WOXIMG_SRM_OPRN_TYPE::Write);
    encodeOpenedImage(type, stream);
    stream.close();
}

woxBytes woxImgProcessor::encode(WOXIMG_ENCODETYPE type) {
    imgTrace(kClass, "encode( woxByte**, unsigned long*, WOXIMG_ENCODETYPE )");
    return encodeToMemory(type).data;
}

woxBytes woxImgProcessor::encode(std::optional<_woxImgInfo>& info, WOXIMG_ENCODETYPE type) {
    imgTrace(kClass, "encode( woxByte**, unsigned long*, woxImgIngo**, WOXIMG_ENCODETYPE )");
    woxImgEncoding encoding = encodeToMemory(type);
    if (encoding.info) info = encoding.info;
    return std::move(encoding.data);
}

woxImgEncoding woxImgProcessor::encodeToMemory(WOXIMG_ENCODETYPE type, uint64_t sizeLimit) {
    requireDecoder();
    imgLogDebug("\t\tEncode in buffer, Type=>%s", woxImgUtils::getEncodeTypeName(type));
    woxImgBufferIOStream stream(kMemoryStreamName, WOXIMG_SRM_OPRN_TYPE::Write);
    stream.setSizeLimit(sizeLimit);
    const std::optional<_woxImgInfo> info = encodeOpenedImage(type, stream);
    if (stream.reachedSizeLimit()) return {};
    return {type, stream.takeData(), info};
}

void woxImgProcessor::encode(const char* file, const _woxImgDIB* dib, WOXIMG_ENCODETYPE type) {
    imgTrace(kClass, "encode( char*, woxImgDIB*, WOXIMG_ENCODETYPE )");
    requireFileName(file);
    imgLogDebug("\t\tEncode passed DIB image. FileName =>%s, Type=>%s", file, woxImgUtils::getEncodeTypeName(type));
    woxImgFileIOStream stream(file, WOXIMG_SRM_OPRN_TYPE::Write);
    encodeBitmap(dib, type, stream);
    stream.close();
}

woxBytes woxImgProcessor::encode(const _woxImgDIB* dib, WOXIMG_ENCODETYPE type) {
    imgTrace(kClass, "encode( woxByte**, unsigned long*, woxImgDIB*, WOXIMG_ENCODETYPE )");
    imgLogDebug("Encode passed DIB image in buffer, Type=>%s", woxImgUtils::getEncodeTypeName(type));
    woxImgBufferIOStream stream(kMemoryStreamName, WOXIMG_SRM_OPRN_TYPE::Write);
    encodeBitmap(dib, type, stream);
    return stream.takeData();
}

std::optional<_woxImgInfo> woxImgProcessor::encodeOpenedImage(WOXIMG_ENCODETYPE type, woxImgIOStream& stream) {
    if (chkAndProcessIOCAPlaneImages(type, &stream)) return std::nullopt;
    if (type == Ioca && chkAndProcessIOCA(type, &stream)) return std::nullopt;
    chkAddParameters(type);
    const _woxImgDIB* dib = decodedBitmap();
    if (dib && dib->bitCount() == 32 && (type == Jpeg || type == IocaJpeg) &&
        parameters_.colorSpace() != WOXIMG_COLORSPACE::Cmyk) {
        return encodeBitmap(inksToRgb(*dib, *decoder_->getInfo()).get(), type, stream);
    }
    return encodeBitmap(dib, type, stream);
}

_woxImgInfo woxImgProcessor::encodeBitmap(const _woxImgDIB* dib, WOXIMG_ENCODETYPE type, woxImgIOStream& stream) {
    if (!dib) throwImgError(woxImgMsg::DibIsNull);
    const woxImgDIBPtr prepared = doPreprocess(dib, type);
    if (prepared) dib = prepared.get();

    _woxImgInfo info = woxImgUtils::getImgInfo(dib->header());
    const std::unique_ptr<woxImgEncoder> encoder = woxImgUtils::getEncoder(type, &stream);
    encoder->initialize(&parameters_, &info);
    encoder->encode(dib);
    encoder->finalize();

    if (getCompression(type) != WOXIMG_COMPRESSION::None) info.compression = getCompression(type);
    return info;
}

void woxImgProcessor::chkAddParameters(WOXIMG_ENCODETYPE type) {
    woxImgDecoder& decoder = requireDecoder();
    if (type != Jpeg && type != Ioca && type != IocaJpeg) return;

    const WOXIMG_COLORSPACE target = parameters_.colorSpace();
    if (target != WOXIMG_COLORSPACE::GrayScale && target != WOXIMG_COLORSPACE::Rgb &&
        target != WOXIMG_COLORSPACE::YCbCr) {
        return;
    }
    const _woxImgInfo& info = *decoder.getInfo();
    if ((info.bitsPerPixel == 4 || info.bitsPerPixel == 8) && info.photometric == WOXIMG_PHOTOMETRIC::Palette) {
        setParameter(WOXIMG_PARAM::DecodePaletteAsRgb, 1);
    }
}

bool woxImgProcessor::wantsResize() const {
    return parameters_.getInt(WOXIMG_PARAM::ResizeWidth) > 0 || parameters_.getInt(WOXIMG_PARAM::ResizeHeight) > 0;
}

bool woxImgProcessor::wantsFlip() const {
    return getParameterAsByte(WOXIMG_PARAM::FlipImage) != 0;
}

woxImgDIBPtr woxImgProcessor::doPreprocess(const _woxImgDIB* dib, WOXIMG_ENCODETYPE type) {
    imgTrace(kClass, "doPreprocess");
    if (!dib) return nullptr;

    woxImgDIBPtr prepared;
    if (wantsResize()) {
        const int width = parameters_.getInt(WOXIMG_PARAM::ResizeWidth);
        const int height = parameters_.getInt(WOXIMG_PARAM::ResizeHeight);
        prepared = resize(getName(), dib, width > 0 ? width : dib->width(), height > 0 ? height : dib->height(),
                          parameters_.resizeFilter());
    }
    if (wantsFlip()) {
        // Flipping the source itself would turn it back on every second encode.
        if (!prepared) prepared = std::make_unique<_woxImgDIB>(*dib);
        if (flip(prepared.get()) < 0) return nullptr;
    }
    if (prepared) dib = prepared.get();
    if (wantsGrayConversion(type, *dib)) return convertToGrayscale(dib, &parameters_);
    return prepared;
}

bool woxImgProcessor::wantsGrayConversion(WOXIMG_ENCODETYPE type, const _woxImgDIB& dib) const {
    return parameters_.colorSpace() == WOXIMG_COLORSPACE::GrayScale && needsGrayConversion(type, dib) &&
           !encoderDithersIndexes(type, dib, parameters_);
}
