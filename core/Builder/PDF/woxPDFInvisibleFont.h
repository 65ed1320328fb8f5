#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "core/Builder/PDF/woxPDFOutputFont.h"

/// A font of blank glyphs for text that only readers see: the words of a part of the page that its image draws,
/// where the output cannot write their own font, as the glyph procedures of an input's Type 3 font. Each code
/// stands for one text at one width, since readers find the words by the glyphs' widths; a code is one byte, so a
/// page of many characters takes several such fonts.
class woxPDFInvisibleFont : public woxPDFOutputFont {
public:
    woxPDFInvisibleFont(zpdf::Ref object, std::string name) : woxPDFOutputFont(object, std::move(name)) {}

    /// Each code is the text it stands for, a ligature's letters included.
    bool drawsByCode() const override { return true; }
    /// Whether a code is there or free for each glyph, drawn at `size` points.
    bool hasRoomFor(std::span<const woxPDFGlyph> glyphs, double size) const;
    double encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) override;
    void write(zpdf::File& file) override;

private:
    /// A text and its width in whole thousandths of the em.
    using Key = std::pair<std::u32string, long>;
    static Key keyOf(const woxPDFGlyph& glyph, double width);

    std::map<Key, uint8_t> codes_;
    zpdf::Type3Font font_;
    int nextCode_ = 1;
};
