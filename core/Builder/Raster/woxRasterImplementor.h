#pragma once

#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/Base/woxColorSpace.h"
#include "core/Base/woxGeometry.h"
#include "core/DataStructures/Content/woxGraphicTypes.h"
#include "core/DataStructures/Fonts/woxFontRendering.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libimage/General/woxImgDIB.h"

class woxAFPFont;
class woxCell;
class woxContainerObject;
class woxCoordinateSystem;
class woxFontRepresentation;
class woxImageObject;
class woxImgDecoder;
class woxIni;
class woxTextObject;
class woxVisitor;
struct _TrimCelltag;
struct tagCODEPAGE_USEDCHAR;
typedef struct FT_Bitmap_ FT_Bitmap;

/// The drawing back end of the raster output: it owns the image of the page being drawn and, once the page is
/// finished, leaves it as a page bitmap that the visitor scales, rotates, thresholds and encodes.
///
/// Positions and sizes are in the units of the page given to `initializePage`; colours are a colour space and a
/// packed value. Per page: `initializePage`, drawing, `finalizePage`, `getPageDIB`, then either
/// `unlinkPageObjects` (the caller takes the bitmap) or `deletePageObjects`.
///
/// All back ends share one parent visitor, whose used-character records they fill: every construction replaces it,
/// also by null, and every destruction clears it. A back end reads the settings and the coordinate system of the
/// visitor that builds it; the settings must outlive it, and the visitor hands it each new coordinate system.
class woxRasterImplementor {
public:
    woxRasterImplementor(woxVisitor* parent, woxIni& settings, woxCoordinateSystem& coordinates);
    woxRasterImplementor(const woxRasterImplementor&) = delete;
    woxRasterImplementor& operator=(const woxRasterImplementor&) = delete;
    virtual ~woxRasterImplementor();

    /// Null keeps the stored name.
    void setOutputFilename(const char* name);
    const char* getOutputFilename() const { return outputFileName_.get(); }
    woxImgDecoder* getPageImgDecoder() const { return pageDecoder_.get(); }
    /// Stays the back end's until `unlinkPageObjects`.
    _woxImgDIB* getPageDIB() const { return pageDIB_.get(); }
    int getPageRotation() const { return pageRotation_; }
    static woxVisitor* getParentVisitor() { return pmvParentVisitor; }

    /// Whether text of every colour but white is drawn black, as on pages that are dithered to black and white, where
    /// a dither would break the strokes of a coloured letter into dots. Set for each page before `initializePage`.
    void setSolidText(bool on) { solidText_ = on; }
    bool drawsSolidText() const { return solidText_; }
    /// The colour that text of the colour `rgb` is drawn in.
    unsigned long textInkOf(unsigned long rgb) const { return solidText_ && rgb != kWhiteRGB ? kBlackRGB : rgb; }
    /// The colour that a line of the colour `rgb`, `pixels` wide, is drawn in: one thinner than a cell of the dither
    /// would break into dots, so it is drawn as text is. Wider ones keep their shade, as a band behind text must.
    unsigned long lineInkOf(unsigned long rgb, double pixels) const {
        constexpr double kDitherCellPixels = 8;
        return std::fabs(pixels) < kDitherCellPixels ? textInkOf(rgb) : rgb;
    }

    /// Records the output font of a text in its used-character record; the first recording wins.
    void fillUsedFontInfo(woxTextObject* text, woxAFPFont* font, WOX_MD_CSR_FLAG flag, WOX_OP_FONT_TYPE fontType,
                          const char* fontName, const char* fontFileName, woxFontRepresentation* representation);

