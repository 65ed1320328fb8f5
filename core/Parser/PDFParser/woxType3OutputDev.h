#pragma once

// The device through which the glyph procedures of one Type 3 font are run, to capture the font as a Type 3
// representation of its model font: character metrics from each procedure's d0 or d1, a bitmap from each 1-bit image
// it draws, the glyph name of each code in the font's code page, and whether any procedure fills, strokes, clips or
// shows text, which no bitmap holds.
//
// `beginType3Font` and `endType3Font` bracket one font; in between, each code is bracketed by `beginType3Char` and
// `endType3Char` while a `Gfx` runs its procedure. The representation goes to the output font at the start, and the
// metrics, glyphs and box it holds belong to that font from then on. Nothing is drawn.
//
// The library is built without exceptions: every callback runs through `failure().guard`.

#include <GfxFont.h>
#include <GfxState.h>
#include <Object.h>
#include <OutputDev.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include "deplibs/wox/common/woxBytes.h"
#include "pdfext/woxDeviceFailure.h"

class PDFDoc;
class woxAFPFont;
class woxCodePage;
class woxLogStream;
class woxType3FontMetrics;
class woxType3FontRepresentation;

class woxType3OutputDev : public OutputDev {
public:
    woxType3OutputDev() = default;
    ~woxType3OutputDev() override = default;
    woxType3OutputDev(const woxType3OutputDev&) = delete;
    woxType3OutputDev& operator=(const woxType3OutputDev&) = delete;

    /// The level flags are taken now.
    void setLogStreamReference(woxLogStream* log);
    woxLogStream* getLogStreamReference() const { return logStream_; }
    void setDocumentReference(PDFDoc* document) { pdfDoc_ = document; }
    PDFDoc* getDocumentReference() const { return pdfDoc_; }
    void setVectorGlyph(bool vector) { vectorGlyph_ = vector; }
    bool getVectorGlyph() const { return vectorGlyph_; }
    woxDeviceFailure& failure() { return failure_; }

    /// The model font and code page, neither owned, that receive the next font.
    void setOutputFontAndCP(woxAFPFont* font, woxCodePage* codePage);
    void beginType3Font(GfxFont* font, int firstChar, int lastChar);
    void endType3Font(GfxFont* font);
    /// The codes of the last font whose procedures neither drew anything nor set the glyph's width: garbage, whose
    /// glyphs are lost.
    std::unordered_set<int> takeBlankCodes() { return std::move(blankCodes_); }

    // ---- What the library asks of the device

    bool upsideDown() override { return true; }
    bool useDrawChar() override { return false; }
    bool interpretType3Chars() override { return false; }
    bool needNonText() override { return true; }
    void startPage(int /*pageNum*/, GfxState* /*state*/, XRef* /*xref*/) override {}
    void endPage() override {}

    void updateLineWidth(GfxState* state) override;
    void updateFillColor(GfxState* state) override;
    void updateStrokeColor(GfxState* state) override;
    void updateFont(GfxState* state) override;
    void updateCharSpace(GfxState* state) override;
    void updateWordSpace(GfxState* state) override;

    void stroke(GfxState* state) override;
    void fill(GfxState* state) override;
    void eoFill(GfxState* state) override;
    void clip(GfxState* state) override;
    void eoClip(GfxState* state) override;
    void drawString(GfxState* state, const GooString* s) override;

    /// Only the code is used; true while a font is collected.
    bool beginType3Char(GfxState* state, double x, double y, double dx, double dy, CharCode code, const Unicode* u,
                        int uLen) override;
    void endType3Char(GfxState* state) override;
    void drawImageMask(GfxState* state, Object* ref, Stream* str, int width, int height, bool invert, bool interpolate,
                       bool inlineImg) override;
    void drawImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                   bool interpolate, const int* maskColors, bool inlineImg) override;
    void type3D0(GfxState* state, double wx, double wy) override;
    void type3D1(GfxState* state, double wx, double wy, double llx, double lly, double urx, double ury) override;

    // ---- Steps of the capture

    void createCharmetrics(GfxState* state, double wx, double wy, double llx, double lly, double urx, double ury);
    /// A 1-bit image as the glyph of the open code; images of more bits give none. An image mask has no colour map.
    void addGlyphData(GfxState* state, Stream* str, int width, int height, GfxImageColorMap* colorMap, bool invert,
                      bool mask);
    /// Whether the samples of an image are ink where they are 1.
    static bool getImgInvertFlag(GfxImageColorMap* colorMap);
    void resetFontVars();

private:
    bool logsInfo() const;
    bool logsAll() const;
    void markVector(const char* what);
    /// The rows of a 1-bit image, whole bytes each, inverted unless `invert`; the bits past the width are clear.
    static woxBytes readGlyphRows(Stream* str, int width, int height, bool invert);
    void logGlyphData(const woxBytes& data);
    /// The glyph of the open code, placed where the image is drawn, its rows and columns turned as the image stands in
    /// glyph space: rows from the top down, columns from the left.
    void storeGlyph(GfxState* state, int slot, int width, int height, woxBytes data);
    /// A point of the device in the glyph space of the open code.
    std::array<double, 2> toGlyphSpace(double x, double y) const;
    /// Widens the ink of the open code by a box of the current user space: left, bottom, right, top.
    void widenInk(GfxState* state, double x0, double y0, double x1, double y1);
    /// Widens the ink of the open code by the path of the state, stroked or filled.
    void widenInkByPath(GfxState* state, bool stroked);
    /// The slot of the open code, or nothing outside the font's range.
    std::optional<int> slotOfCodePoint() const;
    void markDrawn() { glyphDraws_ = true; }

    Gfx8BitFont* currentFont_ = nullptr;
    int codePoint_ = -1;
    int firstChar_ = 0;
    int lastChar_ = 0;
    int count_ = 0;
    std::optional<std::string> glyphName_;
    bool uniformCharIncrement_ = true;
    bool uniform8CharGlyphNames_ = true;
    float lastWidth_ = -1.0F;
    /// Whether each glyph image so far spans one glyph space unit with each of its pels.
    bool glyphUnitsArePels_ = true;
    /// Where the open code's glyph space begins on the device, as d0 or d1 found it.
    double glyphOriginX_ = 0;
    double glyphOriginY_ = 0;
    /// The device's matrix of the open code's glyph space, as d0 or d1 found it.
    std::array<double, 6> glyphSpace_ = {1, 0, 0, 1, 0, 0};
    /// The box in glyph space of what the open code's procedure painted so far.
    std::optional<std::array<double, 4>> glyphInk_;
    woxAFPFont* outputFont_ = nullptr;
    woxCodePage* outputCodePage_ = nullptr;
    /// Owned by the output font.
    woxType3FontRepresentation* representation_ = nullptr;
    /// Owned by the representation.
    woxType3FontMetrics* metrics_ = nullptr;
    bool vectorGlyph_ = false;
    /// What the open code's procedure did so far.
    bool glyphDraws_ = false;
    bool glyphSetsWidth_ = false;
    std::unordered_set<int> blankCodes_;
    PDFDoc* pdfDoc_ = nullptr;
    woxLogStream* logStream_ = nullptr;
    uint32_t logFlags_ = 0;
    woxDeviceFailure failure_;
};
