#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "core/Builder/PDF/woxPDFOutputFont.h"

/// A font of blank glyphs for text that only readers see: the words of a part of the page that its image draws,
/// where the output cannot write their own font, as the glyph procedures of an input's Type 3 font. Each code
/// stands for one text, as wide as where it was first shown; a code is one byte, so a page of many characters
/// takes several such fonts.
class woxPDFInvisibleFont : public woxPDFOutputFont {
public:
    woxPDFInvisibleFont(zpdf::Ref object, std::string name) : woxPDFOutputFont(object, std::move(name)) {}

    /// Each code is the text it stands for, a ligature's letters included.
    bool drawsByCode() const override { return true; }
    /// Whether a code is there or free for the text of each glyph.
    bool hasRoomFor(std::span<const woxPDFGlyph> glyphs) const;
    double encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) override;
    void write(zpdf::File& file) override;

private:
    std::map<std::u32string, uint8_t> codes_;
    zpdf::Type3Font font_;
    int nextCode_ = 1;
};
