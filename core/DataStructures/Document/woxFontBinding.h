#pragma once

class woxAFPFont;
class woxCodePage;
class woxIni;
class woxMappedRes;
class woxTextObject;

/// What the kinds of media, and bar codes, have in common when they give their entries and texts fonts.
namespace woxFontBinding {

inline constexpr char kNoDefaultFontForText[] =
    "Unable to allocate default font while binding text objects with used fonts";
inline constexpr char kNoDefaultFontForBarcode[] =
    "Unable to allocate default font while binding text objects used barcode objects";

/// Binds a mapped font entry to its font and code page in the registry. Null, with the entry left unbound, when the
/// name is of no kind of font or the registry has nothing for it. The settings tell whether its glyphs are drawn.
woxAFPFont* bindMappedFont(woxMappedRes& entry, const woxIni& settings);

/// The registry's "DEFAULT" font. Throws `failure` when there is none.
woxAFPFont* defaultFont(const char* failure);
/// The text's own font, else that of its mapped font, else null.
woxAFPFont* fontOf(const woxTextObject& text);
/// A text without a size takes that of a coded outline font.
void sizeByCodedFont(woxTextObject& text, const woxAFPFont& font);

/// Whether this is a raster character set that was found and has no glyph images yet.
bool lacksGlyphImages(const woxAFPFont* font);
/// Builds them for such a font, if the code page it is used with was found as well.
void createGlyphImages(woxAFPFont* font, const woxCodePage* codePage);

}  // namespace woxFontBinding
