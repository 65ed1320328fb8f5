#include "core/Parser/PDFParser/woxIPSImageConverter.h"

#include <Dict.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "core/Base/woxColor.h"
#include "core/Base/woxColorSpace.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxMessageCatalogue.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Content/woxReferenceObject.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/Parser/PDFParser/woxIPSClip.h"
#include "core/Parser/PDFParser/woxIPSOutputDev.h"
#include "core/Parser/PDFParser/woxPDFContentLoss.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxText.h"
#include "pdfext/woxImageDecoderRoute.h"

namespace {

using pdfimage::axesOf;
using pdfimage::AxisRotation;
using pdfimage::dictNameOf;
using pdfimage::filterNameOf;
using pdfimage::isInvertedDecode;
using pdfimage::kHeaderBytes;
using pdfimage::objectNumberOf;
using pdfimage::Orientation;
using pdfimage::orientationOf;
using pdfimage::pelsPerMetre;
using pdfimage::safeForFileName;
using pdfimage::writeHeader;

constexpr int kInlineImageLimit = 1048575;

/// Components of the colour space that the table is looked up in: the base of an indexed space, the alternate of a
/// separation.
int tableComponents(GfxColorSpace* space, GfxImageColorMap* colorMap) {
    switch (space->getMode()) {
    case csIndexed: return static_cast<GfxIndexedColorSpace*>(space)->getBase()->getNComps();
    case csSeparation: return static_cast<GfxSeparationColorSpace*>(space)->getAlt()->getNComps();
    default: return colorMap->getNumPixelComps();
    }
}

/// The outputs place an image upright, mirrored or turned by right angles, but not turned and mirrored at once: such
/// an image reaches them turned over its diagonal, unless that bitmap would be too large. A matrix that turns it
/// otherwise, or slants it, moves a corner by half a pixel or more from any such placement.
bool isOffTheAxes(const double* ctm) {
    constexpr double kHalfPixel = 0.5;
    const double a = ctm[0], b = ctm[1], c = ctm[2], d = ctm[3];
    const bool upright = std::fabs(b) < kHalfPixel && std::fabs(c) < kHalfPixel;
    const bool sideways = std::fabs(a) < kHalfPixel && std::fabs(d) < kHalfPixel;
    // Device space runs downwards, so a plain quarter turn keeps the signs of b and c alike; unlike, it also
    // mirrors the image, which swaps its axes.
    const bool mirroredSideways = sideways && b * c < 0;
    return (!upright && !sideways) || mirroredSideways;
}

/// An image off the axes is left to the renderer, which draws it in a raster block of the box that it covers.
void markWhenTurnedOffTheAxes(woxGraphicObject& object, const double* ctm) {
    if (!isOffTheAxes(ctm)) return;
    const double a = ctm[0], b = ctm[1], c = ctm[2], d = ctm[3], e = ctm[4], f = ctm[5];
    const double xs[4] = {e, a + e, c + e, a + c + e};
    const double ys[4] = {f, b + f, d + f, b + d + f};
    const auto [left, right] = std::minmax_element(xs, xs + 4);
    const auto [top, bottom] = std::minmax_element(ys, ys + 4);
    object.setBBox({static_cast<float>(*left), static_cast<float>(*top)},
                   {static_cast<float>(*right), static_cast<float>(*bottom)});
    object.setRasterize(true);
}

/// How the samples become bitmap rows.
enum class RowKind {
    Packed1,   ///< one-component rows of 1 bit, copied with the white-first treatment
    Packed4,   ///< one-component rows of 4 bits, copied
    Copied,    ///< 8, 24 or 32 bits of samples the bitmap takes as they are
    Indexed8,  ///< one component of another depth, widened to an index into the colour map's table
    RGB24,     ///< anything else, converted through the colour map
};

struct Layout {
    RowKind kind = RowKind::Copied;
    int bitsPerPixel = 0;
    int planes = 1;
    size_t paletteBytes = 0;
    size_t rowBytes = 0;
    /// The image's own width. Rows fill whole bytes, and the bits after the last sample are no pixels.
    int width = 0;
    int padBits = 0;
};

/// Whether the decode array maps the samples as the colour space does by default.
bool hasDefaultDecode(GfxImageColorMap* colorMap) {
    GfxColorSpace* space = colorMap->getColorSpace();
    const int comps = colorMap->getNumPixelComps();
    if (!space || comps < 1 || comps > gfxColorMaxComps) return false;
    double low[gfxColorMaxComps] = {}, range[gfxColorMaxComps] = {};
    space->getDefaultRanges(low, range, (1 << std::min(colorMap->getBits(), 16)) - 1);
    constexpr double kTolerance = 1e-6;
    for (int i = 0; i < comps; ++i) {
        if (std::fabs(colorMap->getDecodeLow(i) - low[i]) > kTolerance ||
            std::fabs(colorMap->getDecodeHigh(i) - (low[i] + range[i])) > kTolerance) {
            return false;
        }
    }
    return true;
}

// Samples are copied only where the bitmap reads them as the PDF meant: grey, indexed or separation values through
// the table, which applies the decode array, and RGB at 24 bits and CMYK at 32 with the default decode array. Every
// other arrangement is converted through the colour map, so that the bitmap never holds samples of a space it does
// not know, nor samples that a decode array would have turned round.
Layout layoutOf(GfxImageColorMap* colorMap, int width) {
    const int bits = colorMap ? colorMap->getBits() : 1;
    const int comps = colorMap ? colorMap->getNumPixelComps() : 1;
    const int mode = colorMap && colorMap->getColorSpace() ? colorMap->getColorSpace()->getMode() : csDeviceGray;
    const int bpp = bits * comps;
    const bool rgbLike = mode != csLab && mode != csDeviceN && (comps == 1 || hasDefaultDecode(colorMap));
    Layout l;
    const auto w = static_cast<size_t>(width);
    if (comps == 1 && bpp == 1) {
        l = {RowKind::Packed1, 1, 1, 8, (w + 7) / 8, width, width % 8 ? 8 - width % 8 : 0};
    } else if (comps == 1 && bpp == 4) {
        l = {RowKind::Packed4, 4, 1, 64, (w + 1) / 2, width, width % 2 ? 4 : 0};
    } else if (comps == 1 && bpp == 8) {
        l = {RowKind::Copied, 8, 1, 1024, w, width, 0};
    } else if (comps == 3 && bpp == 24 && rgbLike) {
        l = {RowKind::Copied, 24, 3, 0, 3 * w, width, 0};
    } else if (comps == 4 && bpp == 32 && rgbLike) {
        l = {RowKind::Copied, 32, 4, 0, 4 * w, width, 0};
    } else if (comps == 1 && bits < 8) {
        l = {RowKind::Indexed8, 8, 1, 1024, w, width, 0};
    } else {
        l = {RowKind::RGB24, 24, 3, 0, 3 * w, width, 0};
    }
    return l;
}

/// Reads up to `count` decoded bytes; the number read.
size_t readDecoded(Stream* source, uint8_t* into, size_t count) {
    size_t done = 0;
    while (done < count) {
        const int chunk = static_cast<int>(std::min<size_t>(count - done, 1u << 20));
        const int got = source->doGetChars(chunk, into + done);
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    return done;
}

/// One byte per component, as the colour map takes them; 16-bit samples give their high byte.
void unpackRow(const uint8_t* packed, int values, int bits, uint8_t* out) {
    if (bits == 8) {
        std::memcpy(out, packed, static_cast<size_t>(values));
        return;
    }
    if (bits == 16) {
        for (int i = 0; i < values; ++i) out[i] = packed[2 * i];
        return;
    }
    const int mask = (1 << bits) - 1;
    for (int i = 0; i < values; ++i) {
        const long bit = static_cast<long>(i) * bits;
        out[i] = static_cast<uint8_t>((packed[bit / 8] >> (8 - bits - bit % 8)) & mask);
    }
}

/// A bitmap being made: header, colour table and rows in one block.
struct Bitmap {
    Layout layout;
    int height = 0;
    size_t rowsBytes = 0;
    woxBytes dib;

    _woxRGBQuad* palette() { return reinterpret_cast<_woxRGBQuad*>(dib.data() + kHeaderBytes); }
    uint8_t* rows() { return dib.data() + kHeaderBytes + layout.paletteBytes; }
};

/// The bitmap with its header and a cleared table and rows; nothing when its size is beyond the bound.
std::optional<Bitmap> newBitmap(const Layout& layout, int height, uint16_t resolution) {
    const std::optional<uint64_t> boundedRows = boundedBitmapBytes(layout.rowBytes, height);
    if (!boundedRows) return std::nullopt;
    Bitmap bitmap{layout, height, static_cast<size_t>(*boundedRows), {}};
    bitmap.dib.assign(kHeaderBytes + layout.paletteBytes + bitmap.rowsBytes, 0);
    writeHeader(bitmap.dib.data(), layout.width, height, layout.planes, layout.bitsPerPixel, bitmap.rowsBytes,
                pelsPerMetre(resolution));
    return bitmap;
}

/// The table of a stencil: white, then the fill colour.
void stencilTable(_woxRGBQuad* palette, woxGraphicObject::woxColorSpace space, unsigned long fill) {
    palette[0] = {255, 255, 255, 255};
    const unsigned long rgb = space == woxGraphicObject::woxColorSpace::CMYK ? woxColor::CMYK2RGB(fill) : fill;
    palette[1].blue = static_cast<uint8_t>(rgb >> 16);
    palette[1].green = static_cast<uint8_t>(rgb >> 8);
    palette[1].red = static_cast<uint8_t>(rgb);
}

/// The colour of the set bits of a one-bit image, from its turned table.
unsigned long inkOf(const _woxRGBQuad* palette) {
    return woxRGB{palette[1].red, palette[1].green, palette[1].blue}.pack();
}

/// Turns a two-entry table that does not begin with white, unless the decode is inverted; whether it was turned.
bool turnToWhiteFirst(_woxRGBQuad* palette, bool invert) {
    if (invert || (palette[0].blue == 255 && palette[0].green == 255 && palette[0].red == 255)) return false;
    std::swap(palette[0].blue, palette[1].blue);
    std::swap(palette[0].green, palette[1].green);
    std::swap(palette[0].red, palette[1].red);
    return true;
}

/// One-bit rows as they are read, complemented where asked. The pad bits after the last sample of a row are cleared,
/// so that a reader that takes whole bytes finds entry 0 there, the white or lighter one.
void finishOneBitRows(Bitmap& bitmap, bool complement) {
    uint8_t* rows = bitmap.rows();
    const Layout& layout = bitmap.layout;
    const auto clearPad = static_cast<uint8_t>(0xFF << layout.padBits);
    for (size_t i = 0; i < bitmap.rowsBytes; ++i) {
        if (complement) rows[i] = static_cast<uint8_t>(~rows[i]);
        if (layout.padBits && (i + 1) % layout.rowBytes == 0) rows[i] &= clearPad;
    }
}

/// Clears the pad half of the last byte of each four-bit row of an odd width.
void clearFourBitPad(Bitmap& bitmap, int width) {
    if (width % 2 == 0) return;
    uint8_t* rows = bitmap.rows();
    for (size_t i = bitmap.layout.rowBytes - 1; i < bitmap.rowsBytes; i += bitmap.layout.rowBytes) rows[i] &= 0xF0;
}

/// Converts the samples row by row through the colour map, which applies the decode array; the bitmap is then
/// plain. Whether the data ran out before the last row.
bool convertRows(Stream* source, GfxImageColorMap* colorMap, int width, Bitmap& bitmap) {
    const int bits = colorMap->getBits();
    const int comps = colorMap->getNumPixelComps();
    const size_t packedRow = (static_cast<size_t>(width) * comps * bits + 7) / 8;
    const size_t rowBytes = bitmap.layout.rowBytes;
    woxBytes packed(packedRow);
    woxBytes samples(static_cast<size_t>(width) * comps);
    for (int row = 0; row < bitmap.height; ++row) {
        if (readDecoded(source, packed.data(), packedRow) < packedRow) return true;
        unpackRow(packed.data(), width * comps, bits, samples.data());
        uint8_t* out = bitmap.rows() + rowBytes * static_cast<size_t>(row);
        if (bitmap.layout.kind == RowKind::Indexed8) {
            std::memcpy(out, samples.data(), static_cast<size_t>(width));
            continue;
        }
        for (int col = 0; col < width; ++col) {
            GfxRGB rgb;
            colorMap->getRGB(samples.data() + static_cast<size_t>(col) * comps, &rgb);
            out[3 * col] = colToByte(rgb.r);
            out[3 * col + 1] = colToByte(rgb.g);
            out[3 * col + 2] = colToByte(rgb.b);
        }
    }
    return false;
}

/// A bitmap beyond this size is drawn with no more pixels than its place on the page holds: below it an image keeps
/// every sample, as the file gives it.
constexpr uint64_t kLargeBitmapBytes = 64 * kBytesPerMiB;

/// How many samples of the image, across and down, one pixel of its bitmap shows: 1 for every one, or more for a
/// large bitmap whose samples exceed the `placedWidth` by `placedHeight` pixels of its place by a whole factor. Either
/// side of the place may take either side of the image, turned as it may be, so the longer side bounds both.
int reductionOf(const Layout& layout, int height, float placedWidth, float placedHeight) {
    const uint64_t bytes = static_cast<uint64_t>(layout.rowBytes) * static_cast<uint64_t>(std::max(height, 0));
    if (bytes <= kLargeBitmapBytes) return 1;
    const double needed = std::max({static_cast<double>(placedWidth), static_cast<double>(placedHeight), 1.0});
    const double factor = std::floor(std::min(layout.width, height) / needed);
    return factor >= 2 ? static_cast<int>(std::min(factor, double{1 << 16})) : 1;
}

/// The sample that pixel `index` of a reduced side of `count` samples shows: the middle one of its block.
int sampleOf(int index, int factor, int count) {
    return std::min(index * factor + factor / 2, count - 1);
}

int reducedCount(int count, int factor) {
    return (count + factor - 1) / factor;
}

/// Copies the pixels of a reduced row from a row of the image's full width, of `bitsPerPixel` each.
void pickPixels(const uint8_t* from, int fromWidth, int bitsPerPixel, int factor, uint8_t* to, int toWidth) {
    if (bitsPerPixel >= 8) {
        const size_t pixelBytes = static_cast<size_t>(bitsPerPixel / 8);
        for (int x = 0; x < toWidth; ++x) {
            const auto at = static_cast<size_t>(sampleOf(x, factor, fromWidth));
            std::memcpy(to + static_cast<size_t>(x) * pixelBytes, from + at * pixelBytes, pixelBytes);
        }
        return;
    }
    // Pixels of 1 or 4 bits, the first in the high bits of a byte.
    const int perByte = 8 / bitsPerPixel;
    const int mask = (1 << bitsPerPixel) - 1;
    std::memset(to, 0, (static_cast<size_t>(toWidth) + perByte - 1) / perByte);
    for (int x = 0; x < toWidth; ++x) {
        const int at = sampleOf(x, factor, fromWidth);
        const int value = (from[at / perByte] >> (8 - bitsPerPixel * (at % perByte + 1))) & mask;
        to[x / perByte] |= static_cast<uint8_t>(value << (8 - bitsPerPixel * (x % perByte + 1)));
    }
}

/// Reads the image row by row, keeping only the rows and samples that a bitmap reduced by `factor` shows: a row of
/// the full width at a time, where the whole image would not fit. Samples that the bitmap keeps as they are come
/// through as they are read, the others through the colour map. Whether the data ran out before the last row.
bool readReducedRows(Stream* source, GfxImageColorMap* colorMap, int width, int height, int factor, Bitmap& bitmap) {
    const Layout& layout = bitmap.layout;
    const bool converted = layout.kind == RowKind::Indexed8 || layout.kind == RowKind::RGB24;
    const int bits = converted ? colorMap->getBits() : layout.bitsPerPixel;
    const int comps = converted ? colorMap->getNumPixelComps() : 1;
    const size_t packedRow = (static_cast<size_t>(width) * comps * bits + 7) / 8;
    woxBytes packed(packedRow);
    woxBytes samples(converted ? static_cast<size_t>(width) * comps : 0);
    int next = 0;  // the reduced row to fill
    for (int row = 0; row < height && next < bitmap.height; ++row) {
        if (readDecoded(source, packed.data(), packedRow) < packedRow) return true;
        if (row != sampleOf(next, factor, height)) continue;
        uint8_t* out = bitmap.rows() + layout.rowBytes * static_cast<size_t>(next++);
        if (!converted) {
            pickPixels(packed.data(), width, layout.bitsPerPixel, factor, out, layout.width);
            continue;
        }
        unpackRow(packed.data(), width * comps, bits, samples.data());
        for (int x = 0; x < layout.width; ++x) {
            const uint8_t* sample = samples.data() + static_cast<size_t>(sampleOf(x, factor, width)) * comps;
            if (layout.kind == RowKind::Indexed8) {
                out[x] = *sample;
                continue;
            }
            GfxRGB rgb;
            colorMap->getRGB(sample, &rgb);
            out[3 * x] = colToByte(rgb.r);
            out[3 * x + 1] = colToByte(rgb.g);
            out[3 * x + 2] = colToByte(rgb.b);
        }
    }
    return false;
}

/// What decoding left: whether the data ran out, and how the rows are to be read.
struct Decoded {
    bool partial = false;
    WOXIMG_PHOTOMETRIC photometric = WOXIMG_PHOTOMETRIC::WhiteIsZero;
};

/// Decodes the image's samples into the bitmap's rows, as its layout asks.
Decoded decodeRows(Stream* str, int objectId, GfxImageColorMap* colorMap, int width, int height, int factor,
                   Bitmap& bitmap) {
    Decoded decoded;
    try {
        // Every layout reads all the image's rows of samples.
        std::unique_ptr<Stream> routed =
            routeImageDecoder(str, objectId < 0, objectId, pdfimage::sampleBytes(width, height, colorMap));
        Stream* source = routed ? routed.get() : str;
        source->reset();
        if (factor > 1) {
            decoded.partial = readReducedRows(source, colorMap, width, height, factor, bitmap);
            if (bitmap.layout.bitsPerPixel >= 24) decoded.photometric = WOXIMG_PHOTOMETRIC::BlackIsZero;
            return decoded;
        }
        switch (bitmap.layout.kind) {
        case RowKind::Packed1:
            decoded.partial = readDecoded(source, bitmap.rows(), bitmap.rowsBytes) < bitmap.rowsBytes;
            break;
        case RowKind::Packed4:
            decoded.partial = readDecoded(source, bitmap.rows(), bitmap.rowsBytes) < bitmap.rowsBytes;
            clearFourBitPad(bitmap, width);
            break;
        case RowKind::Copied:
            decoded.partial = readDecoded(source, bitmap.rows(), bitmap.rowsBytes) < bitmap.rowsBytes;
            if (bitmap.layout.bitsPerPixel != 8) decoded.photometric = WOXIMG_PHOTOMETRIC::BlackIsZero;
            break;
        case RowKind::Indexed8: decoded.partial = convertRows(source, colorMap, width, bitmap); break;
        case RowKind::RGB24:
            decoded.partial = convertRows(source, colorMap, width, bitmap);
            decoded.photometric = WOXIMG_PHOTOMETRIC::BlackIsZero;
            break;
        }
    } catch (woxException*) {
        throw;
    } catch (const char*) {
        throw;
    } catch (...) {
        throw "Unhandled exception from libXPDF while parsing Image Object";
    }
    return decoded;
}

struct Trims {
    int left = 0, top = 0;
};

/// The samples of the image cut away where a use of it lands left of or above the page, at (x, y) with the size
/// drawn; none without the image's description.
Trims trimsOf(woxImageObject& image, double x, double y, float width, float height) {
    Trims trims;
    if (const _woxImgInfo* info = image.getIPImgInfo()) {
        woxIPSImageConverter::findImageTrimValues(info->width, info->height, static_cast<float>(x),
                                                  static_cast<float>(y), width, height, &trims.left, &trims.top);
    }
    return trims;
}

}  // namespace

woxIPSImageConverter::woxIPSImageConverter(woxIPSOutputDev& device, const woxIni& settings, woxIPSClip& clip)
    : device_(device), settings_(settings), clip_(clip) {}

woxIPSImageConverter::TransposedUse::TransposedUse(woxIPSImageConverter& converter, GfxState* state, int width,
                                                   int height, int bitsPerPixel)
    : converter_(converter) {
    if (!state || !pdfimage::isMirroredQuarterTurn(state->getCTM())) return;
    if (width < 1 || height < 1 ||
        !boundedBitmapBytes(pdfimage::sampleRowBytes(height, bitsPerPixel), static_cast<uint64_t>(width))) {
        return;
    }
    state_ = state;
    std::copy_n(state->getCTM(), ctm_.size(), ctm_.begin());
    const std::array<double, 6> turned = pdfimage::transposedMatrix(ctm_.data());
    state->setCTM(turned[0], turned[1], turned[2], turned[3], turned[4], turned[5]);
    converter_.transposed_ = true;
}

woxIPSImageConverter::TransposedUse::~TransposedUse() {
    if (!state_) return;
    state_->setCTM(ctm_[0], ctm_[1], ctm_[2], ctm_[3], ctm_[4], ctm_[5]);
    converter_.transposed_ = false;
}

std::optional<woxBytes> woxIPSImageConverter::orientedBitmap(woxBytes dib, size_t paletteBytes, int planes,
                                                             int bitsPerPixel, int& dibWidth, int& dibHeight) const {
    if (!transposed_) return dib;
    std::optional<woxBytes> turned =
        pdfimage::transposedBitmap(dib, paletteBytes, dibWidth, dibHeight, planes, bitsPerPixel,
                                   pelsPerMetre(device_.getPageReference()->getResolution()));
    if (turned) std::swap(dibWidth, dibHeight);
    return turned;
}

bool woxIPSImageConverter::logsInfo() const {
    return device_.logsInfo();
}

// ---- Entry points

void woxIPSImageConverter::drawImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                                     GfxImageColorMap* colorMap, const int* maskColors, bool inlineImg, bool invert,
                                     bool isMask) {
    if (settings_.hasDevTestLevel(DevTestLevel::SkipPDFContent)) return;
    // A colour key is composited, at most in 32 bits.
    constexpr int kCompositeBits = 32;
    const TransposedUse use(*this, state, width, height,
                            maskColors ? kCompositeBits : layoutOf(colorMap, width).bitsPerPixel);
    if (maskColors && colorMap && !isMask) {
        // No output keeps the samples that a colour key names transparent, so the key masks the image as a mask of
        // opacities 0 and 1 would.
        drawComposited(state, ref, str, width, height, colorMap, false, nullptr, 0, 0, nullptr, CompositeGrid::Image,
                       "Unable to allocate image in woxIPSOutputDev::drawImage", maskColors);
        return;
    }
    const bool asInline = inlineImg && !settings_.isAFPOutputForcePDFImageAsPSEG();
    if (logsInfo()) logImage(state, ref, str, width, height, colorMap, maskColors, invert, isMask, inlineImg);
    // Before either road, so that a shared image too is left out rather than failed. Both roads drop an image off
    // the page before they allocate anything.
    const bool offPage = state && isOffPage(state->getCTM());
    if (!offPage && !admitsImage(ref, width, height, layoutOf(colorMap, width).rowBytes)) return;
    if (asInline)
        createAndAddImage(state, ref, str, width, height, colorMap, maskColors, invert, isMask);
    else
        createAndAddGlobalImage(state, ref, str, width, height, colorMap, maskColors, invert, isMask);
}

