#include <algorithm>
#include <cstring>
#include <limits>

#include "core/Base/Config/woxIniWords.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgEnums.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

using namespace settingText;

namespace {

constexpr uint64_t kMegabyte = 1024 * 1024;
constexpr uint64_t kMaxCacheMegabytes = std::numeric_limits<uint32_t>::max();
constexpr float kDefaultInputResolution = 72;
constexpr std::string_view kThresholdPrefix = "threshold:";

constexpr WOXIMG_IPM kDefaultStretchFilter = WOXIMG_IPM::Mitchell;
constexpr WOXIMG_IPM kDefaultShrinkFilter = WOXIMG_IPM::Lanczos;
constexpr WOXIMG_IPM kDefaultRotationFilter = WOXIMG_IPM::None;

/// The filter of this name; the default, with a warning, when there is none.
WOXIMG_IPM filterNamed(const char* kind, std::string_view text, WOXIMG_IPM fallback) {
    const std::string name(withoutBlanks(text));
    for (int number = 0; number <= toNumber(WOXIMG_IPM::NearestPixel); ++number) {
        const auto filter = static_cast<WOXIMG_IPM>(number);
        if (isWord(woxImgUtils::getResizeFilterName(filter), name)) return filter;
    }
    if (name.empty()) {
        warnLineAndLog(LogFlag::Detail, "Warning! %s Filter is null. Using default filter \"%s\"", kind,
                       woxImgUtils::getResizeFilterName(fallback));
    } else {
        warnLineAndLog(LogFlag::Detail, "Invalid %s Filter name=%s. Using default filter \"%s\".", kind, name.c_str(),
                       woxImgUtils::getResizeFilterName(fallback));
    }
    return fallback;
}

std::optional<uint8_t> fixedThreshold(const char* text) {
    if (!equalsIgnoringCase(std::string_view(text).substr(0, kThresholdPrefix.size()), kThresholdPrefix)) return {};
    const int limit = wholeNumber(text + kThresholdPrefix.size()).value_or(0);
    if (limit < 1 || limit > woxIni::kMaxBWThreshold) return {};
    return static_cast<uint8_t>(limit);
}

}  // namespace

void woxIni::setDefaultImageSettings() {
    stretchFilter_ = kDefaultStretchFilter;
    shrinkFilter_ = kDefaultShrinkFilter;
    rotationFilter_ = kDefaultRotationFilter;
    imageProcessValues_.inputResolution = kDefaultInputResolution;
    imagePassThrough_.text = "all";
}

void woxIni::setImageMaxCacheSize(float megabytes) {
    const double limited = megabytes > 0 ? std::min<double>(megabytes, kMaxCacheMegabytes) : 0;
    imageMaxCacheSize_ = static_cast<uint64_t>(limited * kMegabyte);
}

void woxIni::setImageMaxCacheSize(unsigned long megabytes) {
    imageMaxCacheSize_ = std::min<uint64_t>(megabytes, kMaxCacheMegabytes) * kMegabyte;
}

void woxIni::setJPEGQuality(int quality) {
    jpegQuality_ = quality;
    setUserDefinedIniAttributeFlag(UserSetting::JPEGQuality);
}

void woxIni::setFlateParams(const char* text) {
    flateParams_ = setMutator(text);
    flateLevel_ = wholeNumber(trimmedFieldsOf(flateParams_.view(), 1)[0].c_str()).value_or(flateLevel_);
}

void woxIni::setAutoRotateImage(const char* text) {
    if (text) autoRotateImage_ = isOn(text);
}

WOXIMG_DITHER woxIni::getDitherMethodId() const {
    if (isCustomer(switches::kFloydDither)) return WOXIMG_DITHER::FloydSteinberg;
    if (isCustomer(switches::kBayerDither)) return WOXIMG_DITHER::Bayer;
    if (isCustomer(switches::kOrderedDither)) return WOXIMG_DITHER::ClusteredDot;
    return WOXIMG_DITHER::FloydSteinberg;
}

void woxIni::setBWSampler(const char* text, bool fromIni) {
    text = orEmpty(text);
    if (isWord(text, "dither")) {
        setBWSamplerDither(true);
    } else if (isWord(text, "threshold:adaptive")) {
        setBWSamplerThresholdAdaptive(true);
    } else if (const auto limit = fixedThreshold(text)) {
        setBWSamplerThresholdLimit(*limit);
    } else if (fromIni) {
        printConsoleLine("Warning! [Settings] Section: Invalid BWSampler value (%s) in (%s), BWSampler ignored.", text,
                         getINIFileName());
    } else {
        printConsoleLine(
            "Warning! Invalid BWSampler value (%s) %s, BWSampler ignored: give Dither, Threshold:Adaptive or "
            "Threshold:1 to Threshold:%d.",
            text, isProductType(ProductType::CommandLine) ? "of -bws:" : "to setAttribute API", kMaxBWThreshold);
    }
}

