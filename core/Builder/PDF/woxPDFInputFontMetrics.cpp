#include "core/Builder/PDF/woxPDFInputFontMetrics.h"

#include <algorithm>
#include <span>

#include "core/Builder/PDF/woxPDFCanvas.h"
#include "core/DataStructures/Fonts/Model/FontResource.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Text/woxTextObject.h"

namespace {

constexpr double kUnitsPerEm = woxPDFOutputFont::kUnitsPerEm;

}  // namespace

woxPDFInputFontMetrics::woxPDFInputFontMetrics(woxAFPFont& font, const woxTextObject& text) {
    de::tarn::ips::FontResource* resource = font.getFontResource();
    if (const de::tarn::ips::FontHeader* header = resource ? resource->getHeader() : nullptr) {
        widths_ = header->getWidthExcept();
        ranges_ = header->getFontType() == de::tarn::ips::FONT_TYPE::CIDWithRanges;
        widthArray_ = header->isWidthArrayExists();
        defaultWidth_ = header->getDefaultWidth();
    }
    // The widths are kept in page units for a size of one point.
    toThousandths_ =
        text.getUnitsPerInch() > 0 ? woxPDFCanvas::kPointsPerInch * kUnitsPerEm / text.getUnitsPerInch() : 0;
    const auto* table = resource ? resource->getFirstEncodingTableResource() : nullptr;
    for (const auto& entry :
         table ? table->getEncondingTable() : std::span<const std::optional<de::tarn::ips::_EncTable>>()) {
        if (entry && entry->code < glyphNames_.size()) glyphNames_[entry->code] = entry->glyphName;
    }
    const woxTextObject::FontBox& box = text.getFontBBox();
    if (box[2] > box[0] && box[3] > box[1]) {
        box_ = zpdf::Rect{box[0] * kUnitsPerEm, box[1] * kUnitsPerEm, box[2] * kUnitsPerEm, box[3] * kUnitsPerEm};
    }
}

std::optional<double> woxPDFInputFontMetrics::widthOf(int code) const {
    if (!ranges_) {
        const auto slot = static_cast<size_t>(code);
        if (code >= 0 && slot < widths_.size() && widths_[slot] && widths_[slot]->width > 0) {
            return widths_[slot]->width * toThousandths_;
        }
        // PDF input keeps no width of 0; where the font gives widths, a code without one has that.
        return widthArray_ ? std::optional(0.0) : std::nullopt;
    }
    // Ranges in rising order; a character id in none has the default width.
    const auto after =
        std::ranges::upper_bound(widths_, code, {}, [](const auto& range) { return range ? range->firstCode : 0; });
    if (after != widths_.begin() && *(after - 1) && code <= (*(after - 1))->lastCode) {
        return (*(after - 1))->width * toThousandths_;
    }
    if (defaultWidth_ > 0) return defaultWidth_ * toThousandths_;
    return std::nullopt;
}

zpdf::FontDescriptor woxPDFInputFontMetrics::descriptor(const woxAFPFont& font) const {
    zpdf::FontDescriptor descriptor;
    if (box_) {
        descriptor.boundingBox = *box_;
        descriptor.ascent = box_->top;
        descriptor.descent = box_->bottom;
    }
    descriptor.italic = font.isItalic();
    descriptor.bold = font.isBold();
    // The codes are the input's, in the program's own encoding or the one the glyph names give.
    descriptor.symbolic = true;
    return descriptor;
}
