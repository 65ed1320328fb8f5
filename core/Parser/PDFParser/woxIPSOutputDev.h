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

#include <GfxFont.h>
#include <GfxState.h>
#include <Object.h>
#include <OutputDev.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxControlObjects.h"
#include "core/DataStructures/Content/woxGraphicObject.h"
#include "core/Parser/PDFParser/woxFreeTypeFaces.h"
#include "core/Parser/PDFParser/woxIPSClip.h"
#include "core/Parser/PDFParser/woxIPSImageConverter.h"
#include "core/Parser/PDFParser/woxIPSPathConverter.h"
#include "core/Parser/PDFParser/woxIPSShading.h"
#include "core/Parser/PDFParser/woxPDFImageFacts.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libimage/General/woxImgPixels.h"
#include "pdfext/woxDeviceFailure.h"
#include "pdfext/woxPDFFontFacts.h"
#include "pdfext/woxShownString.h"

class Annot;
class Gfx;
class Page;
class PDFDoc;
class woxAFPFont;
class woxDocument;
class woxFontMetrics;
class woxFontRepresentation;
class woxImageObject;
class woxLogStream;
class woxPDFPage;
class woxSFMethodsFactory;
class woxTextObject;
class woxType3OutputDev;

namespace de::tarn::ips {
class FontResource;
}  // namespace de::tarn::ips

class woxIPSOutputDev : public OutputDev {
public:
    woxIPSOutputDev();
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
    /// Type 1, Type 1C, Type 3 and TrueType fonts, and CID fonts of an identity collection or character map.
    bool chkFontHandled(GfxState* state, GfxFont* font);
    /// Degrees in [0, 360), from the text matrix under the transformation; multiples of 90 are snapped to.
    static float getTextRotation(GfxState* state);
    woxTextObject* createTextObject(const char* text, int length, int height, int pdfFontId, woxAFPFont* font, float x,
                                    float y, int resolution, float rotation, woxGraphicObject::woxColorSpace space,
                                    unsigned long color, double wordSpacing, double charSpacing, double fontSize,
                                    const double* ctm, const double* textMatrix, const double* fontMatrix);

    // ---- Encodings, glyph names and widths

    const char* getFontEncodingName(GfxFont* font);
    static bool isStandardEncoding(const char* name);
    static bool isCIDIdentityEncoding(const char* name);
    bool hasUnicodeTable(GfxFont* font);
    static bool chkEncSupported(GfxFont* font, const char* name);
    static bool isTextUsesCustomEncoding(woxAFPFont* font, const unsigned char* bytes, int length);
    /// 0 done, -1 missing argument, -3 no mapping file for the encoding (the text is then to be rasterised).
    /// `letters` gets the letters of each ligature (see `woxTextObject::getLetters`) where `ansi` spells them out.
    int getUnicodeANSIText(GfxFont* font, woxAFPFont* afpFont, const woxShownString& shown, const char* encodingName,
                           std::vector<int>& unicode, std::string& ansi, std::vector<std::u32string>& letters,
                           bool* glyphNamesExist);
    static int getANSIText(const char* codePage, const std::vector<int>& unicode, std::string& ansi);
    /// The number of names mapped, 0 when the code page is unknown, -1 without a name.
    static int getUnicodeANSI(const char* codePage, const std::vector<std::string>& names, std::vector<int>& unicode,
                              std::string& ansi);
    static int getCharName(GfxFont* font, const woxShownString& shown, std::vector<std::string>& names);
    static int getCIDAsGlyphName(const woxShownString& shown, std::vector<std::string>& names);
    /// Once for each font: its text keeps the glyphs, and may be lost to searching and copying.
    void warnOfTextWithoutUnicode(GfxFont* font);
    /// Once for each font whose text coded output cannot write, where the output would have kept its words: they
    /// are lost, which counts for the exit status.
    void warnOfTextNotWritten(GfxFont* font);
    /// The names of the glyphs of the string's CIDs in the model font's file: 0, or -1 without file or names.
    int getCharNameFromCIDFont(GfxFont* font, woxAFPFont* afpFont, const woxShownString& shown,
                               std::vector<std::string>& names);
    static bool doesEncodingFileExist(const char* codePage);
    void readAndStoreGlyphWidths(GfxFont* font, woxAFPFont* afpFont);
    /// The name without its style words, and the style that the name or the font states.
    static std::string parseFontname(GfxFont* font, const char* name, bool* bold, bool* italic);

