#pragma once

#include <gd.h>

#include <cstdint>

typedef struct FT_Bitmap_ FT_Bitmap;

// Text strings drawn with FreeType onto libgd images, beside libgd's own routine.
//
// Every routine returns null on success or a text that says what failed; glyphs drawn before a failure stay drawn.
// With a null image nothing is drawn, but the bounding box (eight ints: lower left, lower right, upper right, upper
// left, each x then y) and the advance list are filled. A negative colour draws without anti-aliasing. Hinting mode 2
// uses FreeType's auto-hinter. The extra record is libgd's: its resolution (default 96 dpi), kerning switch, line
// spacing and advance list (flag `gdFTEX_XSHOW`; the text is allocated with `malloc`, the caller frees it with
// `gdFree`). Glyph widths are accepted and not used: every glyph is drawn at its own size.
//
// Faces stay open in two process-wide caches of six faces each: the first serves `gdImageStringFTEx`, the second
// the other routines. Neither is thread-safe.

/// A flag of the extra record beside libgd's own: the glyphs are mirrored across the baseline, their tops hanging
/// below it, as under a text matrix that mirrors glyph space.
constexpr int woxFTEX_MIRROR = 0x10000;
/// A flag of the extra record beside libgd's own: the record is a `woxFTStringExtra`, whose glyphs are stretched
/// along the baseline, their advances with them.
constexpr int woxFTEX_STRETCH = 0x20000;
/// A flag of the extra record beside libgd's own: the record is a `woxFTStringExtra`, whose glyphs lean along the
/// baseline, as an oblique face sets them.
constexpr int woxFTEX_SLANT = 0x40000;

struct woxFTStringExtra : gdFTStringExtra {
    double stretch = 1;  ///< The width of the glyphs, and of their advances, to their natural width.
    /// The angle in radians from the glyphs' upright to their up, towards the way the text reads: their height along
    /// their up is the size.
    double slant = 0;
};

/// UTF-8 text, with entities such as "&#192;", carriage return and line feed. Glyph names, where the face has them,
/// choose the glyph of the character at the same position.
const char* gdImageStringFTEx(gdImagePtr image, int* box, int color, const char* fontFile, int x, int y,
                              double pointSize, double angle, const char* text, gdFTStringExtraPtr extra,
                              const char* const* glyphNames, int glyphNameCount, double* glyphWidths,
                              int glyphWidthCount, int hinting);
/// Bytes in the font's own encoding: its only character map, or its Adobe custom one.
const char* gdImageStringFTExDefEnc(gdImagePtr image, int* box, int color, const char* fontFile, int x, int y,
                                    double pointSize, double angle, const unsigned char* bytes, int count,
                                    gdFTStringExtraPtr extra, double* glyphWidths, int hinting);
/// 16-bit Unicode values; 13 and 10 start a new line.
const char* gdImageStringFTUnicodeEx(gdImagePtr image, int* box, int color, const char* fontFile, int x, int y,
                                     double pointSize, double angle, const uint16_t* codes, int count,
                                     gdFTStringExtraPtr extra, double* glyphWidths, int hinting);
/// 16-bit glyph ids of the face.
const char* gdImageStringFTIdentityEx(gdImagePtr image, int* box, int color, const char* fontFile, int x, int y,
                                      double pointSize, double angle, const uint16_t* glyphs, int count,
                                      gdFTStringExtraPtr extra, double* glyphWidths, int hinting);

/// 1 when the face of the file has a glyph for the Unicode character, as `gdImageStringFTEx` looks it up; 0 when it
/// has none; -1 when the file cannot be read.
int wox_gdFaceHasCharacter(const char* fontFile, uint32_t character);

/// 1 when the face of the file has a glyph for the byte in its own encoding, as `gdImageStringFTExDefEnc` looks it
/// up; 0 when the byte leads to no glyph; -1 when the file cannot be read.
int wox_gdFaceHasCode(const char* fontFile, unsigned char code);

/// A ready FreeType bitmap with its top-left corner at (x, y).
const char* wox_gdft_draw_FTBitmap(gdImagePtr image, int color, int x, int y, const FT_Bitmap* bitmap);

/// 0, or -1 when FreeType cannot start.
int wox_gdFontCacheSetup();
/// Closes the faces of the second cache; the next string opens them again.
void wox_gdFontCacheShutdown();
/// The same for the first cache.
void wox_gdFirstFontCacheShutdown();
/// Closes the faces that both caches read from the file at `path`, before the file is written anew: the caches keep
/// faces by path for the whole run, and a new file at the same path must not be drawn from the old one.
void wox_gdFontCacheForget(const char* path);
