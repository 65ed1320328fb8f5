#pragma once

// The device through which the PDF library draws one page of PDF input into the document model. Nothing is drawn:
// every drawing call adds page objects to the `woxPDFPage` it is given. Text becomes text runs bound to model
// fonts and code pages; images become bitmaps of image objects, soft-masked ones composited over white paper.
// Stroked and filled paths become rules, where they run along an axis, or areas. Clips become brackets around what is
// drawn inside them. Shadings and tiling patterns of small cells become areas that are rasterised later. Explicit
// image masks and annotations are not converted: each one is counted as an unsupported object, so that a run that
// meets them ends with the status for unsupported objects.
//
// The library is built without exceptions. Every callback runs through `failure().guard`, which keeps the first
// exception and makes the rest of the page a no-op; the page parser rethrows it once the library has returned.

#include <GfxState.h>
#include <Object.h>
#include <OutputDev.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxControlObjects.h"
#include "core/DataStructures/Content/woxGraphicObject.h"
#include "core/Parser/PDFParser/woxPDFImageFacts.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libimage/General/woxImgPixels.h"
#include "pdfext/woxDeviceFailure.h"

class Annot;
class Gfx;
class PDFDoc;
class woxDocument;
class woxImageObject;
class woxIni;
class woxIPSFontSetup;
class woxIPSTextRuns;
class woxIPSType3Fonts;
class woxLogStream;
class woxPDFPage;
class woxSFMethodsFactory;

class woxIPSOutputDev : public OutputDev {
public:
    /// The settings are those of the run, and outlive the device.
    explicit woxIPSOutputDev(const woxIni& ini);
    ~woxIPSOutputDev() override;
    woxIPSOutputDev(const woxIPSOutputDev&) = delete;
    woxIPSOutputDev& operator=(const woxIPSOutputDev&) = delete;

    // ---- References; nothing is owned

    void setDocumentReference(PDFDoc* document) { pdfDoc_ = document; }
    PDFDoc* getDocumentReference() const { return pdfDoc_; }
    void setDocumentReference(woxDocument* document) { document_ = document; }
    void setPageReference(woxPDFPage* page) { pdfPage_ = page; }
    woxPDFPage* getPageReference() const { return pdfPage_; }
    /// The level flags are taken now.
    void setLogStreamReference(woxLogStream* log);
    woxLogStream* getLogStreamReference() const { return logStream_; }
    void setSFMethodsFactory(woxSFMethodsFactory* factory) { sfMethodsFactory_ = factory; }
    woxSFMethodsFactory* getSFMethodsFactory() const { return sfMethodsFactory_; }

    woxDeviceFailure& failure() { return failure_; }
    /// The objects met since the last call that the device could not convert.
    int takeUnsupportedObjectCount() { return std::exchange(unsupportedObjects_, 0); }
    /// The object number of the form being drawn; 0 outside forms.
    int getFormRefNum() const { return formRefNum_; }
    /// The name under which the resources in force list the XObject `ref`; empty when none does.
    std::string getXObjectResourceName(const Object* ref) const;

    // ---- What the library asks of the device

    bool upsideDown() override { return true; }
    bool useDrawChar() override { return false; }
    bool useTilingPatternFill() override { return true; }
    /// The library asks this once at the start of every shading, after its clip and background: the answer is false,
    /// so that the shading arrives as many filled pieces, and the shading begins here.
    bool useShadedFills(int type) override;
    bool interpretType3Chars() override { return false; }
    bool needNonText() override { return true; }

    // ---- Page and graphics state

    void startPage(int pageNum, GfxState* state, XRef* xref) override;
    void endPage() override;
    void saveState(GfxState* state) override;
    void restoreState(GfxState* state) override;
    void updateLineDash(GfxState* state) override;
    void updateFillColor(GfxState* state) override;
    void updateStrokeColor(GfxState* state) override;
    void updateCharSpace(GfxState* state) override;
    void updateWordSpace(GfxState* state) override;
    void beginForm(Ref id) override;
    void endForm(Ref id) override;

    // ---- Text

    void drawString(GfxState* state, const GooString* s) override;
    void endTextObject(GfxState* /*state*/) override {}

