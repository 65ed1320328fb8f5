#include "deplibs/wox/libimage/Decoder/woxImgInputResolution.h"

#include <algorithm>

#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

int guessInputResolution(int width, int height) {
    constexpr float kShortSideInches = 8.27F;
    constexpr float kLongSideInches = 11.69F;
    constexpr float kShortSidePoints = 595;
    constexpr float kLongSidePoints = 842;
    constexpr float kPointsPerInch = 72;
    const auto shortSide = static_cast<float>(std::min(width, height));
    const auto longSide = static_cast<float>(std::max(width, height));

    for (const int resolution : woxImgProcessor::getInputResolutions()) {
        const auto dots = static_cast<float>(resolution);
        if (resolution > 0 && shortSide / dots <= kShortSideInches && longSide / dots <= kLongSideInches) {
            imgLogDebug("\t\tDetermined resolution from input resolutions list:>%d<", resolution);
            return resolution;
        }
    }

    const float dotsPerPoint = std::max(shortSide / kShortSidePoints, longSide / kLongSidePoints);
    const int resolution = woxImgUtils::roundOff(dotsPerPoint * kPointsPerInch);
    imgLogDebug("\t\tAuto evaluated resolution:>%d<", resolution);
    return resolution;
}
