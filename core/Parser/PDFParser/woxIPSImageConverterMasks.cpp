// Images that come with a second image masking them, or with a colour key. The model has no transparency for PDF
// images: a soft mask, or an explicit stencil mask or a colour key taken as a soft mask of opacities 0 and 1, is
// composited at once over white paper, and the opaque result becomes an ordinary bitmap image.

#include "core/Parser/PDFParser/woxIPSImageConverter.h"

#include <Array.h>
#include <Dict.h>
#include <GfxState.h>
#include <Object.h>
#include <Stream.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "core/Base/woxColorSpace.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/Parser/PDFParser/woxIPSOutputDev.h"
#include "core/Parser/PDFParser/woxPDFContentLoss.h"
#include "core/Parser/PDFParser/woxPDFImageFacts.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxText.h"
#include "pdfext/woxFilterStream.h"
#include "pdfext/woxImageDecoderRoute.h"

namespace {

using pdfimage::dictNameOf;
using pdfimage::filterNameOf;
using pdfimage::kHeaderBytes;

constexpr int kWhite = 255;

/// The raster a composite is made in, chosen by the image's samples.
enum class Raster { Mono1, Mono8, RGB8, CMYK8 };

struct RasterLayout {
    Raster raster;
    int bitsPerPixel;
    int planes;
    int paletteEntries;
    int bytesPerPixel;  ///< Of the composite before it is packed; 1 for both grey rasters.
};

// Grey samples stay grey and CMYK stays CMYK. Samples that a palette would have to colour (indexed and separation
// spaces) and every other arrangement are composited in RGB, so that the colour map is applied exactly once.
RasterLayout layoutFor(GfxImageColorMap* colorMap) {
    const int bits = colorMap->getBits();
    const int comps = colorMap->getNumPixelComps();
    const GfxColorSpaceMode mode = colorMap->getColorSpace()->getMode();
    const bool palette = mode == csIndexed || mode == csSeparation;
    if (!palette && comps == 1 && bits == 1) return {Raster::Mono1, 1, 1, 2, 1};
    if (!palette && comps == 1 && bits == 8) return {Raster::Mono8, 8, 1, 256, 1};
    if (!palette && comps == 4 && bits == 8 && mode != csDeviceN) return {Raster::CMYK8, 32, 4, 0, 4};
    return {Raster::RGB8, 24, 3, 0, 3};
}

/// The bits of a pixel of the composite of an image of the colour map, which may be missing.
int compositeBits(GfxImageColorMap* colorMap) {
    constexpr int kWidest = 32;
    return colorMap && colorMap->getColorSpace() ? layoutFor(colorMap).bitsPerPixel : kWidest;
}

/// The bytes of a composite row: one bit per pixel at Mono1, whole pixels otherwise.
size_t compositeRowBytes(const RasterLayout& layout, int width) {
    const auto w = static_cast<size_t>(width);
    return layout.raster == Raster::Mono1 ? (w + 7) / 8 : w * static_cast<size_t>(layout.bytesPerPixel);
}

/// Sample values that the colour map tells apart: 16-bit samples arrive as their high byte.
int sampleValues(GfxImageColorMap* colorMap) {
    return colorMap->getBits() >= 8 ? 256 : 1 << colorMap->getBits();
}

/// What the blend mode makes of a source component over white paper, in additive terms (255 is white). Over white
/// every separable mode reduces to a function of the source alone; the non-separable ones are handled apart.
std::array<uint8_t, 256> blendOverWhite(GfxBlendMode mode) {
    std::array<uint8_t, 256> table{};
    for (int s = 0; s < 256; ++s) {
        int result = s;
        switch (mode) {
        case gfxBlendScreen:
        case gfxBlendOverlay:
        case gfxBlendLighten:
        case gfxBlendColorDodge:
        case gfxBlendColorBurn:
        case gfxBlendSoftLight:
        case gfxBlendHue:
        case gfxBlendSaturation:
        case gfxBlendColor: result = kWhite; break;
        case gfxBlendHardLight: result = s <= 127 ? std::min(2 * s, kWhite) : kWhite; break;
        case gfxBlendDifference:
        case gfxBlendExclusion: result = kWhite - s; break;
        default: break;
        }
        table[static_cast<size_t>(s)] = static_cast<uint8_t>(result);
    }
    return table;
}

/// Passes the samples of an image on and counts them: the library's rows come padded where the data breaks off.
class CountedStream : public woxFilterStream {
public:
    explicit CountedStream(Stream* below) : woxFilterStream(below) {}

