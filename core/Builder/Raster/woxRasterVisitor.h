#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Builder/Raster/woxPageImageFile.h"
#include "core/Builder/Raster/woxRasterImplementor.h"
#include "core/Builder/woxVisitor.h"
#include "deplibs/wox/common/woxTempFile.h"
#include "deplibs/wox/libimage/General/woxImgDIB.h"

class woxAFPCharMetrics;
class woxAFPFontMetrics;
class woxArcObject;
class woxBarcodeSymbol;
class woxCodePage;
class woxFontGlyph;
class woxFontRepresentation;
class woxIPSFontRepresentation;
class woxType3CharMetrics;
struct _ScaleSize;

/// The output of page images: every page is drawn through a drawing back end into a page bitmap.
///
/// As the output engine (operation mode 0) it encodes each page through the image library into the output file or
/// memory buffer, as the configured format type asks: one file per document, or one per page. As the raster engine of
/// the non-coded composite (mode 1) it keeps each finished bitmap until `processAndFetchPageAsImage` hands it over
/// as an image object.
class woxRasterVisitor : public woxVisitor {
public:
    woxRasterVisitor(woxIni& settings, woxOutputCounts& counts);
    ~woxRasterVisitor() override;

    void setSkipPageContent(bool skip) override { skipPageContent_ = skip; }
    bool isSkipPageContent() override { return skipPageContent_; }

    /// Also hands the coordinate system of the next input to the back end.
    void initialize() override;
    bool isInitialized() override { return initialized_; }
    int initializeDoc(woxDocument* document) override;
    void initializePage(woxPage* page) override;
    void setCoordinateSystemAxisOrigin() override;
    void writeWatermark() override {}
    void finalizePage() override;
    void writeIndex(woxDocument*) override {}
    void writeAttachments(woxDocument*) override {}
    void finalizeDoc() override;
    void cleanup() override;

    int writeObjectReference(woxIncludedRes*, bool) override { return kExpandResource; }
    int writeIndirectObjectReference(woxIncludedRes*) override { return 0; }
    int writeIndirectObjectReference(woxMappedRes*) override { return 0; }
    void writePageUsedResource(woxRes*) override {}

    int writeTextObject(woxTextObject* text) override;
    int writeLineObject(woxLineObject* line) override;
    void writeLineListObject(woxLineListObject*) override {}
    int writeBoxObject(woxBoxObject* box) override;
    int writeFilletObject(woxFilletObject* fillet) override;
    int writeFullArcObject(woxFullArcObject* arc) override;
    int writePartialArcObject(woxPartialArcObject* arc) override;
    int writeMarkerObject(woxMarkerObject* marker) override;
    void writeCurveObject(woxCurveObject* curve) override;
    void addCurvePoint(float, float, bool) override {}
    void beginGOCAObject(woxGOCAObject*) override {}
    void endGOCAObject(woxGOCAObject*) override {}
    int beginAreaObject(woxAreaObject* area) override;
    void endAreaObject(woxAreaObject* area) override;
    int writeBarcodeObject(woxBarcodeObject* barcode) override;
    int writeAnnotationObject(woxAnnotationObject*) override { return 0; }
    void writeAFPObject(woxAFPObject*) override {}
    void writeNOP(woxNOP*, bool) override {}
    void logFontDetails(woxTextObject* text, woxMappedRes* mappedFont, woxAFPFont* font, bool logOutput) override;

    int writeImageObject(woxImageObject* image) override;
    void displayIOCAImage(woxImageObject* image) override;
    void displayRasterImage(woxImageObject*) override {}
    void displayDIBImage(woxImageObject* image) override;
    void writeCellObject(woxCell*) override {}
    void writeTiffObject(woxTiffObject*) override {}
    int writeIntContainerObject(woxContainerObject* container) override;
    int writeExtContainerObject(woxContainerObject* container) override;
    bool isProcessable(const _woxImgInfo* info) override;
    std::unique_ptr<ObjectList> processAndFetchPageAsImage(woxPage* page, bool nonCodedInput) override;

    /// A new GD back end over this visitor.
    std::unique_ptr<woxRasterImplementor> getRMImp();
    void createImgProcInstance(const char* fileName);
    void saveImage();
    woxRasterImplementor* implementor() const { return implementor_.get(); }

