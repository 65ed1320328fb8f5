#include "core/Parser/PDFParser/woxSplashOutputDev.h"

#include <GfxFont.h>
#include <GfxState.h>
#include <PDFDoc.h>
#include <splash/Splash.h>
#include <splash/SplashBitmap.h>
#include <splash/SplashPattern.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxMessageCatalogue.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/Parser/PDFParser/woxIPSFontSetup.h"
#include "core/Parser/PDFParser/woxPDFContentLoss.h"
#include "core/Parser/PDFParser/woxPDFImageFacts.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxFontTypes.h"
#include "pdfext/woxCollectionFaces.h"

namespace {

int bitsPerPixelOf(GfxImageColorMap* colorMap) {
    return colorMap ? colorMap->getBits() * colorMap->getNumPixelComps() : 1;
}

constexpr const char* kStandardEncodings[] = {"WinAnsi", "MacRoman", "MacExpert", "AdobeStandard"};

bool isDrawnAsSpace(CharCode code) {
    return code == 8 || code == 9 || code == 10 || code == 12 || code == 13;
}

bool isBlack(SplashPattern* pattern) {
    SplashColor color = {255, 255, 255, 255};
    return pattern && pattern->isStatic() && pattern->getColor(0, 0, color) && color[0] == 0;
}

/// Whether black text needs no colours of its own: the state's fill and stroke are black, and so are the patterns
/// that the library draws with and would set again from them after the character.
bool drawsBlackAlready(GfxState& state, Splash& splash) {
    GfxGray fill = 0;
    GfxGray stroke = 0;
    state.getFillGray(&fill);
    state.getStrokeGray(&stroke);
    return colToByte(fill) == 0 && colToByte(stroke) == 0 && isBlack(splash.getFillPattern()) &&
           isBlack(splash.getStrokePattern());
}

/// The pixels of a box of a bilevel page, black or not, read and written as one.
class BilevelArea {
public:
    BilevelArea(SplashBitmap& bitmap, int left, int top, int right, int bottom)
        : bitmap_(bitmap),
          left_(std::clamp(left, 0, bitmap.getWidth())),
          top_(std::clamp(top, 0, bitmap.getHeight())),
          width_(std::clamp(right, 0, bitmap.getWidth()) - left_),
          height_(std::clamp(bottom, 0, bitmap.getHeight()) - top_) {}

    int width() const { return std::max(width_, 0); }
    int height() const { return std::max(height_, 0); }

    std::vector<bool> read() const {
        std::vector<bool> black(static_cast<size_t>(width()) * static_cast<size_t>(height()));
        for (int y = 0; y < height(); ++y) {
            for (int x = 0; x < width(); ++x) black[at(x, y)] = isBlack(left_ + x, top_ + y);
        }
        return black;
    }
    void write(const std::vector<bool>& black) {
        for (int y = 0; y < height(); ++y) {
            for (int x = 0; x < width(); ++x) setBlack(left_ + x, top_ + y, black[at(x, y)]);
        }
    }
    size_t at(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(width()) + x; }

private:
    unsigned char* row(int y) const { return bitmap_.getDataPtr() + static_cast<ptrdiff_t>(y) * bitmap_.getRowSize(); }
    bool isBlack(int x, int y) const {
        return bitmap_.getMode() == splashModeMono1 ? !(row(y)[x >> 3] & (0x80 >> (x & 7))) : row(y)[x] < 128;
    }
    void setBlack(int x, int y, bool black) {
        if (bitmap_.getMode() == splashModeMono1) {
            const auto bit = static_cast<unsigned char>(0x80 >> (x & 7));
            row(y)[x >> 3] = static_cast<unsigned char>(black ? row(y)[x >> 3] & ~bit : row(y)[x >> 3] | bit);
        } else {
            row(y)[x] = black ? 0 : 255;
        }
    }

    SplashBitmap& bitmap_;
    int left_, top_, width_, height_;
};

/// Where the word first stands in the name, whatever its case; npos where it does not.
size_t offsetIgnoringCase(const std::string& name, const char* word) {
    const char* found = findIgnoringCase(name.c_str(), word);
    return found ? static_cast<size_t>(found - name.c_str()) : std::string::npos;
}

}  // namespace