    // ---- Font set-up and fonts for rasterisation

    /// Sets up every font of the page's resources and of the forms they use: Type 3 fonts are converted, and fonts
    /// that may be rasterised get a font file and the glyph id of each code.
    void chkFontsForRasterization(int pageNum, GfxState* state);
    void setupFontsFromResDict(Page* page, Dict* resources);
    /// The fonts of the /Font entry of one resource dictionary.
    void setupFonts(Page* page, Dict* resources);
    /// Writes the font program to a temporary file of its own, which goes with the font unless in developer test.
    void processEmbFontsForRasterization(XRef* xref, GfxFont* font, const char* fontName, Ref embeddedId);
    /// The font file that "mapping.def" names for a font that is not embedded.
    void findExtFontFileForRasterization(GfxFont* font);
    /// Makes sure that the model font of a text run that is to be rasterised has a font file.
    void chkAndProcessFontForRasterization(GfxFont* font, woxAFPFont* afpFont);
    /// Adds the encoding table of the font file to the resource.
    void readAndStoreGID(GfxFont* font, de::tarn::ips::FontResource* resource, const char* path, GfxFontType type);
    /// The glyph id of each code, or of each CID; empty when the file cannot give them.
    std::vector<int> getGIDFromFont(GfxFont* font, const char* path, GfxFontType type);
    std::vector<int> getGIDFromType1Font(GfxFont* font, const char* path);
    std::vector<int> getGIDFromTrueTypeFont(GfxFont* font, const char* path);
    std::vector<int> getGIDFromCIDFont(GfxFont* font, const char* path);
    std::vector<int> getGIDFromCFFFont(GfxFont* font, const char* path);
    std::vector<int> getGIDFromCIDType2Font(GfxFont* font, const char* path);
    /// A header that carries widths already keeps its type, which tells how they are looked up.
    static void setFontTypeInIPSFont(de::tarn::ips::FontResource* resource, GfxFontType type);

    // ---- Type 3 fonts

    /// Runs every glyph procedure of the font through the glyph device, which captures them in the model font.
    void processType3Font(woxType3OutputDev* type3Device, Gfx* gfx, GfxFont* font, Dict* fontDict);
    /// Converts a Type 3 font met in a text run whose model font has no Type 3 form yet.
    void convertType3FontOnUse(GfxFont* font);
    /// Fits a Type 3 font's metrics to the size it is drawn at, once.
    void manipulateFontMetrics(woxAFPFont* font, GfxFont* pdfFont, double pointSize);
    /// Gives a Type 3 font without resolution the one that its glyphs' heights tell, and its height; the factor by
    /// which its metrics scale, 1 when no glyph tells.
    double fitType3Resolution(woxAFPFont& font, woxFontRepresentation& representation, const woxFontMetrics& metrics,
                              GfxFont& pdfFont, double pointSize);
    /// The identifier under which the model font of the font is registered.
    std::string getFontResourceId(GfxFont* font);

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
    void countUnsupported(const char* what);
    void drawStringGuarded(GfxState* state, const GooString* s);
    /// The AFP font of a text run, and the id of its PDF font on the page.
    struct RunFont {
        woxAFPFont* afpFont = nullptr;
        int pdfFontId = 0;
    };
    /// Finds or makes the fonts of a run in a font that the device handles, and readies them for the run's outputs.
    RunFont fontOfRun(GfxState* state, GfxFont& font, const char* encodingName, double pointSize, int height,
                      woxGraphicObject::woxColorSpace space, unsigned long color);
    /// What a run shows: its text in the font's code page and in Unicode. Control codes of the standard encodings
    /// become blanks in the shown bytes.
    struct RunText {
        std::vector<int> unicode;
        std::string text;
        std::vector<std::u32string> letters;
        bool glyphNamesExist = true;
        bool customEncoding = false;
    };
    RunText textOfRun(GfxFont* font, woxAFPFont* afpFont, woxShownString& shown, const char* encodingName);
    /// Draws the place of a run whose font coded output cannot write as an image of its colour.
    void drawRunAsImage(GfxState* state, GfxFont* font, const woxShownString& shown,
                        woxGraphicObject::woxColorSpace space, unsigned long color);
    /// Logs the character and word spacing where they changed, and the render mode.
    void logSpacing(GfxState* state, double charSpacing, double spaceWidth, double wordSpacing);
    const woxPDFFontFacts& factsOf(GfxFont* font);
    /// The object number of a font; fonts that are direct objects get numbers of their own above the document's.
    int fontNumber(const Ref& id);
    /// Five characters of a Type 3 font's identifier for its code page and character set names, unique in the
    /// input: the first font to claim a cut keeps it.
    std::string type3NameCut(const std::string& identifier);
    /// The subset prefix is dropped; empty without name.
    static std::string fontNameOf(GfxFont* font);
    /// Whether a text run's font must have a font file, since its text may come out rasterised.
    bool mustPrepareForRasterization(const std::string& typeface, const std::string& parsed, bool bold, bool italic,
                                     int height, woxGraphicObject::woxColorSpace space, unsigned long color);
    void createFontResourceWithFile(woxAFPFont* afpFont, const std::string& path, bool deleteFile);
    void logFont(GfxState* state, GfxFont* font, float height, bool handled, const char* encodingName,
                 bool encodingSupported);
    void logText(const woxShownString& shown, const std::string& text, double x, double y, float rotation);