bool woxIPSImageConverter::admitsImage(Object* ref, int width, int height, uint64_t rowBytes) {
    woxPDFPage* page = device_.getPageReference();
    if (width < 1 || height < 1 || !page) return true;
    const std::string pageLabel = formatText("page %d", static_cast<int>(page->getParseId()));
    if (pdfimage::admitsBitmap(pdfimage::imageLabel(objectNumberOf(ref)), width, height, rowBytes, pageLabel.c_str()))
        return true;
    device_.countLeftOut();
    return false;
}

void woxIPSImageConverter::createAndAddImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                                             GfxImageColorMap* colorMap, const int* maskColors, bool invert,
                                             bool isMask) {
    if (!state || !str || (!colorMap && !isMask) || width < 1 || height < 1 || !device_.getPageReference()) return;
    if (isOffPage(state->getCTM())) return;
    auto image = createImageObject(state, ref, str, width, height, colorMap, maskColors, invert, isMask);
    if (image) addImageAsInlineToPage(std::move(image), state);
}

void woxIPSImageConverter::createAndAddGlobalImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                                                   GfxImageColorMap* colorMap, const int* maskColors, bool invert,
                                                   bool isMask) {
    if (!state || !str || (!colorMap && !isMask) || width < 1 || height < 1 || !device_.getPageReference()) return;
    const Placement placed = placementOf(state);
    placeSharedImage(
        state, ref, isMask,
        [&] { return createImageObject(state, ref, str, width, height, colorMap, maskColors, invert, isMask); },
        "Unable to allocate image in woxIPSOutputDev::createAndAddGlobalImage",
        reductionOf(layoutOf(colorMap, width), height, placed.presentedWidth, placed.presentedHeight));
}

