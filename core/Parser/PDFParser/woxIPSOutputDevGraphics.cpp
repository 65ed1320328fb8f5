// What the library asks of the device for paths, clips, shadings, patterns, annotations and images, handed to the
// helper that converts each, inside the guard that keeps the first failure of the page.

#include <Annot.h>
#include <GfxState.h>
#include <Stream.h>

#include <memory>

#include "core/Base/woxIni.h"
#include "core/Parser/PDFParser/woxIPSOutputDev.h"
#include "core/Parser/PDFParser/woxPDFImageFacts.h"

namespace {

/// Whether the one sample of a mask one pixel large paints: a 0 does, unless the decode array is inverted.
bool paintsItsOnePixel(Stream* str, bool invert) {
    if (!str) return false;
    str->reset();
    const int byte = str->getChar();
    str->close();
    return byte != EOF && ((byte & 0x80) != 0) == invert;
}

/// Fills the square of the unit that the current transformation makes the image's place, and leaves the path and the
/// line width as they were. The image's transformation would make a line width of the page's huge, and a filled
/// rule grows by its line width.
template <typename Fill>
void fillImageSquare(GfxState& state, Fill fill) {
    std::unique_ptr<GfxPath> kept(state.getPath()->copy());
    const double lineWidth = state.getLineWidth();
    state.setLineWidth(0);
    state.clearPath();
    state.moveTo(0, 0);
    state.lineTo(1, 0);
    state.lineTo(1, 1);
    state.lineTo(0, 1);
    state.closePath();
    fill();
    state.setLineWidth(lineWidth);
    state.setPath(kept.release());
}

}  // namespace

// ---- Paths

void woxIPSOutputDev::stroke(GfxState* state) {
    failure_.guard([&] {
        if (state && paths_.keepsPaths() && admitsPath(state) && drawsMark(state, Paint::Stroke)) {
            paths_.renderPath(state, woxAreaObject::eFillType::None);
        }
    });
}

void woxIPSOutputDev::eoFill(GfxState* state) {
    failure_.guard([&] {
        if (state && paths_.keepsPaths() && admitsPath(state) && drawsMark(state, Paint::Fill)) {
            paths_.renderPath(state, woxAreaObject::eFillType::EvenOdd);
        }
    });
}

void woxIPSOutputDev::fill(GfxState* state) {
    failure_.guard([&] {
        if (!state) return;
        // The pieces of a shading make one area together, which the PDF rasteriser draws as the page has it.
        if (drawsSoftMask()) return;
        if (shading_.inShading())
            shading_.renderShadingPath(state);
        else if (paths_.keepsPaths() && admitsPath(state) && drawsMark(state, Paint::Fill))
            paths_.renderPath(state, woxAreaObject::eFillType::NonZeroWinding);
    });
}

// ---- Clipping

// The clips of the group of a soft mask clip only the mask.

void woxIPSOutputDev::clip(GfxState* state) {
    failure_.guard([&] {
        if (!drawsSoftMask() && admitsPath(state)) clip_.begin(state, woxAreaObject::eFillType::NonZeroWinding, paths_);
    });
}

void woxIPSOutputDev::eoClip(GfxState* state) {
    failure_.guard([&] {
        if (!drawsSoftMask() && admitsPath(state)) clip_.begin(state, woxAreaObject::eFillType::EvenOdd, paths_);
    });
}

void woxIPSOutputDev::clipToStrokePath(GfxState* state) {
    // A pattern or a shading that strokes a path shows only within the stroke.
    failure_.guard([&] {
        if (!drawsSoftMask() && admitsPath(state)) clip_.clipToStroke(state, paths_);
    });
}

// ---- Shadings, tiling patterns and annotations

bool woxIPSOutputDev::useShadedFills(int /*type*/) {
    failure_.guard([&] {
        if (!drawsSoftMask() && admitsMark()) shading_.setInShading(1);
    });
    return false;
}

bool woxIPSOutputDev::functionShadedFill(GfxState* state, GfxFunctionShading* shading) {
    failure_.guard([&] { shading_.functionShadedFill(state, shading); });
    return true;
}

bool woxIPSOutputDev::axialShadedFill(GfxState* state, GfxAxialShading* shading, double /*tMin*/, double /*tMax*/) {
    failure_.guard([&] { shading_.axialShadedFill(state, shading); });
    return true;
}

