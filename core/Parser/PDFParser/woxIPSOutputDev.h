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
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxLinkedList.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxControlObjects.h"
#include "core/DataStructures/Content/woxGraphicObject.h"
#include "core/Parser/PDFParser/woxIPSClip.h"
#include "core/Parser/PDFParser/woxIPSImageConverter.h"
#include "core/Parser/PDFParser/woxIPSPageContents.h"
#include "core/Parser/PDFParser/woxIPSPathConverter.h"
#include "core/Parser/PDFParser/woxIPSShading.h"
#include "core/Parser/PDFParser/woxPDFImageFacts.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libimage/General/woxImgPixels.h"
#include "pdfext/woxDeviceFailure.h"
#include "pdfext/woxPageMarks.h"
#include "pdfext/woxStateDepth.h"

class Annot;
class Gfx;
class PDFDoc;
class Page;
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
    /// The library's fonts of the document, which its pages are drawn with.
    woxPDFFontStore& fontStore() { return contents_.fonts(); }
    /// Whether the page being drawn nested its graphics states too deep, where drawing stops.
    bool nestsTooDeep() const { return stateDepth_.exceeded(); }
    /// Whether the page being drawn drew more marks than a page may, where drawing stops.
    bool drawsTooMuch() const { return pageMarks_.exceeded(); }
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

    /// Draws the page as the library would, but from its content inflated in memory where `woxIPSPageContents` takes
    /// it, and answers false so that the library does not draw it again; true leaves the page to the library.
    bool checkPageSlice(Page* page, double hDPI, double vDPI, int rotate, bool useMediaBox, bool crop, int sliceX,
                        int sliceY, int sliceW, int sliceH, bool printing, bool (*abortCheck)(void*),
                        void* abortCheckData, bool (*drawsAnnotation)(Annot*, void*), void* annotationData) override;
    void startPage(int pageNum, GfxState* state, XRef* xref) override;
    /// Gives the page what `startPage` gives it, its name, size, rotation, resolution and document, but reads none
    /// of its content: for a page that is drawn whole from the file and needs no objects.
    void framePage(int pageNum, GfxState& state);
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

    // ---- Transparency groups and soft masks

    /// The group of a soft mask only shapes the mask, so nothing drawn in it is a mark of the page.
    void beginTransparencyGroup(GfxState* state, const double* bbox, GfxColorSpace* blendingColorSpace, bool isolated,
                                bool knockout, bool forSoftMask) override;
    void endTransparencyGroup(GfxState* state) override;
    /// A group that drew marks and is painted translucent, through a soft mask or in a blend mode is told as the
    /// marks themselves would be.
    void paintTransparencyGroup(GfxState* state, const double* bbox) override;
    /// The model has no soft masks: marks drawn while one is in force are drawn without it.
    void setSoftMask(GfxState* state, const double* bbox, bool alpha, Function* transferFunc,
                     GfxColor* backdropColor) override;
    void clearSoftMask(GfxState* state) override;

    // ---- Text

    void drawString(GfxState* state, const GooString* s) override;
    void beginActualText(GfxState* state, const GooString* text) override;
    void endActualText(GfxState* state) override;
    /// Text shown in a render mode that clips becomes the clip in force at the end of its text object.
    void endTextObject(GfxState* state) override;

    // ---- Paths

    void stroke(GfxState* state) override;
    void fill(GfxState* state) override;
    void eoFill(GfxState* state) override;

    // ---- Clipping

    void clip(GfxState* state) override;
    void eoClip(GfxState* state) override;
    /// Leaves the object list as it is.
    void clipToStrokePath(GfxState* state) override;

    // ---- Shadings, tiling patterns and annotations

    /// Whole shadings are not asked for (`useShadedFills` answers false); each one is logged and taken by its box.
    bool functionShadedFill(GfxState* state, GfxFunctionShading* shading) override;
    bool axialShadedFill(GfxState* state, GfxAxialShading* shading, double tMin, double tMax) override;
    bool radialShadedFill(GfxState* state, GfxRadialShading* shading, double sMin, double sMax) override;
    bool gouraudTriangleShadedFill(GfxState* state, GfxGouraudTriangleShading* shading) override;
    bool patchMeshShadedFill(GfxState* state, GfxPatchMeshShading* shading) override;
    /// Small cells make one area to be rasterised over the tiled region; large ones are drawn tile by tile.
    bool tilingPatternFill(GfxState* state, Gfx* gfx, Catalog* cat, GfxTilingPattern* tPat, const double* mat, int x0,
                           int y0, int x1, int y1, double xStep, double yStep) override;
    /// Whether the library draws the annotation: the form fields of a document with fields, and every other annotation
    /// but a link that is printed and not hidden. Every annotation left out counts as an unsupported object.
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

    /// What a mark paints: its inside, its outline, or both (text of the render modes that do both).
    enum class Paint { Fill, Stroke, FillAndStroke };
    /// Whether a mark that the state paints so is drawn at all: not where it is wholly transparent, nor in the group
    /// of a soft mask. The model has no transparency, so a mark seen through an opacity below 1 or a soft mask is
    /// drawn opaque and in the normal blend mode, and the run tells it where that changes the output. A mark seen
    /// through a soft mask is left to the page's rasteriser, which shows it through the mask.
    bool drawsMark(GfxState* state, Paint paint);
    /// Whether the library is drawing the group of a soft mask.
    bool drawsSoftMask() const { return softMaskGroups_ > 0; }

    /// The fill or stroke colour as a model colour space and packed value: RGB, CMYK, or pattern with value 0.
    void getColorInfo(GfxState* state, woxGraphicObject::woxColorSpace* space, unsigned long* value, bool fill,
                      bool log);
    /// A diagnostic for developers: logs the tags that lead to the page.
    void printPageOutlines();
    // ---- Image placement

    /// Where the unit square lands in device pels: the top left corner for the rotation and the size drawn.
    void getPosAndPresentationSize(const double* ctm, int rotation, double* x, double* y, float* width,
                                   float* height) const;
    /// The samples cut away left of and above the page; both stay untouched when there is nothing to cut.
    static void findImageTrimValues(int imageWidth, int imageHeight, float x, float y, float width, float height,
                                    int* leftTrim, int* topTrim);

