#include "deplibs/wox/libimage/Decoder/woxImgIOCADecoder.h"

#include <algorithm>
#include <initializer_list>

#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgIOCACompression.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "deplibs/wox/libimage/General/woxImgSignatures.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"
#include "deplibs/wox/libioca/General/zioca.h"

namespace {

constexpr double kCentimetersPerInch = 2.54;
/// The relative resolution of a tile that has half the image's pixels each way.
constexpr int kHalfResolution = 2;

int toDotsPerInch(zioca::UnitBase base, int pixelsPerBase) {
    switch (base) {
    case zioca::UnitBase::TenInches: return pixelsPerBase / 10;
    case zioca::UnitBase::TenCentimeters: return static_cast<int>(pixelsPerBase / 10 * kCentimetersPerInch);
    }
    throwImgError(woxImgMsg::IocaResolutionUnit);
}

WOXIMG_FILLORDER fillOrderOf(const _woxImageProps& properties) {
    return properties.byBitOrder == zioca::BitOrder::RightToLeft ? WOXIMG_FILLORDER::LsbFirst
                                                                 : WOXIMG_FILLORDER::MsbFirst;
}

woxByteSpan bytesOf(const std::unique_ptr<_woxImageData>& band) {
    return band ? woxByteSpan(*band) : woxByteSpan();
}

woxBytes copyOf(woxByteSpan bytes) {
    return {bytes.begin(), bytes.end()};
}

bool admitsDepth(zioca::Compression id, int bitsPerPixel) {
    const auto isOneOf = [bitsPerPixel](std::initializer_list<int> depths) {
        return std::ranges::find(depths, bitsPerPixel) != depths.end();
    };
    using enum zioca::Compression;
    switch (id) {
    case IbmMmr:
    case G4: return isOneOf({1, 4});
    case None: return isOneOf({1, 4, 8, 24, 32});
    case Rl4:
    case G3Huffman:
    case G3Read: return isOneOf({1});
    case TiffLzw: return isOneOf({4, 8, 24, 32});
    case Jpeg: return isOneOf({8, 24, 32});
    default: return true;
    }
}

/// Rows of one bit a band, coded wider than the image by no more than the padding of their last bytes, hold the
/// image's own width of pixels. Any other coded width is taken for the image's, as the data show it.
void settleWidth(_woxImgInfo& info, int codedWidth) {
    const int width = info.width;
    const bool padded = info.bitsPerPixel == std::max(info.bandCount, 1) && codedWidth > width &&
                        codedWidth <= woxImgDIBUtils::getByteAlignedWidth(width, 1);
    info.width = padded ? width : codedWidth;
    info.codedWidth = padded ? codedWidth : 0;
}

bool isRefused(zioca::Compression id) {
    using enum zioca::Compression;
    return id == Abic || id == ConcatenatedAbic || id == Os2Color || id == SolidFill;
}

}  // namespace

void woxImgIOCADecoder::HandleCloser::operator()(_woxIOCA* handle) const {
    zioca_finalize(&handle);
}

woxImgIOCADecoder::woxImgIOCADecoder(const char* path) : woxImgDecoder(path) {
    imgTrace(kClass, kClass);
    if (isNullOrEmpty(path)) throwImgError(woxImgMsg::FileNameEmpty);
    fileData_ = woxImgUtils::readFile(path).value_or(woxBytes());
    setSrcType(WOXIMG_SRCDEST_TYPE::File);
    open(fileData_);
}

woxImgIOCADecoder::woxImgIOCADecoder(woxByteSpan data) {
    imgTrace(kClass, kClass);
    if (data.empty()) throwImgError(woxImgMsg::SourceBufferEmpty);
    setSrcType(WOXIMG_SRCDEST_TYPE::Memory);
    open(data);
}

woxImgIOCADecoder::woxImgIOCADecoder(const _woxImgInfo&, woxByteSpan) {}

woxImgIOCADecoder::woxImgIOCADecoder(int fileDescriptor) : woxImgDecoder(fileDescriptor) {}

woxImgIOCADecoder::~woxImgIOCADecoder() = default;

bool woxImgIOCADecoder::isIOCA(woxByteSpan data) {
    return woxImgSignatures::isIOCA(data);
}

void woxImgIOCADecoder::initialize() {
    imgTrace(kClass, "initialize");
}

void woxImgIOCADecoder::finalize() {
    imgTrace(kClass, "finalize");
}

