#include <utility>

#include "deplibs/wox/libimage/Decoder/woxImgCxDecoder.h"
#include "deplibs/wox/libimage/Decoder/woxImgDIBDecoder.h"
#include "deplibs/wox/libimage/Decoder/woxImgIOCADecoder.h"
#include "deplibs/wox/libimage/Decoder/woxImgJPEGDecoder.h"
#include "deplibs/wox/libimage/Decoder/woxImgMetaUtils.h"
#include "deplibs/wox/libimage/Decoder/woxImgRawDataDecoder.h"
#include "deplibs/wox/libimage/Decoder/woxImgTIFFDecoder.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

namespace {

/// `source` is a file name or the file's bytes.
std::unique_ptr<woxImgDecoder> makeDecoder(WOXIMG_IMGTYPE type, auto source) {
    using enum WOXIMG_IMGTYPE;
    switch (type) {
    case Jpeg: return std::make_unique<woxImgJPEGDecoder>(source);
    case Tiff: return std::make_unique<woxImgTIFFDecoder>(source);
    case Ioca: return std::make_unique<woxImgIOCADecoder>(source);
    case Dib: return std::make_unique<woxImgDIBDecoder>(source);
    case Bmp:
    case Png:
    case Pcx:
    case Gif: return std::make_unique<woxImgCxDecoder>(source, type);
    default: throwImgError(woxImgMsg::UnsupportedImageType, "");
    }
}

std::unique_ptr<woxImgDecoder> makeDecoder(const _woxImgInfo& info, woxByteSpan data, woxImgPaletteSpan palette) {
    using enum WOXIMG_IMGTYPE;
    switch (info.imageType) {
    case Jpeg: return std::make_unique<woxImgJPEGDecoder>(info, data);
    case Tiff: return std::make_unique<woxImgTIFFDecoder>(info, data, palette);
    case Ioca: return std::make_unique<woxImgIOCADecoder>(info, data);
    case Dib: return std::make_unique<woxImgDIBDecoder>(info, data);
    case Raw: return std::make_unique<woxImgRawDataDecoder>(info, data, palette);
    case Bmp:
    case Png:
    case Pcx:
    case Gif: return std::make_unique<woxImgCxDecoder>(info, data);
    default: throwImgError(woxImgMsg::UnsupportedImageType, "");
    }
}

void dropUndecodedRows(woxImgDecoder& decoder) {
    const _woxDecodeResults* results = decoder.getDecodeResults();
    if (!results || results->iStatus != _woxDecodeResults::Status::Partial) return;
    if (_woxImgDIB* dib = decoder.getDIBBuffer()) dib->keepRows(results->lRowsDecoded);
    if (!results->szWarning.empty()) imgLogInfo("%s", results->szWarning.c_str());
    if (const auto handler = woxImgProcessor::getPartialImageHandler()) handler(results->szWarning.c_str());
}

}  // namespace

void woxImgProcessor::createDecoder(WOXIMG_IMGTYPE type, const char* file) {
    setDecoder(makeDecoder(type, file));
}

void woxImgProcessor::createDecoder(WOXIMG_IMGTYPE type, woxByteSpan data) {
    setDecoder(makeDecoder(type, data));
}

void woxImgProcessor::createDecoder(const _woxImgInfo& info, woxByteSpan data, woxImgPaletteSpan palette) {
    setDecoder(makeDecoder(info, data, palette));
}

void woxImgProcessor::setDecoder(std::unique_ptr<woxImgDecoder> decoder) {
    decoder_ = std::move(decoder);
}

woxImgDecoder& woxImgProcessor::requireDecoder() const {
    if (!decoder_) throwImgError(woxImgMsg::DecoderIsNull, "");
    return *decoder_;
}

_woxImgInfo* woxImgProcessor::getInfo() {
    imgTrace(kClass, "getInfo");
    return requireDecoder().getInfo();
}

