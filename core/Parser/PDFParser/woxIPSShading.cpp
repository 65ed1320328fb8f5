#include "core/Parser/PDFParser/woxIPSShading.h"

#include <Annot.h>
#include <Catalog.h>
#include <Gfx.h>
#include <PDFDoc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Parser/PDFParser/woxIPSClip.h"
#include "core/Parser/PDFParser/woxIPSOutputDev.h"
#include "core/Parser/PDFParser/woxIPSPathConverter.h"
#include "core/Parser/PDFParser/woxPDFDocumentParser.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "deplibs/wox/common/woxText.h"
#include "pdfext/woxPDFAction.h"
#include "pdfext/woxShadingBox.h"

namespace {

constexpr uint32_t kInputWarnings = 0x8000000;
/// Tiling cells larger than this many device pixels are drawn tile by tile instead of rasterised.
constexpr int64_t kLargestRasterisedCell = 1000000;

_woxFloatPoint toFloat(double x, double y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

/// An area that stands for a region the page renders later: it has no path and no children.
void markForRaster(woxAreaObject& area, uint16_t resolution, _woxFloatPoint min, _woxFloatPoint max) {
    area.setFillType(woxAreaObject::eFillType::NonZeroWinding);
    area.setUnitsPerInch(resolution);
    area.setRasterize(true);
    area.setMinPoint(min);
    area.setMaxPoint(max);
    area.setBBox(min, max);
    area.setAbsolutePos(min);
}

/// Gives the area a new box, which is also its place.
void setBox(woxAreaObject& area, _woxFloatPoint min, _woxFloatPoint max) {
    area.setMinPoint(min);
    area.setMaxPoint(max);
    area.setBBox(min, max);
    area.setAbsolutePos(min);
}

bool isPrinted(const Annot& annot) {
    const unsigned flags = annot.getFlags();
    return (flags & Annot::flagPrint) != 0 && (flags & Annot::flagHidden) == 0;
}

const char* annotationSubtypeName(Annot::AnnotSubtype type) {
    static constexpr const char* kNames[] = {
        "",        "Text",        "Link",      "FreeText",       "Line",     "Square",    "Circle",
        "Polygon", "PolyLine",    "Highlight", "Underline",      "Squiggly", "StrikeOut", "Stamp",
        "Caret",   "Ink",         "Popup",     "FileAttachment", "Sound",    "Movie",     "Widget",
        "Screen",  "PrinterMark", "TrapNet",   "Watermark",      "3D",       "RichMedia"};
    const auto index = static_cast<size_t>(type);
    return index < std::size(kNames) ? kNames[index] : "";
}

/// The box of the pattern cell in device space, whole units out; nothing for a cell without area.
std::optional<woxIPSShading::Cell> deviceCell(GfxState* state, const double* bbox, const double* mat) {
    const double a = mat[0], b = mat[1], c = mat[2], d = mat[3], e = mat[4], f = mat[5];
    const double corners[4][2] = {{bbox[0], bbox[1]}, {bbox[2], bbox[1]}, {bbox[2], bbox[3]}, {bbox[0], bbox[3]}};
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    for (int i = 0; i < 4; ++i) {
        double dx = 0, dy = 0;
        state->transform(a * corners[i][0] + c * corners[i][1] + e, b * corners[i][0] + d * corners[i][1] + f, &dx,
                         &dy);
        if (i == 0) {
            xMin = xMax = dx;
            yMin = yMax = dy;
            continue;
        }
        xMin = std::min(xMin, dx);
        xMax = std::max(xMax, dx);
        yMin = std::min(yMin, dy);
        yMax = std::max(yMax, dy);
    }
    if (xMax == xMin || yMax == yMin) return std::nullopt;
    const double x = std::floor(xMin), y = std::floor(yMin);
    return woxIPSShading::Cell{x, y, std::ceil(xMax) - x, std::ceil(yMax) - y};
}

void drawTileByTile(Gfx* gfx, GfxTilingPattern* pattern, const woxIPSShading::Tiling& t) {
    const double* mat = t.mat;
    for (int iy = t.y0; iy < t.y1; ++iy) {
        for (int ix = t.x0; ix < t.x1; ++ix) {
            const double matrix[6] = {mat[0],
                                      mat[1],
                                      mat[2],
                                      mat[3],
                                      iy * t.yStep * mat[2] + ix * t.xStep * mat[0] + mat[4],
                                      iy * t.yStep * mat[3] + ix * t.xStep * mat[1] + mat[5]};
            gfx->drawForm(pattern->getContentStream(), pattern->getResDict(), matrix, pattern->getBBox());
        }
    }
}

/// The cell moved by the offset of tile (ix, iy), its coordinates truncated when `whole`.
_woxFloatPoint tileCorner(GfxState* state, const woxIPSShading::Tiling& t, const woxIPSShading::Cell& cell, int ix,
                          int iy, bool whole) {
    const double* mat = t.mat;
    double dx = 0, dy = 0;
    state->transformDelta(mat[0] * ix * t.xStep + mat[2] * iy * t.yStep, mat[1] * ix * t.xStep + mat[3] * iy * t.yStep,
                          &dx, &dy);
    const double px = dx + cell.x + 0.5, py = dy + cell.y + 0.5;
    return whole ? toFloat(std::trunc(px), std::trunc(py)) : toFloat(px, py);
}

}  // namespace

woxIPSShading::woxIPSShading(woxIPSOutputDev& device, const woxIni& settings, woxIPSClip& clip)
    : device_(device), settings_(settings), clip_(clip) {}

bool woxIPSShading::logsInfo() const {
    return device_.logsInfo();
}

bool woxIPSShading::logsDevTestInfo() const {
    return settings_.isDevTest() && device_.logsInfo();
}

// ---- Shadings

void woxIPSShading::setInShading(int on) {
    if (on) {
        inShading_ = true;
        shadingHasPieces_ = false;
        shadingArea_ = std::make_unique<woxAreaObject>();
        // A gradient has no one colour, so the region it is rendered in is never drawn in one colour either.
        shadingArea_->setShading(true);
        return;
    }
    inShading_ = false;
    if (!shadingArea_) return;
    std::unique_ptr<woxAreaObject> area = std::move(shadingArea_);
    const _woxFloatPoint min = area->getMinPoint(), max = area->getMaxPoint();
    woxPDFPage* page = device_.getPageReference();
    if (!page) return;
    markForRaster(*area, page->getResolution(), min, max);
    page->addObject(std::move(area));
    clip_.drewInsideClip(ControlFlag::OnlyText | ControlFlag::OnlyImages);
    if (logsInfo()) {
        device_.getLogStreamReference()->log("Shading Path>BBOX:TL=(%0.2f,%0.2f), BR=(%0.2f,%0.2f)\r\n", min.y, min.x,
                                             max.y, max.x);
    }
}

void woxIPSShading::renderShadingPath(GfxState* state) {
    if (!state || !shadingArea_) return;
    const GfxPath* path = state->getPath();
    woxLogStream* log = device_.getLogStreamReference();
    if (!path || !path->isPath()) {
        if (logsInfo()) {
            log->log(!path ? "Warning! No shading path to render\r\n" : "Warning! Empty Shading path to render\r\n");
        }
        return;
    }
    if (logsDevTestInfo()) log->log("shpth> SC=%d FT=NZW\r\n", path->getNumSubpaths());
    woxGraphicObject::woxColorSpace space = woxGraphicObject::woxColorSpace::None;
    unsigned long color = 0;
    device_.getColorInfo(state, &space, &color, true, false);
    shadingArea_->setFGColorSpace(space);
    shadingArea_->setForeColor(static_cast<long>(color));
    widenShadingArea(state, path);
}

void woxIPSShading::widenShadingArea(GfxState* state, const GfxPath* path) {
    woxLogStream* trace = logsDevTestInfo() ? device_.getLogStreamReference() : nullptr;
    woxIPSPathConverter::PathBounds bounds;
    for (int index = 0; index < path->getNumSubpaths(); ++index) {
        const GfxSubpath* subpath = path->getSubpath(index);
        if (!subpath || subpath->getNumPoints() < 1) continue;
        if (trace) trace->log("spt>%d PC=%d, F, C\r\n", index + 1, subpath->getNumPoints());
        double x = 0, y = 0;
        state->transform(subpath->getX(0), subpath->getY(0), &x, &y);
        bounds.add(x, y);
        // A curve lies within the hull of its control points, which is box enough for a region to be rendered.
        for (int i = 1; i < subpath->getNumPoints(); ++i) {
            double nx = 0, ny = 0;
            state->transform(subpath->getX(i), subpath->getY(i), &nx, &ny);
            if (trace) {
                trace->log(subpath->getCurve(i) ? "  @(%.2f, %.2f)Curve(%.2f, %.2f)\r\n"
                                                : "  @(%.2f, %.2f)LineTo(%.2f, %.2f)\r\n",
                           x, y, nx, ny);
            }
            bounds.add(nx, ny);
            x = nx;
            y = ny;
        }
    }
    if (bounds.empty) return;
    const _woxFloatPoint pieceMin = toFloat(std::floor(bounds.xMin), std::floor(bounds.yMin));
    const _woxFloatPoint pieceMax = toFloat(std::floor(bounds.xMax), std::floor(bounds.yMax));
    // The box is that of the pieces alone. Grown from the (0, 0) of a new area, it would reach the page's corner, and
    // everything between the shading and the corner would be rendered into its image.
    const _woxFloatPoint oldMin = shadingArea_->getMinPoint(), oldMax = shadingArea_->getMaxPoint();
    const bool first = !std::exchange(shadingHasPieces_, true);
    const _woxFloatPoint min =
        first ? pieceMin : _woxFloatPoint{std::min(oldMin.x, pieceMin.x), std::min(oldMin.y, pieceMin.y)};
    const _woxFloatPoint max =
        first ? pieceMax : _woxFloatPoint{std::max(oldMax.x, pieceMax.x), std::max(oldMax.y, pieceMax.y)};
    setBox(*shadingArea_, min, max);
    if (trace) {
        trace->log("Shading Path BBOX> NewMin=%0.2f,%0.2f NewMax=%0.2f,%0.2f Min=%0.2f,%0.2f Max=%0.2f,%0.2f \r\n",
                   pieceMin.x, pieceMin.y, pieceMax.x, pieceMax.y, min.x, min.y, max.x, max.y);
    }
}

void woxIPSShading::functionShadedFill(GfxState* state, GfxFunctionShading* shading) {
    if (!state || !shading) return;
    if (logsInfo()) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0, box[4];
        shading->getDomain(&x0, &y0, &x1, &y1);
        state->getUserClipBBox(&box[0], &box[1], &box[2], &box[3]);
        device_.getLogStreamReference()->log(
            "Shading> N=Functional, Domain:TL=(%.2f, %.2f), BR=(%.2f, %.2f), UserClipBox:TL=(%.2f, "
            "%.2f), BR=(%.2f, %.2f)\r\n",
            x0, y0, x1, y1, box[0], box[1], box[2], box[3]);
    }
    handleShading(state, shading);
}