    // ---- Paths

    void stroke(GfxState* state) override;
    void fill(GfxState* state) override;
    void eoFill(GfxState* state) override;

    /// Makes rules of an axis line or a rectangle and an area of every other path; nothing for an empty one.
    void renderPath(GfxState* state, woxAreaObject::eFillType fillType);
    /// Every step keeps the whole-number y.
    static bool isHLine(const GfxSubpath* subpath);
    /// Every step keeps the exact x.
    static bool isVLine(const GfxSubpath* subpath);
    /// Two horizontal and two vertical sides, collinear runs counted once; the fill type is not used.
    bool isRectangle(const GfxSubpath* subpath, woxAreaObject::eFillType fillType);
    /// The device-space box of the subpath's points; nothing for a null subpath.
    void evaluateRectBoundary(GfxState* state, const GfxSubpath* subpath, double* xMin, double* yMin, double* xMax,
                              double* yMax);
    /// Whether a filled rectangle is drawn as a rule: its shorter side is at most a fifth of the page height.
    bool doesRectCanBeLine(double pageHeight, double xMin, double yMin, double xMax, double yMax, GfxState* state);
    /// One rule for a filled or thin rectangle, four for the outline of any other.
    void drawRectangle(GfxState* state, const GfxSubpath* subpath, bool filled, bool horizontal, double xMin,
                       double yMin, double xMax, double yMax);
    /// The four rules of an outline from its corners, one variant per orientation.
    void drawRect1(GfxState* state, long x1, long x2, long x3, long x4, long y1, long y2, long y3, long y4,
                   woxColorSpace space, unsigned long color);
    void drawRect2(GfxState* state, long x1, long x2, long x3, long x4, long y1, long y2, long y3, long y4,
                   woxColorSpace space, unsigned long color);
    void drawRect3(GfxState* state, long x1, long x2, long x3, long x4, long y1, long y2, long y3, long y4,
                   woxColorSpace space, unsigned long color);
    void drawRect4(GfxState* state, long x1, long x2, long x3, long x4, long y1, long y2, long y3, long y4,
                   woxColorSpace space, unsigned long color);
    /// Adds one rule to the page, with the current dash.
    void createLineObject(GfxState* state, _woxFloatPoint position, float width, float length, woxColorSpace space,
                          unsigned long color, bool iLine);
    /// One rule from a two-point line that runs along an axis of the device; a diagonal one is dropped.
    void drawLine(GfxState* state, const GfxSubpath* subpath);

    // ---- Clipping

    void clip(GfxState* state) override;
    void eoClip(GfxState* state) override;
    /// Leaves the object list as it is.
    void clipToStrokePath(GfxState* state) override;
    /// Ends the open clip, if any, by an end control object.
    void chkAndEndClipping();
    /// Begins a clip from the state's current path: a begin control object that carries the path as an area.
    void renderClipPath(GfxState* state, woxAreaObject::eFillType fillType);

    // ---- Shadings, tiling patterns and annotations

    /// Non-zero begins a shading, whose fill pieces are collected into one area; zero hands the area to the page.
    void setInShading(int on);
    /// Widens the open shading's area by the box of the state's path; the fill type is not used.
    void renderShadingPath(GfxState* state, woxAreaObject::eFillType fillType);
    /// Whole shadings are not asked for (`useShadedFills` answers false); each one is logged and taken by its box.
    bool functionShadedFill(GfxState* state, GfxFunctionShading* shading) override;
    bool axialShadedFill(GfxState* state, GfxAxialShading* shading, double tMin, double tMax) override;
    bool radialShadedFill(GfxState* state, GfxRadialShading* shading, double sMin, double sMax) override;
    bool gouraudTriangleShadedFill(GfxState* state, GfxGouraudTriangleShading* shading) override;
    bool patchMeshShadedFill(GfxState* state, GfxPatchMeshShading* shading) override;
    void handleShading(int type, GfxState* state, GfxShading* shading);
    /// Small cells make one area to be rasterised over the tiled region; large ones are drawn tile by tile.
    bool tilingPatternFill(GfxState* state, Gfx* gfx, Catalog* cat, GfxTilingPattern* tPat, const double* mat, int x0,
                           int y0, int x1, int y1, double xStep, double yStep) override;
    /// Whether the library draws the annotation: no, apart from the form fields of a document with fields. Every
    /// other annotation counts as an unsupported object.
    bool startAnnot(Annot* annot);
    void endAnnot(Annot* /*annot*/) {}