woxSplashOutputDev::woxSplashOutputDev(const woxIni& settings, SplashColorMode mode, int rowPadding, bool reverseVideo,
                                       SplashColorPtr paperColor, bool topDown, bool allowAntialias)
    : woxSplashOutputDevBase(mode, rowPadding, reverseVideo, paperColor, topDown), settings_(settings), mode_(mode) {
    setVectorAntialias(allowAntialias);
}

bool woxSplashOutputDev::logsInfo() const {
    return log_ && log_->wants(LogFlag::PdfInfo);
}

void woxSplashOutputDev::startDoc(PDFDoc* doc) {
    // A document opened where an earlier one was has fonts of its own.
    contents_.fonts().useDocument(nullptr);
    // Only the configuration decides hinting and anti-aliasing, whatever the library's settings say.
    const woxIni& ini = settings_;
    setFontAntialias(ini.getFontAntiAliasing());
    setFreeTypeHinting(true, ini.getTTFFontInterpreter() == woxIni::eTTFFontInterpreter::AutoHint);
    fontFacts_.clear();
    standIns_.clear();
    woxSplashOutputDevBase::startDoc(doc);
}

bool woxSplashOutputDev::tellStandIn(GfxFont& font, const char* /*report*/) {
    const Ref id = *font.getID();
    if (!standIns_.insert({id.num, id.gen}).second) return true;
    std::string name = font.getName() ? *font.getName() : "(unnamed)";
    if (name.find('+') == 6) name.erase(0, 7);
    // As the page images of coded output tell of such a program; the page shows letters that the file does not.
    warnLineAndLog(LogFlag::Font,
                   "Warning! The font program of %s cannot be read (the font engine cannot make a font of it); a "
                   "substitute font stands in for it",
                   name.c_str());
    theResources().countUndrawnObject();
    return true;
}

void woxSplashOutputDev::startPage(int pageNum, GfxState* state, XRef* xref) {
    stateDepth_.beginPage();
    formDepth_.beginPage();
    pageMarks_.beginPage();
    type3Glyphs_ = 0;
    woxSplashOutputDevBase::startPage(pageNum, state, xref);
}

void woxSplashOutputDev::beginForm(Ref id) {
    if (formDepth_.enter()) woxPDFContentLoss::noteLoss(deepFormsLoss());
    woxSplashOutputDevBase::beginForm(id);
}

void woxSplashOutputDev::endForm(Ref id) {
    formDepth_.leave();
    woxSplashOutputDevBase::endForm(id);
}

void woxSplashOutputDev::saveState(GfxState* state) {
    if (stateDepth_.enter()) woxPDFContentLoss::noteLoss(deepStatesLoss());
    woxSplashOutputDevBase::saveState(state);
}

void woxSplashOutputDev::restoreState(GfxState* state) {
    stateDepth_.leave();
    woxSplashOutputDevBase::restoreState(state);
}

bool woxSplashOutputDev::abortCheck(void* device) {
    auto* splash = static_cast<woxSplashOutputDev*>(device);
    return splash->failure().failed() || splash->nestsTooDeep() || splash->drawsTooMuch();
}

bool woxSplashOutputDev::admitsMark(long long weight) {
    if (type3Glyphs_ > 0) return !pageMarks_.exceeded();
    if (pageMarks_.add(weight)) return true;
    if (pageMarks_.firstLeftOut()) woxPDFContentLoss::noteLoss(manyMarksLoss());
    return false;
}

void woxSplashOutputDev::stroke(GfxState* state) {
    if (admitsPath(state)) woxSplashOutputDevBase::stroke(state);
}

void woxSplashOutputDev::fill(GfxState* state) {
    if (admitsPath(state)) woxSplashOutputDevBase::fill(state);
}

void woxSplashOutputDev::eoFill(GfxState* state) {
    if (admitsPath(state)) woxSplashOutputDevBase::eoFill(state);
}

void woxSplashOutputDev::clip(GfxState* state) {
    if (admitsPath(state)) woxSplashOutputDevBase::clip(state);
}

void woxSplashOutputDev::eoClip(GfxState* state) {
    if (admitsPath(state)) woxSplashOutputDevBase::eoClip(state);
}

void woxSplashOutputDev::clipToStrokePath(GfxState* state) {
    if (admitsPath(state)) woxSplashOutputDevBase::clipToStrokePath(state);
}

bool woxSplashOutputDev::useShadedFills(int type) {
    // Refused, the shading comes as fills, which are refused as well.
    return admitsMark() && woxSplashOutputDevBase::useShadedFills(type);
}