void woxIPSShading::axialShadedFill(GfxState* state, GfxAxialShading* shading) {
    if (!state || !shading) return;
    if (logsInfo()) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0, box[4];
        shading->getCoords(&x0, &y0, &x1, &y1);
        state->getUserClipBBox(&box[0], &box[1], &box[2], &box[3]);
        device_.getLogStreamReference()->log(
            "Shading> N=Axial,  Co-ords:StartPoint=(%.2f, %.2f), EndPoint=(%.2f, %.2f), "
            "Domain0:%.2f, Domain1:%.2f, UserClipBox:TL=(%.2f, %.2f), BR=(%.2f, %.2f)\r\n",
            x0, y0, x1, y1, shading->getDomain0(), shading->getDomain1(), box[0], box[1], box[2], box[3]);
    }
    handleShading(state, shading);
}

void woxIPSShading::radialShadedFill(GfxState* state, GfxRadialShading* shading) {
    if (!state || !shading) return;
    if (logsInfo()) {
        double x0 = 0, y0 = 0, r0 = 0, x1 = 0, y1 = 0, r1 = 0, box[4];
        shading->getCoords(&x0, &y0, &r0, &x1, &y1, &r1);
        state->getUserClipBBox(&box[0], &box[1], &box[2], &box[3]);
        device_.getLogStreamReference()->log(
            "Shading> N=Radial,  StartCircle:((Center=%.2f, %.2f),Radius=%.2f),  "
            "EndCircle:((Center=%.2f, %.2f),Radius=%.2f), Domain0:%.2f, Domain1:%.2f, "
            "UserClipBox:TL=(%.2f, %.2f), BR=(%.2f, %.2f)\r\n",
            x0, y0, r0, x1, y1, r1, shading->getDomain0(), shading->getDomain1(), box[0], box[1], box[2], box[3]);
    }
    handleShading(state, shading);
}

