#include "deplibs/wox/libimage/Converter/woxImgColorUtils.h"

#include "deplibs/wox/libimage/Converter/woxImgTransformer.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"
#include "deplibs/wox/libimage/Kit/woxKitColors.h"

namespace kit = wox::kit;

namespace {

constexpr const char* kClass = "woxImgColorUtils";

}  // namespace

woxImgDIBPtr woxImgColorUtils::threshold(const _woxImgDIB* dib, uint8_t percent) try {
    imgTrace(kClass, "threshold");
    if (!dib) return nullptr;
    if (percent == 0 || percent > 100) {
        imgLogError("  Invalid threshold (%d), threshold operation ignored.", percent);
        return nullptr;
    }
    const auto level = static_cast<uint8_t>(woxImgUtils::roundOff(percent / 100.0F * 255.0F));
    return woxImgTransformer::createDIBImage(kit::threshold(kit::rasterOf(*dib), level));
} catch (const kit::Error& error) {
    imgLogError("  Threshold operation failed. Reason: %s", error.what());
    return nullptr;
}

woxImgDIBPtr woxImgColorUtils::adaptiveThreshold(const _woxImgDIB* dib) try {
    constexpr int kBoxSize = 64;
    constexpr float kGlobalShare = 0.5F;
    imgTrace(kClass, "adaptiveThreshold");
    if (!dib) return nullptr;
    return woxImgTransformer::createDIBImage(kit::adaptiveThreshold(kit::rasterOf(*dib), kBoxSize, kGlobalShare));
} catch (const kit::Error& error) {
    imgLogError("  Adaptive threshold operation failed. Reason: %s", error.what());
    return nullptr;
}
