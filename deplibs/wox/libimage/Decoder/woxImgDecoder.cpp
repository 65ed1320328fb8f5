#include "deplibs/wox/libimage/Decoder/woxImgDecoder.h"

#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

namespace {

constexpr const char* kClass = "woxImgDecoder";

void logField(const char* label, const char* text) {
    imgLogInfo("\t\t%-20s%-3c%s", label, ':', text);
}

void logField(const char* label, long number) {
    imgLogInfo("\t\t%-20s%-3c%ld", label, ':', number);
}

void logTiffLayout(const _woxImgInfo& info) {
    logField("Photometric", woxImgUtils::getPhotometricName(info.photometric));
    logField("FillOrder", info.fillOrder == WOXIMG_FILLORDER::MsbFirst ? "Left-to-Right" : "Right-to-Left");
    if (!info.tiled) return logField("StripCount", info.stripCount);

    logField("TileCount", info.tileCount);
    logField("TileWidth", info.tileWidth);
    logField("TileHeight", info.tileHeight);
    logField("TileAcross", info.tilesAcross);
    logField("TileDown", info.tilesDown);
    logField("EdgeTileWidth", info.edgeTileWidth);
    logField("EdgeTileHeight", info.edgeTileHeight);
}

void logTransparency(const _woxImgInfo& info) {
    logField("Transparent", "Yes");
    logField("|_  Type", woxImgUtils::getTransparencyName(info.transparencyType));
    if (info.transparencyType == WOXIMG_TRANSPARENCY_TYPE::Binary) {
        logField("|_  ColorIndex", info.transparentColorIndex);
    }
}

}  // namespace

woxImgDecoder::woxImgDecoder() {
    imgTrace(kClass, kClass);
    woxImgDecoder::initialize();
}

woxImgDecoder::woxImgDecoder(const char* name) : woxImgDecoder() {
    name_ = name;
    sourceType_ = WOXIMG_SRCDEST_TYPE::File;
}

woxImgDecoder::woxImgDecoder(int) {
    throwImgError(woxImgMsg::NotImplemented, "woxImgDecoder( int iFileDescPar)", kClass);
}

void woxImgDecoder::initialize() {
    imgTrace(kClass, "initialize");
    name_.reset();
    info_.reset();
    colorTable_.clear();
    dib_.reset();
    group3Bits_.reset();
    maskInfo_.reset();
    maskDib_.reset();
    decodeResults_.reset();
    parameters_ = nullptr;
    dibRef_ = nullptr;
    pageCount_ = 0;
    pageNumber_ = -1;
    segmentIndex_ = 0;
    segmentCount_ = 1;
    currentTile_ = -1;
}

void woxImgDecoder::finalize() {
    imgTrace(kClass, "finalize");
}

int woxImgDecoder::getWidthFromData() {
    imgTrace(kClass, "getWidthFromData");
    return info_ ? info_->width : 0;
}

bool woxImgDecoder::hasMask() {
    imgTrace(kClass, "hasMask");
    return false;
}

woxBytes woxImgDecoder::getEncodedMaskData() {
    imgTrace(kClass, "getEncodedMaskData");
    return {};
}

void woxImgDecoder::decodeMask(const woxImgParams*) {
    imgTrace(kClass, "decodeMask");
}

_woxImgInfo* woxImgDecoder::getInfo() {
    if (!info_) {
        imgTrace(kClass, "getInfo");
        readHeader();
    }
    if (!info_) throwImgError(woxImgMsg::InfoIsNull);
    return &*info_;
}

woxImgPaletteSpan woxImgDecoder::getColorTable() {
    imgTrace(kClass, "getColorTable");
    if (!info_) readHeader();
    return colorTable_;
}

_woxImgDIB* woxImgDecoder::getDIBBuffer() {
    imgTrace(kClass, "getDIBBuffer");
    return dib_.get();
}

_woxImgDIB* woxImgDecoder::getMaskDIBBuffer() {
    imgTrace(kClass, "getMaskDIBBuffer");
    return maskDib_.get();
}

_woxImgDIB* woxImgDecoder::getDIBBufferForTile(int tile) {
    imgTrace(kClass, "getDIBBufferForTile( int iTileNrPar )");
    return tile == currentTile_ ? dib_.get() : nullptr;
}

unsigned long woxImgDecoder::getDIBDataLength() const {
    imgTrace(kClass, "getDIBDataLength");
    return woxImgDIBUtils::getDIBDataLength(dib_.get());
}

tagBITMAPINFOHEADER woxImgDecoder::createDIBHeader(int64_t width, int64_t height, int bitsPerPixel, int xDpi,
                                                   int yDpi) {
    woxImgDIBUtils::requireBoundedSize(width, height, bitsPerPixel);
    return createHeaderForRowsAtHand(width, height, bitsPerPixel, xDpi, yDpi);
}

tagBITMAPINFOHEADER woxImgDecoder::createHeaderForRowsAtHand(int64_t width, int64_t height, int bitsPerPixel, int xDpi,
                                                             int yDpi) {
    woxImgDIBUtils::logHeaderRequest(kClass, width, height, bitsPerPixel, xDpi);
    const int bitCount = woxImgDIBUtils::storedBitCount(bitsPerPixel);
    const tagBITMAPINFOHEADER header = woxImgDIBUtils::makeHeader(width, height, bitCount, xDpi, yDpi);
    imgLogDebug("\t\tWidth=>%ld", width);
    woxImgDIBUtils::logHeaderSizes(header);
    return header;
}

_woxImgDIB& woxImgDecoder::createDIB(const tagBITMAPINFOHEADER& header) {
    imgTrace(kClass, "createDIB");
    const tagBITMAPINFOHEADER wanted = header;  // It may lie in the bitmap that makes room for the new one.
    dib_.reset();
    group3Bits_.reset();
    const WOXIMG_PHOTOMETRIC photometric = info_ ? info_->photometric : WOXIMG_PHOTOMETRIC::WhiteIsZero;
    dib_ = woxImgDIBUtils::allocateDIB(wanted, colorTable_, photometric, "woxImgDecoder::createDIB()");
    return *dib_;
}

std::optional<uint64_t> woxImgDecoder::getGroup3Bits() const {
    if (!group3Bits_ || group3Bits_->bitmap != dib_.get() || group3Bits_->rows != dib_->height()) return std::nullopt;
    return group3Bits_->bits;
}

void woxImgDecoder::logImageInfo() const {
    if (!info_) throwImgError(woxImgMsg::InfoIsNull);
    if (!imgHasLogger()) return;

    imgLogInfo("\t\tSource Image Information:");
    imgLogInfo("\t\t=========================");
    logField("Type", woxImgUtils::getImageTypeName(info_->imageType));
    logField("Width", info_->width);
    logField("Height", info_->height);
    logField("Compression", woxImgUtils::getCompressionName(info_->compression));
    logField("BitsPerPixel", info_->bitsPerPixel);
    logField("BitsPerSample", info_->bitsPerSample);
    logField("SamplesPerPixel", info_->samplesPerPixel);
    logField("XResolution", info_->xResolution);
    logField("YResolution", info_->yResolution);
    logField("ColorCount", info_->colorCount);
    if (info_->imageType == WOXIMG_IMGTYPE::Tiff) logTiffLayout(*info_);
    if (info_->transparent) logTransparency(*info_);
}
