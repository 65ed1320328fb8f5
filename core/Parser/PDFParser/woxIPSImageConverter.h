#pragma once

#include <GfxState.h>
#include <Object.h>
#include <Stream.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/DataStructures/Content/woxGraphicObject.h"
#include "core/Parser/PDFParser/woxPDFImageFacts.h"
#include "deplibs/wox/common/woxBitmapHeader.h"
#include "deplibs/wox/common/woxBytes.h"

class woxIni;
class woxImageObject;
class woxIPSClip;
class woxIPSOutputDev;

/// The images of a page that `woxIPSOutputDev` draws. Each one becomes a bitmap held by an image object, placed on the
/// page as it stands or, when the PDF shares it, registered once in the resource registry and placed by a reference
/// for each use. A soft mask, and an explicit stencil mask or a colour key alike, is composited at once over white
/// paper. Where an output can copy them, the still encoded bytes go with the bitmap.
class woxIPSImageConverter {
public:
    using woxColorSpace = woxGraphicObject::woxColorSpace;

    woxIPSImageConverter(woxIPSOutputDev& device, const woxIni& settings, woxIPSClip& clip);
    woxIPSImageConverter(const woxIPSImageConverter&) = delete;
    woxIPSImageConverter& operator=(const woxIPSImageConverter&) = delete;

    /// An image or a stencil mask, inline in the content stream or an XObject.
    void drawImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                   const int* maskColors, bool inlineImg, bool invert, bool isMask);
    void drawSoftMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                             GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr, int maskWidth,
                             int maskHeight, GfxImageColorMap* maskColorMap);
    /// An image with an explicit stencil mask, composited as a soft mask of opacities 0 and 1 would be: where the
    /// mask's samples (after `maskInvert`) are 1 the image shows, elsewhere the paper. The composite keeps the finer
    /// of the two grids, so that a detailed mask over a coarse image keeps its shape.
    void drawMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                         bool interpolate, Stream* maskStr, int maskWidth, int maskHeight, bool maskInvert);

    /// Where the unit square lands in device pels: the top left corner for the rotation and the size drawn.
    void getPosAndPresentationSize(const double* ctm, int rotation, double* x, double* y, float* width,
                                   float* height) const;
    /// The samples cut away left of and above the page; both stay untouched when there is nothing to cut.
    static void findImageTrimValues(int imageWidth, int imageHeight, float x, float y, float width, float height,
                                    int* leftTrim, int* topTrim);
    /// Counts the images without reference that were registered.
    int getInlineImageCount() const { return inlineImageCount_; }
    void setInlineImageCount(int count) { inlineImageCount_ = count; }

