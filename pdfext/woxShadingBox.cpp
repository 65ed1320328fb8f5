#include "pdfext/woxShadingBox.h"

#include <algorithm>

namespace {

enum ShadingType : int {
    FunctionBased = 1,
    Axial = 2,
    Radial = 3,
    FreeFormTriangles = 4,
    LatticeTriangles = 5,
    CoonsPatches = 6,
    TensorPatches = 7,
};

/// Extremes of points, starting from the first one.
class Extremes {
public:
    void add(double x, double y) {
        if (!any_) {
            box_ = {y, x, y, x};
            any_ = true;
            return;
        }
        box_.xMin = std::min(box_.xMin, x);
        box_.yMin = std::min(box_.yMin, y);
        box_.xMax = std::max(box_.xMax, x);
        box_.yMax = std::max(box_.yMax, y);
    }
    woxShadingBox box() const { return box_; }

private:
    woxShadingBox box_;
    bool any_ = false;
};

woxShadingBox functionBox(GfxFunctionShading* shading) {
    double x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    shading->getDomain(&x0, &y0, &x1, &y1);
    const double* m = shading->getMatrix();
    return {m[1] * x0 + m[3] * y0 + m[5], m[0] * x0 + m[2] * y0 + m[4], m[1] * x1 + m[3] * y1 + m[5],
            m[0] * x1 + m[2] * y1 + m[4]};
}

woxShadingBox triangleBox(GfxGouraudTriangleShading* shading) {
    Extremes extremes;
    double x[3], y[3];
    for (int i = 0; i < shading->getNTriangles(); ++i) {
        if (shading->isParameterized()) {
            double colors[3];
            shading->getTriangle(i, &x[0], &y[0], &colors[0], &x[1], &y[1], &colors[1], &x[2], &y[2], &colors[2]);
        } else {
            GfxColor colors[3];
            shading->getTriangle(i, &x[0], &y[0], &colors[0], &x[1], &y[1], &colors[1], &x[2], &y[2], &colors[2]);
        }
        for (int k = 0; k < 3; ++k) extremes.add(x[k], y[k]);
    }
    return extremes.box();
}

woxShadingBox patchBox(GfxPatchMeshShading* shading) {
    Extremes extremes;
    const bool boundaryOnly = shading->getType() == CoonsPatches;
    for (int i = 0; i < shading->getNPatches(); ++i) {
        const GfxPatch* patch = shading->getPatch(i);
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                // The inner points of a Coons patch are not in the file; the library works them out.
                const bool boundary = row == 0 || row == 3 || column == 0 || column == 3;
                if (boundary || !boundaryOnly) extremes.add(patch->x[row][column], patch->y[row][column]);
            }
        }
    }
    return extremes.box();
}

}  // namespace

woxShadingBox getEvaluatedBBox(GfxShading* shading) {
    if (!shading) return {};
    if (shading->getHasBBox()) {
        double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
        shading->getBBox(&xMin, &yMin, &xMax, &yMax);
        return {yMin, xMin, yMax, xMax};
    }
    switch (shading->getType()) {
    case FunctionBased: return functionBox(static_cast<GfxFunctionShading*>(shading));
    case Axial: {
        double x0, y0, x1, y1;
        static_cast<GfxAxialShading*>(shading)->getCoords(&x0, &y0, &x1, &y1);
        return {y0, x0, y1, x1};
    }
    case Radial: {
        double x0, y0, r0, x1, y1, r1;
        static_cast<GfxRadialShading*>(shading)->getCoords(&x0, &y0, &r0, &x1, &y1, &r1);
        return {y0, x0, y1, x1};
    }
    case FreeFormTriangles:
    case LatticeTriangles: return triangleBox(static_cast<GfxGouraudTriangleShading*>(shading));
    case CoonsPatches:
    case TensorPatches: return patchBox(static_cast<GfxPatchMeshShading*>(shading));
    default: return {};
    }
}
