#include "deplibs/wox/libimage/Decoder/woxImgCxDecoder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/Decoder/woxImgBitmapInfo.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgSignatures.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

namespace kit = wox::kit;

namespace {

constexpr const char* kClass = "woxImgCxDecoder";

constexpr std::pair<WOXIMG_IMGTYPE, kit::Format> kFormats[] = {
    {WOXIMG_IMGTYPE::Bmp, kit::Format::Bmp},
    {WOXIMG_IMGTYPE::Gif, kit::Format::Gif},
    {WOXIMG_IMGTYPE::Png, kit::Format::Png},
    {WOXIMG_IMGTYPE::Pcx, kit::Format::Pcx},
};

kit::Format formatOfFile(const char* path) {
    const woxFileHandle file(std::fopen(path, "rb"));
    uint8_t head[kit::kDetectionSize];
    return file ? kit::detectFormat({head, std::fread(head, 1, sizeof head, file.get())}) : kit::Format::Unknown;
}

}  // namespace

woxImgCxDecoder::woxImgCxDecoder(const char* path, WOXIMG_IMGTYPE type) : woxImgDecoder(path) {
    imgTrace(kClass, "woxImgCxDecoder(char *)");
    if (isNullOrEmpty(path)) throwImgError(woxImgMsg::FileNameEmpty);
    setSrcType(WOXIMG_SRCDEST_TYPE::File);
    const woxFileHandle readable(std::fopen(path, "rb"));
    if (const int error = errno; !readable) throwImgError(woxImgMsg::OpenFailed, path, error, std::strerror(error));
    fileContent_ = woxImgUtils::readFile(path).value_or(woxBytes());
    open(fileContent_, type);
}

woxImgCxDecoder::woxImgCxDecoder(woxByteSpan data, WOXIMG_IMGTYPE type) {
    imgTrace(kClass, "woxImgCxDecoder(woxByte *, unsigned long )");
    open(data, type);
}

woxImgCxDecoder::woxImgCxDecoder(const _woxImgInfo&, woxByteSpan) {
    throwImgError(woxImgMsg::NotImplemented,
                  "woxImgCxDecoder( woxImgInfo* pmImgInfoPar,  unsigned char* pcDataPar, unsigned long ulDataLenPar)",
                  kClass);
}

WOXIMG_IMGTYPE woxImgCxDecoder::getFormat(const char* path) {
    if (!path) return WOXIMG_IMGTYPE::Unknown;
    const kit::Format format = formatOfFile(path);
    if (const char* name = kit::formatName(format)) {
        imgLogInfo("\nCxImage detected format for file %s is %s", path, name);
    } else {
        imgLogInfo("\nCxImage could not detect format for file %s", path);
    }
    switch (format) {
    case kit::Format::Jpeg: return WOXIMG_IMGTYPE::Jpeg;
    case kit::Format::Dib: return WOXIMG_IMGTYPE::Dib;
    default: return getImgLibType(format);
    }
}

WOXIMG_IMGTYPE woxImgCxDecoder::getImgLibType(kit::Format format) {
    for (const auto& [type, kitFormat] : kFormats) {
        if (kitFormat == format) return type;
    }
    return WOXIMG_IMGTYPE::Unknown;
}

kit::Format woxImgCxDecoder::getKitFormat(WOXIMG_IMGTYPE type) {
    for (const auto& [imageType, format] : kFormats) {
        if (imageType == type) return format;
    }
    return kit::Format::Unknown;
}

WOXIMG_COMPRESSION woxImgCxDecoder::getImgLibCompression(WOXIMG_IMGTYPE type, kit::GifCoding coding) {
    if (getKitFormat(type) == kit::Format::Unknown) return WOXIMG_COMPRESSION::Unknown;
    if (type == WOXIMG_IMGTYPE::Gif && coding == kit::GifCoding::Lzw) return WOXIMG_COMPRESSION::Lzw;
    if (type == WOXIMG_IMGTYPE::Gif && coding == kit::GifCoding::RunLength) return WOXIMG_COMPRESSION::Rle8;
    return WOXIMG_COMPRESSION::Uncompressed;
}