bool woxSplashOutputDev::tilingPatternFill(GfxState* state, Gfx* gfx, Catalog* catalog, GfxTilingPattern* tPat,
                                           const double* mat, int x0, int y0, int x1, int y1, double xStep,
                                           double yStep) {
    // True for a pattern left out, which the library then takes as drawn.
    return !admitsMark() ||
           woxSplashOutputDevBase::tilingPatternFill(state, gfx, catalog, tPat, mat, x0, y0, x1, y1, xStep, yStep);
}

void woxSplashOutputDev::beginString(GfxState* state, const GooString* s) {
    if (admitsMark()) woxSplashOutputDevBase::beginString(state, s);
}

bool woxSplashOutputDev::beginType3Char(GfxState* state, double x, double y, double dx, double dy, CharCode code,
                                        const Unicode* u, int uLen) {
    // The library runs the procedure, and then ends the glyph, only where the device has no drawing of it yet.
    const bool drawn = woxSplashOutputDevBase::beginType3Char(state, x, y, dx, dy, code, u, uLen);
    if (!drawn) ++type3Glyphs_;
    return drawn;
}

void woxSplashOutputDev::endType3Char(GfxState* state) {
    if (type3Glyphs_ > 0) --type3Glyphs_;
    woxSplashOutputDevBase::endType3Char(state);
}

bool woxSplashOutputDev::checkPageSlice(Page* page, double hDPI, double vDPI, int rotate, bool useMediaBox, bool crop,
                                        int sliceX, int sliceY, int sliceW, int sliceH, bool printing,
                                        bool (*abortCheck)(void*), void* abortCheckData,
                                        bool (*drawsAnnotation)(Annot*, void*), void* annotationData) {
    return !contents_.drawInflated(page, *this,
                                   {hDPI, vDPI, rotate, useMediaBox, crop, sliceX, sliceY, sliceW, sliceH, printing,
                                    abortCheck, abortCheckData, drawsAnnotation, annotationData},
                                   failure());
}

void woxSplashOutputDev::drawChar(GfxState* state, double x, double y, double dx, double dy, double originX,
                                  double originY, CharCode code, int nBytes, const Unicode* u, int uLen) {
    if (!state || !state->getFont() || pageMarks_.exceeded()) return;
    if (isDrawnAsSpace(code)) {
        failure().guard([&] {
            GfxFont* font = state->getFont().get();
            const woxPDFFontFacts& facts = fontFacts_.get(font, getXRef());
            const char* encoding = fontEncodingName(font, facts);
            const bool standard =
                encoding && std::any_of(std::begin(kStandardEncodings), std::end(kStandardEncodings),
                                        [&](const char* name) { return equalsIgnoringCase(name, encoding); });
            if (!facts.customEncoding && standard) code = ' ';
        });
    }
    // The text that a Type 3 glyph shows is drawn into the library's bitmap of the glyph, where ink is white: the
    // glyph as a whole takes the colour of its text.
    if (solidText_ && type3Glyphs_ == 0 && (mode_ == splashModeMono1 || mode_ == splashModeMono8) && getSplash()) {
        GfxGray gray = 0;
        state->getFillGray(&gray);
        if (colToByte(gray) != 255 && !drawsBlackAlready(*state, *getSplash())) {
            drawInBlack(state, [&] {
                woxSplashOutputDevBase::drawChar(state, x, y, dx, dy, originX, originY, code, nBytes, u, uLen);
            });
            return;
        }
        if (colToByte(gray) == 255 && state->getRender() == 0 && getBitmap()) {
            return drawEdgedWhiteChar(
                state,
                [&] { woxSplashOutputDevBase::drawChar(state, x, y, dx, dy, originX, originY, code, nBytes, u, uLen); },
                x - originX, y - originY);
        }
    }
    woxSplashOutputDevBase::drawChar(state, x, y, dx, dy, originX, originY, code, nBytes, u, uLen);
}

void woxSplashOutputDev::drawInBlack(GfxState* state, const std::function<void()>& draw) {
    // Black for this drawing alone; the state's own colours come back after it.
    const woxScopeExit restore([this, state] {
        updateFillColor(state);
        updateStrokeColor(state);
    });
    SplashColor black = {0, 0, 0, 0};
    getSplash()->setFillPattern(new SplashSolidColor(black));
    getSplash()->setStrokePattern(new SplashSolidColor(black));
    draw();
}

