#pragma once

// Lays a rendered bitmap onto its paper: each pixel becomes paper × (255 − alpha) + pixel × alpha, divided by 255
// and rounded as the library rounds, so the result is the library's own to the bit. The library does the same at
// the end of every page, one pixel at a time; pages are mostly paper, and here a run of 16 blank or 16 opaque pixels
// takes one look.

#include <splash/SplashTypes.h>

class SplashBitmap;

/// Whether `compositeOnPaper` takes bitmaps of this colour mode; the others are left to the library.
bool compositesOnPaper(SplashColorMode mode);

/// Composites a bitmap of a mode that `compositesOnPaper` takes, and with an alpha channel, onto `paper`, which
/// leaves every pixel opaque.
void compositeOnPaper(SplashBitmap& bitmap, const SplashColor paper);
