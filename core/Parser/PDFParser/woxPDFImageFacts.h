#pragma once

// What the image code of the IPS output device reads off an image of the PDF library, shared by its plain, masked
// and soft-masked images: the orientation that the transformation gives, the names the dictionary gives, the form
// of a bitmap header, and the bound on the bitmaps that their stated sizes ask for.

// The library's Dict.h needs Object.h before it.
#include <Object.h>

#include <Dict.h>
#include <GfxState.h>
#include <Stream.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/libimage/General/woxImgEnums.h"

namespace pdfimage {

constexpr size_t kHeaderBytes = 40;

struct Orientation {
    int rotation = 0;
    woxImgFlip flip = woxImgFlip::None;
};

// In single precision, as the orientation has always been worked out.
inline Orientation orientationOf(const double* ctm) {
    const auto a = static_cast<float>(ctm[0]), b = static_cast<float>(ctm[1]), c = static_cast<float>(ctm[2]),
               d = static_cast<float>(ctm[3]);
    Orientation o;
    if (std::fabs(a * d) > std::fabs(b * c))
        o.rotation = d < 0 ? 0 : 180;
    else
        o.rotation = c > 0 ? 90 : 270;
    const float cn = -c, dn = -d;
    float p = 0, q = 0;
    if (std::fabs(b) > std::fabs(a)) {
        p = -b;
        q = cn - a * dn / b;
    } else {
        p = a;
        q = dn - b * cn / a;
    }
    if (p < 0) o.flip = woxImgFlip::Horizontal;
    if (q < 0) o.flip = o.flip == woxImgFlip::Horizontal ? woxImgFlip::None : woxImgFlip::Vertical;
    if (o.flip != woxImgFlip::None) o.rotation = 0;
    return o;
}

struct AxisRotation {
    uint16_t inlineAxis;
    uint16_t baselineAxis;
};

inline AxisRotation axesOf(int rotation) {
    switch (rotation) {
    case 90: return {90, 180};
    case 180: return {180, 270};
    case 270: return {270, 0};
    default: return {0, 90};
    }
}

/// Whether the codestream of a JPEG 2000 image states a size whose bitmap stays within the bound: its decoder makes
/// the image that the codestream states, whatever size the dictionary gives. Reports as admitsBitmap does where it
/// does not; true for other images, and for a codestream whose header is not found, which the decoder refuses.
bool admitsCodestream(Stream* str, const std::string& what, const char* leftOutOf);

inline int objectNumberOf(const Object* ref) {
    return ref && ref->isRef() ? ref->getRefNum() : -1;
}

/// The /Filter name, or the first name of a /Filter array.
inline std::string filterNameOf(Dict* dict) {
    Object filter = dict->lookup("Filter");
    if (filter.isName()) return filter.getName();
    if (filter.isArray() && filter.arrayGetLength() > 0) {
        Object first = filter.arrayGet(0);
        if (first.isName()) return first.getName();
    }
    return {};
}

/// /Interpolate, or /I as an image in the content may abbreviate it.
inline bool interpolatesOf(Dict* dict) {
    Object interpolate = dict->lookup("Interpolate");
    if (interpolate.isNull()) interpolate = dict->lookup("I");
    return interpolate.isBool() && interpolate.getBool();
}

inline std::string dictNameOf(Dict* dict) {
    Object name = dict->lookup("Name");
    return name.isName() ? name.getName() : std::string();
}

/// A name from the PDF that goes into a file name.
inline std::string safeForFileName(std::string name) {
    for (char& c : name) {
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
    }
    return name;
}

/// Whether the decode array turns the samples round: the first low value of a device, indexed or separation space
/// is 1.
inline bool isInvertedDecode(GfxImageColorMap* colorMap) {
    if (!colorMap || !colorMap->getColorSpace()) return false;
    switch (colorMap->getColorSpace()->getMode()) {
    case csDeviceGray:
    case csDeviceRGB:
    case csDeviceCMYK:
    case csIndexed:
    case csSeparation: return colorMap->getDecodeLow(0) == 1.0;
    default: return false;
    }
}

inline void putLE(uint8_t* at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

/// The bitmap resolution of a page's resolution, in single precision as it has always been worked out.
inline int32_t pelsPerMetre(uint16_t resolution) {
    return static_cast<int32_t>(woxUtils::round(static_cast<float>(resolution) / 0.0254f));
}

/// The 40-byte header of a bitmap block whose rows follow the palette unpadded.
inline void writeHeader(uint8_t* header, int width, int height, int planes, int bitsPerPixel, size_t rowsBytes,
                        int32_t pelsPerMetre) {
    putLE(header + 0, kHeaderBytes, 4);
    putLE(header + 4, static_cast<uint32_t>(width), 4);
    putLE(header + 8, static_cast<uint32_t>(height), 4);
    putLE(header + 12, static_cast<uint32_t>(planes), 2);
    putLE(header + 14, static_cast<uint32_t>(bitsPerPixel), 2);
    putLE(header + 20, static_cast<uint32_t>(rowsBytes), 4);
    putLE(header + 24, static_cast<uint32_t>(pelsPerMetre), 4);
    putLE(header + 28, static_cast<uint32_t>(pelsPerMetre), 4);
}

/// The rows of samples as the PDF library delivers them: `bitsPerPixel` bits for each of `width` pixels.
inline uint64_t sampleRowBytes(int width, int bitsPerPixel) {
    return bytesPerRow(static_cast<uint64_t>(std::max(width, 0)), static_cast<uint64_t>(std::max(bitsPerPixel, 0)));
}

/// The samples of all `height` rows, which a decoder of the image is asked to deliver from its start; 0 where they
/// would not fit a size.
inline size_t sampleBytes(int width, int height, GfxImageColorMap* colorMap) {
    const int bitsPerPixel = colorMap ? colorMap->getBits() * colorMap->getNumPixelComps() : 1;
    const std::optional<size_t> bytes = checkedProduct<size_t>(sampleRowBytes(width, bitsPerPixel), height);
    return bytes.value_or(0);
}

/// Whether the matrix turns the image a quarter and mirrors it, which places its rows along the page's columns: a
/// quarter turn keeps the signs of b and c alike, device space running downwards, and mirrored they differ. The
/// diagonal is left within half a pixel.
inline bool isMirroredQuarterTurn(const double* ctm) {
    constexpr double kHalfPixel = 0.5;
    return std::fabs(ctm[0]) < kHalfPixel && std::fabs(ctm[3]) < kHalfPixel && ctm[1] * ctm[2] < 0;
}

/// The matrix that places the image turned over its diagonal where `ctm` places the image: the one reads the other's
/// columns as its rows.
inline std::array<double, 6> transposedMatrix(const double* ctm) {
    return {ctm[2], ctm[3], ctm[0], ctm[1], ctm[4], ctm[5]};
}

/// The rows, top row first and unpadded, of an image of `width` by `height` pixels of `bitsPerPixel` (1, 4, 8, 24 or
/// 32) turned over its diagonal, as `transposedMatrix` places it: `height` pixels wide and `width` rows high, the
/// pixel at column x of row y being the source's at column `width - 1 - y` of row `height - 1 - x`. The pad bits of
/// each row are clear. Nothing when `rows` holds fewer rows than `height`.
std::optional<woxBytes> transposedRows(woxByteSpan rows, int width, int height, int bitsPerPixel);

/// A bitmap block of `width` by `height` pixels, its header, `paletteBytes` of palette and its rows, turned over its
/// diagonal as `transposedRows` turns the rows; nothing where the block falls short or the result is beyond the bound.
std::optional<woxBytes> transposedBitmap(woxByteSpan dib, size_t paletteBytes, int width, int height, int planes,
                                         int bitsPerPixel, int32_t pelsPerMetre);

/// "Image object 12", or "Inline image" without an object number.
std::string imageLabel(int objectId);

/// Whether `height` rows of `rowBytes` stay within the bitmap limit. An image that does not is reported with E100,
/// naming what it is and its size, and is to be left out and counted by the caller: `leftOutOf` ends the text.
bool admitsBitmap(const std::string& what, int width, int height, uint64_t rowBytes, const char* leftOutOf);

}  // namespace pdfimage