void woxIPSShading::gouraudTriangleShadedFill(GfxState* state, GfxGouraudTriangleShading* shading) {
    if (!state || !shading) return;
    if (logsInfo()) {
        // The line has always carried the shading's own box in device space, vertical coordinate first.
        const woxShadingBox box = getEvaluatedBBox(shading);
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        state->transform(box.xMin, box.yMin, &x0, &y0);
        state->transform(box.xMax, box.yMax, &x1, &y1);
        device_.getLogStreamReference()->log(
            "Shading> N=%s, Triangles:%d, UserClipBox:TL=(%.2f, %.2f), BR=(%.2f, %.2f)\r\n",
            shading->getType() == 4 ? "Free-Form Gouraud-Shaded Triangle Meshes"
                                    : "Lattice-Form Gouraud-Shaded Triangle Meshes",
            shading->getNTriangles(), y0, x0, y1, x1);
    }
    handleShading(state, shading);
}

void woxIPSShading::patchMeshShadedFill(GfxState* state, GfxPatchMeshShading* shading) {
    if (!state || !shading) return;
    if (logsInfo()) {
        double box[4];
        state->getUserClipBBox(&box[0], &box[1], &box[2], &box[3]);
        device_.getLogStreamReference()->log(
            "Shading> N=%s, Patches:%d, UserClipBox:TL=(%.2f, %.2f), BR=(%.2f, %.2f)\r\n",
            shading->getType() == 6 ? "Coons Patch Meshes" : "Tensor-Product Patch Meshes", shading->getNPatches(),
            box[0], box[1], box[2], box[3]);
    }
    handleShading(state, shading);
}