std::string woxIPSImageConverter::registryKeyOf(int objectId) {
    if (objectId >= 0) return std::to_string(objectId);
    if (inlineImageCount_ > kInlineImageLimit - 1) throwMessage(ErrorId::TooManyInlineImages, kInlineImageLimit);
    char name[32];
    std::snprintf(name, sizeof name, "ILM%5d", inlineImageCount_++);
    return name;
}

void woxIPSImageConverter::placeSharedImage(GfxState* state, Object* ref, bool stencil,
                                            const std::function<std::unique_ptr<woxImageObject>()>& make,
                                            const char* failure, int reduction) {
    const int objectId = objectNumberOf(ref);
    // A transposed use shows other bitmap rows than an upright one of the same orientation, and a reduced bitmap
    // fewer than a use that needs more.
    const std::string key =
        registryKeyOf(objectId) + (transposed_ ? "T" : "") + (reduction > 1 ? "R" + std::to_string(reduction) : "");
    if (isOffPage(state->getCTM())) return;

    // A use that reaches left of or above the page shows a cut of the image, and one off the axes is drawn by the
    // renderer in its place: each is made for it alone.
    const Orientation wanted = orientationOf(state->getCTM());
    if ((reachesBeforeThePage(state->getCTM(), wanted) && !settings_.isAFPOutputForcePDFImageAsPSEG()) ||
        isOffTheAxes(state->getCTM())) {
        std::unique_ptr<woxImageObject> made = make();
        if (!made) throw failure;
        made->setObjectId(objectId);
        // Outputs know an image by this name, and the other uses of the image show other parts of it.
        made->setUniqueImgName(woxUtils::getUniqueImageId().c_str());
        addImageAsInlineToPage(std::move(made), state);
        return;
    }

    // One registered image serves every use with its orientation and stencil colour. A use that differs gets an
    // image of its own under the key with a running suffix; the first keeps the plain key.
    woxColorSpace space = woxColorSpace::RGB;
    unsigned long fill = 0;
    if (stencil) device_.getColorInfo(state, &space, &fill, true, false);
    const auto matches = [&](woxImageObject* image) {
        const bool sameColor = !stencil || (image->getFGColorSpace() == space &&
                                            static_cast<unsigned long>(image->getForeColor()) == fill);
        return image->getFlip() == wanted.flip && image->getIAxisRot() == axesOf(wanted.rotation).inlineAxis &&
               sameColor;
    };
    woxGlobalRes& registry = theResources();
    std::string useKey = key;
    woxImageObject* image = registry.getImage(useKey.c_str());
    for (int variant = 1; image && !matches(image); ++variant) {
        useKey = key + "_" + std::to_string(variant);
        image = registry.getImage(useKey.c_str());
    }
    if (!image) {
        std::unique_ptr<woxImageObject> made = make();
        if (!made) throw failure;
        made->setObjectId(objectId);
        made->setInline(false);
        made->setUniqueImgName(useKey.c_str());
        image = registry.addImage(std::move(made));
        device_.getPageReference()->setColorDepth(image->getColorDepth());
    }
    addImageAsRefToPage(image, state);
}