private:
    bool logsInfo() const;
    bool logsAll() const;
    /// Counts a mark or clip of the page of this weight: false, and the loss told once, beyond what a page may draw.
    bool admitsMark(long long weight = 1);
    bool admitsPath(GfxState* state) { return admitsMark(woxPageMarks::weightOfPath(state)); }
    /// Leaves `what` out of the page, counted as one of `kind` (in the plural) and told in the log.
    void countUnsupported(const char* what, const char* kind);
    /// Tells a mark drawn with this opacity and blend mode where either, or the soft mask in force, is lost.
    void tellTranslucency(double opacity, GfxBlendMode mode);
    void tellTranslucentMark(const char* through);
    void countTranslucentMark(const char* through);
    /// Tells the translucent marks of the page that ends, unless page images draw it whole, translucency and all.
    void settleTranslucentMarks();
    using ObjectNode = woxNode<woxGraphicObject>;
    /// The page's last object so far; null while it has none.
    ObjectNode* lastObject() const;
    /// Marks for rasterising the objects that drew marks after the one given (null: from the first), and tells the
    /// page that it holds them.
    void rasterizeObjectsAfter(ObjectNode* last) const;
    /// Whether a mark drawn in this state is drawn as a rendering of its place on the page.
    bool rendersInPlace(const GfxState& state) const;
    /// Marks the objects of the marks seen through a soft mask, which are drawn by now, for rasterising.
    void settleSoftMaskedMarks();
    /// Names and sizes the page being made after the library's page of the number; null where there is none.
    Page* describePage(int pageNum, GfxState& state);
    PDFDoc* pdfDoc_ = nullptr;
    woxPDFPage* pdfPage_ = nullptr;
    woxLogStream* logStream_ = nullptr;
    uint32_t logFlags_ = 0;
    woxSFMethodsFactory* sfMethodsFactory_ = nullptr;
    woxDocument* document_ = nullptr;
    int formRefNum_ = 0;
    int unsupportedObjects_ = 0;
    int pageNumber_ = 0;
    /// The last page whose translucent marks were told, and whether the console has heard of them.
    int translucentPage_ = 0;
    bool translucencyTold_ = false;
    /// What the first translucent mark of the page was drawn through, where page images may yet draw it whole.
    const char* heldTranslucency_ = nullptr;
    /// The open transparency groups, innermost last: whether each is that of a soft mask, and the marks drawn
    /// before it began. How many are those of soft masks, and whether the group that ended last drew marks.
    struct Group {
        bool forSoftMask = false;
        long long marksBefore = 0;
        ObjectNode* objectsBefore = nullptr;
    };
    std::vector<Group> groups_;
    int softMaskGroups_ = 0;
    bool endedGroupMarked_ = false;
    ObjectNode* beforeEndedGroup_ = nullptr;
    /// Whether the marks drawn last are seen through a soft mask, and the page's last object before them.
    bool softMaskedMarks_ = false;
    ObjectNode* beforeSoftMaskedMarks_ = nullptr;
    /// Whether the page's annotations are being drawn, which the library does after its content.
    bool drawsAnnotations_ = false;
    /// The marks drawn so far.
    long long marks_ = 0;
    /// Whether a soft mask is in force, and whether one was in each saved state, innermost last.
    bool softMask_ = false;
    std::vector<bool> savedSoftMasks_;
    woxDeviceFailure failure_;
    woxStateDepth stateDepth_;
    woxFormDepth formDepth_;
    woxPageMarks pageMarks_;
    woxIPSPageContents contents_;

    /// The resource dictionaries of the page and of the forms being drawn, innermost last; null for a form without.
    std::vector<Object> resourceStack_;

    /// The last colour of a device space that `getColorInfo` gave, for fill and for stroke: a device space converts
    /// by its kind alone, so the same components at the same opacity give the same answer. Text asks it for every
    /// string, most often in the colour of the string before.
    struct DeviceColor {
        GfxColorSpaceMode mode = csDeviceGray;
        std::array<GfxColorComp, 4> components{};
        double opacity = 1;
        woxGraphicObject::woxColorSpace space{};
        unsigned long value = 0;
    };
    std::array<std::optional<DeviceColor>, 2> lastDeviceColors_;

    // ---- Fonts, Type 3 fonts and text runs, drawn by helpers. They take the device's documents, log and page, the
    // form being drawn, the resources and clip in force, and count on it what they leave out.
    friend class woxIPSFontSetup;
    friend class woxIPSType3Fonts;
    friend class woxIPSTextRuns;
    std::unique_ptr<woxIPSType3Fonts> type3_;
    std::unique_ptr<woxIPSFontSetup> fonts_;
    std::unique_ptr<woxIPSTextRuns> text_;

    // ---- Clip, paths, shadings and images: each has a helper of its own, which reaches the page, the log and the
    // counts through the device.
    friend class woxIPSClip;
    friend class woxIPSPathConverter;
    friend class woxIPSShading;
    friend class woxIPSImageConverter;
    /// Whether the output takes the page's images, which are then decoded.
    bool keepsImages() const;
    /// Counts an object that is left out, of which the caller tells.
    void countLeftOut() { ++unsupportedObjects_; }
    /// Tells the open clip that something of these kinds is drawn inside it.
    void drewInsideClip(ControlFlag flags) { clip_.drewInsideClip(flags); }
    /// The settings of the run, which the helpers take when they are made.
    const woxIni& settings_;
    woxIPSClip clip_{*this, settings_};
    woxIPSPathConverter paths_{*this, settings_, clip_};
    woxIPSShading shading_{*this, settings_, clip_};
    woxIPSImageConverter images_{*this, settings_, clip_};
};