void woxIni::setImageProcessFlags(const char* text) {
    using enum ImageProcessFlag;
    static constexpr ImageProcessFlag kPositions[] = {BestMatchAlgorithm, IgnoreDecompressionError, WidthFromData,
                                                      OptimizeBPPBasedOnColor};
    imageProcessFlags_ = Default;
    // By position, so that an empty one keeps its default: ",,off" turns the third off.
    const std::string_view given = orEmpty(text);
    TextList positions = trimmedFieldsOf(given, std::ranges::count(given, ',') + 1);
    while (!positions.empty() && positions.back().empty()) positions.pop_back();
    const bool applies = positions.size() <= std::size(kPositions);
    bool understood = applies;
    for (size_t i = 0; applies && i < positions.size(); ++i) {
        const char* position = positions[i].c_str();
        if (*position != '\0' && !applyOnOff(imageProcessFlags_, kPositions[i], position)) understood = false;
    }
    if (understood) return;
    std::string taken;
    for (const ImageProcessFlag flag : kPositions)
        taken.append(taken.empty() ? "Using " : ",").append(onOffText(has(flag)));
    warnOfInvalidValue("Image Process Flags", text, taken.c_str());
}

void woxIni::setImageProcessValues(const char* text) {
    if (const char* equals = std::strchr(orEmpty(text), '=')) text = equals + 1;
    if (!isNullOrEmpty(text)) imageProcessValues_.inputResolution = static_cast<float>(leadingDecimal(text));
}

float woxIni::getDefaultInputImageResolution() const {
    return imageProcessValues_.inputResolution != 0 ? imageProcessValues_.inputResolution : kDefaultInputResolution;
}

void woxIni::setImagePassThrough(const char* text) {
    imagePassThrough_.text = text;
    imagePassThrough_.normalizedText.reset();
    setUserDefinedIniAttributeFlag(UserSetting::ImagePassThrough);
}

int woxIni::getInputResolutionsArrayCount() const {
    return inputResolutions_ ? static_cast<int>(inputResolutions_->size()) : -1;
}

void woxIni::parseInputResolutions() {
    if (!inputResolutionsText_ || getInputResolutionsArrayCount() > 0) return;
    inputResolutions_.emplace();
    for (const std::string& entry : entriesOf(inputResolutionsText_.get())) {
        inputResolutions_->push_back(wholeNumber(entry.c_str()).value_or(0));
    }
}

void woxIni::setResizeFilter(const char* text) {
    const char* comma = std::strchr(orEmpty(text), ',');
    if (!comma) {
        // One name alone names neither filter for certain, and the ones in use stay.
        if (!isNullOrEmpty(text)) {
            warnOfInvalidValue("Image Resize Filter", text,
                               "not a stretch and a shrink filter such as Mitchell,Lanczos. Ignoring it");
        }
        return;
    }
    stretchFilter_ = filterNamed("Stretch", {text, comma}, kDefaultStretchFilter);
    shrinkFilter_ = filterNamed("Shrink", comma + 1, kDefaultShrinkFilter);
}

void woxIni::setRotationFilter(const char* text) {
    if (text) rotationFilter_ = filterNamed("Rotation", text, kDefaultRotationFilter);
}

// Barcodes and font rendering

void woxIni::setBarcodeWidth(const char* text) {
    barcodeWidth_ = static_cast<float>(leadingDecimal(text));
}

void woxIni::setBarcodeHeight(const char* text) {
    barcodeHeight_ = static_cast<float>(leadingDecimal(text));
}

void woxIni::setTTFFontInterpreter(const char* text) {
    const auto interpreter = valueOf(kTTFInterpreters, text);
    ttfInterpreter_ = interpreter.value_or(eTTFFontInterpreter::None);
    // Without an interpreter TrueType glyphs are drawn unhinted; a misspelt name must not choose that in silence.
    if (!interpreter && !isNullOrEmpty(text) && !isWord(text, "None")) {
        warnOfInvalidValue("TrueType Font Interpreter", text, "Using None");
    }
}

void woxIni::setFontAntiAliasing(const char* text) {
    fontAntiAliasing_ = isOn(text);
}