// ---- The image object

std::string woxIPSImageConverter::imageNameOf(Dict* dict, Object* ref) const {
    std::string name;
    if (settings_.getOPFileCreationMode() != FileCreationMode::DOC_MERGE) name = dictNameOf(dict);
    if (name.empty() && settings_.getOPFileCreationMode() != FileCreationMode::DOC_MERGE) {
        name = device_.getXObjectResourceName(ref);
    }
    if (name.empty()) name = woxUtils::getUniqueImageId();
    return name;
}

woxIPSImageConverter::Placement woxIPSImageConverter::placementOf(GfxState* state) {
    Placement placed;
    const double* ctm = state->getCTM();
    placed.orientation = orientationOf(ctm);
    getPosAndPresentationSize(ctm, placed.orientation.rotation, &placed.x, &placed.y, &placed.presentedWidth,
                              &placed.presentedHeight);
    device_.getColorInfo(state, &placed.space, &placed.fill, true, false);
    return placed;
}

std::unique_ptr<woxImageObject> woxIPSImageConverter::createImageObject(GfxState* state, Object* ref, Stream* str,
                                                                        int width, int height,
                                                                        GfxImageColorMap* colorMap,
                                                                        const int* maskColors, bool invert,
                                                                        bool isMask) {
    woxPDFPage* page = device_.getPageReference();
    if (!state || !str || (!colorMap && !isMask) || width < 1 || height < 1 || !page) return nullptr;
    Dict* dict = str->getDict();
    if (!dict) return nullptr;
    const int objectId = objectNumberOf(ref);
    const std::string name = imageNameOf(dict, ref);
    const std::string filter = filterNameOf(dict);
    const Placement placed = placementOf(state);

    const int factor = reductionOf(layoutOf(colorMap, width), height, placed.presentedWidth, placed.presentedHeight);
    const int keptWidth = reducedCount(width, factor), keptHeight = reducedCount(height, factor);
    std::optional<Bitmap> bitmap = newBitmap(layoutOf(colorMap, keptWidth), keptHeight, page->getResolution());
    if (!bitmap) return nullptr;
    if (factor > 1) {
        warnLineAndLog(LogFlag::General,
                       "Warning! PDF Page %d: Image %s of %d x %d pixels is drawn with %d x %d, as many as its place "
                       "on the page shows",
                       static_cast<int>(page->getParseId()), name.c_str(), width, height, keptWidth, keptHeight);
    }
    const Layout& layout = bitmap->layout;
    const int entries = static_cast<int>(layout.paletteBytes / 4);
    if (entries > 0) getColorTable(colorMap, bitmap->palette(), entries);
    bool complement = false;
    if (layout.kind == RowKind::Packed1) {
        if (!colorMap) stencilTable(bitmap->palette(), placed.space, placed.fill);
        const bool whiteFirst = !colorMap || !turnToWhiteFirst(bitmap->palette(), invert);
        complement = !whiteFirst || (isMask && !invert);
    }
    const Decoded decoded = decodeRows(str, objectId, colorMap, width, height, factor, *bitmap);
    if (layout.kind == RowKind::Packed1) finishOneBitRows(*bitmap, complement);
    if (decoded.partial && logsInfo()) {
        device_.getLogStreamReference()->logInfo(
            "Warning! PDF Page %d: Image %s: Incorrect image data found, decoded partially.",
            static_cast<int>(page->getParseId()), name.c_str());
    }
    if (decoded.partial) woxPDFContentLoss::noteLoss("image " + name + " decoded only in part, its data is damaged");
    writeDebugDIB(formatText("_p%d_O%d_", static_cast<int>(page->getParseId()), objectId) + safeForFileName(name),
                  bitmap->dib);

    // A stencil paints in the fill colour; an image of one bit inks in the colour of its own set bits.
    const bool ownInk = colorMap && layout.kind == RowKind::Packed1;
    const unsigned long fill = ownInk ? inkOf(bitmap->palette()) : placed.fill;
    int dibWidth = layout.width, dibHeight = height;
    std::optional<woxBytes> dib = orientedBitmap(std::move(bitmap->dib), layout.paletteBytes, layout.planes,
                                                 layout.bitsPerPixel, dibWidth, dibHeight);
    if (!dib) return nullptr;
    const ImageFields fields{name,
                             placed.orientation,
                             {0, 0},
                             placed.presentedWidth,
                             placed.presentedHeight,
                             dibWidth,
                             dibHeight,
                             layout.bitsPerPixel,
                             ownInk ? woxColorSpace::RGB : placed.space,
                             fill};
    auto image = newImageObject(fields, std::move(*dib));
    image->setMask(isMask);
    image->setInterpolated(pdfimage::interpolatesOf(dict));
    // Unlike a stencil, an image of one bit covers what lies beneath it with its white too.
    image->setPaintsWhite(ownInk);
    // The encoded samples are handed over only where they mean what the bitmap shows: at one bit an inverted decode
    // travels in the photometric value, at any other depth only the default decode array leaves them as they are.
    // Nor do they where the bitmap is turned over its diagonal.
    const bool samplesAsShown = !colorMap || layout.bitsPerPixel == 1 || hasDefaultDecode(colorMap);
    // Nor where the bitmap keeps fewer samples than they hold.
    passEncodedData(str, filter, width, height, invert, *image,
                    layout.kind != RowKind::Indexed8 && layout.kind != RowKind::RGB24 && samplesAsShown &&
                        !transposed_ && factor == 1);
    // The output description is left to the output's own preparation, which makes it together with its pixels: a
    // description without them would read as an image that has nothing to show.
    image->setPhotometric(decoded.photometric);
    if (maskColors) image->setMaskType(woxImageObject::MaskType::ColorKey);
    return image;
}

