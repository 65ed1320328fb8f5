#include "core/Parser/PDFParser/woxIPSClip.h"

#include <memory>

#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Parser/PDFParser/woxIPSOutputDev.h"
#include "core/Parser/PDFParser/woxIPSPathConverter.h"
#include "core/Parser/PDFParser/woxPDFPage.h"

woxIPSClip::woxIPSClip(woxIPSOutputDev& device, const woxIni& settings) : device_(device), settings_(settings) {}

void woxIPSClip::startPage(GfxState* state) {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    state->getClipBBox(&xMin, &yMin, &xMax, &yMax);
    clipBox_ = {xMin, yMin, xMax, yMax};
    // Objects of the page before stay with it; nothing of a clip is carried over.
    clipBeginObject_ = nullptr;
    clipAreaOpen_ = false;
}

void woxIPSClip::begin(GfxState* state, woxAreaObject::eFillType fillType, woxIPSPathConverter& paths) {
    chkAndEndClipping();
    if (device_.logsInfo()) {
        device_.getLogStreamReference()->log(fillType == woxAreaObject::eFillType::EvenOdd ? "Begin clip: FT=E0\r\n"
                                                                                           : "Begin clip: FT=NZW\r\n");
    }
    if (state) renderClipPath(state, fillType, paths);
}

void woxIPSClip::renderClipPath(GfxState* state, woxAreaObject::eFillType fillType, woxIPSPathConverter& paths) {
    woxPDFPage* page = device_.getPageReference();
    if (!state || !page) return;
    woxLogStream* log = device_.getLogStreamReference();
    if (settings_.isDevTest() && log) {
        double box[4];
        state->getUserClipBBox(&box[0], &box[1], &box[2], &box[3]);
        log->log("usrcbx> %0.2f, %0.2f, %0.2f, %0.2f\r\n", box[0], box[1], box[2], box[3]);
    }
    const GfxPath* path = state->getPath();
    if (!path || !path->isPath()) {
        if (device_.logsInfo())
            log->log(!path ? "Warning! No path to render\r\n" : "Warning! Empty path to render\r\n");
        return;
    }
    if (device_.logsInfo()) {
        log->log("cpth> SC=%d %s\r\n", path->getNumSubpaths(),
                 fillType == woxAreaObject::eFillType::EvenOdd ? "FT=EO" : "FT=NZW");
    }
    clipAreaOpen_ = true;
    if (settings_.isCustomer("NoClipping")) return;

    const double lineWidth = state->getTransformedLineWidth();
    const uint16_t resolution = page->getResolution();
    woxBeginControlObject& begin = addBeginObject(resolution);
    auto areaOwned = std::make_unique<woxAreaObject>();
    woxAreaObject* area = areaOwned.get();
    begin.setClipObject(std::move(areaOwned));
    area->setFillType(fillType);
    area->setDrawBoundary(false);
    area->setPatternSymbol(PatternSymbolType::SOLID_FILL);
    area->setFGColorSpace(woxGraphicObject::woxColorSpace::RGB);
    area->setForeColor(static_cast<long>(kWhiteRGB));
    area->setUnitsPerInch(resolution);
    area->setLineWidth(static_cast<float>(lineWidth));
    area->setSubPathCount(path->getNumSubpaths());

    // Clip subpaths are always closed; the thin-rectangle answer is not kept for a clip.
    const woxIPSPathConverter::PathShape shape = paths.convertSubpaths(
        state, area,
        {fillType, lineWidth, woxGraphicObject::woxColorSpace::RGB, static_cast<long>(kWhiteRGB), false, 0}, nullptr);
    area->setPathRectangle(shape.rectangles);
    area->setPathHLine(shape.horizontal);
    area->setPathVLine(shape.vertical);
    area->setTotalPoints(shape.totalPoints);
    boundByClipBox(state, begin, *area);
    if (settings_.isDevTest() && log) {
        const _woxFloatPoint min = area->getMinPoint(), max = area->getMaxPoint();
        log->log("ClipPath BBOX> SPC=%d, TP=%d, Min=%0.2f, %0.2f Max=%0.2f, %0.2f \r\n", path->getNumSubpaths(),
                 shape.totalPoints, min.x, min.y, max.x, max.y);
    }
}

woxBeginControlObject& woxIPSClip::addBeginObject(uint16_t resolution) {
    auto owned = std::make_unique<woxBeginControlObject>();
    woxBeginControlObject* begin = owned.get();
    begin->setFlags(ControlFlag::ClipBegin);
    begin->addFlags(ControlFlag::OnlyText | ControlFlag::OnlyImages);
    begin->setUnitsPerInch(resolution);
    device_.getPageReference()->addObject(std::move(owned));
    clipBeginObject_ = begin;
    return *begin;
}

void woxIPSClip::boundByClipBox(GfxState* state, woxBeginControlObject& begin, woxAreaObject& area) {
    state->getClipBBox(&clipBox_[0], &clipBox_[1], &clipBox_[2], &clipBox_[3]);
    const _woxFloatPoint min{static_cast<float>(clipBox_[0]), static_cast<float>(clipBox_[1])};
    const _woxFloatPoint max{static_cast<float>(clipBox_[2]), static_cast<float>(clipBox_[3])};
    area.setMinPoint(min);
    area.setMaxPoint(max);
    area.setAbsolutePos(min);
    begin.setBBox(min, max);
}

void woxIPSClip::chkAndEndClipping() {
    if (!clipBeginObject_ && !clipAreaOpen_) return;
    if (device_.logsInfo()) device_.getLogStreamReference()->log("End clip\r\n");
    clipAreaOpen_ = false;
    woxPDFPage* page = device_.getPageReference();
    if (!clipBeginObject_ || !page) {
        clipBeginObject_ = nullptr;
        return;
    }
    auto end = std::make_unique<woxEndControlObject>();
    end->setBeginControlRef(clipBeginObject_);
    end->setFlags(ControlFlag::ClipEnd);
    page->addObject(std::move(end));
    clipBeginObject_ = nullptr;
}

void woxIPSClip::logSavedState(GfxState* state) const {
    woxLogStream* log = device_.getLogStreamReference();
    if (!state || !settings_.isDevTest() || !log) return;
    double box[4];
    state->getClipBBox(&box[0], &box[1], &box[2], &box[3]);
    log->log("gsscbx> %0.2f, %0.2f, %0.2f, %0.2f\r\n", box[0], box[1], box[2], box[3]);
}

void woxIPSClip::restoreState(GfxState* state) {
    if (clipBeginObject_ || clipAreaOpen_) {
        std::array<double, 4> box{};
        state->getClipBBox(&box[0], &box[1], &box[2], &box[3]);
        if (box != clipBox_) {
            clipBox_ = box;
            chkAndEndClipping();
        }
    }
    if (woxLogStream* log = device_.getLogStreamReference(); settings_.isDevTest() && log) {
        log->log("grscbx> %0.2f, %0.2f, %0.2f, %0.2f, ClipOn=%s\r\n", clipBox_[0], clipBox_[1], clipBox_[2],
                 clipBox_[3], clipAreaOpen_ ? "yes" : "no");
    }
}

void woxIPSClip::drewInsideClip(ControlFlag flags) {
    if (clipBeginObject_) clipBeginObject_->removeFlags(flags);
}