std::string woxImgCxDecoder::getVersion() {
    return formatText("%.5f", kit::kVersion);
}

bool woxImgCxDecoder::isGIF(woxByteSpan data) {
    return woxImgSignatures::isGIF(data);
}

bool woxImgCxDecoder::isBMP(woxByteSpan data) {
    return woxImgSignatures::isBMP(data);
}

bool woxImgCxDecoder::isPCX(woxByteSpan data) {
    return woxImgSignatures::isPCX(data);
}

bool woxImgCxDecoder::isPNG(woxByteSpan data) {
    return woxImgSignatures::isPNG(data);
}

void woxImgCxDecoder::open(woxByteSpan data, WOXIMG_IMGTYPE type) {
    data_ = data;
    pageNumber_ = 0;
    loadFrame(getKitFormat(type));
    pageCount_ = picture_->frameCount;
    readHeader();
}

void woxImgCxDecoder::loadFrame(kit::Format format) try {
    picture_ = kit::decode(data_, format, pageNumber_);
    format_ = picture_->format;
    loadedFrame_ = pageNumber_;
} catch (const kit::SizeError&) {
    finalize();
    throwImgError(woxImgMsg::OutOfMemory);
} catch (const kit::Error& error) {
    finalize();
    throwImgError(woxImgMsg::KitError, error.what());
}

void woxImgCxDecoder::finalize() {
    picture_.reset();
    data_ = {};
    fileContent_ = woxBytes();
}

void woxImgCxDecoder::setPageNumber(int page) {
    imgTrace(kClass, "setPageNumber");
    info_.reset();
    colorTable_.clear();
    dib_.reset();
    maskInfo_.reset();
    maskDib_.reset();
    pageNumber_ = page;
    nextLine_ = 0;
    readHeader();
}

void woxImgCxDecoder::readHeader() {
    imgTrace(kClass, "readHeader");
    if (!picture_ || loadedFrame_ != pageNumber_) {
        if (data_.empty()) return;
        loadFrame(format_);
    }

    const kit::Raster& image = picture_->image.raster();
    info_ = describe(image);
    colorTable_.assign(image.palette.begin(), image.palette.end());
    describeTransparency();
    logImageInfo();
}

_woxImgInfo woxImgCxDecoder::describe(const kit::Raster& image) const {
    const kit::Raster& whole = picture_->image.raster();
    _woxImgInfo info = describeBitmap(image.width, image.height, image.bits, image.palette, whole.xDpi, whole.yDpi);
    info.imageType = getImgLibType(picture_->format);
    info.compression = getImgLibCompression(info.imageType, kit::GifCoding::Lzw);
    return info;
}

void woxImgCxDecoder::describeTransparency() {
    if (picture_->transparentIndex) {
        info_->transparent = true;
        info_->transparencyType = WOXIMG_TRANSPARENCY_TYPE::Binary;
        info_->transparentColorIndex = *picture_->transparentIndex;
        info_->transparentColor = colorTable_[*picture_->transparentIndex];
    } else if (picture_->alphaMask) {
        info_->transparent = true;
        info_->transparencyType = WOXIMG_TRANSPARENCY_TYPE::Mask;
        maskInfo_ = describe(picture_->alphaMask->raster());
    }
}

void woxImgCxDecoder::chkDecodable() {
    if (!info_) return;
    const int bits = info_->bitsPerPixel;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        throwImgError(woxImgMsg::UnsupportedDepth, bits, woxImgUtils::getImageTypeName(info_->imageType));
    }
}

int woxImgCxDecoder::getDecodeBPS() {
    return info_ ? info_->bitsPerPixel : -1;
}

size_t woxImgCxDecoder::getScanLineSize() {
    return info_ ? bytesPerRow(info_->width, info_->bitsPerPixel) : 0;
}