void woxIPSShading::handleShading(GfxState* state, GfxShading* shading) {
    if (!state || !shading || !shadingArea_) return;
    const woxShadingBox box = getEvaluatedBBox(shading);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    state->transform(box.xMin, box.yMin, &x0, &y0);
    state->transform(box.xMax, box.yMax, &x1, &y1);
    setBox(*shadingArea_, toFloat(x0, y0), toFloat(x1, y1));
    shadingHasPieces_ = true;
    if (logsInfo()) {
        device_.getLogStreamReference()->log("Shading area boundary>TL=(%.2f, %.2f), BR=(%.2f, %.2f)\r\n", y0, x0, y1,
                                             x1);
    }
}

// ---- Tiling patterns

void woxIPSShading::tilingPatternFill(GfxState* state, Gfx* gfx, GfxTilingPattern* tPat, const double* mat, int x0,
                                      int y0, int x1, int y1, double xStep, double yStep) {
    if (!state || !gfx || !tPat || !mat || !device_.getPageReference()) return;
    const double* bbox = tPat->getBBox();
    if (logsInfo()) {
        device_.getLogStreamReference()->log(
            "TilePattern> PaintType:%s, X0:%d, Y0:%d, X1:%d, Y1:%d, XStep=%.2f, YStep=%.2f "
            "TileBBox:{%.2f, %.2f, %.2f, %.2f)\r\n",
            tPat->getPaintType() == 1 ? "Colored" : "Uncolored", x0, y0, x1, y1, xStep, yStep, bbox[0], bbox[1],
            bbox[2], bbox[3]);
    }
    const std::optional<Cell> cell = deviceCell(state, bbox, mat);
    if (!cell) return;
    const Tiling tiling{mat, x0, y0, x1, y1, xStep, yStep};
    // In 64 bits, so that a cell too large to count is drawn tile by tile like any large one.
    if (cell->width * cell->height > static_cast<double>(kLargestRasterisedCell)) {
        drawTileByTile(gfx, tPat, tiling);
        return;
    }
    rasteriseTiling(state, tPat, tiling, *cell);
}

void woxIPSShading::rasteriseTiling(GfxState* state, GfxTilingPattern* pattern, const Tiling& tiling,
                                    const Cell& cell) {
    // The tiled region: the cells of the first and of the last tile in each direction and all between, in pattern
    // space, whose corners the pattern's matrix and the state take to the device, turned as the pattern may be. The
    // device counts y down, so the corner of a cell's box nearest the origin is not where its tile begins.
    const double* bbox = pattern->getBBox();
    const double left = tiling.x0 * tiling.xStep + bbox[0], right = (tiling.x1 - 1) * tiling.xStep + bbox[2];
    const double bottom = tiling.y0 * tiling.yStep + bbox[1], top = (tiling.y1 - 1) * tiling.yStep + bbox[3];
    const double* mat = tiling.mat;
    _woxFloatPoint min{}, max{};
    bool found = false;
    for (const double x : {left, right}) {
        for (const double y : {bottom, top}) {
            double dx = 0, dy = 0;
            state->transform(mat[0] * x + mat[2] * y + mat[4], mat[1] * x + mat[3] * y + mat[5], &dx, &dy);
            const _woxFloatPoint corner = toFloat(dx, dy);
            min = found ? _woxFloatPoint{std::min(min.x, corner.x), std::min(min.y, corner.y)} : corner;
            max = found ? _woxFloatPoint{std::max(max.x, corner.x), std::max(max.y, corner.y)} : corner;
            found = true;
        }
    }
    min = toFloat(std::floor(min.x), std::floor(min.y));
    max = toFloat(std::ceil(max.x), std::ceil(max.y));
    if (logsInfo()) {
        device_.getLogStreamReference()->log("TilePatternArea> TL:(%.2f, %.2f), BR:(%.2f, %.2f) \r\n", min.x, min.y,
                                             max.x, max.y);
    }
    // A coloured pattern has its colours in its cells, so its region is never drawn in one colour; an uncoloured
    // one is painted in the fill colour.
    woxGraphicObject::woxColorSpace space = woxGraphicObject::woxColorSpace::Pattern;
    unsigned long colour = 0;
    if (pattern->getPaintType() != 1) device_.getColorInfo(state, &space, &colour, true, false);
    auto area = std::make_unique<woxAreaObject>();
    area->setFGColorSpace(space);
    area->setForeColor(static_cast<long>(colour));
    woxPDFPage* page = device_.getPageReference();
    markForRaster(*area, page->getResolution(), min, max);
    page->addObject(std::move(area));
    clip_.drewInsideClip(ControlFlag::OnlyText | ControlFlag::OnlyImages);
    if (logsDevTestInfo()) logTiles(state, tiling, cell);
}