    /// Whether fewer bytes came than `rows` rows of `width` samples need.
    bool cameShort(int rows, int width, GfxImageColorMap* colorMap) const {
        const auto rowBytes = pdfimage::sampleRowBytes(width, colorMap->getBits() * colorMap->getNumPixelComps());
        return count_ < static_cast<uint64_t>(rows) * rowBytes;
    }

    StreamKind getKind() const override { return below_->getKind(); }
    void reset() override { below_->reset(); }
    int getChar() override {
        const int c = below_->getChar();
        if (c != EOF) ++count_;
        return c;
    }
    int lookChar() override { return below_->lookChar(); }
    GooString* getPSFilter(int, const char*) override { return nullptr; }

private:
    bool hasGetChars() override { return true; }
    int getChars(int nChars, unsigned char* buffer) override {
        const int got = below_->doGetChars(nChars, buffer);
        if (got > 0) count_ += static_cast<uint64_t>(got);
        return got;
    }

    uint64_t count_ = 0;
};

/// The rows of a soft mask as grey levels, stretched to the image's size by the nearest mask sample.
class MaskRows {
public:
    MaskRows(Stream* mask, int maskWidth, int maskHeight, GfxImageColorMap* colorMap, int width, int height)
        : width_(width), height_(height), row_(static_cast<size_t>(width), kWhite) {
        if (!mask || !colorMap || maskWidth < 1 || maskHeight < 1) return;
        maskWidth_ = maskWidth;
        maskHeight_ = maskHeight;
        const int values = sampleValues(colorMap);
        for (int v = 0; v < values; ++v) {
            const auto sample = static_cast<unsigned char>(v);
            GfxGray gray;
            colorMap->getGray(&sample, &gray);
            lookup_[static_cast<size_t>(v)] = colToByte(gray);
        }
        colorMap_ = colorMap;
        counted_ = std::make_unique<CountedStream>(mask);
        stream_ =
            std::make_unique<ImageStream>(counted_.get(), maskWidth, colorMap->getNumPixelComps(), colorMap->getBits());
        stream_->reset();
    }
    ~MaskRows() {
        if (stream_) stream_->close();
    }
    MaskRows(const MaskRows&) = delete;
    MaskRows& operator=(const MaskRows&) = delete;

    /// The mask over image row y; rows are asked for in order.
    const uint8_t* row(int y) {
        if (!stream_) return row_.data();
        const int wanted = static_cast<int>(static_cast<int64_t>(y) * maskHeight_ / height_);
        while (read_ <= wanted) {
            const unsigned char* samples = stream_->getLine();
            ++read_;
            if (read_ <= wanted) continue;
            for (int x = 0; x < width_; ++x) {
                const auto mx = static_cast<size_t>(static_cast<int64_t>(x) * maskWidth_ / width_);
                row_[static_cast<size_t>(x)] = samples ? lookup_[samples[mx]] : 0;
            }
        }
        return row_.data();
    }

    /// Whether the rows read so far came short of data.
    bool cameShort() const { return counted_ && counted_->cameShort(read_, maskWidth_, colorMap_); }

private:
    int width_, height_;
    int maskWidth_ = 0, maskHeight_ = 0;
    int read_ = 0;
    std::vector<uint8_t> row_;
    std::array<uint8_t, 256> lookup_{};
    GfxImageColorMap* colorMap_ = nullptr;
    std::unique_ptr<CountedStream> counted_;
    std::unique_ptr<ImageStream> stream_;
};

/// The image's colours of one row in the raster's terms: grey, RGB, or CMYK bytes.
class ImageColours {
public:
    ImageColours(GfxImageColorMap* colorMap, Raster raster) : colorMap_(colorMap), raster_(raster) {
        // One-component images are looked up once per sample value.
        if (colorMap->getNumPixelComps() != 1) return;
        const int values = sampleValues(colorMap);
        const size_t size = bytesPerPixel();
        lookup_.resize(static_cast<size_t>(values) * size);
        for (int v = 0; v < values; ++v) {
            const auto sample = static_cast<unsigned char>(v);
            convert(&sample, lookup_.data() + static_cast<size_t>(v) * size);
        }
    }

    size_t bytesPerPixel() const {
        switch (raster_) {
        case Raster::RGB8: return 3;
        case Raster::CMYK8: return 4;
        default: return 1;
        }
    }

