#pragma once

// The rasterising device of PDF input, for the page renderer and the raster output. Beside the library's rendering
// it sets the font engine up from the configuration, draws the control characters of standard-encoded fonts as
// spaces, and renders fonts that are not embedded from the files that "mapping.def" names: a font without such a
// file stops the page with E231. An embedded program that the library cannot read is drawn in the face that the
// library finds instead, with a warning once per font and document that counts as an object left out. A page whose
// content is stored with Flate alone is drawn from the content inflated in one call, which the library then reads from
// memory. The settings and the log stream are the caller's and must outlive the device.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "core/Parser/PDFParser/woxIPSPageContents.h"
#include "pdfext/woxPDFFontFacts.h"
#include "pdfext/woxPageMarks.h"
#include "pdfext/woxSplashOutputDevBase.h"
#include "pdfext/woxStateDepth.h"

class woxIni;
class woxLogStream;
enum WOX_FONT_TYPE : int;

class woxSplashOutputDev : public woxSplashOutputDevBase {
public:
    woxSplashOutputDev(const woxIni& settings, SplashColorMode mode, int rowPadding, bool reverseVideo,
                       SplashColorPtr paperColor, bool topDown, bool allowAntialias);

    /// Without one the device writes no log lines.
    void setLogStreamReference(woxLogStream* log) { log_ = log; }
    /// Whether characters of any colour but white are drawn black, on pages that are dithered to black and white,
    /// where a dither would break the strokes of a coloured letter into dots. Only grey and bilevel pages have it.
    void setSolidText(bool on) { solidText_ = on; }

    void startDoc(PDFDoc* doc) override;
    void startPage(int pageNum, GfxState* state, XRef* xref) override;
    void saveState(GfxState* state) override;
    void restoreState(GfxState* state) override;
    void beginForm(Ref id) override;
    void endForm(Ref id) override;
    /// Whether the page being drawn nested its graphics states too deep, where drawing stops.
    bool nestsTooDeep() const { return stateDepth_.exceeded(); }
    /// Whether the page being drawn drew more marks than a page may, where drawing stops, as the device of PDF
    /// input stops.
    bool drawsTooMuch() const { return pageMarks_.exceeded(); }
    /// The library's abort callback for a device given as its data.
    static bool abortCheck(void* device);
    /// Draws the page from its inflated content, and answers false so that the library does not draw it again; true
    /// leaves the page to the library.
    bool checkPageSlice(Page* page, double hDPI, double vDPI, int rotate, bool useMediaBox, bool crop, int sliceX,
                        int sliceY, int sliceW, int sliceH, bool printing, bool (*abortCheck)(void*),
                        void* abortCheckData, bool (*drawsAnnotation)(Annot*, void*), void* annotationData) override;
    // Each counts as one mark of the page, as the device of PDF input counts it; the marks beyond the bound are left
    // out.
    void stroke(GfxState* state) override;
    void fill(GfxState* state) override;
    void eoFill(GfxState* state) override;
    void clip(GfxState* state) override;
    void eoClip(GfxState* state) override;
    void clipToStrokePath(GfxState* state) override;
    bool useShadedFills(int type) override;
    bool tilingPatternFill(GfxState* state, Gfx* gfx, Catalog* catalog, GfxTilingPattern* tPat, const double* mat,
                           int x0, int y0, int x1, int y1, double xStep, double yStep) override;
    void beginString(GfxState* state, const GooString* s) override;
    /// What the procedure of a Type 3 glyph draws belongs to its string, which is counted already.
    bool beginType3Char(GfxState* state, double x, double y, double dx, double dy, CharCode code, const Unicode* u,
                        int uLen) override;
    void endType3Char(GfxState* state) override;
    void drawChar(GfxState* state, double x, double y, double dx, double dy, double originX, double originY,
                  CharCode code, int nBytes, const Unicode* u, int uLen) override;
    /// Throws E231 when neither the name, the base name with its style and aliases, nor the "DEFAULT" alias finds
    /// a file.
    std::unique_ptr<GooString> getExtFontFile(GfxFont* font, GfxFontType* type) override;

    // An image, or its mask, whose samples would exceed the bitmap limit is reported, counted as undrawn and left
    // out, since drawing it costs time in proportion to its stated size, however few bytes it holds.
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

    /// The base name (without style words) of `fontName`, and the style that the name or the font states.
    static std::string parseFontname(GfxFont* font, const char* fontName, bool* bold, bool* italic);
    /// The external file of a font of the PDF, found by `fontName` (without a subset prefix) and by what
    /// `parseFontname` made of it, through the aliases of "mapping.def", those of the fixed-pitch typeface for a font
    /// of fixed pitch that no line names: 1 when found, 2 when the "DEFAULT" alias stands in, and -1 when neither
    /// finds a file.
    static int findExtFontFile(const std::string& fontName, const std::string& baseName, bool bold, bool italic,
                               bool fixedPitch, std::string& fontFile, WOX_FONT_TYPE& type);
    /// "WinAnsi", "MacRoman", "MacExpert", "AdobeStandard", "Built-in", "Symbol", "zapfDingbats", a character map's
    /// name, or null.
    const char* getFontEncodingName(GfxFont* font);

protected:
    bool tellStandIn(GfxFont& font, const char* report) override;

private:
    bool logsInfo() const;
    /// A white character on a page drawn black and white stands on the screen that shades what lies under it, among
    /// dots as thin as its strokes: it is drawn whole by `draw`, at the text space point, and edged in black where it
    /// meets a shade.
    void drawInBlack(GfxState* state, const std::function<void()>& draw);
    void drawEdgedWhiteChar(GfxState* state, const std::function<void()>& draw, double x, double y);
    /// Whether `height` rows of `width` samples of `bitsPerPixel` may be drawn; see above.
    bool admitsSamples(Object* ref, int width, int height, int bitsPerPixel);
    /// Counts a mark or clip of the page of this weight: false, and the loss told once, beyond what a page may draw.
    bool admitsMark(long long weight = 1);
    bool admitsPath(GfxState* state) { return admitsMark(woxPageMarks::weightOfPath(state)); }

    const woxIni& settings_;
    woxLogStream* log_ = nullptr;
    woxPDFFontFactsCache fontFacts_;
    woxIPSPageContents contents_;
    /// The fonts of the document whose embedded program a face stands in for, told of once.
    std::set<std::pair<int, int>> standIns_;
    SplashColorMode mode_;
    bool solidText_ = false;
    woxStateDepth stateDepth_;
    woxFormDepth formDepth_;
    woxPageMarks pageMarks_;
    /// The procedures of Type 3 glyphs being drawn.
    int type3Glyphs_ = 0;
};
