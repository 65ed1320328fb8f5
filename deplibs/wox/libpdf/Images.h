#pragma once

#include <cstdint>
#include <vector>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libpdf/Syntax.h"

namespace zpdf {

class Content;
class File;

/// An image as it is embedded. The data are not decoded, so the description must be true of them.
struct Image {
    enum class Coding { Rows, Flate, LZW, CCITT, JPEG };

    uint32_t width = 0;
    uint32_t height = 0;
    int bitsPerComponent = 1;
    ColorSpace colorSpace = ColorSpace::Gray;
    /// When not empty the samples are indexes into these colours of the colour space, a byte per component.
    woxByteSpan palette;
    /// Paints the fill colour where the sample is 0 and leaves the rest of the page as it is. As the mask of
    /// another image, it shows that image where the sample is 0.
    bool isStencil = false;
    /// Reads every sample as its opposite.
    bool inverted = false;
    /// Lets a reader smooth the samples where it enlarges them.
    bool interpolate = false;

    /// Rows run top down, padded to whole bytes; the file compresses them when it compresses at all.
    Coding coding = Coding::Rows;
    /// The filter's parameters under PDF's names: K, Columns, Predictor, ColorTransform ...
    Dict decodeParameters;
    woxByteSpan data;

    // At most one of these three.
    Ref stencilMask;
    Ref softMask;
    std::vector<int> transparentSamples;  ///< One per component.
};

Ref addImage(File& file, const Image& image);

/// The samples of an image coded with LZW, in a Flate stream, for files whose standard forbids LZW (PDF/A). The
/// image's decode parameters hold for them as they stand. Raises `Error` for damaged data, or for data that holds fewer
/// samples than the image has.
woxBytes recodeLZWAsFlate(const Image& image);

/// A coloured cell of this size, repeated without gaps. The matrix leads to the page's default coordinates.
Ref addPattern(File& file, Content& cell, double width, double height, const Matrix& matrix);

}  // namespace zpdf