void woxImgIOCADecoder::open(woxByteSpan segment) {
    _woxIOCA* handle = nullptr;
    const int result = zioca_initialize(segment.data(), segment.size(), imgIsDebugging(), &handle);
    handle_.reset(handle);
    if (!handle_) throwImgError(woxImgMsg::IocaHandleIsNull);
    checkResult(result);
    readHeader();

    if (info_ && isG3OrG4(info_->compression) && info_->compression != WOXIMG_COMPRESSION::G4) {
        info_->dataPadded = isDataPadded();
        imgLogInfo("\t\tDataPadded=>%s", info_->dataPadded ? "yes" : "no");
    }
}

void woxImgIOCADecoder::checkResult(int result) {
    logIOCATrace();
    if (result != ZIOCA_OK) fail(result, zioca_getErrorMessage(result));
}

void woxImgIOCADecoder::fail(int result, const char* text) {
    handle_.reset();
    content_ = nullptr;
    tile_ = nullptr;
    properties_ = maskProperties_ = nullptr;
    throwImgError(woxImgMsg::IocaLibraryError, result, text);
}

void woxImgIOCADecoder::requireTile() const {
    if (!handle_ || !tile_ || !info_) throwImgError(woxImgMsg::IocaHandleIsNull);
}

// The walk over the tiles

void woxImgIOCADecoder::readHeader() {
    imgTrace(kClass, "readHeader");
    if (!handle_) throwImgError(woxImgMsg::IocaHandleIsNull);
    if (headerRead_ ? selectNextTile() : selectFirstTile()) describeTile();
}

bool woxImgIOCADecoder::selectFirstTile() {
    headerRead_ = true;
    checkResult(zioca_readHeader(handle_.get()));
    if (handle_->bSkippedUnreadableParameters) {
        static constexpr const char* kWarning =
            "Warning! IOCA image parameters unreadable after its size and encoding: drawn from its image data";
        imgLogWarn("%s\n", kWarning);
        if (const auto handler = woxImgProcessor::getRepairedImageHandler()) handler(kWarning);
    }
    int contentCount = 0;
    checkResult(zioca_getImageContentCount(handle_.get(), &contentCount));
    if (contentCount > 1) {
        imgLogInfo("Warning! IOCA with Multiple Image Contents not yet supported\n");
        return false;
    }
    checkResult(zioca_getFirstImageContent(handle_.get(), &content_));
    if (!content_) fail(ZIOCA_OK, "Image Content Object is null");
    setSegmentCount(content_->iTileCount);
    checkResult(zioca_getFirstTile(handle_.get(), &tile_));
    return true;
}

bool woxImgIOCADecoder::selectNextTile() {
    if (!content_ || segmentIndex_ >= content_->iTileCount) {
        imgLogInfo("Warning! Trying to read more IOCA tiles than given in input file \n");
        return false;
    }
    checkResult(zioca_getNextTile(handle_.get(), &tile_));
    return true;
}

void woxImgIOCADecoder::describeTile() {
    checkResult(zioca_getTileProperties(handle_.get(), tile_, &properties_));
    if (!properties_) fail(ZIOCA_NO_PROPERTIES, zioca_getErrorMessage(ZIOCA_NO_PROPERTIES));

    // Should describing fail, getInfo must not take the missing record as a reason to move on to the next tile.
    info_.emplace();
    maskInfo_.reset();
    info_ = describe(*properties_, tile_->iBandCount);
    if (woxImgProcessor::isGetWidthFromData()) settleWidth(*info_, getWidthFromData());
    if (content_->bHasTileToc) {
        info_->tileX = properties_->lTileXOffset;
        info_->tileY = properties_->lTileYOffset;
    }

    checkResult(zioca_getTileTMImageProperties(handle_.get(), tile_, &maskProperties_));
    if (maskProperties_) maskInfo_ = describe(*maskProperties_, tile_->iMaskBandCount);
    logIOCATileInfo();
}

