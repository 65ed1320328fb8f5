#pragma once

#include "deplibs/wox/libimage/General/woxImgDIB.h"

class woxImgParams;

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

private:
    const woxImgParams* parameters_;
};
