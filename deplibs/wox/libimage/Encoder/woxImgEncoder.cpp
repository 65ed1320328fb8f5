#include "deplibs/wox/libimage/Encoder/woxImgEncoder.h"

#include "deplibs/wox/libimage/General/woxImgLog.h"

namespace {

constexpr const char* kClass = "woxImgEncoder";

}  // namespace

void woxImgEncoder::pageInitialize(const woxImgParams* parameters, const _woxImgInfo* info) {
    imgTrace(kClass, "pageInitialize");
    parameters_ = parameters;
    info_ = info;
}

void woxImgEncoder::pageFinalize() {
    imgTrace(kClass, "pageFinalize");
}

void woxImgEncoder::addEncodedPageData(const _woxImgInfo*, woxByteSpan) {
    imgTrace(kClass, "addEncodedPageData");
}