    void row(const unsigned char* samples, int width, uint8_t* out) const {
        const size_t size = bytesPerPixel();
        if (!lookup_.empty()) {
            for (int x = 0; x < width; ++x) {
                std::memcpy(out + static_cast<size_t>(x) * size, lookup_.data() + samples[x] * size, size);
            }
            return;
        }
        const int comps = colorMap_->getNumPixelComps();
        for (int x = 0; x < width; ++x) convert(samples + static_cast<size_t>(x) * comps, out + x * size);
    }

private:
    void convert(const unsigned char* sample, uint8_t* out) const {
        switch (raster_) {
        case Raster::RGB8: {
            GfxRGB rgb;
            colorMap_->getRGB(sample, &rgb);
            out[0] = colToByte(rgb.r);
            out[1] = colToByte(rgb.g);
            out[2] = colToByte(rgb.b);
            return;
        }
        case Raster::CMYK8: {
            GfxCMYK cmyk;
            colorMap_->getCMYK(sample, &cmyk);
            out[0] = colToByte(cmyk.c);
            out[1] = colToByte(cmyk.m);
            out[2] = colToByte(cmyk.y);
            out[3] = colToByte(cmyk.k);
            return;
        }
        default: {
            GfxGray gray;
            colorMap_->getGray(sample, &gray);
            out[0] = colToByte(gray);
            return;
        }
        }
    }

    GfxImageColorMap* colorMap_;
    Raster raster_;
    std::vector<uint8_t> lookup_;
};

/// How one pixel of the image lands on the paper.
struct Compositor {
    Raster raster;
    GfxBlendMode mode;
    std::array<uint8_t, 256> blend;
    int opacity;  ///< 0 to 255

    /// Blends the pixel in place, `alpha` from the mask.
    void apply(uint8_t* pixel, int alpha) const {
        const int a = alpha * opacity;  // up to 255 * 255
        if (raster == Raster::CMYK8) {
            // Paper is no ink; the blend works on the additive values.
            for (int i = 0; i < 4; ++i) pixel[i] = mix(0, kWhite - blend[kWhite - pixel[i]], a);
            return;
        }
        if (mode == gfxBlendLuminosity && raster == Raster::RGB8) {
            const auto luminosity = static_cast<int>(std::lround(0.3 * pixel[0] + 0.59 * pixel[1] + 0.11 * pixel[2]));
            pixel[0] = pixel[1] = pixel[2] = static_cast<uint8_t>(std::clamp(luminosity, 0, kWhite));
        }
        const int count = raster == Raster::RGB8 ? 3 : 1;
        for (int i = 0; i < count; ++i) pixel[i] = mix(kWhite, blend[pixel[i]], a);
    }