_woxImgInfo woxImgIOCADecoder::describe(const _woxImageProps& properties, int bandCount) const {
    _woxImgInfo info;
    info.imageType = WOXIMG_IMGTYPE::Ioca;
    info.bitsPerPixel = properties.byBitsPerPixel;
    info.bitsPerSample = properties.abyBitsPerComponent[0];
    info.samplesPerPixel = properties.byBandCount;
    info.bandCount = bandCount;
    info.compression = getImgLibCompression(properties.byCompression);
    info.height = static_cast<int>(properties.ulHeight);
    info.width = static_cast<int>(properties.ulWidth);
    // Padded G4 rows are coded at the width that fills their last bytes. Padding is no part of a bilevel image.
    if (info.compression == WOXIMG_COMPRESSION::G4 && properties.byRecordingAlgorithm == zioca::Recording::Ridic &&
        info.width > 0) {
        const int padded = static_cast<int>(woxImgDIBUtils::getByteAlignedWidth(info.width, 1));
        settleWidth(info, padded);
    }
    info.relativeResolution = properties_->byRelativeResolution;
    // The resolution is that of the image; each pixel of a tile of half its resolution covers two of its points.
    const int coarseness = info.relativeResolution == kHalfResolution ? 2 : 1;
    info.xResolution = toDotsPerInch(properties.byUnitBase, properties.usXResolution) / coarseness;
    info.yResolution = toDotsPerInch(properties.byUnitBase, properties.usYResolution) / coarseness;
    info.fillOrder = fillOrderOf(properties);
    info.photometric = WOXIMG_PHOTOMETRIC::WhiteIsZero;
    return info;
}

bool woxImgIOCADecoder::hasMoreSegments() {
    return segmentIndex_ == 0 || (content_ && segmentIndex_ < content_->iTileCount);
}

void woxImgIOCADecoder::readNextSegment() {
    // The constructor has already made the first tile current.
    if (segmentIndex_ > 0) {
        info_.reset();
        colorTable_.clear();
        dib_.reset();
        maskInfo_.reset();
        maskDib_.reset();
        setDecodeResults(std::nullopt);
        tile_ = nullptr;
        properties_ = maskProperties_ = nullptr;
        readHeader();
    }
    ++segmentIndex_;
}

void woxImgIOCADecoder::chkDecodable() {
    requireTile();
    const zioca::Compression id = properties_->byCompression;
    const char* name = zioca_getCompressionName(toNumber(id));
    if (isRefused(id)) throwImgError(woxImgMsg::UnsupportedDecompression, "IOCA", name);
    if (!admitsDepth(id, info_->bitsPerPixel)) {
        throwImgError(woxImgMsg::UnsupportedDepthOfKind, info_->bitsPerPixel, name, "IOCA");
    }
}

int woxImgIOCADecoder::getDecodeBPS() {
    return getInfo()->bitsPerPixel;
}

// Undecoded data

woxByteSpan woxImgIOCADecoder::readBand(int index) {
    requireTile();
    checkResult(zioca_readTileImageData(handle_.get(), tile_));
    info_->fillOrder = fillOrderOf(*properties_);
    return bytesOf(tile_->apmBandData[index]);
}

woxByteSpan woxImgIOCADecoder::readMaskData() {
    requireTile();
    if (!hasMask()) return {};
    checkResult(zioca_readTileTMImageData(handle_.get(), tile_));
    maskInfo_->fillOrder = fillOrderOf(*maskProperties_);
    return bytesOf(tile_->apmMaskData[0]);
}

woxBytes woxImgIOCADecoder::getEncodedData() {
    imgTrace(kClass, "getEncodedData");
    return copyOf(readBand());
}

_woxImgBandData woxImgIOCADecoder::getEncodedBandData() {
    imgTrace(kClass, "getEncodedBandData");
    requireTile();
    _woxImgBandData data;
    for (int band = 0; band < tile_->iBandCount; ++band) data.bands.push_back(copyOf(readBand(band)));
    return data;
}

bool woxImgIOCADecoder::hasMask() {
    imgTrace(kClass, "hasMask");
    return maskInfo_.has_value();
}

woxBytes woxImgIOCADecoder::getEncodedMaskData() {
    imgTrace(kClass, "getEncodedMaskData");
    return copyOf(readMaskData());
}

// What the decoder contract offers and IOCA does not

size_t woxImgIOCADecoder::getScanLineSize() {
    imgTrace(kClass, "getScanLineSize");
    return 0;
}

woxImgRowStatus woxImgIOCADecoder::readNextLine(std::span<uint8_t>) {
    throwImgError(woxImgMsg::NotImplemented, "readNextLine()", kClass);
}

woxBytes woxImgIOCADecoder::getEncodedTileData(int) {
    throwImgError(woxImgMsg::NotImplemented, "getEncodedTileData", kClass);
}

void woxImgIOCADecoder::decodeTileImage(const woxImgParams*, int) {
    throwImgError(woxImgMsg::NotImplemented, "decodeTileImage", kClass);
}
