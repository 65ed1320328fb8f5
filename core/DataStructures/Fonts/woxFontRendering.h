#pragma once

/// How a character set is to be shown: the flag of a [CHARSET RENDERING] rule, and what an output made of it.
enum class WOX_MD_CSR_FLAG : int {
    AFPFont = 0,    ///< with its own glyphs
    Reference = 1,  ///< with a mapped font that the output only names
    Embed = 2,      ///< with a mapped font that the output embeds
    NotSet = 3,
};

/// The option that a rule may add to `WOX_MD_CSR_FLAG::AFPFont`. Only the first has an effect.
enum class woxRenderingOption : int { Rasterize = 1, Option2 = 2, Option3 = 3, NotSet = 4 };

/// The kind of font that an output uses for a character set.
enum class WOX_OP_FONT_TYPE : int {
    NotSet = 0,
    DefaultTypeface = 1,  ///< a standard font, for want of one that matches
    DefaultFont = 2,      ///< the output's own default, whatever the input asked for
    Standard = 3,         ///< a standard font that matches
    Type3 = 4,            ///< built from the raster glyphs
    Raster = 5,           ///< the raster glyphs, drawn one by one
    Type1 = 6,            ///< an outline character set or a Type 1 font file
    TrueType = 7,
    OpenType = 8,
    RasterImage = 9,  ///< the text becomes part of an image
    CIDOutline = 10,
};