    static uint8_t mix(int paper, int colour, int a) {
        constexpr int kFull = 255 * 255;
        return static_cast<uint8_t>((paper * (kFull - a) + colour * a + kFull / 2) / kFull);
    }
};

/// A 4 x 4 ordered dither, so that the grey levels of a composite survive in a one-bit raster.
constexpr uint8_t kDither[4][4] = {{8, 136, 40, 168}, {200, 72, 232, 104}, {56, 184, 24, 152}, {248, 120, 216, 88}};

/// Packs a grey row into bits, 1 for black, the pad bits white.
void packMono(const uint8_t* grey, int width, int y, uint8_t* out) {
    std::memset(out, 0, static_cast<size_t>(width + 7) / 8);
    for (int x = 0; x < width; ++x) {
        if (grey[x] <= kDither[y % 4][x % 4]) out[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
}

const char* colorSpaceModeName(int mode) {
    static constexpr const char* kNames[] = {"Gray", "CalGray", "RGB",      "CalRGB",  "CMYK",   "CIELab",
                                             "ICC",  "Indexed", "Seperate", "DeviceN", "Pattern"};
    return mode >= 0 && mode < static_cast<int>(std::size(kNames)) ? kNames[mode] : "";
}

/// The samples that a colour key names: those whose every component lies within the key's range for it.
class ColourKey {
public:
    /// No key where `ranges` is null: every sample is opaque.
    ColourKey(const int* ranges, GfxImageColorMap* colorMap) {
        if (!ranges) return;
        comps_ = colorMap->getNumPixelComps();
        // 16-bit samples arrive as their high byte; the key's values are of the full samples.
        const int shift = colorMap->getBits() > 8 ? colorMap->getBits() - 8 : 0;
        for (int i = 0; i < 2 * comps_; ++i) ranges_[static_cast<size_t>(i)] = ranges[i] >> shift;
    }

    /// The opacity of each of the `width` samples of a row: 0 where the key names it, 255 elsewhere.
    void row(const unsigned char* samples, int width, uint8_t* opacities) const {
        if (comps_ == 0) {
            std::fill(opacities, opacities + width, kWhite);
            return;
        }
        for (int x = 0; x < width; ++x) {
            const unsigned char* sample = samples + static_cast<size_t>(x) * comps_;
            bool named = true;
            for (int i = 0; i < comps_ && named; ++i) {
                named = sample[i] >= ranges_[static_cast<size_t>(2 * i)] &&
                        sample[i] <= ranges_[static_cast<size_t>(2 * i + 1)];
            }
            opacities[x] = named ? 0 : kWhite;
        }
    }

private:
    int comps_ = 0;
    std::array<int, 2 * gfxColorMaxComps> ranges_{};
};

/// Composites an image with its soft mask, or its colour key, over white paper, row by row.
class Composite {
public:
    Composite(GfxState* state, GfxImageColorMap* colorMap, int width, const int* colorKey)
        : layout_(layoutFor(colorMap)),
          colours_(colorMap, layout_.raster),
          key_(colorKey, colorMap),
          compositor_{layout_.raster, state->getBlendMode(), blendOverWhite(state->getBlendMode()),
                      std::clamp(static_cast<int>(std::lround(state->getFillOpacity() * 255)), 0, 255)},
          width_(width) {}

    const RasterLayout& layout() const { return layout_; }
    /// The width that the bitmap states: the image's own, also where one-bit rows end inside a byte.
    int dibWidth() const { return width_; }
    size_t rowBytes() const { return compositeRowBytes(layout_, width_); }
    size_t paletteBytes() const { return static_cast<size_t>(layout_.paletteEntries) * 4; }

    /// Fills `height` rows from an image of `imageWidth` by `imageHeight` samples, stretched over the composite by
    /// the nearest sample; `maskLevels`, where given, gets the mask's grey level of each pixel.
    void fill(ImageStream& image, int imageWidth, int imageHeight, MaskRows& mask, int height, uint8_t* rows,
              uint8_t* maskLevels) const {
        const size_t pixelBytes = colours_.bytesPerPixel();
        woxBytes source(static_cast<size_t>(imageWidth) * pixelBytes);
        woxBytes composite(static_cast<size_t>(width_) * pixelBytes);
        woxBytes keyed(static_cast<size_t>(imageWidth), kWhite);
        woxBytes alpha(static_cast<size_t>(width_));
        int read = 0;
        for (int row = 0; row < height; ++row) {
            const int wanted = static_cast<int>(static_cast<int64_t>(row) * imageHeight / height);
            while (read <= wanted) {
                const unsigned char* samples = image.getLine();
                if (++read <= wanted) continue;
                if (samples) {
                    colours_.row(samples, imageWidth, source.data());
                    key_.row(samples, imageWidth, keyed.data());
                } else {
                    std::fill(source.begin(), source.end(), layout_.raster == Raster::CMYK8 ? 0 : kWhite);
                    std::fill(keyed.begin(), keyed.end(), kWhite);
                }
            }
            const uint8_t* masked = mask.row(row);
            if (imageWidth == width_) {
                std::copy(source.begin(), source.end(), composite.begin());
                for (int col = 0; col < width_; ++col) alpha[col] = std::min(masked[col], keyed[col]);
            } else {
                for (int col = 0; col < width_; ++col) {
                    const auto from = static_cast<size_t>(static_cast<int64_t>(col) * imageWidth / width_);
                    std::memcpy(composite.data() + col * pixelBytes, source.data() + from * pixelBytes, pixelBytes);
                    alpha[col] = std::min(masked[col], keyed[from]);
                }
            }
            for (int col = 0; col < width_; ++col) compositor_.apply(composite.data() + col * pixelBytes, alpha[col]);
            uint8_t* out = rows + rowBytes() * static_cast<size_t>(row);
            if (layout_.raster == Raster::Mono1)
                packMono(composite.data(), width_, row, out);
            else
                std::memcpy(out, composite.data(), rowBytes());
            if (maskLevels) std::memcpy(maskLevels + static_cast<size_t>(row) * width_, alpha.data(), width_);
        }
    }

private:
    RasterLayout layout_;
    ImageColours colours_;
    ColourKey key_;
    Compositor compositor_;
    int width_;
};

/// The composite's bitmap with its grey palette; nothing when its size is beyond the bound.
std::optional<woxBytes> compositeBitmap(const Composite& composite, int height, uint16_t resolution) {
    const RasterLayout& layout = composite.layout();
    const std::optional<uint64_t> boundedRows = boundedBitmapBytes(composite.rowBytes(), height);
    if (!boundedRows) return std::nullopt;
    const auto rowsBytes = static_cast<size_t>(*boundedRows);
    woxBytes dib(kHeaderBytes + composite.paletteBytes() + rowsBytes, 0);
    pdfimage::writeHeader(dib.data(), composite.dibWidth(), height, layout.planes, layout.bitsPerPixel, rowsBytes,
                          pdfimage::pelsPerMetre(resolution));
    // A plain grey palette: the composite holds grey levels, and one bit is white (0) or black (1).
    auto* palette = reinterpret_cast<_woxRGBQuad*>(dib.data() + kHeaderBytes);
    for (int i = 0; i < layout.paletteEntries; ++i) {
        const auto level = static_cast<uint8_t>(layout.raster == Raster::Mono1 ? kWhite * (1 - i) : i);
        palette[i] = {level, level, level, 0};
    }
    return dib;
}

}  // namespace

// ---- Soft and explicit masks

void woxIPSImageConverter::drawSoftMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                                               GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr,
                                               int maskWidth, int maskHeight, GfxImageColorMap* maskColorMap) {
    const TransposedUse use(*this, state, width, height, compositeBits(colorMap));
    drawComposited(state, ref, str, width, height, colorMap, interpolate, maskStr, maskWidth, maskHeight, maskColorMap,
                   CompositeGrid::Image, "Unable to allocate image in woxIPSOutputDev::drawSoftMaskedImage");
}

void woxIPSImageConverter::drawMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                                           GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr, int maskWidth,
                                           int maskHeight, bool maskInvert) {
    // The composite is made on the finer grid.
    const TransposedUse use(*this, state, maskStr ? std::max(width, maskWidth) : width,
                            maskStr ? std::max(height, maskHeight) : height, compositeBits(colorMap));
    // A stencil sample of 0 marks where the image is painted, unless the mask's decode array turns it round.
    Object decode(new Array(nullptr));
    decode.arrayAdd(Object(maskInvert ? 0 : 1));
    decode.arrayAdd(Object(maskInvert ? 1 : 0));
    GfxImageColorMap opacity(1, &decode, new GfxDeviceGrayColorSpace());
    if (!opacity.isOk()) return;
    drawComposited(state, ref, str, width, height, colorMap, interpolate, maskStr, maskWidth, maskHeight, &opacity,
                   CompositeGrid::Finer, "Unable to allocate image in woxIPSOutputDev::drawMaskedImage");
}

