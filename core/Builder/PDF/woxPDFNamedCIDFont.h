#pragma once

#include <string>

#include "core/Builder/PDF/woxPDFInputFontMetrics.h"
#include "core/Builder/PDF/woxPDFOutputFont.h"

class woxAFPFont;

/// A CID font of one of the collections of Chinese, Japanese and Korean that PDF input named without a program. It
/// is named again, with its collection: the codes are the input's character ids with the input's widths, whose glyphs
/// a reader finds in a face of the collection's language, as it did for the input.
class woxPDFNamedCIDFont : public woxPDFOutputFont {
public:
    woxPDFNamedCIDFont(zpdf::Ref object, std::string name, zpdf::CharacterCollection collection,
                       woxPDFInputFontMetrics metrics, const woxAFPFont& font);

    /// The collection of a font that readers know how to draw without its program; nothing for any other font.
    static std::optional<zpdf::CharacterCollection> drawableCollectionOf(const woxAFPFont& font);

    size_t codeSize() const override { return 2; }
    bool drawsByCode() const override { return true; }
    double encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) override;
    std::optional<double> widthOf(const woxPDFGlyph& glyph) const override;
    void write(zpdf::File& file) override;

protected:
    const std::u32string* copiedTextOf(std::string_view code) const override {
        return copiedTextIn(font_.characters, code);
    }

private:
    woxPDFInputFontMetrics metrics_;
    zpdf::CompositeFont font_;
};
