#include "deplibs/wox/libimage/Decoder/woxImgDIBDecoder.h"

#include <algorithm>
#include <cstring>

#include "deplibs/wox/libimage/Decoder/woxImgBitmapInfo.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgSignatures.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"
#include "deplibs/wox/libimage/Kit/woxKitRows.h"

namespace {

constexpr const char* kClass = "woxImgDIBDecoder";

}  // namespace

woxImgDIBDecoder::woxImgDIBDecoder(woxByteSpan data) : stream_("", data) {
    readHeader();
}

woxImgDIBDecoder::woxImgDIBDecoder(const char* path) : woxImgDecoder(path) {
    throwImgError(woxImgMsg::NotImplemented, "woxImgDIBDecoder(char *pcFileNamePar)", kClass);
}

bool woxImgDIBDecoder::isDIB(woxByteSpan data) {
    return woxImgSignatures::isDIB(data);
}

void woxImgDIBDecoder::throwShortData(size_t expected) const {
    throwImgError(woxImgMsg::InsufficientData, stream_.getName() ? stream_.getName() : "(null)", expected, -1);
}

woxByteSpan woxImgDIBDecoder::take(size_t count) {
    const size_t offset = stream_.getOffset();
    if (!hasBytes(stream_.getData(), offset, count)) throwShortData(count);
    stream_.setOffset(offset + count);
    return stream_.getData().subspan(offset, count);
}

void woxImgDIBDecoder::readHeader() {
    imgTrace(kClass, "readHeader");
    stream_.setOffset(0);
    nextLine_ = 0;
    tagBITMAPINFOHEADER header;
    std::memcpy(&header, take(sizeof header).data(), sizeof header);
    if (header.biWidth < 0 ||
        !checkedProduct<uint32_t>(bytesPerRow(header.biWidth, header.biBitCount), header.biHeight)) {
        throwImgError(woxImgMsg::OutOfMemory);
    }

    colorTable_.resize(woxImgDIBUtils::getDIBNumColors(header.biBitCount));
    const std::span<std::byte> table = std::as_writable_bytes(std::span(colorTable_));
    std::ranges::copy(std::as_bytes(take(table.size())), table.begin());

    info_ = describeBitmap(header.biWidth, header.biHeight, header.biBitCount, colorTable_,
                           woxImgUtils::toDotsPerInch(header.biXPelsPerMeter),
                           woxImgUtils::toDotsPerInch(header.biYPelsPerMeter));
    info_->imageType = WOXIMG_IMGTYPE::Dib;
    logImageInfo();
}

void woxImgDIBDecoder::reset() {
    nextLine_ = 0;
    stream_.setOffset(sizeof(tagBITMAPINFOHEADER) + std::span(colorTable_).size_bytes());
}

void woxImgDIBDecoder::setPageNumber(int) {
    pageNumber_ = 0;
    reset();
}

bool woxImgDIBDecoder::expandsPalette() const {
    return parameters_ && parameters_->isOn(WOXIMG_PARAM::DecodePaletteAsRgb) && !colorTable_.empty();
}

bool woxImgDIBDecoder::convertsCmyk() const {
    return parameters_ && parameters_->isOn(WOXIMG_PARAM::ConvertCmykToRgb) && info_->bitsPerPixel == 32;
}

int woxImgDIBDecoder::getDecodeBPS() {
    return expandsPalette() || convertsCmyk() ? 24 : info_->bitsPerPixel;
}

size_t woxImgDIBDecoder::getScanLineSize() {
    return bytesPerRow(info_->width, getDecodeBPS());
}

size_t woxImgDIBDecoder::storedRowSize() const {
    return bytesPerRow(info_->width, info_->bitsPerPixel);
}

woxByteSpan woxImgDIBDecoder::allRows() {
    reset();
    const size_t size = storedRowSize() * info_->height;
    if (!hasBytes(stream_.getData(), stream_.getOffset(), size)) throwShortData(storedRowSize());
    return stream_.getData().subspan(stream_.getOffset(), size);
}

woxImgRowStatus woxImgDIBDecoder::readNextLine(std::span<uint8_t> row) {
    if (row.empty() || row.size() < getScanLineSize()) return woxImgRowStatus::Failed;
    if (nextLine_ >= info_->height) return woxImgRowStatus::End;
    imgLogDebug("\twoxImgDIBDecoder::readNextLine.LineNr=>%d", nextLine_);

    const woxByteSpan stored = take(storedRowSize());
    if (expandsPalette()) {
        woxImgDIBUtils::changeDataAsRGB(stored.data(), info_->bitsPerPixel, info_->width, colorTable_, row.data());
    } else if (convertsCmyk()) {
        woxImgDIBUtils::convertCMYKtoRGB(stored.data(), row.data(), info_->width);
    } else {
        std::memcpy(row.data(), stored.data(), stored.size());
        if (info_->bitsPerPixel == 1) {
            wox::kit::fillPaddingBits(row.data(), info_->width, info_->photometric != WOXIMG_PHOTOMETRIC::WhiteIsZero);
        }
    }
    ++nextLine_;
    return woxImgRowStatus::Delivered;
}

woxByteSpan woxImgDIBDecoder::takeStoredLine() {
    if (nextLine_ >= info_->height) return {};
    const woxByteSpan stored = take(storedRowSize());
    ++nextLine_;
    return stored;
}

std::optional<wox::kit::Raster> woxImgDIBDecoder::storedRows(const woxImgParams* parameters) {
    const int bits = info_->bitsPerPixel;
    const bool madeRgb = bits == 32 && parameters && parameters->isOn(WOXIMG_PARAM::ConvertCmykToRgb);
    if (bits <= 8 || madeRgb) return std::nullopt;
    const woxByteSpan rows = allRows();
    if (rows.empty()) return std::nullopt;
    return wox::kit::Raster{.width = info_->width,
                            .height = info_->height,
                            .bits = bits,
                            .pixels = rows.data(),
                            .xDpi = info_->xResolution,
                            .yDpi = info_->yResolution};
}

void woxImgDIBDecoder::decode(const woxImgParams* parameters) {
    imgTrace(kClass, "decode");
    if (dib_) return imgLogDebug("Image is already decoded");
    parameters_ = parameters;

    const bool hasPixels = !allRows().empty();
    _woxImgDIB& dib = createDIB(
        createHeaderForRowsAtHand(info_->width, info_->height, getDecodeBPS(), info_->xResolution, info_->yResolution));
    // A bitmap of one bit keeps the two colours it came with, such as the fill colour of a stencil, where a decoded
    // fax image is plain black and white.
    if (dib.bitCount() == 1 && colorTable_.size() == 2) dib.setPalette(colorTable_);
    for (int y = 0; hasPixels && y < dib.height(); ++y) readNextLine(dib.row(y));
    reset();
}

woxBytes woxImgDIBDecoder::getEncodedData() {
    const woxByteSpan rows = allRows();
    return {rows.begin(), rows.end()};
}

_woxImgBandData woxImgDIBDecoder::getEncodedBandData() {
    throwImgError(woxImgMsg::NotImplemented, "getEncodedBandData", kClass);
}

woxBytes woxImgDIBDecoder::getEncodedTileData(int) {
    throwImgError(woxImgMsg::NotImplemented, "getEncodedTileData", kClass);
}

void woxImgDIBDecoder::decodeTileImage(const woxImgParams*, int) {
    throwImgError(woxImgMsg::NotImplemented, "decodeTileImage", kClass);
}