void woxIPSShading::logTiles(GfxState* state, const Tiling& tiling, const Cell& cell) const {
    woxLogStream* log = device_.getLogStreamReference();
    log->log("Tile> Pos=(%d,%d), W=%d, H=%d  \r\n", static_cast<int>(cell.x), static_cast<int>(cell.y),
             static_cast<int>(cell.width), static_cast<int>(cell.height));
    for (int iy = tiling.y0; iy < tiling.y1; ++iy) {
        for (int ix = tiling.x0; ix < tiling.x1; ++ix) {
            const _woxFloatPoint tile = tileCorner(state, tiling, cell, ix, iy, true);
            log->log("TileXPos=%.2f, TileYPos=%.2f\r\n", tile.x, tile.y);
        }
    }
}

// ---- Annotations

bool woxIPSShading::startAnnot(Annot* annot) {
    if (!annot) return false;
    // The form fields of a document with fields are the library's to draw.
    PDFDoc* document = device_.getDocumentReference();
    Catalog* catalog = document ? document->getCatalog() : nullptr;
    if (annot->getType() == Annot::typeWidget && catalog && catalog->getFormType() != Catalog::NoForm) return true;
    // A page image drawn whole shows the annotation as the page does, and an image has no place for what it does;
    // a page that is one image of its size may stand for itself, and that leaves the annotation out.
    const woxIni& ini = device_.settings_;
    woxPDFPage* page = device_.getPageReference();
    if (!ini.isCodedOutput() && isRasterOutput(ini.getOutputFormat()) && page && page->assertToBeRasterized()) {
        return false;
    }
    // A printed page shows every annotation that is meant to be printed, as its appearance draws it; the library
    // makes one for the common kinds that come without. A link's appearance is only its border, and what it does is
    // what is lost.
    if (annot->getType() != Annot::typeLink && annot->getType() != Annot::typeWidget && isPrinted(*annot)) {
        return true;
    }
    device_.countLeftOut();
    reportUnsupportedAnnotation(annot);
    return false;
}

// The console names what the run left out at its end, by subtype, and a link by what it does; the log tells of each.
void woxIPSShading::reportUnsupportedAnnotation(Annot* annot) const {
    std::unique_ptr<woxPDFAction> action;
    const Ref ref = annot->getRef();
    PDFDoc* document = device_.getDocumentReference();
    if (document && ref.num >= 0) action = woxPDFAction::ofAnnotation(document->getXRef()->fetch(ref));
    const char* subtype = annotationSubtypeName(annot->getType());
    if (annot->getType() == Annot::typeLink) {
        countLeftOutQuietly(action ? formatText("links (%s)", action->getKindName()) : "links");
    } else {
        countLeftOutQuietly(formatText("annotations (%s)", *subtype ? subtype : "unknown"));
    }

    woxLogStream* log = device_.getLogStreamReference();
    if (!log || (device_.logFlags_ & kInputWarnings) == 0) return;
    woxPDFDocumentParser* parser = woxGlobalDSPool::getSingleton()->getPDFDocumentParser();
    const std::string told = action && parser ? parser->buildActionLogInfo(action.get()) : std::string();
    log->log("Warning! Unsupported object. T=Annot, ST=%s", subtype);
    if (!told.empty()) log->log(", %s", told.c_str());
    log->log("\n");
}
