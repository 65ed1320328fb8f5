#pragma once

#include <GfxState.h>

#include <memory>

#include "core/DataStructures/Content/woxAreaObject.h"

class Annot;
class Gfx;
class woxIni;
class woxIPSClip;
class woxIPSOutputDev;

/// The smooth shadings, tiling patterns and annotations of a page that `woxIPSOutputDev` draws. Rules and GOCA areas
/// cannot express the first two, so a shading, and a tiling pattern of small cells, becomes one area marked to be
/// rasterised: the page's raster analysis later renders that region of the PDF page into an image. Large cells are
/// drawn tile by tile as ordinary content. Annotations are not drawn; each one counts as an unsupported object.
class woxIPSShading {
public:
    woxIPSShading(woxIPSOutputDev& device, const woxIni& settings, woxIPSClip& clip);
    woxIPSShading(const woxIPSShading&) = delete;
    woxIPSShading& operator=(const woxIPSShading&) = delete;

    /// Non-zero begins a shading, whose fill pieces are collected into one area; zero hands the area to the page.
    void setInShading(int on);
    bool inShading() const { return inShading_; }
    /// Widens the open shading's area by the box of the state's path; the first piece gives it its box.
    void renderShadingPath(GfxState* state);
    /// Each whole shading is logged and taken by its box.
    void functionShadedFill(GfxState* state, GfxFunctionShading* shading);
    void axialShadedFill(GfxState* state, GfxAxialShading* shading);
    void radialShadedFill(GfxState* state, GfxRadialShading* shading);
    void gouraudTriangleShadedFill(GfxState* state, GfxGouraudTriangleShading* shading);
    void patchMeshShadedFill(GfxState* state, GfxPatchMeshShading* shading);
    /// Small cells make one area to be rasterised over the tiled region; large ones are drawn tile by tile.
    void tilingPatternFill(GfxState* state, Gfx* gfx, GfxTilingPattern* tPat, const double* mat, int x0, int y0, int x1,
                           int y1, double xStep, double yStep);
    /// Whether the library draws the annotation: the form fields of a document with fields, and every other annotation
    /// but a link that is printed and not hidden. Every annotation left out counts as an unsupported object.
    bool startAnnot(Annot* annot);

    /// The tiles of a pattern fill: the pattern matrix, the range of tile indices and the steps between them.
    struct Tiling {
        const double* mat;
        int x0, y0, x1, y1;
        double xStep, yStep;
    };
    /// A pattern cell's box in device space, in whole units.
    struct Cell {
        double x, y, width, height;
    };

private:
    /// Takes the open shading's area by the box of the whole shading.
    void handleShading(GfxState* state, GfxShading* shading);
    /// Adds a piece's box to the area: the device-space bounds of the path, curves by their control points.
    void widenShadingArea(GfxState* state, const GfxPath* path);
    /// One area over the tiled region, to be rasterised.
    void rasteriseTiling(GfxState* state, GfxTilingPattern* pattern, const Tiling& tiling, const Cell& cell);
    /// A diagnostic for developers: the cell and the corner of every tile.
    void logTiles(GfxState* state, const Tiling& tiling, const Cell& cell) const;
    /// Counts an annotation that is left out by its kind, and tells the log of it where input warnings are logged.
    void reportUnsupportedAnnotation(Annot* annot) const;
    bool logsInfo() const;
    /// In developer test mode, where the PDF input is logged.
    bool logsDevTestInfo() const;

    woxIPSOutputDev& device_;
    const woxIni& settings_;
    woxIPSClip& clip_;
    bool inShading_ = false;
    /// The area of the open shading, until the page takes it.
    std::unique_ptr<woxAreaObject> shadingArea_;
    /// Whether a piece has given the open shading's area its box.
    bool shadingHasPieces_ = false;
};