void woxSplashOutputDev::drawEdgedWhiteChar(GfxState* state, const std::function<void()>& draw, double x, double y) {
    double deviceX = 0, deviceY = 0;
    state->transform(x, y, &deviceX, &deviceY);
    const double reach = 2 * std::fabs(state->getTransformedFontSize()) + 2;
    BilevelArea area(*getBitmap(), static_cast<int>(deviceX - reach), static_cast<int>(deviceY - reach),
                     static_cast<int>(deviceX + reach) + 1, static_cast<int>(deviceY + reach) + 1);
    const std::vector<bool> before = area.read();
    // A pixel of the glyph changes when the glyph is drawn white on it or when it is drawn black on it.
    draw();
    const std::vector<bool> white = area.read();
    area.write(before);
    drawInBlack(state, draw);
    const std::vector<bool> black = area.read();
    std::vector<bool> glyph(before.size()), result = before;
    for (size_t i = 0; i < before.size(); ++i) glyph[i] = white[i] != before[i] || black[i] != before[i];
    const int width = area.width(), height = area.height();
    // Edged where the pixels around hold a shade, a fifth of them black at least, which white paper does not.
    const auto edged = [&](int x, int y) {
        bool beside = false;
        int shade = 0, around = 0;
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                const size_t at = area.at(nx, ny);
                if (glyph[at]) {
                    beside = beside || (std::abs(dx) <= 1 && std::abs(dy) <= 1);
                    continue;
                }
                ++around;
                shade += before[at];
            }
        }
        return beside && shade * 5 >= around;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t at = area.at(x, y);
            if (glyph[at]) {
                result[at] = false;
            } else if (edged(x, y)) {
                result[at] = true;
            }
        }
    }
    area.write(result);
}

const char* woxSplashOutputDev::getFontEncodingName(GfxFont* font) {
    return font ? fontEncodingName(font, fontFacts_.get(font, getXRef())) : nullptr;
}

std::string woxSplashOutputDev::parseFontname(GfxFont* font, const char* fontName, bool* bold, bool* italic) {
    *bold = false;
    *italic = false;
    std::string name = fontName ? fontName : "";
    const auto notSpace = [](unsigned char c) { return c != ' '; };
    name.erase(name.begin(), std::find_if(name.begin(), name.end(), notSpace));
    name.erase(std::find_if(name.rbegin(), name.rend(), notSpace).base(), name.end());
    if (!name.empty()) {
        const size_t boldAt = offsetIgnoringCase(name, "Bold");
        size_t italicAt = offsetIgnoringCase(name, "Italic");
        if (italicAt == std::string::npos) italicAt = offsetIgnoringCase(name, "Oblique");
        *bold = boldAt != std::string::npos;
        *italic = italicAt != std::string::npos;
        size_t cut = std::min(boldAt, italicAt);
        if (cut != std::string::npos) {
            if (cut > 0 && (name[cut - 1] == '-' || name[cut - 1] == ',')) --cut;
            name.resize(cut);
        }
    }
    if (font) {
        *bold = *bold || font->isBold();
        *italic = *italic || font->isItalic();
    }
    return name;
}

int woxSplashOutputDev::findExtFontFile(const std::string& fontName, const std::string& baseName, bool bold,
                                        bool italic, bool fixedPitch, std::string& fontFile, WOX_FONT_TYPE& type) {
    const tagInputFontAlias* alias = theMappingDef().getInputFontAlias(baseName.c_str(), true, fixedPitch);
    std::string metricFile;
    // The search may settle the font folder in the settings, which the device holds only to read.
    return woxAFPFont::findExtFontFile(theIni(), fontName.c_str(), baseName.c_str(), bold, italic,
                                       alias ? alias->aliases.get() : nullptr, metricFile, fontFile, &type);
}

