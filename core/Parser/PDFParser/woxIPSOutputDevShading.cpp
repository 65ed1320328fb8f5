// Smooth shadings, tiling patterns and annotations of a PDF page. Rules and GOCA areas cannot express the first two,
// so a shading, and a tiling pattern of small cells, becomes one area marked to be rasterised: the page's raster
// analysis later renders that region of the PDF page into an image. Large cells are drawn tile by tile as ordinary
// content. Annotations are not drawn; each one counts as an unsupported object.

#include "core/Parser/PDFParser/woxIPSOutputDev.h"

#include <Annot.h>
#include <Catalog.h>
#include <Gfx.h>
#include <GfxState.h>
#include <PDFDoc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/Parser/PDFParser/woxPDFDocumentParser.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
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

const char* annotationSubtypeName(Annot::AnnotSubtype type) {
    static constexpr const char* kNames[] = {
        "",        "Text",        "Link",      "FreeText",       "Line",     "Square",    "Circle",
        "Polygon", "PolyLine",    "Highlight", "Underline",      "Squiggly", "StrikeOut", "Stamp",
        "Caret",   "Ink",         "Popup",     "FileAttachment", "Sound",    "Movie",     "Widget",
        "Screen",  "PrinterMark", "TrapNet",   "Watermark",      "3D",       "RichMedia"};
    const auto index = static_cast<size_t>(type);
    return index < std::size(kNames) ? kNames[index] : "";
}

}  // namespace

// ---- Shadings

bool woxIPSOutputDev::useShadedFills(int /*type*/) {
    failure_.guard([&] { setInShading(1); });
    return false;
}

void woxIPSOutputDev::setInShading(int on) {
    if (on) {
        inShading_ = true;
        shadingArea_ = std::make_unique<woxAreaObject>();
        // A gradient has no one colour, so the region it is rendered in is never drawn in one colour either.
        shadingArea_->setShading(true);
        return;
    }
    inShading_ = false;
    if (!shadingArea_) return;
    std::unique_ptr<woxAreaObject> area = std::move(shadingArea_);
    const _woxFloatPoint min = area->getMinPoint(), max = area->getMaxPoint();
    if (!pdfPage_) return;
    markForRaster(*area, pdfPage_->getResolution(), min, max);
    pdfPage_->addObject(std::move(area));
    drewInsideClip(ControlFlag::OnlyText | ControlFlag::OnlyImages);
    if (logsInfo()) {
        logStream_->log("Shading Path>BBOX:TL=(%0.2f,%0.2f), BR=(%0.2f,%0.2f)\r\n", min.y, min.x, max.y, max.x);
    }
}

void woxIPSOutputDev::renderShadingPath(GfxState* state, woxAreaObject::eFillType /*fillType*/) {
    if (!state || !shadingArea_) return;
    const GfxPath* path = state->getPath();
    if (!path || !path->isPath()) {
        if (logsInfo()) {
            logStream_->log(!path ? "Warning! No shading path to render\r\n"
                                  : "Warning! Empty Shading path to render\r\n");
        }
        return;
    }
    if (theIni().isDevTest() && logsInfo()) logStream_->log("shpth> SC=%d FT=NZW\r\n", path->getNumSubpaths());
    woxColorSpace space = woxColorSpace::None;
    unsigned long color = 0;
    getColorInfo(state, &space, &color, true, false);
    shadingArea_->setFGColorSpace(space);
    shadingArea_->setForeColor(static_cast<long>(color));
    widenShadingArea(state, path);
}

