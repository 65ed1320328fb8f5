// What the library asks of the device for paths, clips, shadings, patterns, annotations and images, handed to the
// helper that converts each, inside the guard that keeps the first failure of the page.

#include <Annot.h>

#include "core/Parser/PDFParser/woxIPSOutputDev.h"
#include "core/Parser/PDFParser/woxPDFImageFacts.h"

// ---- Paths

void woxIPSOutputDev::stroke(GfxState* state) {
    failure_.guard([&] {
        if (state) paths_.renderPath(state, woxAreaObject::eFillType::None);
    });
}

void woxIPSOutputDev::eoFill(GfxState* state) {
    failure_.guard([&] {
        if (state) paths_.renderPath(state, woxAreaObject::eFillType::EvenOdd);
    });
}

void woxIPSOutputDev::fill(GfxState* state) {
    failure_.guard([&] {
        if (!state) return;
        // The pieces of a shading make one area together.
        if (shading_.inShading())
            shading_.renderShadingPath(state);
        else
            paths_.renderPath(state, woxAreaObject::eFillType::NonZeroWinding);
    });
}

// ---- Clipping

void woxIPSOutputDev::clip(GfxState* state) {
    failure_.guard([&] { clip_.begin(state, woxAreaObject::eFillType::NonZeroWinding, paths_); });
}

void woxIPSOutputDev::eoClip(GfxState* state) {
    failure_.guard([&] { clip_.begin(state, woxAreaObject::eFillType::EvenOdd, paths_); });
}

void woxIPSOutputDev::clipToStrokePath(GfxState* /*state*/) {
    // A clip to a stroked outline leaves the object list as it is.
}

// ---- Shadings, tiling patterns and annotations

bool woxIPSOutputDev::useShadedFills(int /*type*/) {
    failure_.guard([&] { shading_.setInShading(1); });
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
    failure_.guard([&] { shading_.tilingPatternFill(state, gfx, tPat, mat, x0, y0, x1, y1, xStep, yStep); });
    return true;
}

bool woxIPSOutputDev::startAnnot(Annot* annot) {
    return shading_.startAnnot(annot);
}

// ---- Images

void woxIPSOutputDev::drawImageMask(GfxState* state, Object* ref, Stream* str, int width, int height, bool invert,
                                    bool /*interpolate*/, bool inlineImg) {
    failure_.guard(
        [&] { images_.drawImage(state, ref, str, width, height, nullptr, nullptr, inlineImg, invert, true); });
}

void woxIPSOutputDev::drawImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                                GfxImageColorMap* colorMap, bool /*interpolate*/, const int* maskColors,
                                bool inlineImg) {
    failure_.guard([&] {
        if (!pdfPage_) return;
        images_.drawImage(state, ref, str, width, height, colorMap, maskColors, inlineImg,
                          pdfimage::isInvertedDecode(colorMap), false);
    });
}

void woxIPSOutputDev::drawMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                                      GfxImageColorMap* colorMap, bool interpolate, Stream* /*maskStr*/,
                                      int /*maskWidth*/, int /*maskHeight*/, bool /*maskInvert*/,
                                      bool /*maskInterpolate*/) {
    failure_.guard([&] {
        // The mask is not applied: the image is drawn alone, as an image of the file and therefore shared.
        if (images_.leaveOutExplicitMask(str)) {
            drawImage(state, ref, str, width, height, colorMap, interpolate, nullptr, false);
        }
    });
}

void woxIPSOutputDev::drawSoftMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                                          GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr, int maskWidth,
                                          int maskHeight, GfxImageColorMap* maskColorMap, bool /*maskInterpolate*/) {
    failure_.guard([&] {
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