void woxIPSImageConverter::drawComposited(GfxState* state, Object* ref, Stream* str, int width, int height,
                                          GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr, int maskWidth,
                                          int maskHeight, GfxImageColorMap* maskColorMap, CompositeGrid grid,
                                          const char* failure, const int* colorKey) {
    if (!device_.getPageReference() || !state || !str || width < 1 || height < 1) return;
    const bool invert = pdfimage::isInvertedDecode(colorMap);
    if (logsInfo()) {
        logImage(state, ref, str, width, height, colorMap, colorKey, invert, false, false);
        if (!colorKey) logSoftMaskImage(state, str, maskStr, maskWidth, maskHeight, maskColorMap);
    }
    // The composite is held whole; the mask is read row by row, but every one of its samples is decoded. An image
    // off the page is dropped below before anything is allocated.
    if (!isOffPage(state->getCTM())) {
        const bool finer = grid == CompositeGrid::Finer && maskStr;
        const int compositeWidth = finer ? std::max(width, maskWidth) : width;
        const int compositeHeight = finer ? std::max(height, maskHeight) : height;
        if (colorMap && colorMap->getColorSpace() &&
            !admitsImage(ref, compositeWidth, compositeHeight,
                         compositeRowBytes(layoutFor(colorMap), compositeWidth))) {
            return;
        }
        const int maskBits = maskColorMap ? maskColorMap->getBits() * maskColorMap->getNumPixelComps() : 0;
        if (maskStr && !admitsImage(ref, maskWidth, maskHeight, pdfimage::sampleRowBytes(maskWidth, maskBits))) return;
    }
    const auto make = [&] {
        std::unique_ptr<woxImageObject> image =
            createImageHavingSM(state, ref, str, width, height, colorMap, invert, maskStr, maskWidth, maskHeight,
                                maskColorMap, interpolate, grid, colorKey);
        if (image) image->setMaskType(woxImageObject::MaskType::Soft);
        return image;
    };
    if (!settings_.isAFPOutputForcePDFImageAsPSEG()) {
        // Composited for this use alone, so never shared.
        if (isOffPage(state->getCTM())) return;
        if (std::unique_ptr<woxImageObject> image = make()) addImageAsInlineToPage(std::move(image), state);
        return;
    }
    placeSharedImage(state, ref, false, make, failure);
}