void woxIPSOutputDev::widenShadingArea(GfxState* state, const GfxPath* path) {
    const bool trace = theIni().isDevTest() && logsInfo();
    bool any = false;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    const auto add = [&](double x, double y) {
        if (!any) {
            xMin = xMax = x;
            yMin = yMax = y;
            any = true;
            return;
        }
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x);
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
    };
    for (int index = 0; index < path->getNumSubpaths(); ++index) {
        const GfxSubpath* subpath = path->getSubpath(index);
        if (!subpath || subpath->getNumPoints() < 1) continue;
        if (trace) logStream_->log("spt>%d PC=%d, F, C\r\n", index + 1, subpath->getNumPoints());
        double x = 0, y = 0;
        state->transform(subpath->getX(0), subpath->getY(0), &x, &y);
        add(x, y);
        // A curve lies within the hull of its control points, which is box enough for a region to be rendered.
        for (int i = 1; i < subpath->getNumPoints(); ++i) {
            double nx = 0, ny = 0;
            state->transform(subpath->getX(i), subpath->getY(i), &nx, &ny);
            if (trace) {
                logStream_->log(subpath->getCurve(i) ? "  @(%.2f, %.2f)Curve(%.2f, %.2f)\r\n"
                                                     : "  @(%.2f, %.2f)LineTo(%.2f, %.2f)\r\n",
                                x, y, nx, ny);
            }
            add(nx, ny);
            x = nx;
            y = ny;
        }
    }
    if (!any) return;
    const _woxFloatPoint pieceMin = toFloat(std::floor(xMin), std::floor(yMin));
    const _woxFloatPoint pieceMax = toFloat(std::floor(xMax), std::floor(yMax));
    // The area starts at (0, 0), so its box always holds the page origin.
    const _woxFloatPoint oldMin = shadingArea_->getMinPoint(), oldMax = shadingArea_->getMaxPoint();
    const _woxFloatPoint min{std::min(oldMin.x, pieceMin.x), std::min(oldMin.y, pieceMin.y)};
    const _woxFloatPoint max{std::max(oldMax.x, pieceMax.x), std::max(oldMax.y, pieceMax.y)};
    shadingArea_->setMinPoint(min);
    shadingArea_->setMaxPoint(max);
    shadingArea_->setBBox(min, max);
    shadingArea_->setAbsolutePos(min);
    if (trace) {
        logStream_->log("Shading Path BBOX> NewMin=%0.2f,%0.2f NewMax=%0.2f,%0.2f Min=%0.2f,%0.2f Max=%0.2f,%0.2f \r\n",
                        pieceMin.x, pieceMin.y, pieceMax.x, pieceMax.y, min.x, min.y, max.x, max.y);
    }
}

bool woxIPSOutputDev::functionShadedFill(GfxState* state, GfxFunctionShading* shading) {
    failure_.guard([&] {
        if (!state || !shading) return;
        if (logsInfo()) {
            double x0 = 0, y0 = 0, x1 = 0, y1 = 0, box[4];
            shading->getDomain(&x0, &y0, &x1, &y1);
            state->getUserClipBBox(&box[0], &box[1], &box[2], &box[3]);
            logStream_->log(
                "Shading> N=Functional, Domain:TL=(%.2f, %.2f), BR=(%.2f, %.2f), UserClipBox:TL=(%.2f, "
                "%.2f), BR=(%.2f, %.2f)\r\n",
                x0, y0, x1, y1, box[0], box[1], box[2], box[3]);
        }
        handleShading(shading->getType(), state, shading);
    });
    return true;
}

bool woxIPSOutputDev::axialShadedFill(GfxState* state, GfxAxialShading* shading, double /*tMin*/, double /*tMax*/) {
    failure_.guard([&] {
        if (!state || !shading) return;
        if (logsInfo()) {
            double x0 = 0, y0 = 0, x1 = 0, y1 = 0, box[4];
            shading->getCoords(&x0, &y0, &x1, &y1);
            state->getUserClipBBox(&box[0], &box[1], &box[2], &box[3]);
            logStream_->log(
                "Shading> N=Axial,  Co-ords:StartPoint=(%.2f, %.2f), EndPoint=(%.2f, %.2f), "
                "Domain0:%.2f, Domain1:%.2f, UserClipBox:TL=(%.2f, %.2f), BR=(%.2f, %.2f)\r\n",
                x0, y0, x1, y1, shading->getDomain0(), shading->getDomain1(), box[0], box[1], box[2], box[3]);
        }
        handleShading(shading->getType(), state, shading);
    });
    return true;
}