    // ---- Images

    void drawImageMask(GfxState* state, Object* ref, Stream* str, int width, int height, bool invert, bool interpolate,
                       bool inlineImg) override;
    void drawImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                   bool interpolate, const int* maskColors, bool inlineImg) override;
    void drawMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                         bool interpolate, Stream* maskStr, int maskWidth, int maskHeight, bool maskInvert,
                         bool maskInterpolate) override;
    void drawSoftMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                             GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr, int maskWidth,
                             int maskHeight, GfxImageColorMap* maskColorMap, bool maskInterpolate) override;

    // ---- Used by the drawing code

    /// The fill or stroke colour as a model colour space and packed value: RGB, CMYK, or pattern with value 0.
    void getColorInfo(GfxState* state, woxGraphicObject::woxColorSpace* space, unsigned long* value, bool fill,
                      bool log);
    /// A diagnostic for developers: logs the tags that lead to the page.
    void printPageOutlines();
    // ---- Image objects

    /// An image of the content stream, as an image object of the page.
    void createAndAddImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                           const int* maskColors, bool invert, bool isMask);
    /// An image shared through the resource registry, converted once and referred to by each use.
    void createAndAddGlobalImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                                 GfxImageColorMap* colorMap, const int* maskColors, bool invert, bool isMask);
    /// Null when there is nothing to draw; the caller owns the result.
    std::unique_ptr<woxImageObject> createImageObject(GfxState* state, Object* ref, Stream* str, int width, int height,
                                                      GfxImageColorMap* colorMap, const int* maskColors, bool invert,
                                                      bool isMask);
    /// The image composited with its soft mask over white paper, as a bitmap image object; null without a dictionary.
    std::unique_ptr<woxImageObject> createImageHavingSM(GfxState* state, Object* ref, Stream* str, int width,
                                                        int height, GfxImageColorMap* colorMap, bool invert,
                                                        Stream* maskStr, int maskWidth, int maskHeight,
                                                        GfxImageColorMap* maskColorMap, bool interpolate);
    void logSoftMaskImage(GfxState* state, Stream* str, Stream* maskStr, int maskWidth, int maskHeight,
                          GfxImageColorMap* maskColorMap);
    /// Hands the still encoded bytes of a single stored stream to the image object, with their description, where
    /// an output can copy them. The filter name is recorded in any case; without `handOverBytes` nothing else is.
    void passEncodedData(Stream* decoder, const std::string& filter, int width, int height, bool invert,
                         woxImageObject& image, bool handOverBytes);
    /// Fills a bitmap colour table from the colour map: 0, or -1 when no table could be made.
    int getColorTable(GfxImageColorMap* colorMap, bool invert, unsigned long color, _woxRGBQuad* table, int maxEntries);
    void logImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                  const int* maskColors, bool invert, bool isMask, bool inlineImg, bool explicitMask);
    /// Where the unit square lands in device pels: the top left corner for the rotation and the size drawn.
    void getPosAndPresentationSize(const double* ctm, int rotation, double* x, double* y, float* width,
                                   float* height) const;
    /// The samples cut away left of and above the page; both stay untouched when there is nothing to cut.
    static void findImageTrimValues(int imageWidth, int imageHeight, float x, float y, float width, float height,
                                    int* leftTrim, int* topTrim);
    void addImageAsInlineToPage(std::unique_ptr<woxImageObject> image, GfxState* state);
    void addImageAsRefToPage(woxImageObject* image, GfxState* state);
    /// Counts the images without reference that were registered.
    int getInlineImageCount() const { return inlineImageCount_; }
    void setInlineImageCount(int count) { inlineImageCount_ = count; }

