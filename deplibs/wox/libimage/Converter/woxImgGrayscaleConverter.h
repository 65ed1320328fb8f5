#pragma once

#include "deplibs/wox/libimage/General/woxImgDIB.h"

class woxImgParams;
namespace wox::kit {
struct Raster;
}

/// Turns a bitmap of 1, 4, 8 or 24 bits into 8-bit grey levels under a palette that rises from black.
///
/// An 8-bit source keeps its bytes, under the greys of its own palette, when the parameters say that it is
/// transparent or that the data is not to be filled.
class woxImgGrayscaleConverter {
public:
    /// The parameters are borrowed and may be null.
    explicit woxImgGrayscaleConverter(const woxImgParams* parameters) : parameters_(parameters) {}

    void initialize() {}
    void finalize() {}
    /// Raises TIL006 for null and TIL033 for another depth.
    woxImgDIBPtr convert(const _woxImgDIB* dib) const;
    /// The same of rows that lie elsewhere, of a bitmap whose palette is that of `source`, or none where it has none.
    woxImgDIBPtr convert(const wox::kit::Raster& source) const;
    /// Where `convert` would keep the indexes of `dib`, gives it the palette of its conversion in place and says so;
    /// any other bitmap is left as it is.
    bool convertInPlace(_woxImgDIB& dib) const;

private:
    bool keepsIndexes(int bits, bool hasPalette) const;
    /// The grey level of each index, under a palette or without one.
    woxImgPalette graysOf(int bits, woxImgPaletteSpan palette) const;

    const woxImgParams* parameters_;
};