bool woxIPSOutputDev::radialShadedFill(GfxState* state, GfxRadialShading* shading, double /*sMin*/, double /*sMax*/) {
    failure_.guard([&] {
        if (!state || !shading) return;
        if (logsInfo()) {
            double x0 = 0, y0 = 0, r0 = 0, x1 = 0, y1 = 0, r1 = 0, box[4];
            shading->getCoords(&x0, &y0, &r0, &x1, &y1, &r1);
            state->getUserClipBBox(&box[0], &box[1], &box[2], &box[3]);
            logStream_->log(
                "Shading> N=Radial,  StartCircle:((Center=%.2f, %.2f),Radius=%.2f),  "
                "EndCircle:((Center=%.2f, %.2f),Radius=%.2f), Domain0:%.2f, Domain1:%.2f, "
                "UserClipBox:TL=(%.2f, %.2f), BR=(%.2f, %.2f)\r\n",
                x0, y0, r0, x1, y1, r1, shading->getDomain0(), shading->getDomain1(), box[0], box[1], box[2], box[3]);
        }
        handleShading(shading->getType(), state, shading);
    });
    return true;
}

bool woxIPSOutputDev::gouraudTriangleShadedFill(GfxState* state, GfxGouraudTriangleShading* shading) {
    failure_.guard([&] {
        if (!state || !shading) return;
        if (logsInfo()) {
            // The line has always carried the shading's own box in device space, vertical coordinate first.
            const woxShadingBox box = getEvaluatedBBox(shading);
            double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            state->transform(box.xMin, box.yMin, &x0, &y0);
            state->transform(box.xMax, box.yMax, &x1, &y1);
            logStream_->log("Shading> N=%s, Triangles:%d, UserClipBox:TL=(%.2f, %.2f), BR=(%.2f, %.2f)\r\n",
                            shading->getType() == 4 ? "Free-Form Gouraud-Shaded Triangle Meshes"
                                                    : "Lattice-Form Gouraud-Shaded Triangle Meshes",
                            shading->getNTriangles(), y0, x0, y1, x1);
        }
        handleShading(shading->getType(), state, shading);
    });
    return true;
}

bool woxIPSOutputDev::patchMeshShadedFill(GfxState* state, GfxPatchMeshShading* shading) {
    failure_.guard([&] {
        if (!state || !shading) return;
        if (logsInfo()) {
            double box[4];
            state->getUserClipBBox(&box[0], &box[1], &box[2], &box[3]);
            logStream_->log("Shading> N=%s, Patches:%d, UserClipBox:TL=(%.2f, %.2f), BR=(%.2f, %.2f)\r\n",
                            shading->getType() == 6 ? "Coons Patch Meshes" : "Tensor-Product Patch Meshes",
                            shading->getNPatches(), box[0], box[1], box[2], box[3]);
        }
        handleShading(shading->getType(), state, shading);
    });
    return true;
}

void woxIPSOutputDev::handleShading(int /*type*/, GfxState* state, GfxShading* shading) {
    if (!state || !shading || !shadingArea_) return;
    const woxShadingBox box = getEvaluatedBBox(shading);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    state->transform(box.xMin, box.yMin, &x0, &y0);
    state->transform(box.xMax, box.yMax, &x1, &y1);
    const _woxFloatPoint min = toFloat(x0, y0), max = toFloat(x1, y1);
    shadingArea_->setMinPoint(min);
    shadingArea_->setMaxPoint(max);
    shadingArea_->setBBox(min, max);
    shadingArea_->setAbsolutePos(min);
    if (logsInfo()) {
        logStream_->log("Shading area boundary>TL=(%.2f, %.2f), BR=(%.2f, %.2f)\r\n", y0, x0, y1, x1);
    }
}

// ---- Tiling patterns

