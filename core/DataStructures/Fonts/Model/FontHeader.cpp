#include "core/DataStructures/Fonts/Model/FontHeader.h"

#include <algorithm>

namespace de::tarn::ips {

double FontHeader::getWidthExceptAt(int index) const {
    if (index < 0 || index >= getWidthExceptCount()) return 0;
    return widths_[index] ? widths_[index]->width : -1;
}

double FontHeader::getWidthExceptByBSearch(int code) const {
    const auto after = std::ranges::upper_bound(
        widths_, code, {}, [](const std::optional<_WidthExcept>& range) { return range ? range->firstCode : 0; });
    if (after == widths_.begin()) return 0;

    const std::optional<_WidthExcept>& range = *(after - 1);
    return range && code <= range->lastCode ? range->width : 0;
}

double FontHeader::getWidthExcept(int code) const {
    switch (fontType_) {
    case FONT_TYPE::Type1:
    case FONT_TYPE::TrueType: return getWidthExceptAt(code);
    case FONT_TYPE::CIDWithRanges: return getWidthExceptByBSearch(code);
    default: return 0;
    }
}

}  // namespace de::tarn::ips