std::unique_ptr<woxImageObject> woxIPSImageConverter::newImageObject(const ImageFields& fields, woxBytes dib) {
    woxPDFPage* page = device_.getPageReference();
    const uint16_t resolution = page->getResolution();
    auto image = std::make_unique<woxImageObject>(settings_);
    image->setImgName(fields.name.c_str());
    image->setUniqueImgName(fields.name.c_str());
    image->setImageType(WOXIMG_IMGTYPE::Dib);
    image->setFlip(fields.orientation.flip);
    image->setAbsoluteXPos(fields.position.x);
    image->setAbsoluteYPos(fields.position.y);
    image->setSize(saturatingCast<long>(fields.presentedWidth), saturatingCast<long>(fields.presentedHeight));
    image->setImageBuffer(std::move(dib));
    image->setXUnitBase(0);
    image->setYUnitBase(0);
    image->setXUnit(static_cast<uint16_t>(resolution * 10));
    image->setYUnit(static_cast<uint16_t>(resolution * 10));
    image->setSizeType(2);
    image->setUnitBase(0);
    image->setXResol(static_cast<uint16_t>(resolution * 10));
    image->setYResol(static_cast<uint16_t>(resolution * 10));
    image->setXSize(static_cast<uint16_t>(fields.dibWidth));
    image->setYSize(static_cast<uint16_t>(fields.dibHeight));
    image->setUnitsPerInch(resolution);
    image->setXUnitsPerInch(resolution);
    image->setYUnitsPerInch(resolution);
    image->setRefCoordinateSystem(0);
    if (fields.bitsPerPixel == 1) {
        image->setFGColorSpace(fields.space);
        image->setForeColor(static_cast<long>(fields.fill));
    }
    page->setColorDepth(image->getColorDepth());
    image->setMappingOption(woxMappingOption::ScaleToFill);
    const AxisRotation axes = axesOf(fields.orientation.rotation);
    image->setIAxisRot(axes.inlineAxis);
    image->setBAxisRot(axes.baselineAxis);
    image->setRotation(static_cast<float>(axes.inlineAxis), woxGraphicObject::rotation::Clockwise);
    return image;
}