    /// The values that hold for every glyph of one text in a raster character set.
    struct RasterRun;

private:
    void writeTextUsingSubFont(woxTextObject* text);
    void writeTextObjectUsingAFPFont(woxTextObject* text);
    void writeTextObjectUsingType1TTFont(woxTextObject* text);
    void writeTextInSubstituteFont(woxTextObject* text, woxAFPFont* font);
    void writeTextUsingRF(woxTextObject* text);
    /// Draws each glyph of a Type 3 font of PDF input from its bitmap.
    void writeTextObjectUsingType3Font(woxTextObject* text);
    /// The pen before and after a glyph of such a font, `s` page units to a font unit, the lengths along the line
    /// `stretch` times as long, turned with the text and, where the text's matrices mirror it, with the glyph on the
    /// other side of the baseline. Upright text stretched `backwards` runs from right to left.
    void moveToType3Glyph(int rotation, bool mirrored, bool backwards, const woxType3CharMetrics& m, float s,
                          float stretch, _woxFloatPoint start, _woxFloatPoint& at);
    void moveBeyondType3Glyph(int rotation, bool backwards, const woxType3CharMetrics& m, float s, float stretch,
                              _woxFloatPoint start, _woxFloatPoint& at);
    /// For developers: where the glyph went, and its metrics.
    static void logType3Glyph(const woxType3CharMetrics& m, const woxFontGlyph& glyph, _woxFloatPoint at, float width,
                              float height);
    void writeTextUsingOF(woxTextObject* text);
    void setOutlineFont(woxTextObject* text, woxAFPFont* characterSet, tagCODEPAGE_USEDCHAR* record);
    /// Writes the used glyphs of an outline character set as Type 1 files into the temporary directory.
    bool convertOutlineFont(woxAFPFont& characterSet, const woxCodePage* codePage, tagCODEPAGE_USEDCHAR& record);
    RasterRun rasterRunOf(woxTextObject& text, woxAFPFont& characterSet, const woxIPSFontRepresentation& representation,
                          const woxAFPFontMetrics& metrics, int fontHeight) const;
    /// Draws the glyphs of the text from the current position; the colour they were drawn in, or -1.
    long drawRasterRun(woxTextObject& text, woxAFPFont& characterSet, woxFontRepresentation& representation,
                       const RasterRun& run, const tagCODEPAGE_USEDCHAR& record);
    void drawRasterGlyph(woxTextObject& text, woxAFPFont& characterSet, woxFontRepresentation& representation,
                         const RasterRun& run, const woxAFPCharMetrics& metrics, const woxFontGlyph& glyph,
                         _woxFloatPoint at, _woxFloatPoint start, long* outColour);
    void logFontOnce(woxTextObject* text, woxAFPFont* characterSet);
    /// Logs a raster text that reaches beyond the page, from its start to the current position a tenth of the font
    /// height lower, and the text itself.
    void endRasterText(woxTextObject& text, _woxFloatPoint start, int fontHeight);
    int setType1TTFont(woxTextObject* text, woxAFPFont* font, tagCODEPAGE_USEDCHAR* record);
    /// The file of a font that an object container holds; the data of an inline one are written once into the
    /// temporary directory. Null when there is neither.
    const char* containerFontFile(woxAFPFont& font);
    /// Whether FreeType reads the font file; the first time one fails, the run is told.
    bool isReadableFontFile(const char* file, const woxAFPFont& font);
    void checkTextBounds(woxTextObject* text, _woxFloatPoint start, woxAFPFont* font);
    int writeGocaLineObject(woxLineObject* line);
    void logArc(woxArcObject& arc, const char* kind, _woxFloatPoint centre, _woxFloatPoint major, _woxFloatPoint minor,
                float d, long outColour, int startAngle, int endAngle);
    /// Remembers the colour of an object whose colour is logged; false when it is the one logged last.
    bool colourChanged(const woxGraphicObject& object);
    void logInputColour(const woxGraphicObject& object);
    void logOutputColour(long outColour);
    /// Both colours of a figure, when it has another colour than the object logged last.
    void logFigureColour(const woxGraphicObject& object, long outColour);
    void moveKeepingIncludePosition(woxGraphicObject* object);