    PDFDoc* pdfDoc_ = nullptr;
    woxPDFPage* pdfPage_ = nullptr;
    woxLogStream* logStream_ = nullptr;
    int lastPdfFontId_ = -1;
    GfxFont* lastFont_ = nullptr;
    uint32_t logFlags_ = 0;
    bool wordSpaceChanged_ = false;
    bool charSpaceChanged_ = false;
    woxSFMethodsFactory* sfMethodsFactory_ = nullptr;
    woxDocument* document_ = nullptr;
    int formRefNum_ = 0;
    int unsupportedObjects_ = 0;
    woxDeviceFailure failure_;
    woxPDFFontFactsCache fontFacts_;

    /// The resource dictionaries of the page and of the forms being drawn, innermost last; null for a form without.
    std::vector<Object> resourceStack_;
    /// The page being drawn, for fonts that are set up when met.
    int pageNum_ = 0;
    /// The XObjects walked in the current page set-up.
    std::set<std::pair<int, int>> fontObjectList_;
    /// Identifiers whose fonts have been set up in this input.
    std::unordered_set<std::string> setUpFonts_;
    /// Identifiers of the fonts whose text was found to have no Unicode values, each said once.
    std::unordered_set<std::string> fontsWithoutUnicode_;
    /// Identifiers of the fonts whose text was drawn as an image or left out, each said once.
    std::unordered_set<std::string> fontsNotWritten_;
    std::map<std::pair<int, int>, int> directFontNumbers_;
    /// Of Type 3 fonts: identifier to the five characters of its names, and the cuts taken.
    std::unordered_map<std::string, std::string> type3Cuts_;
    std::unordered_set<std::string> type3CutsTaken_;
    woxFreeTypeFaces freeTypeFaces_;
    /// The configured space glyph names between commas, built on first use.
    std::optional<std::string> spaceGlyphNames_;

    // ---- Clip, paths, shadings and images: each has a helper of its own, which reaches the page, the log and the
    // counts through the device.
    friend class woxIPSClip;
    friend class woxIPSPathConverter;
    friend class woxIPSShading;
    friend class woxIPSImageConverter;
    /// Counts an object that is left out, of which the caller tells.
    void countLeftOut() { ++unsupportedObjects_; }
    /// Tells the open clip that something of these kinds is drawn inside it.
    void drewInsideClip(ControlFlag flags) { clip_.drewInsideClip(flags); }
    /// The settings of the run, which the helpers take when they are made.
    const woxIni& settings_ = theIni();
    woxIPSClip clip_{*this, settings_};
    woxIPSPathConverter paths_{*this, settings_, clip_};
    woxIPSShading shading_{*this, settings_, clip_};
    woxIPSImageConverter images_{*this, settings_, clip_};
};