void woxIPSImageConverter::writeDebugDIB(const std::string& nameAfterInput, woxByteSpan dib) const {
    if (!settings_.isDevTest() || !settings_.getOutputFilePath()) return;
    const woxDocument* document = device_.document_;
    const char* input = document ? document->getInputFilename() : nullptr;
    const woxNullableText base = woxUtils::getFileNameOnly(input ? input : "", false);
    const std::string path =
        std::string(settings_.getOutputFilePath()) + (base.get() ? base.get() : "") + nameAfterInput + ".dib";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(dib.data(), 1, dib.size(), file);
        std::fclose(file);
    }
}

int woxIPSImageConverter::getColorTable(GfxImageColorMap* colorMap, _woxRGBQuad* table, int maxEntries) {
    if (!colorMap || !colorMap->getColorSpace() || !table) return -1;
    GfxColorSpace* space = colorMap->getColorSpace();
    const int mode = space->getMode();
    const int bits = colorMap->getBits();
    int components = 0;
    bool throughRGB = false;
    switch (mode) {
    case csDeviceGray:
    case csDeviceRGB:
    case csDeviceCMYK:
    case csICCBased:
    case csIndexed:
    case csSeparation: components = tableComponents(space, colorMap); break;
    default:
        // Any other space of one component is still looked up through the colour map, so that the table is never
        // left black.
        if (colorMap->getNumPixelComps() != 1) {
            if (logsInfo()) {
                device_.getLogStreamReference()->log("Warning! \"%s\" Colorspace not yet supported\n",
                                                     GfxColorSpace::getColorSpaceModeName(mode));
            }
            return -1;
        }
        components = 3;
        throughRGB = true;
        break;
    }
    if ((mode == csDeviceRGB && bits * colorMap->getNumPixelComps() == 24) ||
        (mode == csDeviceCMYK && bits * colorMap->getNumPixelComps() == 32)) {
        return 0;
    }
    const long limit = std::min<long>(maxEntries, bits >= 16 ? 256 : 1L << std::min(bits, 8));
    for (long index = 0; index < limit; ++index) {
        const auto sample = static_cast<unsigned char>(index);
        if (components == 1 && !throughRGB) {
            GfxGray gray;
            colorMap->getGray(&sample, &gray);
            table[index].blue = table[index].green = table[index].red = colToByte(gray);
        } else if (components == 3 || components == 4) {
            GfxRGB rgb;
            colorMap->getRGB(&sample, &rgb);
            table[index].red = colToByte(rgb.r);
            table[index].green = colToByte(rgb.g);
            table[index].blue = colToByte(rgb.b);
        }
    }
    return 0;
}

