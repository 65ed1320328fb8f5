#pragma once

#include <cstdint>

/// The class of a representation.
enum WOX_REP_TYPE : int {
    WOX_RT_AFP = 0,  ///< A character set that was read from FOCA data.
    WOX_RT_PFM = 2,
    WOX_RT_PFB = 3,
    WOX_RT_TYPE3 = 4,
    WOX_RT_TRUETYPE = 5,  ///< Also the representation of an OpenType file.
    WOX_RT_OPENTYPE = 6,
    WOX_RT_AFP_CHARSET = 7,   ///< Built for AFP output.
    WOX_RT_AFP_CODEPAGE = 8,  ///< Built for AFP output.
    WOX_RT_PDF = 9,
};

/// The kind of a font or font file.
enum WOX_FONT_TYPE : int {
    WOX_FT_AFP = 0,
    WOX_FT_TYPE1 = 1,
    WOX_FT_PFM = 2,
    WOX_FT_PFB = 3,
    WOX_FT_TYPE3 = 4,
    WOX_FT_TRUETYPE = 5,
    WOX_FT_OPENTYPE = 6,
    WOX_FT_AFP_CHARSET = 7,
    WOX_FT_NONE = 8,
};

/// A character rotation. Its number is the degrees divided by 90.
enum class WOX_FONTLIB_ORIENTATION : int { Deg0 = 0, Deg90 = 1, Deg180 = 2, Deg270 = 3, None = 4 };

/// How an AFP character set holds its shapes, by the code of its Font Control field.
enum class woxPatternTechnology : uint8_t { Invalid = 0, Raster = 0x05, CIDKeyed = 0x1E, Type1 = 0x1F };
