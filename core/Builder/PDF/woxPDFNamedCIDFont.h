#pragma once

#include <optional>
#include <string>

#include "core/Builder/PDF/woxPDFEmbeddedFont.h"

class woxAFPFont;

/// A CID font of one of the collections of Chinese, Japanese and Korean that PDF input named without a program. It
/// is named again, with its collection: the codes are the input's character ids with the input's widths, whose glyphs
/// a reader finds in a face of the collection's language, as it did for the input.
class woxPDFNamedCIDFont : public woxPDFEmbeddedCIDFont {
public:
    woxPDFNamedCIDFont(zpdf::Ref object, std::string name, zpdf::CharacterCollection collection,
                       woxPDFInputFontMetrics metrics, const woxAFPFont& font);

    /// The collection of a font that readers know how to draw without its program; nothing for any other font.
    static std::optional<zpdf::CharacterCollection> drawableCollectionOf(const woxAFPFont& font);
};