void woxIPSImageConverter::logImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                                    GfxImageColorMap* colorMap, const int* maskColors, bool invert, bool isMask,
                                    bool inlineImg) {
    woxLogStream* log = device_.getLogStreamReference();
    if (!log) return;
    if (!str) {
        log->log("    Warning! Datastream is null, unable to extract image details");
        return;
    }
    Dict* dict = str->getDict();
    if (!dict) {
        log->log("    Warning! Image dictionary is null, unable to extract image details");
        return;
    }
    const std::string name = dictNameOf(dict);
    const std::string filter = filterNameOf(dict);
    int bits = 1, comps = 1;
    if (colorMap) {
        bits = colorMap->getBits();
        comps = colorMap->getNumPixelComps();
    } else {
        log->log("    Warning! Color map table is null\r\n");
    }
    if (!state) {
        log->log("    Warning! GFX state is null, unable to extract image details");
        return;
    }
    const double* ctm = state->getCTM();
    const Orientation orientation = orientationOf(ctm);
    double x = 0, y = 0;
    float presentedWidth = 0, presentedHeight = 0;
    getPosAndPresentationSize(ctm, orientation.rotation, &x, &y, &presentedWidth, &presentedHeight);
    int leftTrim = 0, topTrim = 0;
    findImageTrimValues(width, height, static_cast<float>(x), static_cast<float>(y), presentedWidth, presentedHeight,
                        &leftTrim, &topTrim);

    log->log("  @(%.2f, %.2f)Img(%s), ", ctm[4], ctm[5], name.empty() ? "null" : name.c_str());
    const int objectId = objectNumberOf(ref);
    if (objectId >= 0)
        log->log("OID=%d, F=%s", objectId, filter.c_str());
    else
        log->log("F=%s", filter.c_str());
    log->log(", W=%d, H=%d, PW=%.2f, PH=%.2f", width, height, presentedWidth, presentedHeight);
    log->log(", BPC=%d, CPP=%d, BPP=%d", bits, comps, bits * comps);
    if (orientation.rotation > 0) log->log(", Rot=%d", orientation.rotation);
    if (invert) log->log(", Inv");
    if (isMask) log->log(", Mask");
    if (inlineImg) log->log(", Inline");
    if (leftTrim > 0) log->log(", LeftTrim=%d", leftTrim);
    if (topTrim > 0) log->log(", TopTrim=%d", topTrim);
    if (maskColors) log->log(", ColorKeyMask=Y");
    log->log("\r\n");
}

// ---- Placement

void woxIPSImageConverter::getPosAndPresentationSize(const double* ctm, int rotation, double* x, double* y,
                                                     float* width, float* height) const {
    const double a = ctm[0], b = ctm[1], c = ctm[2], d = ctm[3], e = ctm[4], f = ctm[5];
    const double cx = c + e, cy = d + f;
    double p = 0, q = 0;
    if (std::fabs(b) > std::fabs(a)) {
        p = -b;
        q = -c + a * d / b;
    } else {
        p = a;
        q = -d + b * c / a;
    }
    const auto extent = [](double from, double by) {
        double first = 0, last = 0;
        if (by >= 0) {
            first = std::floor(from - 0.01);
            last = std::floor(from + by + 0.01);
        } else {
            first = std::floor(from + 0.01);
            last = std::floor(from + by - 0.01);
        }
        return std::fabs(last - first) + 1;
    };
    const double w = extent(cx, p), h = extent(cy, q);
    *width = static_cast<float>(w);
    *height = static_cast<float>(h);
    int mirror = 0;
    if (p < 0) mirror = 2;
    if (q < 0) mirror = 1;
    switch (rotation) {
    case 180:
        *x = e;
        *y = f + h;
        break;
    case 90:
        *x = e + h;
        *y = f;
        break;
    case 270:
        *x = e - h;
        *y = f;
        break;
    default:
        *x = mirror == 2 ? e - w : e;
        *y = mirror == 1 ? f : f - h;
        break;
    }
    if (const woxPDFPage* page = device_.getPageReference()) {
        const tagSIZE size = page->getSize();
        if (*x >= 0 && *x > size.cx) *x = static_cast<double>(size.cx);
        if (*y >= 0 && *y > size.cy) *y = static_cast<double>(size.cy);
    }
}