void woxImgProcessor::decode() {
    imgTrace(kClass, "decode");
    requireDecoder().decode(&parameters_);
    dropUndecodedRows(*decoder_);
}

_woxImgDIB* woxImgProcessor::getDIBData() {
    imgTrace(kClass, "getDIBData");
    return decodedBitmap();
}

_woxImgDIB* woxImgProcessor::decodedBitmap() {
    if (!requireDecoder().getDIBBuffer()) decode();
    return decoder_->getDIBBuffer();
}

unsigned long woxImgProcessor::getDIBDataLength() {
    imgTrace(kClass, "getDIBDataLength");
    decodedBitmap();
    const unsigned long length = decoder_->getDIBDataLength();
    imgLogDebug("\t\tDIBDataLength=>%lu", length);
    return length;
}

woxBytes woxImgProcessor::getEncodedData() {
    imgTrace(kClass, "getEncodedData");
    woxBytes data = requireDecoder().getEncodedData();
    imgLogDebug("\t\tReturned Encoded Data Length=>%zu", data.size());
    return data;
}

_woxImgBandData woxImgProcessor::getEncodedBandData() {
    imgTrace(kClass, "getEncodedBandData");
    _woxImgBandData bands = requireDecoder().getEncodedBandData();
    imgLogDebug("\t\tBand Count=>%d", bands.bandCount());
    return bands;
}

woxImgRowStatus woxImgProcessor::readNextLine(std::span<uint8_t> row) {
    imgTrace(kClass, "readNextLine");
    return requireDecoder().readNextLine(row);
}

woxImgPaletteSpan woxImgProcessor::getColorTable() {
    imgTrace(kClass, "getColorTable");
    const woxImgPaletteSpan colors = requireDecoder().getColorTable();
    imgLogDebug("\t\tColor Table Size=>%zu", colors.size());
    return colors;
}

int woxImgProcessor::getWidthFromData() {
    imgTrace(kClass, "getWidthFromData");
    const int width = decoder_ ? decoder_->getWidthFromData() : 0;
    imgLogDebug("\tWidthFromData = %d\n", width);
    return width;
}

bool woxImgProcessor::hasMask() {
    imgTrace(kClass, "hasMask");
    return requireDecoder().hasMask();
}

_woxImgInfo* woxImgProcessor::getMaskInfo() {
    imgTrace(kClass, "getMaskInfo");
    return requireDecoder().getMaskInfo();
}

woxBytes woxImgProcessor::getEncodedMaskData() {
    imgTrace(kClass, "getEncodedMaskData");
    woxBytes data = requireDecoder().getEncodedMaskData();
    imgLogDebug("\t\tReturned Encoded Image Mask Data Length=>%zu", data.size());
    return data;
}

_woxImgDIB* woxImgProcessor::getMaskDIBData() {
    imgTrace(kClass, "getMaskDIBData");
    if (!requireDecoder().getMaskDIBBuffer()) decoder_->decodeMask(&parameters_);
    return decoder_->getMaskDIBBuffer();
}

std::unique_ptr<_til_exif> woxImgProcessor::readEXIF(woxByteSpan data) {
    return woxImgMetaUtils::readEXIF(data);
}

std::unique_ptr<_til_exif> woxImgProcessor::readEXIF(const char* file) {
    return woxImgMetaUtils::readEXIF(file);
}

WOXIMG_IMGTYPE woxImgProcessor::getFormat(const char* file) {
    if (!woxImgUtils::isFile(file)) return WOXIMG_IMGTYPE::Unknown;
    if (const WOXIMG_IMGTYPE type = woxImgCxDecoder::getFormat(file); type != WOXIMG_IMGTYPE::Unknown) return type;

    const WOXIMG_IMGTYPE type = woxImgUtils::getImageType(file);
    if (type == WOXIMG_IMGTYPE::Unknown) {
        imgLogInfo("\nTIL could not detect format for file %s", file);
    } else {
        imgLogInfo("\nTIL detected format for file %s is %s", file, getImageTypeName(type));
    }
    return type;
}