private:
    /// An image of the content stream, as an image object of the page.
    void createAndAddImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                           const int* maskColors, bool invert, bool isMask);
    /// An image shared through the resource registry, converted once and referred to by each use.
    void createAndAddGlobalImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                                 GfxImageColorMap* colorMap, const int* maskColors, bool invert, bool isMask);
    /// Registers the image that `make` makes under its key, or finds it there, and places a reference to it. A bitmap
    /// that keeps one sample in `reduction` across and down has a key of its own.
    void placeSharedImage(GfxState* state, Object* ref, bool stencil,
                          const std::function<std::unique_ptr<woxImageObject>()>& make, const char* failure,
                          int reduction = 1);
    /// The key of the image in the registry: its object number, or a running name for an inline image.
    std::string registryKeyOf(int objectId);

    /// Null when there is nothing to draw; the caller owns the result.
    std::unique_ptr<woxImageObject> createImageObject(GfxState* state, Object* ref, Stream* str, int width, int height,
                                                      GfxImageColorMap* colorMap, const int* maskColors, bool invert,
                                                      bool isMask);
    /// The name that the image object takes: the dictionary's, else the resources', else a unique one.
    std::string imageNameOf(Dict* dict, Object* ref) const;
    /// Where a composite is made: on the image's own grid, or on the finer of the image's and the mask's.
    enum class CompositeGrid { Image, Finer };
    /// Places an image composited with its mask: inline, or shared where images are forced to page segments. A colour
    /// key, the range of sample values of each component that leaves the paper, masks it where there is no mask.
    void drawComposited(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                        bool interpolate, Stream* maskStr, int maskWidth, int maskHeight,
                        GfxImageColorMap* maskColorMap, CompositeGrid grid, const char* failure,
                        const int* colorKey = nullptr);
    /// The image composited with its soft mask, or its colour key, over white paper, as a bitmap image object; null
    /// without a dictionary.
    std::unique_ptr<woxImageObject> createImageHavingSM(GfxState* state, Object* ref, Stream* str, int width,
                                                        int height, GfxImageColorMap* colorMap, bool invert,
                                                        Stream* maskStr, int maskWidth, int maskHeight,
                                                        GfxImageColorMap* maskColorMap, bool interpolate,
                                                        CompositeGrid grid = CompositeGrid::Image,
                                                        const int* colorKey = nullptr);
    /// In developer test mode: the soft mask, a grey level for each pixel of the image, as a bitmap file.
    void writeMaskDump(const std::string& dumpName, int width, int height, const woxBytes& levels) const;
    /// Logs and notes a soft-masked image whose data, or whose mask's data, broke off.
    void tellPartial(Object* ref, const std::string& name, bool inMask) const;

    /// Where and how an image is drawn, and the fill colour that a stencil takes.
    struct Placement {
        pdfimage::Orientation orientation;
        double x = 0, y = 0;
        float presentedWidth = 0, presentedHeight = 0;
        woxColorSpace space = woxColorSpace::RGB;
        unsigned long fill = 0;
    };
    Placement placementOf(GfxState* state);
    /// What every bitmap image object of the device is given.
    struct ImageFields {
        std::string name;
        pdfimage::Orientation orientation;
        _woxFloatPoint position;
        float presentedWidth, presentedHeight;
        int dibWidth, dibHeight, bitsPerPixel;
        woxColorSpace space;
        unsigned long fill;
    };
    std::unique_ptr<woxImageObject> newImageObject(const ImageFields& fields, woxBytes dib);
    /// In developer test mode: the bitmap as a file of the output path, named after the input and then as given.
    void writeDebugDIB(const std::string& nameAfterInput, woxByteSpan dib) const;

    /// Hands the still encoded bytes of a single stored stream to the image object, with their description, where
    /// an output can copy them. The filter name is recorded in any case; without `handOverBytes` nothing else is.
    void passEncodedData(Stream* decoder, const std::string& filter, int width, int height, bool invert,
                         woxImageObject& image, bool handOverBytes);
    /// In developer test mode: the encoded bytes handed over, as a file of the output path.
    void writeEncodedDump(const woxImageObject& image) const;

    /// Fills a bitmap colour table from the colour map: 0, or -1 when no table could be made.
    int getColorTable(GfxImageColorMap* colorMap, _woxRGBQuad* table, int maxEntries);
    void logImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                  const int* maskColors, bool invert, bool isMask, bool inlineImg);
    void logSoftMaskImage(GfxState* state, Stream* str, Stream* maskStr, int maskWidth, int maskHeight,
                          GfxImageColorMap* maskColorMap);
    /// Whether the bitmap of an image, `height` rows of `rowBytes`, stays within the limit; one that does not is
    /// reported, counted as unsupported and left out.
    bool admitsImage(Object* ref, int width, int height, uint64_t rowBytes);

    /// Whether the image's box in device space lies wholly outside the page.
    bool isOffPage(const double* ctm) const;
    /// Whether an upright image starts left of or above the page, so that its trims would be set.
    bool reachesBeforeThePage(const double* ctm, const pdfimage::Orientation& orientation) const;
    void addImageAsInlineToPage(std::unique_ptr<woxImageObject> image, GfxState* state);
    void addImageAsRefToPage(woxImageObject* image, GfxState* state);
    /// Cuts the trims off an upright image, which then has none.
    static void cropToTrims(woxImageObject& image);
    void noteImageInClip();
    bool logsInfo() const;

    /// No output places an image that its matrix turns a quarter and mirrors. While such an image is drawn, the
    /// state's matrix is the one that places it turned over its diagonal, which every output places upright or
    /// mirrored, and the image's bitmap is turned over with it; the state gets its own matrix back at the end. A
    /// bitmap of `width` by `height` pixels of `bitsPerPixel` whose turned rows would be beyond the bound stays as it
    /// is, and the renderer draws the image.
    class TransposedUse {
    public:
        TransposedUse(woxIPSImageConverter& converter, GfxState* state, int width, int height, int bitsPerPixel);
        ~TransposedUse();
        TransposedUse(const TransposedUse&) = delete;
        TransposedUse& operator=(const TransposedUse&) = delete;

    private:
        woxIPSImageConverter& converter_;
        GfxState* state_ = nullptr;
        std::array<double, 6> ctm_{};
    };
    /// The bitmap turned over its diagonal while a use is transposed, as it stands otherwise: `width` by `height`
    /// pixels become `height` by `width`, which `dibWidth` and `dibHeight` then tell. Nothing where it cannot be made.
    std::optional<woxBytes> orientedBitmap(woxBytes dib, size_t paletteBytes, int planes, int bitsPerPixel,
                                           int& dibWidth, int& dibHeight) const;

    woxIPSOutputDev& device_;
    const woxIni& settings_;
    woxIPSClip& clip_;
    int inlineImageCount_ = 0;
    bool transposed_ = false;
};