void woxImgCxDecoder::decode(const woxImgParams* parameters) {
    imgTrace(kClass, "decode");
    if (dib_) return imgLogDebug("Image is already decoded");
    chkDecodable();
    parameters_ = parameters;
    if (!picture_ || loadedFrame_ != pageNumber_) {
        // The pixels of this frame went to whoever took the bitmap, and a file of one frame was let go with them.
        if (data_.empty()) throwImgError(woxImgMsg::ImageDataIsNull);
        loadFrame(format_);
    }

    if (info_->transparent) decodeTransparency();
    const kit::Raster& image = picture_->image.raster();
    const tagBITMAPINFOHEADER header =
        createDIBHeader(image.width, image.height, image.bits, info_->xResolution, info_->yResolution);
    if (header.biBitCount == image.bits) {
        adoptFrame(header);
    } else {
        _woxImgDIB& dib = createDIB(header);
        dib.setPalette(image.palette);  // A new 1-bit bitmap is black and white, whatever colours the file has.
        std::copy_n(image.pixels, image.size(), dib.pixels().begin());
    }
    // A frame is decoded once: the bitmap holds its pixels now, and only another frame needs the file again.
    picture_.reset();
    if (pageCount_ <= 1 && !fileContent_.empty()) {
        fileContent_ = woxBytes();
        data_ = {};
    }
}

void woxImgCxDecoder::adoptFrame(const tagBITMAPINFOHEADER& header) {
    woxImgDIBPtr frame = std::move(picture_->image).releaseBitmap();
    tagBITMAPINFOHEADER& own = frame->header();
    // Described as a bitmap of the decoder's own making: only the colour counts and the resolution can differ.
    own.biClrUsed = header.biClrUsed;
    own.biClrImportant = header.biClrImportant;
    own.biXPelsPerMeter = header.biXPelsPerMeter;
    own.biYPelsPerMeter = header.biYPelsPerMeter;
    group3Bits_.reset();
    dib_ = std::move(frame);
}

void woxImgCxDecoder::decodeTransparency() try {
    info_->extraSamples = 1;
    info_->alphaBitsPerSample = 1;
    info_->alphaBitsPerPixel = 1;
    kit::CxImage mask = kit::transparencyMask(*picture_);
    mask.setResolution(info_->xResolution, info_->yResolution);
    maskDib_ = std::move(mask).releaseBitmap();
} catch (const kit::SizeError&) {
    imgLogDebug("%s: Memory allocation failure", "woxImgCxDecoder::decode()");
    finalize();
    throwImgError(woxImgMsg::OutOfMemory);
}

woxImgRowStatus woxImgCxDecoder::readNextLine(std::span<uint8_t> row) {
    imgTrace(kClass, "readNextLine");
    if (!info_ || row.empty()) return woxImgRowStatus::Failed;
    if (!dib_) decode(parameters_);
    if (!dib_ || row.size() < dib_->rowLength()) return woxImgRowStatus::Failed;
    if (nextLine_ >= dib_->height()) return woxImgRowStatus::End;

    imgLogDebug("\twoxImgCxDecoder::readNextLine.LineNr=>%d", nextLine_);
    std::ranges::copy(dib_->row(nextLine_++), row.begin());
    return woxImgRowStatus::Delivered;
}

woxBytes woxImgCxDecoder::getEncodedData() {
    throwImgError(woxImgMsg::NotImplemented, "getEncodedData", kClass);
}

_woxImgBandData woxImgCxDecoder::getEncodedBandData() {
    throwImgError(woxImgMsg::NotImplemented, "getEncodedBandData", kClass);
}

woxBytes woxImgCxDecoder::getEncodedTileData(int) {
    throwImgError(woxImgMsg::NotImplemented, "getEncodedTileData", kClass);
}

void woxImgCxDecoder::decodeTileImage(const woxImgParams*, int) {
    throwImgError(woxImgMsg::NotImplemented, "decodeTileImage", kClass);
}