private:
    bool logsInfo() const;
    bool logsAll() const;
    void countUnsupported(const char* what);
    /// Whether the bitmap of an image, `height` rows of `rowBytes`, stays within the limit; one that does not is
    /// reported, counted as unsupported and left out.
    bool admitsImage(Object* ref, int width, int height, uint64_t rowBytes);
    struct OutlineRule {
        long x, y, width, length;
        bool iLine;
    };
    struct PathBounds;
    /// How the objects of a subpath are made.
    struct SubpathStyle {
        woxAreaObject::eFillType fillType;
        double lineWidth;
        woxColorSpace space;
        long color;
        bool curveColor;   ///< Whether curves are given the colour too.
        double thinLimit;  ///< The largest side of a thin rectangle.
    };
    /// What every converted subpath of a path is.
    struct PathShape {
        bool rectangles = true, horizontal = true, vertical = true, thinRectangles = true;
        int totalPoints = 0;
    };
    void renderArea(GfxState* state, woxAreaObject::eFillType fillType, double lineWidth);
    /// Appends each subpath with points to the area between its brackets; the bounds, when asked, grow with it.
    PathShape convertSubpaths(GfxState* state, woxAreaObject* area, const SubpathStyle& style, PathBounds* bounds);
    void outlineRules(GfxState* state, const std::array<OutlineRule, 4>& rules, woxColorSpace space,
                      unsigned long color);
    /// Tells the open clip that something of these kinds is drawn inside it.
    void drewInsideClip(ControlFlag flags);
    /// Takes the state's dash, lengths and phase alike, in device units; the phase as the PDF gives it.
    double readLineDash(GfxState* state);
    void drawImageGuarded(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                          const int* maskColors, bool inlineImg, bool invert, bool isMask);
    /// Whether the image's box in device space lies wholly outside the page.
    bool isOffPage(const double* ctm) const;
    /// Whether an upright image starts left of or above the page, so that its trims would be set.
    bool reachesBeforeThePage(const double* ctm, const pdfimage::Orientation& orientation) const;
    /// Cuts the trims off an upright image, which then has none.
    static void cropToTrims(woxImageObject& image);
    void noteImageInClip();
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
    /// Registers the image that `make` makes under its key, or finds it there, and places a reference to it.
    void placeSharedImage(GfxState* state, Object* ref, bool stencil,
                          const std::function<std::unique_ptr<woxImageObject>()>& make, const char* failure);
    void drawSoftMaskedImageGuarded(GfxState* state, Object* ref, Stream* str, int width, int height,
                                    GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr, int maskWidth,
                                    int maskHeight, GfxImageColorMap* maskColorMap);
    /// Adds a piece's box to the area: the device-space bounds of the path, curves by their control points.
    void widenShadingArea(GfxState* state, const GfxPath* path);

    bool clipAreaOpen_ = false;
    /// The begin object of the clip in force, owned by the page; null while none is open.
    woxBeginControlObject* clipBeginObject_ = nullptr;
    PDFDoc* pdfDoc_ = nullptr;
    woxPDFPage* pdfPage_ = nullptr;
    woxLogStream* logStream_ = nullptr;
    uint32_t logFlags_ = 0;
    woxSFMethodsFactory* sfMethodsFactory_ = nullptr;
    std::vector<double> dashArray_;
    double dashPhase_ = 0;
    std::array<double, 4> clipBox_{};
    woxDocument* document_ = nullptr;
    int formRefNum_ = 0;
    int unsupportedObjects_ = 0;
    int inlineImageCount_ = 0;
    bool inShading_ = false;
    /// The area of the open shading, until the page takes it.
    std::unique_ptr<woxAreaObject> shadingArea_;
    woxDeviceFailure failure_;

    /// The resource dictionaries of the page and of the forms being drawn, innermost last; null for a form without.
    std::vector<Object> resourceStack_;

    // ---- Fonts, Type 3 fonts and text runs, drawn by helpers. They take the device's documents, log and page, the
    // form being drawn, the resources and clip in force, and count on it what they leave out.
    friend class woxIPSFontSetup;
    friend class woxIPSType3Fonts;
    friend class woxIPSTextRuns;
    std::unique_ptr<woxIPSType3Fonts> type3_;
    std::unique_ptr<woxIPSFontSetup> fonts_;
    std::unique_ptr<woxIPSTextRuns> text_;
};