std::unique_ptr<woxImageObject> woxIPSImageConverter::createImageHavingSM(
    GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap, bool invert,
    Stream* maskStr, int maskWidth, int maskHeight, GfxImageColorMap* maskColorMap, bool /*interpolate*/,
    CompositeGrid grid, const int* colorKey) {
    woxPDFPage* page = device_.getPageReference();
    if (!state || !str || !colorMap || !colorMap->getColorSpace() || width < 1 || height < 1 || !page) return nullptr;
    Dict* dict = str->getDict();
    if (!dict) return nullptr;
    const int objectId = pdfimage::objectNumberOf(ref);
    std::string name = dictNameOf(dict);
    if (name.empty()) name = woxUtils::getUniqueImageId();
    const std::string filter = filterNameOf(dict);
    const Placement placed = placementOf(state);

    const bool finer = grid == CompositeGrid::Finer && maskStr && maskWidth > 0 && maskHeight > 0;
    const int compositeWidth = finer ? std::max(width, maskWidth) : width;
    const int compositeHeight = finer ? std::max(height, maskHeight) : height;
    const Composite composite(state, colorMap, compositeWidth, colorKey);
    std::optional<woxBytes> dib = compositeBitmap(composite, compositeHeight, page->getResolution());
    if (!dib) return nullptr;
    // The mask's dump holds a byte for each pixel, which a one-bit composite may not afford.
    const bool devTest = settings_.isDevTest() && boundedBitmapBytes(compositeWidth, compositeHeight);
    woxBytes maskLevels(devTest ? static_cast<size_t>(compositeWidth) * compositeHeight : 0);
    {
        MaskRows mask(maskStr, maskWidth, maskHeight, maskColorMap, compositeWidth, compositeHeight);
        std::unique_ptr<Stream> routed =
            routeImageDecoder(str, objectId < 0, objectId, pdfimage::sampleBytes(width, height, colorMap));
        CountedStream samples(routed ? routed.get() : str);
        ImageStream image(&samples, width, colorMap->getNumPixelComps(), colorMap->getBits());
        image.reset();
        composite.fill(image, width, height, mask, compositeHeight,
                       dib->data() + kHeaderBytes + composite.paletteBytes(), devTest ? maskLevels.data() : nullptr);
        image.close();
        if (samples.cameShort(height, width, colorMap)) tellPartial(ref, name, false);
        if (mask.cameShort()) tellPartial(ref, name, true);
    }
    const std::string dumpName =
        formatText("_p%d_%d_O", static_cast<int>(page->getParseId()), objectId) + pdfimage::safeForFileName(name);
    if (devTest) writeMaskDump(dumpName + "_mask", compositeWidth, compositeHeight, maskLevels);
    writeDebugDIB(dumpName, *dib);

    const RasterLayout& layout = composite.layout();
    int dibWidth = composite.dibWidth(), dibHeight = compositeHeight;
    std::optional<woxBytes> oriented = orientedBitmap(std::move(*dib), composite.paletteBytes(), layout.planes,
                                                      layout.bitsPerPixel, dibWidth, dibHeight);
    if (!oriented) return nullptr;
    const _woxFloatPoint position{static_cast<float>(std::max(saturatingCast<int>(placed.x), 0)),
                                  static_cast<float>(std::max(saturatingCast<int>(placed.y), 0))};
    const ImageFields fields{name, placed.orientation, position, placed.presentedWidth, placed.presentedHeight,
                             dibWidth, dibHeight, layout.bitsPerPixel,
                             // A one-bit composite inks in black, whatever colour the state would fill with.
                             woxColorSpace::RGB, woxRGB{}.pack()};
    auto made = newImageObject(fields, std::move(*oriented));
    made->setInterpolated(pdfimage::interpolatesOf(dict));
    // The colour map has been applied: colour composites are plain, and grey ones carry their palette.
    made->setPhotometric(layout.bitsPerPixel >= 24 ? WOXIMG_PHOTOMETRIC::BlackIsZero : WOXIMG_PHOTOMETRIC::WhiteIsZero);
    // The composite is not what the encoded bytes show, and no output would apply the mask to them.
    passEncodedData(str, filter, width, height, invert, *made, false);
    return made;
}

