#include "core/DataStructures/Fonts/Model/FontHeader.h"

#include <algorithm>

namespace de::tarn::ips {

double FontHeader::getWidthExceptAt(int index) const {
    if (index < 0 || index >= getWidthExceptCount()) return 0;
    return widths_[index] ? widths_[index]->width : -1;
}

const _WidthExcept* FontHeader::rangeOf(int code) const {
    const auto after = std::ranges::upper_bound(
        widths_, code, {}, [](const std::optional<_WidthExcept>& range) { return range ? range->firstCode : 0; });
    if (after == widths_.begin()) return nullptr;

    const std::optional<_WidthExcept>& range = *(after - 1);
    return range && code <= range->lastCode ? &*range : nullptr;
}

double FontHeader::getWidthExceptByBSearch(int code) const {
    const _WidthExcept* range = rangeOf(code);
    return range ? range->width : 0;
}

double FontHeader::getWidthExcept(int code) const {
    switch (fontType_) {
    case FONT_TYPE::Type1:
    case FONT_TYPE::TrueType:
    case FONT_TYPE::Type3: return getWidthExceptAt(code);
    case FONT_TYPE::CIDWithRanges: {
        // The ranges hold the characters whose width is not the font's default.
        const _WidthExcept* range = rangeOf(code);
        return range ? range->width : defaultWidth_;
    }
    default: return 0;
    }
}

std::optional<double> FontHeader::advanceOf(int code) const {
    const double width = getWidthExcept(code);
    if (width >= 0) return width;
    // PDF input keeps no slot for a width of 0, which the missing width of the widths of a PDF font is by default.
    if (widthArrayExists_) return 0.0;
    return std::nullopt;
}

}  // namespace de::tarn::ips
