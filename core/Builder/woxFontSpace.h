#pragma once

class woxTextObject;

/// How wide the space of a run's font is, in the run's own units: the increment of the space character of its AFP
/// character set in the code page of its map, or of the standard face that the outputs draw a font in whose glyphs the
/// input does not hold. `pageResolution` is the resolution of the page's measures. 0 where neither tells it.
float woxFontSpace(const woxTextObject& text, unsigned pageResolution);
/// The same, for a run whose width by its font's width table, `getTextWidthUsingFontWidthInfo`, is known already.
float woxFontSpace(const woxTextObject& text, unsigned pageResolution, float tableWidth);

/// The narrowest gap between two runs on a line that parts their words, in the units of their coordinate system: half
/// the space of the narrower font, for a gap nearer a space than none is read as one, whereas a kerning moves a glyph
/// by far less; else, where no font's space is known, a tenth of the smaller size `em`. 0 where neither is known.
float woxWordGap(float space, float spaceBefore, float em);
