#include "core/Parser/PDFParser/woxIPSClip.h"

#include <algorithm>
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
    savedStates_ = 0;
    textClipDepth_ = -1;
    textToClip_.clear();
    pathClip_.reset();
    savedPathClips_.clear();
}

void woxIPSClip::begin(GfxState* state, woxAreaObject::eFillType fillType, woxIPSPathConverter& paths) {
    chkAndEndClipping();
    if (device_.logsInfo()) {
        device_.getLogStreamReference()->log(fillType == woxAreaObject::eFillType::EvenOdd ? "Begin clip: FT=E0\r\n"
                                                                                           : "Begin clip: FT=NZW\r\n");
    }
    pathClip_.reset();
    if (!state) return;
    renderClipPath(state, fillType, paths);
    if (clipBeginObject_) {
        pathClip_ = std::make_shared<const PathClip>(PathClip{std::shared_ptr<GfxState>(state->copy(true)), fillType});
    }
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

void woxIPSClip::addTextToClip(const _BBox& box) {
    textToClip_.push_back(box);
}

void woxIPSClip::endTextObject(GfxState* state, woxIPSPathConverter& paths) {
    if (textToClip_.empty()) return;
    const std::vector<_BBox> boxes = std::exchange(textToClip_, {});
    woxPDFPage* page = device_.getPageReference();
    chkAndEndClipping();
    pathClip_.reset();
    if (device_.logsInfo()) device_.getLogStreamReference()->log("Begin clip: text\r\n");
    if (!state || !page) return;
    clipAreaOpen_ = true;
    textClipDepth_ = savedStates_;
    if (settings_.isCustomer("NoClipping")) return;

    // The area holds the box of each string, in device space, which a state without transformation gives as is.
    // The copy takes a path of its own, which it may then clear.
    std::unique_ptr<GfxState> outlines(state->copy(true));
    outlines->setCTM(1, 0, 0, 1, 0, 0);
    outlines->clearPath();
    _BBox all = boxes.front();
    for (const _BBox& box : boxes) {
        outlines->moveTo(box.min.x, box.min.y);
        outlines->lineTo(box.max.x, box.min.y);
        outlines->lineTo(box.max.x, box.max.y);
        outlines->lineTo(box.min.x, box.max.y);
        outlines->closePath();
        all.min.x = std::min(all.min.x, box.min.x), all.min.y = std::min(all.min.y, box.min.y);
        all.max.x = std::max(all.max.x, box.max.x), all.max.y = std::max(all.max.y, box.max.y);
    }
    const uint16_t resolution = page->getResolution();
    woxBeginControlObject& begin = addBeginObject(resolution);
    begin.setClipsToGlyphs(true);
    auto areaOwned = std::make_unique<woxAreaObject>();
    woxAreaObject* area = areaOwned.get();
    begin.setClipObject(std::move(areaOwned));
    area->setFillType(woxAreaObject::eFillType::NonZeroWinding);
    area->setDrawBoundary(false);
    area->setPatternSymbol(PatternSymbolType::SOLID_FILL);
    area->setFGColorSpace(woxGraphicObject::woxColorSpace::RGB);
    area->setForeColor(static_cast<long>(kWhiteRGB));
    area->setUnitsPerInch(resolution);
    area->setSubPathCount(outlines->getPath()->getNumSubpaths());
    const woxIPSPathConverter::PathShape shape =
        paths.convertSubpaths(outlines.get(), area,
                              {woxAreaObject::eFillType::NonZeroWinding, 0, woxGraphicObject::woxColorSpace::RGB,
                               static_cast<long>(kWhiteRGB), false, 0},
                              nullptr);
    area->setPathRectangle(shape.rectangles);
    area->setPathHLine(shape.horizontal);
    area->setPathVLine(shape.vertical);
    area->setTotalPoints(shape.totalPoints);
    state->getClipBBox(&clipBox_[0], &clipBox_[1], &clipBox_[2], &clipBox_[3]);
    boundBy(all, begin, *area);
}

void woxIPSClip::boundBy(const _BBox& box, woxBeginControlObject& begin, woxAreaObject& area) {
    const _woxFloatPoint min{std::max(box.min.x, static_cast<float>(clipBox_[0])),
                             std::max(box.min.y, static_cast<float>(clipBox_[1]))};
    const _woxFloatPoint max{std::max(min.x, std::min(box.max.x, static_cast<float>(clipBox_[2]))),
                             std::max(min.y, std::min(box.max.y, static_cast<float>(clipBox_[3])))};
    area.setMinPoint(min);
    area.setMaxPoint(max);
    area.setAbsolutePos(min);
    begin.setBBox(min, max);
}

void woxIPSClip::chkAndEndClipping() {
    textClipDepth_ = -1;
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

void woxIPSClip::saveState(GfxState* state) {
    ++savedStates_;
    savedPathClips_.push_back(pathClip_);
    woxLogStream* log = device_.getLogStreamReference();
    if (!state || !settings_.isDevTest() || !log) return;
    double box[4];
    state->getClipBBox(&box[0], &box[1], &box[2], &box[3]);
    log->log("gsscbx> %0.2f, %0.2f, %0.2f, %0.2f\r\n", box[0], box[1], box[2], box[3]);
}

void woxIPSClip::restoreState(GfxState* state, woxIPSPathConverter* paths) {
    if (savedStates_ > 0) --savedStates_;
    std::shared_ptr<const PathClip> saved;
    if (!savedPathClips_.empty()) {
        saved = std::move(savedPathClips_.back());
        savedPathClips_.pop_back();
    }
    bool ended = false;
    if (textClipDepth_ > savedStates_) {
        // The state that the text clipped is gone.
        chkAndEndClipping();
        state->getClipBBox(&clipBox_[0], &clipBox_[1], &clipBox_[2], &clipBox_[3]);
        ended = true;
    } else if (clipBeginObject_ || clipAreaOpen_) {
        std::array<double, 4> box{};
        state->getClipBBox(&box[0], &box[1], &box[2], &box[3]);
        if (box != clipBox_) {
            clipBox_ = box;
            chkAndEndClipping();
            ended = true;
        }
    }
    if (ended) {
        // The clip that a clip set inside the saved state replaced holds again, as it does in the state restored.
        pathClip_.reset();
        if (saved && paths && !settings_.isCustomer("NoClipping")) {
            renderClipPath(saved->state.get(), saved->fillType, *paths);
            if (clipBeginObject_) pathClip_ = std::move(saved);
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
