#include "deplibs/wox/libimage/Encoder/woxImgCxEncoder.h"

#include "deplibs/wox/libimage/Decoder/woxImgCxDecoder.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgIOStream.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"
#include "deplibs/wox/libimage/Kit/woxKitFormats.h"

namespace kit = wox::kit;

namespace {

constexpr const char* kClass = "woxImgCxEncoder";

}  // namespace

void woxImgCxEncoder::initialize(const woxImgParams* parameters, const _woxImgInfo* info) {
    imgTrace(kClass, "initialize");
    if (initialized_ || !info) return;
    info_ = info;
    parameters_ = parameters;
    if (stream_) {
        stream_->open();
        initialized_ = true;
    }
    imgLogDebug("\t\tWidth=>%d", info->width);
    imgLogDebug("\t\tHeight=>%d", info->height);
    imgLogDebug("\t\tBits/Pixel=>%d", info->bitsPerPixel);
}

void woxImgCxEncoder::finalize() {
    imgTrace(kClass, "finalize");
    if (!initialized_) imgLogDebug("\t\twoxImgCxEncoder::finalize() Error: Cx encoder not initialized\n");
    if (stream_) stream_->close();
}

int woxImgCxEncoder::writeLine(woxByteSpan) {
    throwImgError(woxImgMsg::NotImplemented, "writeLine()", kClass);
}

void woxImgCxEncoder::encode(woxImgDecoder* decoder) {
    imgTrace(kClass, "encode");
    if (!decoder || !ensureInitialized(*decoder->getInfo())) return;
    if (!decoder->getDIBBuffer()) decoder->decode(parameters_);
    const _woxImgDIB* dib = decoder->getDIBBuffer();
    if (!dib) throwImgError(woxImgMsg::DibIsNull);
    write(*dib);
}

void woxImgCxEncoder::encode(const _woxImgDIB* dib) {
    imgTrace(kClass, "encode");
    if (dib && ensureInitialized(woxImgUtils::getImgInfo(dib->header()))) write(*dib);
}

bool woxImgCxEncoder::ensureInitialized(const _woxImgInfo& info) {
    if (initialized_) return true;
    ownInfo_ = info;
    initialize(parameters_, &ownInfo_);
    if (!initialized_) imgLogDebug("\t\twoxImgCxEncoder::encode(1) Error: Cx encoder not initialized\n");
    return initialized_;
}

void woxImgCxEncoder::write(const _woxImgDIB& dib) try {
    kit::Raster source = kit::rasterOf(dib);
    woxBytes swapped;
    if (source.bits == 24 && !(parameters_ && parameters_->isOn(WOXIMG_PARAM::SwapRgbToBgr))) {
        appendBytes(swapped, dib.pixels());
        woxImgDIBUtils::swapRedAndBlue(swapped);
        source.pixels = swapped.data();
    }
    stream_->writeAll(kit::encode(source, woxImgCxDecoder::getKitFormat(imageType_)));
} catch (const kit::Error& error) {
    throwImgError(woxImgMsg::KitError, error.what());
}
