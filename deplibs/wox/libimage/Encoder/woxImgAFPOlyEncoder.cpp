#include "deplibs/wox/libimage/Encoder/woxImgAFPOlyEncoder.h"

#include <utility>

#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/libimage/Decoder/woxImgDecoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgAFPIOCAEncoder.h"
#include "deplibs/wox/libimage/General/woxImgBufferIOStream.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"

namespace {

constexpr const char* kClass = "woxImgAFPOlyEncoder";

}  // namespace

void woxImgAFPOlyEncoder::initialize(const woxImgParams* parameters, const _woxImgInfo* info) {
    imgTrace(kClass, "initialize");
    if (!info) return;
    if (!parameters) throwImgError(woxImgMsg::ParametersAreNull);
    info_ = info;
    parameters_ = parameters;
    chkEncodable(info);
    overlay_ = std::make_unique<woxImgAFPOly>();
    setVisitor(std::make_unique<woxImgAFPVisitor>(stream_, parameters_, hasPrefix()));
    initialized_ = true;
}

void woxImgAFPOlyEncoder::requireInitialized() const {
    if (!initialized_) throwImgError(woxImgMsg::EncoderNotInitialized, kName);
}

void woxImgAFPOlyEncoder::encode(woxImgDecoder* decoder) {
    imgTrace(kClass, "encode");
    if (!decoder) throwImgError(woxImgMsg::DecoderIsNull, "");
    requireInitialized();
    getVisitor()->setIPFileName(decoder->getName());
    getVisitor()->setPageNr(decoder->getPageNumber());

    woxImgParams wrapped = *parameters_;
    wrapped.set(WOXIMG_PARAM::IocaWithWrapperSfis, true);
    const woxScopeExit lendLastingParameters([&] { decoder->setParameters(parameters_); });
    woxImgBufferIOStream imageObject("encode", WOXIMG_SRM_OPRN_TYPE::Write);
    woxImgAFPIOCAEncoder encoder(&imageObject);
    encoder.setPrefix(hasPrefix());
    encoder.initialize(&wrapped, info_);
    encoder.encode(decoder);
    encoder.finalize();

    const _woxImgInfo& output = *encoder.getOPInfo();
    overlay_->setName(woxImgAFPOly::kWrittenName);
    overlay_->setResolution(output.xResolution);
    overlay_->setSize({output.width, output.height});
    addImage(output, imageObject.takeData());
}

void woxImgAFPOlyEncoder::addImage(const _woxImgInfo& info, woxBytes imageObject) {
    auto image = std::make_unique<woxImgAFPIOCAImage>();
    image->setImageSize({info.width, info.height});
    image->setResolution(info.xResolution);
    image->setBitsPerPixel(info.bitsPerPixel);
    image->setFillOrder(info.fillOrder);
    image->setCompression(info.compression);
    image->setSFIData(std::move(imageObject));
    overlay_->setObject(std::move(image));
}

void woxImgAFPOlyEncoder::finalize() {
    imgTrace(kClass, "finalize");
    requireInitialized();
    stream_->open();
    imgLogInfo("Writing overlay");
    overlay_->write(getVisitor());
    stream_->close();
}

int woxImgAFPOlyEncoder::writeLine(woxByteSpan) {
    throwImgError(woxImgMsg::NotImplemented, "writeLine()", kClass);
}

int woxImgAFPOlyEncoder::writeColorTable(woxImgPaletteSpan) {
    throwImgError(woxImgMsg::NotImplemented, "writeColorTable()", kClass);
}

void woxImgAFPOlyEncoder::encode(const _woxImgDIB*) {
    throwImgError(woxImgMsg::NotImplemented, "encode()", kClass);
}
