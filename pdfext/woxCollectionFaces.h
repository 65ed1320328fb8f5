#pragma once

// The installed faces that can draw a CID font of one of the four character collections of Chinese, Japanese and
// Korean, which a PDF may name without embedding a program: the PDF library then looks for a face of the
// collection's language through fontconfig, and maps each character id to that face's glyph through the
// collection's Unicode values.

class GfxFont;

namespace woxCollectionFaces {

/// The language, as fontconfig names it, of the collection of a CID font: "ja" for Adobe-Japan1, "zh-cn" for
/// Adobe-GB1, "zh-tw" for Adobe-CNS1, "ko" for Adobe-Korea1; null for any other font.
const char* languageOf(const GfxFont& font);
/// Whether an installed TrueType or OpenType face covers the language. Asked once for each language in a run.
bool hasFaceFor(const char* language);

}  // namespace woxCollectionFaces
