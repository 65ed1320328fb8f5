#pragma once

#include <cstddef>

class woxTextObject;

/// How far a run in a font whose glyphs the input does not hold moves the position on, in its own units: by the widths
/// of the standard font that the other outputs draw it in, at the size that its name or its map gives, with the run's
/// character increment after each of its `glyphs`. 0 where the size is not known or the face lacks a character.
float woxStandardFontAdvance(const woxTextObject& text, size_t glyphs);