    virtual bool isImgTypeSupported(unsigned long outputFormat) = 0;
    virtual int saveAsBuf(unsigned long outputFormat, unsigned char** buffer, unsigned long* length) = 0;
    virtual int saveAsFile(unsigned long outputFormat) = 0;
    virtual int resize(int width, int height) = 0;
    virtual void initializeDoc() = 0;
    virtual void finalizeDoc() = 0;
    /// Raises E100 and leaves no page image when one of that size cannot be made.
    virtual void initializePage(long width, long height, long unitBase, long resolution, woxColorSpace bgSpace,
                                unsigned long bgColour, int colourDepth, bool trueColour, int rotation,
                                int pageNumber) = 0;
    virtual void finalizePage() = 0;
    virtual void unlinkPageObjects() = 0;
    virtual void deletePageObjects() = 0;
    virtual void setCoordinateSystemAxisOrigin(woxCoordinateSystem* system) = 0;
    /// The coordinate system whose position the text starts from and whose units the advances are in.
    void setCoordinateSystem(woxCoordinateSystem& coordinates) { coordinates_ = &coordinates; }

    // Text. The results are the advance in the coordinate system's units, or -1 when nothing could be drawn.

    /// Called before and after all that draws one text. On a page that is dithered to black and white, white text on
    /// a shade stands among the dots that the shade becomes and its strokes are lost among them: a back end may edge
    /// it where it stands on one.
    virtual void beginText(const woxTextObject& /*text*/) {}
    virtual void endText() {}

    /// How the glyphs of a slanted text lean: their up turns from the upright by `slant` radians towards the way the
    /// text reads, about the baseline, which runs through `baseline` in the units of the glyph's box. The box holds the
    /// glyph upright, as tall as it stands along its leaning up.
    struct GlyphLean {
        double slant = 0;
        _woxFloatPoint baseline{};
    };

    /// Draws the glyph at `glyphX`, `glyphY` of the font's glyph image into the box at `x`, `y`, turned with the text;
    /// a `mirrored` glyph has the top and bottom of its own space exchanged, as a text matrix that mirrors it says, and
    /// a glyph of upright text stretched `backwards` its left and right.
    virtual int writeTextUsingRasterFont(woxTextObject* text, long colour, float x, float y, float width, float height,
                                         int glyphX, int glyphY, int glyphWidth, int glyphHeight, bool mirrored,
                                         bool backwards, const GlyphLean& lean, woxFontRepresentation* representation,
                                         long* outColour) = 0;
    virtual float writeText(woxTextObject* text, woxAFPFont* font, tagCODEPAGE_USEDCHAR* record, const char* codes,
                            int count, int spaceCode, long* outColour, bool useFontEncoding) = 0;
    virtual float writeText(woxTextObject* text, woxAFPFont* font, int resolution, long* outColour) = 0;
    virtual float writeText(woxTextObject* text, woxAFPFont* font, long* outColour) = 0;

    // Vector graphics and images