void woxIPSImageConverter::tellPartial(Object* ref, const std::string& name, bool inMask) const {
    if (logsInfo()) {
        device_.getLogStreamReference()->logInfo(
            "Warning! PDF Page %d: Image %s: Incorrect %s data found, decoded partially.",
            static_cast<int>(device_.getPageReference()->getParseId()), name.c_str(), inMask ? "soft mask" : "image");
    }
    // Told by the name that the page's resources give it, where they give one: the reader can find that.
    std::string told = device_.getXObjectResourceName(ref);
    if (told.empty()) told = name;
    woxPDFContentLoss::noteLoss((inMask ? "soft mask of image " : "image ") + told +
                                " decoded only in part, its data is damaged");
}

void woxIPSImageConverter::writeMaskDump(const std::string& dumpName, int width, int height,
                                         const woxBytes& levels) const {
    woxBytes maskDIB(kHeaderBytes + 1024 + levels.size(), 0);
    pdfimage::writeHeader(maskDIB.data(), width, height, 1, 8, levels.size(),
                          pdfimage::pelsPerMetre(device_.getPageReference()->getResolution()));
    auto* grey = reinterpret_cast<_woxRGBQuad*>(maskDIB.data() + kHeaderBytes);
    for (int i = 0; i < 256; ++i)
        grey[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0};
    std::memcpy(maskDIB.data() + kHeaderBytes + 1024, levels.data(), levels.size());
    writeDebugDIB(dumpName, maskDIB);
}

void woxIPSImageConverter::logSoftMaskImage(GfxState* state, Stream* str, Stream* maskStr, int maskWidth,
                                            int maskHeight, GfxImageColorMap* maskColorMap) {
    woxLogStream* log = device_.getLogStreamReference();
    if (!log) return;
    if (!maskStr) {
        log->log("    Warning! Mask Image Datastream is null, unable to extract mask image details");
        return;
    }
    if (!str || !str->getDict()) {
        log->log("    Warning! Mask Image Parent dictionary is null, unable to extract mask image details");
        return;
    }
    Dict* maskDict = maskStr->getDict();
    if (!maskDict) {
        log->log("    Warning! Mask Image dictionary is null, unable to extract mask image details");
        return;
    }
    const std::string name = dictNameOf(maskDict);
    Object filterEntry = maskDict->lookup("Filter");
    const std::string filter = filterEntry.isName() ? filterEntry.getName() : "";
    std::string spaceName;
    Object spaceEntry = maskDict->lookup("ColorSpace");
    if (!spaceEntry.isNull()) {
        if (std::unique_ptr<GfxColorSpace> parsed(GfxColorSpace::parse(nullptr, &spaceEntry, nullptr, state)); parsed) {
            spaceName = colorSpaceModeName(parsed->getMode());
        }
    }
    int bits = 1, comps = 1;
    if (maskColorMap) {
        bits = maskColorMap->getBits();
        comps = maskColorMap->getNumPixelComps();
    } else {
        log->log("    Warning! Mask Image Color map table is null\r\n");
    }
    // Blanks as wide as the position that begins the image's line, so that the mask lines up under it.
    const double* ctm = state ? state->getCTM() : nullptr;
    const std::string indent(formatText("  @(%.2f, %.2f)", ctm ? ctm[4] : 0.0, ctm ? ctm[5] : 0.0).size(), ' ');
    log->log("%ssmk(%s), %sF=%s, W=%d, H=%d, BPC=%d, CPP=%d, BPP=%d, S=%s", indent.c_str(),
             name.empty() ? "null" : name.c_str(), "", filter.empty() ? "null" : filter.c_str(), maskWidth, maskHeight,
             bits, comps, bits * comps, spaceName.c_str());
    log->log("\r\n");
}
