#include <cmath>
#include <cstring>
#include <string>

#include "core/Base/Config/woxIniWords.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxText.h"

using namespace settingText;

namespace {

constexpr Named<_eRotation> kRotations[] = {
    {"0", _eRotation::Deg0},
    {"360", _eRotation::Deg0},
    {"90", _eRotation::Deg90},
    {"180", _eRotation::Deg180},
    {"270", _eRotation::Deg270},
    {"portrait", _eRotation::Portrait},
    {"landscape", _eRotation::Landscape},
};

void storeIfNumber(float& target, const std::string& text) {
    if (const auto number = decimalNumber(text.c_str())) target = static_cast<float>(*number);
}

/// Reads "width,height", keeping the side that is no number. False without a comma.
bool readSize(const char* text, _woxFloatPoint& size) {
    const char* comma = std::strchr(orEmpty(text), ',');
    if (!comma) return false;
    storeIfNumber(size.x, std::string(text, comma));
    storeIfNumber(size.y, comma + 1);
    return true;
}

std::optional<_woxFloatPoint> paperSize(const char* name, int unitsPerInch) {
    const _woxFloatPoint inches = woxUtils::getPaperSize(name);
    if (inches.x <= 0 || inches.y <= 0) return std::nullopt;
    return _woxFloatPoint{inches.x * static_cast<float>(unitsPerInch), inches.y * static_cast<float>(unitsPerInch)};
}

void warnOfUnknownPaper(const char* name) {
    warnLineAndLog(LogFlag::Detail, "Warning! Unknown Output Paper Size: %s. Output Paper Size value ignored.", name);
}

/// Gives the scale the size of its paper, or warns.
bool resolvePaper(_ScaleSize& scale, int unitsPerInch, const char* setting) {
    const auto size = paperSize(scale.name.c_str(), unitsPerInch);
    if (!size) {
        warnLineAndLog(LogFlag::Detail, "Warning! Invalid %s: %s. Using input page size AS IS.", setting,
                       scale.name.c_str());
        return false;
    }
    scale.width = size->x;
    scale.height = size->y;
    scale.resolution = unitsPerInch;
    return true;
}

void readTolerance(_ScaleSize& scale, const std::string& text) {
    const auto percent = decimalNumber(text.c_str());
    if (!percent) return;
    const bool valid = *percent > 0 && *percent <= 100;
    if (!valid) {
        warnLineAndLog(LogFlag::Detail, "Warning! Ignored invalid tolerance (%s), using default 0.", text.c_str());
    }
    scale.toleranceFactor = valid ? *percent / 100 : 0;
}

}  // namespace

void woxIni::setPageRotation(const char* text) {
    if (!text) return;
    if (const auto rotation = valueOf(kRotations, text)) {
        pageRotation_ = *rotation;
    } else {
        printUnlessQuiet("Warning! Invalid PageRotation (%s). Using default value (0)\n", text);
    }
}

void woxIni::setOutputSize(const char* text) {
    const _woxFloatPoint before = outputSize_;
    if (!readSize(text, outputSize_)) return setOSMacro(text);
    const bool positive = outputSize_.x > 0 && outputSize_.y > 0;
    if (positive && boundedBitmapBytes(std::llround(outputSize_.x), std::llround(outputSize_.y))) {
        // The later source wins: a paper name left from an earlier one would replace this size at validation.
        outputPaperName_.reset();
        return;
    }
    // No page image can have that size; the one that was set before stays.
    outputSize_ = before;
    const std::string used = before.x > 0 && before.y > 0 ? formatText("%g,%g", before.x, before.y)
                             : outputPaperName_           ? std::string(outputPaperName_.get())
                                                          : "the size of each page";
    warnLineAndLog(LogFlag::Detail, "Warning! Invalid Output Size: %s%s. Using %s", text,
                   positive ? formatText(", more than the %llu pixels that a page image may have",
                                         static_cast<unsigned long long>(kMaxBitmapBytes))
                                  .c_str()
                            : "",
                   used.c_str());
}

void woxIni::setOSMacro(const char* text) {
    if (isNullOrEmpty(text)) return;
    if (!paperSize(text, pageResolution_)) return warnOfUnknownPaper(text);
    outputPaperName_ = text;
}

void woxIni::resolveOSMacro() {
    if (!outputPaperName_) return;
    outputSize_ = paperSize(outputPaperName_.get(), pageResolution_).value_or(outputSize_);
}

void woxIni::setSkipImageSize(const char* text) {
    readSize(text, skipImageSize_);
}

void woxIni::setOutputScale(const char* text) {
    if (!text) return;
    const TextList entries = entriesOf(text);
    outputScale_.reset();
    if (entries.empty() || entries.size() > 3) return;

    _ScaleSize& scale = outputScale_.emplace();
    if (entries.size() == 3) {
        storeIfNumber(scale.width, entries[0]);
        storeIfNumber(scale.height, entries[1]);
    } else {
        scale.name = entries[0];
    }
    if (entries.size() > 1) {
        scale.condition = valueOf(kScaleConditions, entries.back().c_str()).value_or(_ScaleSize::Condition::None);
    }
}

void woxIni::evaluateOutputSizeFromOutputScaleMacro() {
    if (!outputScale_ || outputScale_->name.empty()) return;
    resolvePaper(*outputScale_, pageResolution_, "output size macro on output scale");
}

void woxIni::setScaleToSize(const char* text) {
    constexpr size_t kEntriesWithSize = 5;
    if (!text) return;
    const TextList entries = entriesOf(text);
    scaleToSize_.reset();
    if (entries.empty()) {
        return warnLineAndLog(LogFlag::Detail, "Warning! Invalid scale to size value (%s) ignored.", text);
    }
    if (entries.size() > kEntriesWithSize) {
        warnLineAndLog(LogFlag::Detail, "Warning! Ignored additional (>5) values of scale to size (%s).", text);
    }

    _ScaleSize& scale = scaleToSize_.emplace();
    auto next = entries.begin();
    if (entries.size() >= kEntriesWithSize) {
        storeIfNumber(scale.width, *next++);
        storeIfNumber(scale.height, *next++);
    } else {
        scale.name = *next++;
    }
    if (next != entries.end()) {
        scale.condition = valueOf(kScaleConditions, next++->c_str()).value_or(_ScaleSize::Condition::GreaterThan);
    }
    if (next != entries.end()) readTolerance(scale, *next++);
    if (next != entries.end()) scale.enabled = !isOff(next->c_str());
}

int woxIni::validateScaleToSize() {
    if (!scaleToSize_) return -1;
    _ScaleSize& scale = *scaleToSize_;
    if (scale.name.empty()) {
        if (scale.width <= 0 && scale.height <= 0) return -2;
    } else if (!resolvePaper(scale, scale.resolution, "size macro on scale to size")) {
        return 0;
    }
    scale.widthTolerance = scale.width * scale.toleranceFactor;
    scale.heightTolerance = scale.height * scale.toleranceFactor;
    return 0;
}
