#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/Builder/PDF/woxPDFOutputFont.h"
#include "core/DataStructures/Fonts/Model/FontHeader.h"

class woxAFPFont;
class woxTextObject;

/// What PDF input read of a font beside its program: the glyph name of each code of a font of one byte per code,
/// the widths that the PDF gives, and the font's box. A copy, since the input's font may be gone before the output
/// font is written.
class woxPDFInputFontMetrics {
public:
    woxPDFInputFontMetrics(woxAFPFont& font, const woxTextObject& text);

    /// The code of a glyph in a font that PDF input read: the character id, which is the code in a font of one byte
    /// per code, or else the code point.
    static int codeOf(const woxPDFGlyph& glyph) { return glyph.cid >= 0 ? glyph.cid : std::max(0, glyph.codePoint); }

    /// The width of a code, or of a character id, that the PDF gives.
    std::optional<double> widthOf(int code) const;
    const std::string& glyphNameOf(uint8_t code) const { return glyphNames_[code]; }
    zpdf::FontDescriptor descriptor(const woxAFPFont& font) const;

private:
    de::tarn::ips::FontHeader::Widths widths_;
    bool ranges_ = false;  ///< Of a CID-keyed font; else one slot for each code.
    bool widthArray_ = false;
    double defaultWidth_ = 0;
    double toThousandths_ = 0;
    std::array<std::string, 256> glyphNames_;
    std::optional<zpdf::Rect> box_;
};