    /// The figures that the objects of an open area add to, in page units; the area fills and strokes them at its
    /// end, as one path.
    struct AreaPath {
        woxAreaObject* area = nullptr;
        std::vector<std::vector<_woxFloatPoint>> figures;
    };
    /// Adds a piece of path to the open area: to its last figure when the piece goes on from there, else as a new one.
    void addToArea(std::span<const _woxFloatPoint> points, bool continues);
    void drawAreaPath(const woxAreaObject& area, const std::vector<std::vector<_woxFloatPoint>>& figures);
    /// Pixels of the page image to a page unit.
    float pixelsPerUnit() const;
    /// The points of curves, arcs and fillets, in page units, close enough together to be joined by straight lines.
    std::vector<_woxFloatPoint> bezierPoints(_woxFloatPoint p0, _woxFloatPoint p1, _woxFloatPoint p2,
                                             _woxFloatPoint p3) const;
    std::vector<_woxFloatPoint> arcPoints(const woxArcObject& arc, _woxFloatPoint centre, float startAngle,
                                          float sweep) const;
    std::vector<_woxFloatPoint> filletPoints(std::span<const _woxFloatPoint> points) const;
    /// The outline of a box, closed, its corners rounded by quarter ellipses where it has round lengths.
    std::vector<_woxFloatPoint> boxOutline(_woxFloatPoint first, _woxFloatPoint diagonal, float roundX,
                                           float roundY) const;
    /// The dash pattern of a line in page units: its own, or that of its line type in multiples of its width.
    std::vector<float> dashPatternOf(const woxLineObject& line, float width, float* phase) const;
    /// Whether a figure outside an area has dashes that the back end's one-pixel line styles cannot draw.
    bool strokesAsPath(const woxLineObject& line, float width) const;
    /// Whether a curve outside an area is stroked as a path: when it is dashed so, or wider than a pixel, which the
    /// back end's own arcs draw thinner where they run upright and ragged at their edges.
    bool strokesCurveAsPath(const woxLineObject& line, float width) const;
    void strokeFigure(const woxLineObject& line, std::span<const _woxFloatPoint> points, bool closed, float width,
                      long* outColour);

    /// Draws the symbols of a bar code object from their print data, turned with the object's inline axis.
    void drawBarcodeSymbol(woxBarcodeObject& barcode, woxBarcodeSymbol& symbol);

    void calculateIOCAImagePosition(woxImageObject* image, float* x, float* y);
    /// The corner (x, y) on the page of an image of `w` by `h` turned at its position, and the position moved past it.
    void placeTurned(const woxImageObject& image, float w, float h, float* x, float* y);
    /// Moves the corner (x, y) of an image's area to that of the image of that size in its middle.
    void centreInArea(woxImageObject& image, float width, float height, float& x, float& y) const;
    void createDIB(woxImageObject* image);
    /// Decodes an IOCA image into its output bitmap; false when the image library gives none.
    bool decodeIOCA(woxImageObject& image, woxByteSpan source);
    /// The bitmap in greys for a page without colour, null where it stays as it is.
    woxImgDIBPtr greyUnlessColour(woxImgProcessor& processor, const _woxImgDIB& bitmap) const;
    void displayIMImage(woxImageObject* image);
    void displayTIFFImage(woxImageObject* image);
    void displayGOCAImage(woxImageObject* image);
    void displaySolidRect(woxImageObject* image);
    void logImageDetails(woxImageObject& image, const char* name, const char* type, float width, float height, float x,
                         float y);
    int writeIntExtContainerObject(woxContainerObject* container);
    /// A container that the script placed on the page.
    int writeSFContainerObject(woxContainerObject* container);
    _woxFloatPoint turnedCorner(woxContainerObject& container, _woxFloatPoint start, float dw, float dh,
                                bool turnedAxes);
    void logContainerImage(woxContainerObject& container, float width, float height, _woxFloatPoint at);

    /// Resizes the page image to the configured output size, then to the output scale where the page meets its
    /// condition.
    void resizePageImage();
    /// The size in pixels afterwards.
    _woxFloatPoint resizeToOutputSize(_woxFloatPoint size);
    void resizeToOutputScale(_woxFloatPoint size, const _ScaleSize& scale);
    /// Writes the page's bitmap, which is not needed afterwards and may be changed on the way.
    void encodePage(_woxImgDIB& bitmap, bool thresholded);
    /// A page of PDF input that need not be rendered and holds nothing but one image whose encoded data the
    /// output can take as they are.
    bool isPassThroughPage(woxPage& page) const;
    /// Writes the encoded data of the page's one image as the page image.
    void writePassThroughPage();

    int rotation_ = -1;
    std::unique_ptr<woxRasterImplementor> implementor_;
    bool initialized_ = false;
    woxPageImageFile imageFile_;
    woxImgDIBPtr pageDIB_;
    bool skipPageContent_ = false;
    bool pagePassThrough_ = false;
    std::optional<AreaPath> areaPath_;
    /// The colour logged last on the page.
    woxColorSpace loggedColourSpace_ = woxColorSpace::None;
    long loggedColour_ = 0;
    /// The used count of each record when its outline font was converted.
    std::unordered_map<const tagCODEPAGE_USEDCHAR*, int> convertedCounts_;
    /// The files written for the fonts of inline object containers, removed with the visitor.
    std::unordered_map<const woxAFPFont*, woxTempFile> containerFontFiles_;
    /// Each font file that a text was to be drawn in, and whether it can be read.
    std::unordered_map<std::string, bool> readableFontFiles_;
};
