#include <algorithm>
#include <chrono>
#include <string_view>
#include <utility>

#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Document/woxPage.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"

namespace {

using Clock = std::chrono::steady_clock;

long millisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

int roundedPixels(float value) {
    return saturatingCast<int>(woxUtils::round(value));
}

/// How the "ImagePassThrough" list names a compression; null for one that never passes by name.
const char* passThroughToken(WOXIMG_COMPRESSION compression) {
    switch (compression) {
    case WOXIMG_COMPRESSION::G3_1D:
    case WOXIMG_COMPRESSION::G3_2D: return ",g3,";
    case WOXIMG_COMPRESSION::G4: return ",g4,";
    case WOXIMG_COMPRESSION::Lzw: return ",lzw,";
    case WOXIMG_COMPRESSION::AdobeDeflate: return ",flate,";
    default: return nullptr;
    }
}

bool allowsDepth(const _ImagePassThrough& rule, int bitsPerPixel) {
    const auto depths =
        std::span(rule.bitsPerPixel).first(std::min<size_t>(rule.bitsPerPixelCount, rule.bitsPerPixel.size()));
    return depths.empty() || std::ranges::find(depths, bitsPerPixel) != depths.end();
}

}  // namespace

_woxFloatPoint woxVisitor::getResizeInfo(long width, long height) const {
    const _woxFloatPoint size = ini_->getOutputSize();
    const auto [shorter, longer] = std::minmax(size.x, size.y);
    return width < height ? _woxFloatPoint{shorter, longer} : _woxFloatPoint{longer, shorter};
}

int woxVisitor::getOutputRotation(long width, long height) const {
    const _eRotation rotation = ini_->getPageRotation();
    switch (rotation) {
    case _eRotation::Deg90:
    case _eRotation::Deg180:
    case _eRotation::Deg270: return toNumber(rotation);
    case _eRotation::Landscape: return width < height ? 90 : 0;
    case _eRotation::Portrait: return width < height ? 0 : 90;
    default: return 0;
    }
}

int woxVisitor::choosePageRotation(int pageRotation) const {
    int rotation = pageRotation;
    if (rotation == -1) {
        rotation = static_cast<int>(ini_->getPageRotation());
        if (rotation == static_cast<int>(_eRotation::Portrait) && pageWidth_ > pageHeight_) rotation = 90;
        if (rotation == static_cast<int>(_eRotation::Landscape) && pageWidth_ < pageHeight_) rotation = 90;
        if (rotation == -1) rotation = 0;
    }
    return rotation == 360 ? 0 : rotation;
}

std::unique_ptr<_woxImgDIB> woxVisitor::scalePageBitmap(const _woxImgDIB* bitmap, const _ScaleSize* scale) const {
    if (!bitmap || !scale) return nullptr;
    const _woxFloatPoint size = {static_cast<float>(bitmap->width()), static_cast<float>(bitmap->height())};
    if (!scale->assertSize(size)) return nullptr;

    const bool landscape = size.x > size.y;
    int width = roundedPixels(landscape ? scale->height : scale->width);
    int height = roundedPixels(landscape ? scale->width : scale->height);
    if (const bool keepProportions = scale->enabled; keepProportions && landscape) {
        height = roundedPixels(size.y / size.x * static_cast<float>(width));
    } else if (keepProportions) {
        width = roundedPixels(size.x / size.y * static_cast<float>(height));
    }

    const bool shrinks = scale->condition == _ScaleSize::Condition::GreaterThan;
    const WOXIMG_IPM filter = shrinks ? ini_->getShrinkResizeFilter() : ini_->getStretchResizeFilter();
    return woxImgProcessor::resize(nullptr, bitmap, width, height, filter);
}

std::unique_ptr<_woxImgDIB> woxVisitor::thresholdPageBitmap(const _woxImgDIB* bitmap, int threshold) const {
    if (!bitmap) return nullptr;
    if (threshold < 1 || threshold > kAdaptiveThreshold) {
        threshold = ini_->isBWSamplerThresholdAdaptive() ? kAdaptiveThreshold : ini_->getBWSamplerThresholdLimit();
    }

    const Clock::time_point start = Clock::now();
    std::unique_ptr<_woxImgDIB> result;
    if (threshold == kAdaptiveThreshold) {
        result = woxImgProcessor::adaptiveThreshold(bitmap);
        if (log_->wants(LogFlag::All)) {
            log_->log("\n-->Adaptive threshold applied on page bitmap in %ld milliseconds", millisecondsSince(start));
        }
    } else if (threshold >= 1 && threshold <= woxIni::kMaxBWThreshold) {
        result = woxImgProcessor::threshold(bitmap, static_cast<uint8_t>(threshold));
        if (log_->wants(LogFlag::All)) {
            log_->log("\n-->Threshold (%d) applied on page bitmap in %ld milliseconds", threshold,
                      millisecondsSince(start));
        }
    }
    return result;
}

bool woxVisitor::dithersToBlackAndWhite(const woxPage* page) const {
    using enum WOXIMG_ENCODETYPE;
    const WOXIMG_ENCODETYPE type = ini_->getFormatType();
    const bool bilevel = type == TiffCcittRle || type == TiffG3_1D || type == TiffG3_2D || type == TiffG4;
    const int threshold = page ? page->getThresholdLevel() : 0;
    const bool thresholded = threshold >= 1 && threshold <= kAdaptiveThreshold;
    return ini_->getOutputFormat() == OutputFormat::TIFF && bilevel && !thresholded;
}

bool woxVisitor::isImagePassable(const _woxImgInfo* info) const {
    _ImagePassThrough& rule = *ini_->getImagePassThrough();
    if (!info || !allowsDepth(rule, info->bitsPerPixel)) return false;
    if (ini_->isDefault(UserSetting::ImagePassThrough) || equalsIgnoringCase(rule.text.view(), "all")) return true;

    // "none" and a pair of quotes are lists that name no compression.
    const char* token = passThroughToken(info->compression);
    return token && rule.normalize().find(token) != std::string_view::npos;
}

_woxFloatPoint woxVisitor::getImageFitSize(_woxFloatPoint image, _woxFloatPoint box) {
    if (image.x == 0 && image.y == 0) return {};

    const auto fitWidth = [&] { return _woxFloatPoint{box.x, image.y * box.x / image.x}; };
    const auto fitHeight = [&] { return _woxFloatPoint{image.x * box.y / image.y, box.y}; };
    if (image.x > image.y) return fitWidth().y > box.y ? fitHeight() : fitWidth();
    return fitHeight().x > box.x ? fitWidth() : fitHeight();
}

woxBytes woxVisitor::trimDIBImage(woxByteSpan bits, tagSIZE* size, tagSIZE trim) {
    const long rowLength = std::max(size->cx / 8, 0L);
    const long rowsPresent = rowLength > 0 ? std::ssize(bits) / rowLength : 0;
    const long keptLength = std::clamp(trim.cx / 8, 0L, rowLength);
    const long keptRows = std::clamp(std::min(trim.cy, size->cy), 0L, rowsPresent);

    woxBytes trimmedBits(static_cast<size_t>(keptRows * keptLength));
    for (long row = 0; row < keptRows; ++row) {
        std::copy_n(bits.begin() + row * rowLength, keptLength, trimmedBits.begin() + row * keptLength);
    }
    *size = {keptLength * 8, keptRows};
    return trimmedBits;
}

int woxVisitor::getDIBNumColors(int bitsPerPixel) {
    return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 ? 1 << bitsPerPixel : 0;
}