    virtual void writeRectangle(_woxFloatPoint p1, _woxFloatPoint p2, woxColorSpace space, unsigned long colour,
                                bool fill) = 0;
    virtual void writeLine(_woxFloatPoint p1, _woxFloatPoint p2, woxColorSpace space, unsigned long colour,
                           long* outColour, float width, LineType type, const int* dashes, int dashCount) = 0;
    virtual void writeImage(woxColorSpace space, unsigned long colour, float width, float height, float x, float y,
                            woxImageObject* image, int transparentIndex, ColorMixType mix, unsigned char mapping) = 0;
    virtual void writeImage(const unsigned char* data, float dataWidth, float dataHeight, woxColorSpace space,
                            unsigned long colour, float width, float height, float x, float y,
                            woxContainerObject* container, int transparentIndex, ColorMixType mix,
                            unsigned char mapping) = 0;
    /// At a pixel position, unscaled.
    virtual void writeImage(const _woxImgDIB* dib, float x, float y) = 0;
    virtual const char* fetchNativeOPColorSpace() { return "RGB"; }
    virtual void writeImage(const unsigned char* data, float dataWidth, float dataHeight, woxColorSpace space,
                            unsigned long colour, float width, float height, float x, float y, woxCell* cell,
                            int transparentIndex, ColorMixType mix) = 0;
    virtual void writeImage(const unsigned char* data, float dataWidth, float dataHeight, woxColorSpace space,
                            unsigned long colour, float width, float height, float x, float y, unsigned short kind,
                            woxImageObject* image, _TrimCelltag* trim, int transparentIndex, ColorMixType mix) = 0;
    virtual void writeMarker(woxColorSpace space, unsigned long colour, unsigned char markerType, _woxFloatPoint centre,
                             float width, float height, long* outColour) = 0;
    virtual void writeFullArc(woxColorSpace space, unsigned long colour, LineType type, _woxFloatPoint p1,
                              _woxFloatPoint p2, _woxFloatPoint p3, float multiplier, float width, long* outColour,
                              const int* dashes, int dashCount) = 0;
    virtual void writePartialArc(woxColorSpace space, unsigned long colour, LineType type, _woxFloatPoint p1,
                                 _woxFloatPoint p2, _woxFloatPoint p3, float start, float end, float multiplier,
                                 float width, long* outColour, const int* dashes, int dashCount) = 0;
    virtual void writeBezier(woxColorSpace space, unsigned long colour, _woxFloatPoint p0, _woxFloatPoint p1,
                             _woxFloatPoint p2, _woxFloatPoint p3, int steps, float width, LineType type,
                             const int* dashes, int dashCount, long* outColour) = 0;
    virtual void writeFillet(unsigned long colour, _woxFloatPoint* points, int count, float width, LineType type,
                             const int* dashes, int dashCount) = 0;
    virtual void writeBox(woxColorSpace space, unsigned long colour, _woxFloatPoint p1, _woxFloatPoint p2, float width,
                          LineType type, float cornerX, float cornerY, bool rounded, long* outColour, const int* dashes,
                          int dashCount) = 0;
    /// Fills figures in page units, each closed by itself, by the even-odd or the non-zero winding rule, solid or
    /// in one of the GOCA patterns of dots and lines.
    virtual void fillPath(std::span<const std::vector<_woxFloatPoint>> figures, bool evenOdd, PatternSymbolType pattern,
                          woxColorSpace space, unsigned long colour, long* outColour) = 0;
    /// Strokes a polyline at its width, dashed by a pattern of on and off lengths from a phase; all in page units. An
    /// empty pattern strokes it solid.
    virtual void strokePath(std::span<const _woxFloatPoint> points, bool closed, woxColorSpace space,
                            unsigned long colour, float width, std::span<const float> dashes, float phase,
                            long* outColour) = 0;
    virtual void writeWaterMark(long, long) = 0;

    // Fonts. The selections give 1 when a font file is selected, else 0.

    virtual int setFont(woxTextObject* text, woxAFPFont* font, tagCODEPAGE_USEDCHAR* record) = 0;
    virtual int getTextWidth(const char* text, int length) = 0;
    virtual int getTextHeight(const char* text, int length) = 0;
    virtual int setOutlineFont(woxTextObject* text, woxAFPFont* font, tagCODEPAGE_USEDCHAR* record) = 0;
    virtual int setFont(const char* fontFile) = 0;
    virtual void trimImage(int x, int y, int width, int height) = 0;
    virtual const char* writeFTBitmap(float x, float y, woxColorSpace space, unsigned long colour,
                                      const FT_Bitmap* bitmap) = 0;

protected:
    long pageWidth_ = 0;
    long pageHeight_ = 0;
    long unitBase_ = 0;
    long resolution_ = 0;
    long pageNumber_ = 0;
    woxIni* ini_;
    woxCoordinateSystem* coordinates_;
    std::unique_ptr<woxImgDecoder> pageDecoder_;
    woxImgDIBPtr pageDIB_;
    int pageRotation_ = 0;
    woxNullableText outputFileName_;
    bool solidText_ = false;

    static inline woxVisitor* pmvParentVisitor = nullptr;
};