bool woxIPSOutputDev::tilingPatternFill(GfxState* state, Gfx* gfx, Catalog* /*cat*/, GfxTilingPattern* tPat,
                                        const double* mat, int x0, int y0, int x1, int y1, double xStep, double yStep) {
    failure_.guard([&] {
        if (!state || !gfx || !tPat || !mat || !pdfPage_) return;
        const double* bbox = tPat->getBBox();
        if (logsInfo()) {
            logStream_->log(
                "TilePattern> PaintType:%s, X0:%d, Y0:%d, X1:%d, Y1:%d, XStep=%.2f, YStep=%.2f "
                "TileBBox:{%.2f, %.2f, %.2f, %.2f)\r\n",
                tPat->getPaintType() == 1 ? "Colored" : "Uncolored", x0, y0, x1, y1, xStep, yStep, bbox[0], bbox[1],
                bbox[2], bbox[3]);
        }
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
        if (xMax == xMin || yMax == yMin) return;
        const double cellX = std::floor(xMin), cellY = std::floor(yMin);
        const double cellW = std::ceil(xMax) - cellX, cellH = std::ceil(yMax) - cellY;
        // In 64 bits, so that a cell too large to count is drawn tile by tile like any large one.
        const double cellArea = cellW * cellH;

        if (cellArea > static_cast<double>(kLargestRasterisedCell)) {
            for (int iy = y0; iy < y1; ++iy) {
                for (int ix = x0; ix < x1; ++ix) {
                    const double matrix[6] = {
                        a, b, c, d, iy * yStep * c + ix * xStep * a + e, iy * yStep * d + ix * xStep * b + f};
                    gfx->drawForm(tPat->getContentStream(), tPat->getResDict(), matrix, bbox);
                }
            }
            return;
        }

        // The tiled region's corners: the cell moved by the first and by the last-but-one tile offsets.
        const auto corner = [&](int ix, int iy, bool whole) {
            double dx = 0, dy = 0;
            state->transformDelta(a * ix * xStep + c * iy * yStep, b * ix * xStep + d * iy * yStep, &dx, &dy);
            const double px = dx + cellX + 0.5, py = dy + cellY + 0.5;
            return whole ? toFloat(std::trunc(px), std::trunc(py)) : toFloat(px, py);
        };
        const _woxFloatPoint first = corner(x0, y0, true), last = corner(x1, y1, false);
        const _woxFloatPoint min{std::min(first.x, last.x), std::min(first.y, last.y)};
        const _woxFloatPoint max{std::max(first.x, last.x), std::max(first.y, last.y)};
        if (logsInfo()) {
            logStream_->log("TilePatternArea> TL:(%.2f, %.2f), BR:(%.2f, %.2f) \r\n", min.x, min.y, max.x, max.y);
        }
        // A coloured pattern has its colours in its cells, so its region is never drawn in one colour; an uncoloured
        // one is painted in the fill colour.
        woxColorSpace space = woxColorSpace::Pattern;
        unsigned long colour = 0;
        if (tPat->getPaintType() != 1) getColorInfo(state, &space, &colour, true, false);
        auto area = std::make_unique<woxAreaObject>();
        area->setFGColorSpace(space);
        area->setForeColor(static_cast<long>(colour));
        markForRaster(*area, pdfPage_->getResolution(), min, max);
        pdfPage_->addObject(std::move(area));
        drewInsideClip(ControlFlag::OnlyText | ControlFlag::OnlyImages);
        if (theIni().isDevTest() && logsInfo()) {
            logStream_->log("Tile> Pos=(%d,%d), W=%d, H=%d  \r\n", static_cast<int>(cellX), static_cast<int>(cellY),
                            static_cast<int>(cellW), static_cast<int>(cellH));
            for (int iy = y0; iy < y1; ++iy) {
                for (int ix = x0; ix < x1; ++ix) {
                    const _woxFloatPoint tile = corner(ix, iy, true);
                    logStream_->log("TileXPos=%.2f, TileYPos=%.2f\r\n", tile.x, tile.y);
                }
            }
        }
    });
    return true;
}

// ---- Annotations

bool woxIPSOutputDev::startAnnot(Annot* annot) {
    if (!annot) return false;
    // The form fields of a document with fields are the library's to draw.
    Catalog* catalog = pdfDoc_ ? pdfDoc_->getCatalog() : nullptr;
    if (annot->getType() == Annot::typeWidget && catalog && catalog->getFormType() != Catalog::NoForm) return true;
    ++unsupportedObjects_;
    if (logStream_ && (logFlags_ & kInputWarnings) != 0) {
        std::string action;
        const Ref ref = annot->getRef();
        woxPDFDocumentParser* parser = woxGlobalDSPool::getSingleton()->getPDFDocumentParser();
        if (pdfDoc_ && parser && ref.num >= 0) {
            const Object dict = pdfDoc_->getXRef()->fetch(ref);
            if (const std::unique_ptr<woxPDFAction> parsed = woxPDFAction::ofAnnotation(dict)) {
                action = parser->buildActionLogInfo(parsed.get());
            }
        }
        logStream_->log("Warning! Unsupported object. T=Annot, ST=%s", annotationSubtypeName(annot->getType()));
        if (!action.empty()) logStream_->log(", %s", action.c_str());
        logStream_->log("\n");
    }
    return false;
}