bool woxIPSOutputDev::radialShadedFill(GfxState* state, GfxRadialShading* shading, double /*sMin*/, double /*sMax*/) {
    failure_.guard([&] { shading_.radialShadedFill(state, shading); });
    return true;
}

bool woxIPSOutputDev::gouraudTriangleShadedFill(GfxState* state, GfxGouraudTriangleShading* shading) {
    failure_.guard([&] { shading_.gouraudTriangleShadedFill(state, shading); });
    return true;
}

bool woxIPSOutputDev::patchMeshShadedFill(GfxState* state, GfxPatchMeshShading* shading) {
    failure_.guard([&] { shading_.patchMeshShadedFill(state, shading); });
    return true;
}

bool woxIPSOutputDev::tilingPatternFill(GfxState* state, Gfx* gfx, Catalog* /*cat*/, GfxTilingPattern* tPat,
                                        const double* mat, int x0, int y0, int x1, int y1, double xStep, double yStep) {
    failure_.guard([&] {
        if (!drawsSoftMask() && admitsMark())
            shading_.tilingPatternFill(state, gfx, tPat, mat, x0, y0, x1, y1, xStep, yStep);
    });
    return true;
}

bool woxIPSOutputDev::startAnnot(Annot* annot) {
    const bool drawn = shading_.startAnnot(annot);
    drawsAnnotations_ = drawsAnnotations_ || drawn;
    return drawn;
}

// ---- Images

bool woxIPSOutputDev::keepsImages() const {
    // ASCII output writes no pictures, and decoding them would take their whole bitmaps; a script may still look at
    // them.
    return settings_.getOutputFormat() != OutputFormat::ASCII || sfMethodsFactory_;
}

void woxIPSOutputDev::drawImageMask(GfxState* state, Object* ref, Stream* str, int width, int height, bool invert,
                                    bool /*interpolate*/, bool inlineImg) {
    failure_.guard([&] {
        if (!keepsImages() || !admitsMark() || !drawsMark(state, Paint::Fill)) return;
        // Producers draw a rule as a mask of one painting pixel stretched over it: a filled rectangle, which the
        // outputs draw as a rule rather than as an image that takes in the text around it.
        if (state && width == 1 && height == 1 && paintsItsOnePixel(str, invert)) {
            fillImageSquare(*state, [&] { paths_.renderPath(state, woxAreaObject::eFillType::NonZeroWinding); });
            return;
        }
        images_.drawImage(state, ref, str, width, height, nullptr, nullptr, inlineImg, invert, true);
    });
}

void woxIPSOutputDev::drawImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                                GfxImageColorMap* colorMap, bool /*interpolate*/, const int* maskColors,
                                bool inlineImg) {
    failure_.guard([&] {
        if (!pdfPage_ || !keepsImages() || !admitsMark() || !drawsMark(state, Paint::Fill)) return;
        images_.drawImage(state, ref, str, width, height, colorMap, maskColors, inlineImg,
                          pdfimage::isInvertedDecode(colorMap), false);
    });
}

void woxIPSOutputDev::drawMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                                      GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr, int maskWidth,
                                      int maskHeight, bool maskInvert, bool /*maskInterpolate*/) {
    failure_.guard([&] {
        if (!keepsImages() || !admitsMark() || !drawsMark(state, Paint::Fill)) return;
        images_.drawMaskedImage(state, ref, str, width, height, colorMap, interpolate, maskStr, maskWidth, maskHeight,
                                maskInvert);
    });
}

void woxIPSOutputDev::drawSoftMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                                          GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr, int maskWidth,
                                          int maskHeight, GfxImageColorMap* maskColorMap, bool /*maskInterpolate*/) {
    failure_.guard([&] {
        if (!keepsImages() || !admitsMark() || !drawsMark(state, Paint::Fill)) return;
        images_.drawSoftMaskedImage(state, ref, str, width, height, colorMap, interpolate, maskStr, maskWidth,
                                    maskHeight, maskColorMap);
    });
}

void woxIPSOutputDev::getPosAndPresentationSize(const double* ctm, int rotation, double* x, double* y, float* width,
                                                float* height) const {
    images_.getPosAndPresentationSize(ctm, rotation, x, y, width, height);
}

void woxIPSOutputDev::findImageTrimValues(int imageWidth, int imageHeight, float x, float y, float width, float height,
                                          int* leftTrim, int* topTrim) {
    woxIPSImageConverter::findImageTrimValues(imageWidth, imageHeight, x, y, width, height, leftTrim, topTrim);
}