std::unique_ptr<GooString> woxSplashOutputDev::getExtFontFile(GfxFont* font, GfxFontType* type) {
    if (!font) return nullptr;
    if (!font->getName()) {
        if (logsInfo()) log_->log("\nWarning! Fontname is null woxSplashOutputDev");
        return nullptr;
    }
    std::string fontName = *font->getName();
    if (fontName.find('+') == 6) fontName.erase(0, 7);

    bool bold = false;
    bool italic = false;
    const std::string baseName = parseFontname(font, fontName.c_str(), &bold, &italic);
    std::string fontFile;
    WOX_FONT_TYPE fileType = WOX_FT_NONE;
    const int found =
        findExtFontFile(fontName, baseName, bold, italic,
                        woxIPSFontSetup::isFixedPitch(font, fontFacts_.get(font, getXRef())), fontFile, fileType);
    // The default face has none of the glyphs of a Chinese, Japanese or Korean collection, which the library finds
    // in an installed face of that language.
    if (const char* language = woxCollectionFaces::languageOf(*font); language && found != woxUtils::kFontFileFound) {
        if (woxCollectionFaces::hasFaceFor(language)) return nullptr;
        warnLineAndLog(LogFlag::Font,
                       "Warning! No installed face has the characters of the font %s (%s): they show as empty "
                       "boxes. A face of the language \"%s\" draws them",
                       fontName.c_str(), static_cast<GfxCIDFont*>(font)->getCollection()->c_str(), language);
        theResources().countUndrawnObject();
    }
    if (found < 0) {
        if (logsInfo()) {
            log_->log("\n==>TF=%s Warning! External font file not found. Rasterization not done\n", fontName.c_str());
        }
        const std::string reason = "\nExternal Fontfile " + fontName + " not found.";
        throw new woxException("core/Parser/PDFParser/woxSplashOutputDev", __LINE__, toNumber(ErrorId::PdfInputLibrary),
                               woxException::Severity::Fatal, true, -1, reason, "woxSplashOutputDev::getExtFontFile()");
    }
    if (found == 2 && logsInfo()) {
        log_->log(
            "\n==>TF=%s Warning! External font file not found. Using Default font entry in CodedFontInput "
            "section in mapping.def \n",
            fontName.c_str());
    }
    switch (fileType) {
    case WOX_FT_TYPE1:
    case WOX_FT_PFM:
    case WOX_FT_PFB: *type = font->isCIDFont() ? fontCIDType0 : fontType1; break;
    case WOX_FT_TRUETYPE: *type = font->isCIDFont() ? fontCIDType2 : fontTrueType; break;
    default: break;
    }
    return std::make_unique<GooString>(fontFile);
}

// ---- Images

bool woxSplashOutputDev::admitsSamples(Object* ref, int width, int height, int bitsPerPixel) {
    bool admitted = true;
    failure().guard([&] {
        admitted = pdfimage::admitsBitmap(pdfimage::imageLabel(pdfimage::objectNumberOf(ref)), width, height,
                                          pdfimage::sampleRowBytes(width, bitsPerPixel), "the page image");
        if (!admitted) theResources().countUndrawnObject();
    });
    return admitted;
}

void woxSplashOutputDev::drawImageMask(GfxState* state, Object* ref, Stream* str, int width, int height, bool invert,
                                       bool interpolate, bool inlineImg) {
    if (!admitsMark() || !admitsSamples(ref, width, height, 1)) return;
    woxSplashOutputDevBase::drawImageMask(state, ref, str, width, height, invert, interpolate, inlineImg);
}

void woxSplashOutputDev::drawImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                                   GfxImageColorMap* colorMap, bool interpolate, const int* maskColors,
                                   bool inlineImg) {
    if (!admitsMark() || !admitsSamples(ref, width, height, bitsPerPixelOf(colorMap))) return;
    woxSplashOutputDevBase::drawImage(state, ref, str, width, height, colorMap, interpolate, maskColors, inlineImg);
}

void woxSplashOutputDev::drawMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                                         GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr, int maskWidth,
                                         int maskHeight, bool maskInvert, bool maskInterpolate) {
    if (!admitsMark() || !admitsSamples(ref, width, height, bitsPerPixelOf(colorMap)) ||
        !admitsSamples(ref, maskWidth, maskHeight, 1)) {
        return;
    }
    woxSplashOutputDevBase::drawMaskedImage(state, ref, str, width, height, colorMap, interpolate, maskStr, maskWidth,
                                            maskHeight, maskInvert, maskInterpolate);
}

void woxSplashOutputDev::drawSoftMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                                             GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr,
                                             int maskWidth, int maskHeight, GfxImageColorMap* maskColorMap,
                                             bool maskInterpolate) {
    if (!admitsMark() || !admitsSamples(ref, width, height, bitsPerPixelOf(colorMap)) ||
        !admitsSamples(ref, maskWidth, maskHeight, bitsPerPixelOf(maskColorMap))) {
        return;
    }
    woxSplashOutputDevBase::drawSoftMaskedImage(state, ref, str, width, height, colorMap, interpolate, maskStr,
                                                maskWidth, maskHeight, maskColorMap, maskInterpolate);
}