void woxIPSImageConverter::findImageTrimValues(int imageWidth, int imageHeight, float x, float y, float width,
                                               float height, int* leftTrim, int* topTrim) {
    int left = 0, top = 0;
    if (saturatingCast<int>(x) < 0 && width > 0) {
        left = saturatingCast<int>(woxUtils::round(static_cast<float>(imageWidth * std::fabs(x) / width)));
    }
    if (saturatingCast<int>(y) < 0 && height > 0) {
        top = saturatingCast<int>(woxUtils::round(static_cast<float>(imageHeight * std::fabs(y) / height)));
    }
    if ((left != 0 || top != 0) && left < imageWidth && top < imageHeight) {
        *leftTrim = left;
        *topTrim = top;
    }
}

bool woxIPSImageConverter::reachesBeforeThePage(const double* ctm, const Orientation& orientation) const {
    if (orientation.rotation != 0 || orientation.flip != woxImgFlip::None) return false;
    double x = 0, y = 0;
    float width = 0, height = 0;
    getPosAndPresentationSize(ctm, orientation.rotation, &x, &y, &width, &height);
    return saturatingCast<int>(x) < 0 || saturatingCast<int>(y) < 0;
}

bool woxIPSImageConverter::isOffPage(const double* ctm) const {
    const woxPDFPage* pdfPage = device_.getPageReference();
    if (!pdfPage) return false;
    const double xs[4] = {ctm[4], ctm[0] + ctm[4], ctm[2] + ctm[4], ctm[0] + ctm[2] + ctm[4]};
    const double ys[4] = {ctm[5], ctm[1] + ctm[5], ctm[3] + ctm[5], ctm[1] + ctm[3] + ctm[5]};
    const tagSIZE page = pdfPage->getSize();
    return *std::max_element(xs, xs + 4) <= 0 || *std::max_element(ys, ys + 4) <= 0 ||
           *std::min_element(xs, xs + 4) >= static_cast<double>(page.cx) ||
           *std::min_element(ys, ys + 4) >= static_cast<double>(page.cy);
}

void woxIPSImageConverter::addImageAsInlineToPage(std::unique_ptr<woxImageObject> image, GfxState* state) {
    woxPDFPage* page = device_.getPageReference();
    if (!image || !state || !page) return;
    double x = 0, y = 0;
    float width = 0, height = 0;
    getPosAndPresentationSize(state->getCTM(), image->getIAxisRot(), &x, &y, &width, &height);
    const int ix = saturatingCast<int>(x), iy = saturatingCast<int>(y);
    image->setAbsoluteXPos(static_cast<float>(std::max(ix, 0)));
    image->setAbsoluteYPos(static_cast<float>(std::max(iy, 0)));
    image->setSize(saturatingCast<long>(width), saturatingCast<long>(height));
    if (ix < 0 || iy < 0) {
        const Trims trims = trimsOf(*image, x, y, width, height);
        image->setLeftTrim(trims.left);
        image->setTopTrim(trims.top);
        if (trims.left > 0 || trims.top > 0) cropToTrims(*image);
    }
    markWhenTurnedOffTheAxes(*image, state->getCTM());
    page->addObject(std::move(image));
    noteImageInClip();
}

// Only the AFP output cuts the trims off an image, and every other output would show the whole image from the edge
// of the page on. An upright image is therefore cut here, once for all outputs; its stored bytes show what was cut
// off and go. A turned or mirrored one keeps its trims.
void woxIPSImageConverter::cropToTrims(woxImageObject& image) {
    if (image.getIAxisRot() != 0 || image.getFlip() != woxImgFlip::None) return;
    const _woxImgInfo* info = image.getIPImgInfo();
    if (!info) return;
    woxImgDIBPtr cropped = image.cropImage(info, image.getImageBuffer(), image.getColorTable());
    if (!cropped) return;
    image.setXSize(static_cast<uint16_t>(cropped->width()));
    image.setYSize(static_cast<uint16_t>(cropped->height()));
    const woxByteSpan block = cropped->block();
    image.setImageBuffer(woxBytes(block.begin(), block.end()));
    image.setIPImgInfo(nullptr);
    image.setCompressedData({});
    image.setCompressedDataInfo(nullptr);
    image.setLeftTrim(0);
    image.setTopTrim(0);
}

void woxIPSImageConverter::addImageAsRefToPage(woxImageObject* image, GfxState* state) {
    woxPDFPage* page = device_.getPageReference();
    if (!image || !state || !page) return;
    const uint16_t resolution = page->getResolution();
    double x = 0, y = 0;
    float width = 0, height = 0;
    getPosAndPresentationSize(state->getCTM(), image->getIAxisRot(), &x, &y, &width, &height);
    auto reference = std::make_unique<woxReferenceObject>();
    reference->setObject(image);
    reference->setIncludePos(std::max(static_cast<float>(x), 0.0f), std::max(static_cast<float>(y), 0.0f));
    reference->setUnitsPerInch(resolution);
    reference->setIAxisRot(image->getIAxisRot());
    reference->setBAxisRot(image->getBAxisRot());
    reference->setRotation(image->getRotation(), woxGraphicObject::rotation::Clockwise);
    reference->setObjectSize({width, height});
    reference->setPresentationMedia(woxGraphicObject::MediaType::Page);
    if (saturatingCast<int>(x) < 0 || saturatingCast<int>(y) < 0) {
        const Trims trims = trimsOf(*image, x, y, width, height);
        reference->setLeftTrim(trims.left);
        reference->setTopTrim(trims.top);
    }
    page->addObject(std::move(reference));
    noteImageInClip();
}

void woxIPSImageConverter::noteImageInClip() {
    clip_.drewInsideClip(ControlFlag::OnlyText);
}
