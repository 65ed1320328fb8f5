#include "deplibs/wox/libfont/Parser/woxTTFAdvances.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Offsets of the fields that are read, from the start of their table.
constexpr uint64_t kHeadUnitsPerEm = 18;
constexpr uint64_t kHheaNumberOfHMetrics = 34;
constexpr uint64_t kMaxpNumGlyphs = 4;

}  // namespace

woxTTFAdvances::woxTTFAdvances(woxBytes file, const char* name, woxLogStream* log)
    : file_(std::move(file)), font_(file_, name), directory_(woxTTFUtils::readTableDirectory(font_)), log_(log) {
    const auto table = [this](const char* tag) { return woxTTFUtils::locateTable(font_, &directory_, tag); };
    woxTTFReader head = table("head");
    head.skip(kHeadUnitsPerEm);
    unitsPerEm_ = head.u16();
    if (unitsPerEm_ == 0) raiseTrueTypeError(name, "unitsPerEm is 0");
    woxTTFReader hhea = table("hhea");
    hhea.skip(kHheaNumberOfHMetrics);
    const uint16_t longCount = hhea.u16();
    woxTTFReader maxp = table("maxp");
    maxp.skip(kMaxpNumGlyphs);
    const uint16_t glyphCount = maxp.u16();
    woxTTFReader hmtx = table("hmtx");
    metrics_ = woxTTFUtils::readLongMetrics(hmtx, glyphCount, std::min(longCount, glyphCount));
    if (woxTTFUtils::findTablePos(&directory_, "cmap") <= 0) return;
    const woxTTFCMapParser cmaps(font_, &directory_, log_);
    for (const auto& [platform, encoding] : {std::pair{3, 10}, {3, 1}, {0, 3}, {0, 4}}) {
        if ((cmap_ = cmaps.cmapRead(platform, encoding))) break;
    }
}

double woxTTFAdvances::advanceOf(char32_t character) const {
    if (metrics_.empty()) return 0;
    const uint16_t glyph =
        cmap_ ? woxTTFCMapParser(font_, &directory_, log_).cmapLookup(cmap_.get(), static_cast<long>(character)) : 0;
    return static_cast<double>(metrics_[std::min<size_t>(glyph, metrics_.size() - 1)].advance) / unitsPerEm_;
}
