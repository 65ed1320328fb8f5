// Clip paths of a PDF page: a begin control object that carries the clip as an area, the objects drawn while it is
// in force, and an end control object. At most one clip is open; a new one ends it first.

#include <memory>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxControlObjects.h"
#include "core/Parser/PDFParser/woxIPSOutputDev.h"
#include "core/Parser/PDFParser/woxPDFPage.h"

void woxIPSOutputDev::clip(GfxState* state) {
    failure_.guard([&] {
        chkAndEndClipping();
        if (logsInfo()) logStream_->log("Begin clip: FT=NZW\r\n");
        if (state) renderClipPath(state, woxAreaObject::eFillType::NonZeroWinding);
    });
}

void woxIPSOutputDev::eoClip(GfxState* state) {
    failure_.guard([&] {
        chkAndEndClipping();
        if (logsInfo()) logStream_->log("Begin clip: FT=E0\r\n");
        if (state) renderClipPath(state, woxAreaObject::eFillType::EvenOdd);
    });
}

void woxIPSOutputDev::clipToStrokePath(GfxState* /*state*/) {
    // A clip to a stroked outline leaves the object list as it is.
}

void woxIPSOutputDev::renderClipPath(GfxState* state, woxAreaObject::eFillType fillType) {
    if (!state || !pdfPage_) return;
    const woxIni& ini = theIni();
    if (ini.isDevTest() && logStream_) {
        double box[4];
        state->getUserClipBBox(&box[0], &box[1], &box[2], &box[3]);
        logStream_->log("usrcbx> %0.2f, %0.2f, %0.2f, %0.2f\r\n", box[0], box[1], box[2], box[3]);
    }
    const GfxPath* path = state->getPath();
    if (!path) {
        if (logsInfo()) logStream_->log("Warning! No path to render\r\n");
        return;
    }
    if (!path->isPath()) {
        if (logsInfo()) logStream_->log("Warning! Empty path to render\r\n");
        return;
    }
    if (logsInfo()) {
        logStream_->log("cpth> SC=%d %s\r\n", path->getNumSubpaths(),
                        fillType == woxAreaObject::eFillType::EvenOdd ? "FT=EO" : "FT=NZW");
    }
    clipAreaOpen_ = true;
    if (ini.isCustomer("NoClipping")) return;

    const double lineWidth = state->getTransformedLineWidth();
    const uint16_t resolution = pdfPage_->getResolution();
    auto beginOwned = std::make_unique<woxBeginControlObject>();
    woxBeginControlObject* begin = beginOwned.get();
    begin->setFlags(ControlFlag::ClipBegin);
    begin->addFlags(ControlFlag::OnlyText | ControlFlag::OnlyImages);
    pdfPage_->addObject(std::move(beginOwned));
    clipBeginObject_ = begin;

    auto areaOwned = std::make_unique<woxAreaObject>();
    woxAreaObject* area = areaOwned.get();
    begin->setClipObject(std::move(areaOwned));
    begin->setUnitsPerInch(resolution);
    area->setFillType(fillType);
    area->setDrawBoundary(false);
    area->setPatternSymbol(PatternSymbolType::SOLID_FILL);
    area->setFGColorSpace(woxColorSpace::RGB);
    area->setForeColor(static_cast<long>(kWhiteRGB));
    area->setUnitsPerInch(resolution);
    area->setLineWidth(static_cast<float>(lineWidth));
    area->setSubPathCount(path->getNumSubpaths());

    // Clip subpaths are always closed; the thin-rectangle answer is not kept for a clip.
    const PathShape shape = convertSubpaths(
        state, area, {fillType, lineWidth, woxColorSpace::RGB, static_cast<long>(kWhiteRGB), false, 0}, nullptr);
    area->setPathRectangle(shape.rectangles);
    area->setPathHLine(shape.horizontal);
    area->setPathVLine(shape.vertical);
    area->setTotalPoints(shape.totalPoints);

    // The library has already intersected its clip with the new path.
    state->getClipBBox(&clipBox_[0], &clipBox_[1], &clipBox_[2], &clipBox_[3]);
    const _woxFloatPoint min{static_cast<float>(clipBox_[0]), static_cast<float>(clipBox_[1])};
    const _woxFloatPoint max{static_cast<float>(clipBox_[2]), static_cast<float>(clipBox_[3])};
    area->setMinPoint(min);
    area->setMaxPoint(max);
    area->setAbsolutePos(min);
    begin->setBBox(min, max);
    if (ini.isDevTest() && logStream_) {
        logStream_->log("ClipPath BBOX> SPC=%d, TP=%d, Min=%0.2f, %0.2f Max=%0.2f, %0.2f \r\n", path->getNumSubpaths(),
                        shape.totalPoints, min.x, min.y, max.x, max.y);
    }
}

void woxIPSOutputDev::chkAndEndClipping() {
    if (!clipBeginObject_ && !clipAreaOpen_) return;
    if (logsInfo()) logStream_->log("End clip\r\n");
    clipAreaOpen_ = false;
    if (!clipBeginObject_ || !pdfPage_) {
        clipBeginObject_ = nullptr;
        return;
    }
    auto end = std::make_unique<woxEndControlObject>();
    end->setBeginControlRef(clipBeginObject_);
    end->setFlags(ControlFlag::ClipEnd);
    pdfPage_->addObject(std::move(end));
    clipBeginObject_ = nullptr;
}
