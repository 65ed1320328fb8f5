#pragma once

class woxTextObject;

/// How far a single-byte run in an AFP character set that the input holds moves the position on, in its own units:
/// by the increments of its characters in the code page of its map, with the run's variable space and character
/// increments. `pageResolution` is the resolution of the page's measures. 0 where the run's font is no such set, or
/// its code page or its characters' increments are not known.
float woxCharacterSetAdvance(const woxTextObject& text, unsigned pageResolution);
