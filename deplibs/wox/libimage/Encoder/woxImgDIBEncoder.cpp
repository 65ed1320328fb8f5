#include "deplibs/wox/libimage/Encoder/woxImgDIBEncoder.h"

#include <cstddef>
#include <string>

#include "deplibs/wox/libimage/Decoder/woxImgDecoder.h"
#include "deplibs/wox/libimage/General/woxImgBufferIOStream.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"

namespace {

constexpr const char* kClass = "woxImgDIBEncoder";
constexpr int kMaxBitCount = 32;

woxByteSpan bytesOf(const void* data, size_t size) {
    return {static_cast<const uint8_t*>(data), size};
}

}  // namespace

void woxImgDIBEncoder::initialize(const woxImgParams* parameters, const _woxImgInfo* info) {
    imgTrace(kClass, "initialize");
    if (!info) return;
    parameters_ = parameters;
    info_ = info;
    if (!stream_) return;

    if (auto* memory = dynamic_cast<woxImgBufferIOStream*>(stream_)) {
        // Refuses a size that no header can hold, before any room is reserved for it.
        const tagBITMAPINFOHEADER header =
            woxImgDIBUtils::makeHeader(info->width, info->height, info->bitsPerPixel, 0, 0);
        memory->setInitialCapacity(
            woxImgDIBUtils::getDIBDataLength(header.biBitCount, header.biWidth, header.biHeight));
    }
    stream_->open();
    initialized_ = true;
}

tagBITMAPINFOHEADER woxImgDIBEncoder::createDIBHeader(int64_t width, int64_t height, int bitsPerPixel, int xDpi,
                                                      int yDpi) {
    woxImgDIBUtils::logHeaderRequest(kClass, width, height, bitsPerPixel, xDpi);
    if (bitsPerPixel > kMaxBitCount) {
        imgLogWarn("\t\twoxImgDIBEncoder::createDIBHeader() Invalid BitsPerPixel:%d. BitsPerPixel set as 4.",
                   bitsPerPixel);
        bitsPerPixel = 4;
    }
    const int bitCount = woxImgDIBUtils::storedBitCount(bitsPerPixel);
    const tagBITMAPINFOHEADER header = woxImgDIBUtils::makeHeader(width, height, bitCount, xDpi, yDpi);
    woxImgDIBUtils::logHeaderSizes(header);
    return header;
}

void woxImgDIBEncoder::writeDIBHeader() {
    imgTrace(kClass, "writeDIBHeader");
    if (!info_ || !stream_) throwImgError(woxImgMsg::EncoderNotInitialized, "DIB");
    const int xDpi = parameters_ ? parameters_->getInt(WOXIMG_PARAM::XResolution) : info_->xResolution;
    const int yDpi = parameters_ ? parameters_->getInt(WOXIMG_PARAM::YResolution) : info_->yResolution;
    const tagBITMAPINFOHEADER header = createDIBHeader(info_->width, info_->height, info_->bitsPerPixel, xDpi, yDpi);
    stream_->writeAll(bytesOf(&header, sizeof header));
}

int woxImgDIBEncoder::writeColorTable() {
    if (!info_ || !stream_) return -1;
    return writeColorTable(
        woxImgDIBUtils::getGrayColorTable(woxImgDIBUtils::getDIBNumColors(info_->bitsPerPixel), true));
}

int woxImgDIBEncoder::writeColorTable(woxImgPaletteSpan colors) {
    imgTrace(kClass, "writeColorTable");
    if (stream_ && !colors.empty()) stream_->writeAll(bytesOf(colors.data(), colors.size_bytes()));
    return 0;
}

int woxImgDIBEncoder::writeLine(woxByteSpan row) {
    imgTrace(kClass, "writeLine");
    if (stream_) stream_->writeAll(row);
    return 0;
}

void woxImgDIBEncoder::finalize() {
    imgTrace(kClass, "finalize");
    if (!stream_) return;
    stream_->close();
    if (imgIsDebugging()) {
        const std::string name = isNullOrEmpty(stream_->getName()) ? "noname" : stream_->getName();
        imgWriteDebugFile(name + ".dib", stream_->getData());
    }
}

void woxImgDIBEncoder::encode(woxImgDecoder* decoder) {
    imgTrace(kClass, "encode");
    if (!stream_ || !decoder) return;
    if (!decoder->getDIBBuffer()) decoder->decode(parameters_);
    encode(decoder->getDIBBuffer());
}

void woxImgDIBEncoder::encode(const _woxImgDIB* dib) {
    imgTrace(kClass, "encode");
    if (!stream_) return;
    if (!dib) throwImgError(woxImgMsg::DibIsNull);
    stream_->writeAll(dib->block());
}
