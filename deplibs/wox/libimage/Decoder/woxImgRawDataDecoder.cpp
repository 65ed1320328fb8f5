#include "deplibs/wox/libimage/Decoder/woxImgRawDataDecoder.h"

#include <algorithm>

#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"

namespace {

constexpr const char* kClass = "woxImgRawDataDecoder";
constexpr int kRgbBits = 24;
constexpr int kCmykBits = 32;

size_t rowSize(int width, int bitsPerPixel) {
    if (width < 0 || bitsPerPixel < 0) throwImgError(woxImgMsg::OutOfMemory);
    return woxImgDIBUtils::getScanlineSize(width, bitsPerPixel);
}

}  // namespace

woxImgRawDataDecoder::woxImgRawDataDecoder(const _woxImgInfo& info, woxByteSpan data, woxImgPaletteSpan palette)
    : woxImgRawDataDecoder(data) {
    imgTrace(kClass, kClass);
    if (data.empty()) throwImgError(woxImgMsg::SourceBufferEmpty);
    setImgInfo(&info);
    const size_t colorCount = std::min<size_t>(std::max(info.colorCount, 0), palette.size());
    colorTable_.assign(palette.begin(), palette.begin() + colorCount);
}

woxImgRawDataDecoder::woxImgRawDataDecoder(woxByteSpan data) : dataStream_("", data) {}

woxImgRawDataDecoder::woxImgRawDataDecoder(const char* path) : woxImgDecoder(path) {
    throwImgError(woxImgMsg::NotImplemented, "woxImgRawDataDecoder(char *pcFileNamePar)", kClass);
}

woxImgRawDataDecoder::woxImgRawDataDecoder(int fileDescriptor) : woxImgDecoder(fileDescriptor) {}

void woxImgRawDataDecoder::setImgInfo(const _woxImgInfo* info) {
    if (!info) return info_.reset();
    _woxImgInfo own;
    own.width = info->width;
    own.height = info->height;
    own.compression = info->compression;
    own.bitsPerPixel = info->bitsPerPixel;
    own.bitsPerSample = info->bitsPerSample;
    own.samplesPerPixel = info->samplesPerPixel;
    own.bandCount = info->bandCount;
    own.xResolution = info->xResolution;
    own.yResolution = info->yResolution;
    own.colorCount = info->colorCount;
    own.photometric = info->photometric;
    own.fillOrder = info->fillOrder;
    own.relativeResolution = info->relativeResolution;
    own.predictor = info->predictor;
    own.stripCount = info->stripCount;
    info_ = own;
}

void woxImgRawDataDecoder::setPageNumber(int) {
    pageNumber_ = 0;
    lastRow_ = -1;
}

void woxImgRawDataDecoder::reset() {
    dataStream_.setOffset(0);
    lastRow_ = -1;
}

bool woxImgRawDataDecoder::expandsPalette() const {
    return parameters_ && parameters_->isOn(WOXIMG_PARAM::DecodePaletteAsRgb) && !colorTable_.empty() &&
           info_->bitsPerPixel != kRgbBits && info_->bitsPerPixel != kCmykBits;
}

int woxImgRawDataDecoder::getDecodeBPS() {
    if (!info_) return -1;
    return expandsPalette() ? kRgbBits : info_->bitsPerPixel;
}

size_t woxImgRawDataDecoder::getScanLineSize() {
    return info_ ? rowSize(info_->width, getDecodeBPS()) : 0;
}

woxImgRowStatus woxImgRawDataDecoder::readNextLine(std::span<uint8_t> row) {
    if (!info_) return woxImgRowStatus::Failed;
    const int next = lastRow_ + 1;
    if (next >= info_->height) return woxImgRowStatus::End;
    const size_t size = getScanLineSize();
    if (row.size() < size) return woxImgRowStatus::Failed;
    imgLogDebug("\twoxImgRawDataDecoder::readNextLine.LineNr=>%d", next);

    if (expandsPalette()) {
        woxBytes indexes(rowSize(info_->width, info_->bitsPerPixel));
        readStoredRow(indexes);
        woxImgDIBUtils::changeDataAsRGB(indexes.data(), info_->bitsPerPixel, info_->width, colorTable_, row.data());
    } else {
        readStoredRow(row.first(size));
    }
    lastRow_ = next;
    return size > 0 ? woxImgRowStatus::Delivered : woxImgRowStatus::End;
}

void woxImgRawDataDecoder::readStoredRow(std::span<uint8_t> row) {
    const long count = dataStream_.readBytes(row);
    if (!row.empty() && count < std::ssize(row)) {
        throwImgError(woxImgMsg::InsufficientData, dataStream_.getName(), row.size(), count);
    }
}

void woxImgRawDataDecoder::decode(const woxImgParams* parameters) {
    imgTrace(kClass, "decode");
    if (!info_) return;
    if (dib_) return imgLogDebug("Image is already decoded");
    setParameters(parameters);

    _woxImgDIB& dib =
        createDIB(createDIBHeader(info_->width, info_->height, getDecodeBPS(), info_->xResolution, info_->yResolution));
    for (int y = 0; y < dib.height(); ++y) {
        if (readNextLine(dib.row(y)) != woxImgRowStatus::Delivered) break;
    }
}

woxBytes woxImgRawDataDecoder::getEncodedData() {
    const woxByteSpan data = dataStream_.getData();
    if (data.empty()) throwImgError(woxImgMsg::SourceBufferEmpty);
    return {data.begin(), data.end()};
}

_woxImgBandData woxImgRawDataDecoder::getEncodedBandData() {
    throwImgError(woxImgMsg::NotImplemented, "getEncodedBandData", kClass);
}

woxBytes woxImgRawDataDecoder::getEncodedTileData(int) {
    throwImgError(woxImgMsg::NotImplemented, "getEncodedTileData", kClass);
}

void woxImgRawDataDecoder::decodeTileImage(const woxImgParams*, int) {
    throwImgError(woxImgMsg::NotImplemented, "decodeTileImage", kClass);
}
