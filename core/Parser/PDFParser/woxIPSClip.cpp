#include "core/Parser/PDFParser/woxIPSClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>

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
    textToClip_.clear();
    pathClips_.clear();
    savedPathClips_.clear();
}

void woxIPSClip::begin(GfxState* state, woxAreaObject::eFillType fillType, woxIPSPathConverter& paths) {
    chkAndEndClipping();
    if (device_.logsInfo()) {
        device_.getLogStreamReference()->log(fillType == woxAreaObject::eFillType::EvenOdd ? "Begin clip: FT=E0\r\n"
                                                                                           : "Begin clip: FT=NZW\r\n");
    }
    PathClips enclosing = std::exchange(pathClips_, {});
    if (!state) return;
    renderClipPath(state, fillType, paths);
    if (!clipBeginObject_) return;
    pathClips_ = narrowed(std::move(enclosing), pathClipOf(state, fillType));
    addEnclosingClips(pathClips_, paths);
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

    woxBeginControlObject& begin = addBeginObject(page->getResolution());
    woxIPSPathConverter::PathShape shape;
    begin.setClipObject(makeClipArea(state, fillType, paths, &shape));
    woxAreaObject& area = *begin.getClipObject();
    boundByClipBox(state, begin, area);
    if (settings_.isDevTest() && log) {
        const _woxFloatPoint min = area.getMinPoint(), max = area.getMaxPoint();
        log->log("ClipPath BBOX> SPC=%d, TP=%d, Min=%0.2f, %0.2f Max=%0.2f, %0.2f \r\n", path->getNumSubpaths(),
                 shape.totalPoints, min.x, min.y, max.x, max.y);
    }
}

std::unique_ptr<woxAreaObject> woxIPSClip::makeClipArea(GfxState* state, woxAreaObject::eFillType fillType,
                                                        woxIPSPathConverter& paths,
                                                        woxIPSPathConverter::PathShape* shape) {
    const double lineWidth = state->getTransformedLineWidth();
    auto area = std::make_unique<woxAreaObject>();
    area->setFillType(fillType);
    area->setDrawBoundary(false);
    area->setPatternSymbol(PatternSymbolType::SOLID_FILL);
    area->setFGColorSpace(woxGraphicObject::woxColorSpace::RGB);
    area->setForeColor(static_cast<long>(kWhiteRGB));
    area->setUnitsPerInch(device_.getPageReference()->getResolution());
    area->setLineWidth(static_cast<float>(lineWidth));
    area->setSubPathCount(state->getPath()->getNumSubpaths());

    // Clip subpaths are always closed; the thin-rectangle answer is not kept for a clip.
    const woxIPSPathConverter::PathShape converted = paths.convertSubpaths(
        state, area.get(),
        {fillType, lineWidth, woxGraphicObject::woxColorSpace::RGB, static_cast<long>(kWhiteRGB), false, 0}, nullptr);
    area->setPathRectangle(converted.rectangles);
    area->setPathHLine(converted.horizontal);
    area->setPathVLine(converted.vertical);
    area->setTotalPoints(converted.totalPoints);
    // Judged now, while the path's objects are fresh.
    device_.getPageReference()->judgeClipPath(*area);
    if (shape) *shape = converted;
    return area;
}

std::shared_ptr<const woxIPSClip::PathClip> woxIPSClip::pathClipOf(GfxState* state, woxAreaObject::eFillType fillType) {
    auto clip = std::make_shared<PathClip>(PathClip{std::unique_ptr<GfxState>(state->copy(true)), fillType});
    const GfxPath* path = state->getPath();
    // The corners of a path of one subpath of four or five points, on the device, for the test below.
    constexpr int kMostCorners = 5;
    std::array<std::pair<double, double>, kMostCorners> corners{};
    const bool fewCorners = path->getNumSubpaths() == 1 && path->getSubpath(0)->getNumPoints() <= kMostCorners;
    bool any = false;
    for (int i = 0; i < path->getNumSubpaths(); ++i) {
        const GfxSubpath* subpath = path->getSubpath(i);
        for (int j = 0; j < subpath->getNumPoints(); ++j) {
            double x = 0, y = 0;
            state->transform(subpath->getX(j), subpath->getY(j), &x, &y);
            if (fewCorners) corners[static_cast<size_t>(j)] = {x, y};
            const _woxFloatPoint point{static_cast<float>(x), static_cast<float>(y)};
            clip->box = any ? _BBox{{std::min(clip->box.min.x, point.x), std::min(clip->box.min.y, point.y)},
                                    {std::max(clip->box.max.x, point.x), std::max(clip->box.max.y, point.y)}}
                            : _BBox{point, point};
            any = true;
        }
    }
    // Four corners, the first perhaps repeated at the end, each side along an axis of the device.
    if (fewCorners) {
        const GfxSubpath* subpath = path->getSubpath(0);
        int count = subpath->getNumPoints();
        if (count == 5 && corners[0] == corners[4]) count = 4;
        constexpr double kSlack = 0.5;
        bool upright = count == 4;
        for (int i = 0; upright && i < count; ++i) {
            if (subpath->getCurve(i)) upright = false;
            const auto [x0, y0] = corners[static_cast<size_t>(i)];
            const auto [x1, y1] = corners[static_cast<size_t>((i + 1) % count)];
            upright = upright && (std::fabs(x0 - x1) <= kSlack || std::fabs(y0 - y1) <= kSlack);
        }
        clip->uprightRectangle = upright;
    }
    return clip;
}

woxIPSClip::PathClips woxIPSClip::narrowed(PathClips enclosing, std::shared_ptr<const PathClip> clip) {
    // A page may set clip upon clip in one state; the oldest that still cut are let go beyond this many, so that
    // each clip stays cheap to write.
    constexpr size_t kMostEnclosingClips = 16;
    // The clips in force are kept in the room that they had, which a page that clips every stroke takes again and
    // again.
    PathClips kept = std::move(enclosing);
    std::erase_if(kept, [&](const std::shared_ptr<const PathClip>& outer) {
        const _BBox& box = outer->box;
        const bool holdsNewClip = box.min.x <= clip->box.min.x && box.min.y <= clip->box.min.y &&
                                  box.max.x >= clip->box.max.x && box.max.y >= clip->box.max.y;
        return outer->uprightRectangle && holdsNewClip;
    });
    if (kept.size() > kMostEnclosingClips) kept.erase(kept.begin(), kept.end() - kMostEnclosingClips);
    kept.push_back(std::move(clip));
    return kept;
}

void woxIPSClip::addEnclosingClips(const PathClips& clips, woxIPSPathConverter& paths) {
    if (!clipBeginObject_ || clips.size() < 2) return;
    for (size_t i = 0; i + 1 < clips.size(); ++i) {
        const PathClip& clip = *clips[i];
        GfxState* state = clip.state.get();
        if (!state->getPath() || !state->getPath()->isPath()) continue;
        // Only the rasteriser draws what shows through outlines.
        if (clip.outlines) clipBeginObject_->setClipsToOutlines(true);
        if (!clip.area) {
            std::shared_ptr<woxAreaObject> area = makeClipArea(state, clip.fillType, paths, nullptr);
            double box[4];
            state->getClipBBox(&box[0], &box[1], &box[2], &box[3]);
            const _woxFloatPoint min{static_cast<float>(box[0]), static_cast<float>(box[1])};
            area->setMinPoint(min);
            area->setMaxPoint({static_cast<float>(box[2]), static_cast<float>(box[3])});
            area->setAbsolutePos(min);
            clip.area = std::move(area);
        }
        clipBeginObject_->addEnclosingClip(clip.area);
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
    chkAndEndClipping();
    if (device_.logsInfo()) device_.getLogStreamReference()->log("Begin clip: text\r\n");
    beginOutlines(state, boxes, paths);
}

void woxIPSClip::clipToStroke(GfxState* state, woxIPSPathConverter& paths) {
    chkAndEndClipping();
    if (device_.logsInfo()) device_.getLogStreamReference()->log("Begin clip: stroke\r\n");
    if (!state || !state->getPath() || !state->getPath()->isPath()) {
        pathClips_.clear();
        return;
    }
    // The library has cut the state's clip box to the box of the stroke.
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    state->getClipBBox(&xMin, &yMin, &xMax, &yMax);
    const _BBox box{{static_cast<float>(xMin), static_cast<float>(yMin)},
                    {static_cast<float>(std::max(xMin, xMax)), static_cast<float>(std::max(yMin, yMax))}};
    beginOutlines(state, {box}, paths);
}

void woxIPSClip::beginOutlines(GfxState* state, const std::vector<_BBox>& boxes, woxIPSPathConverter& paths) {
    PathClips enclosing = std::exchange(pathClips_, {});
    if (!state || !device_.getPageReference()) return;
    clipAreaOpen_ = true;
    // Kept without clipping too, so that the restore of the state saved before the outlines ends it.
    pathClips_ = narrowed(std::move(enclosing), outlineClipOf(state, boxes));
    if (settings_.isCustomer("NoClipping")) return;
    beginOutlineClip(*pathClips_.back(), paths);
    addEnclosingClips(pathClips_, paths);
}

std::shared_ptr<const woxIPSClip::PathClip> woxIPSClip::outlineClipOf(GfxState* state,
                                                                      const std::vector<_BBox>& boxes) const {
    // The path is the box of each string or stroke, in device space, which a state without transformation gives as
    // is. The copy takes a path of its own, which it may then clear.
    auto outlines = std::unique_ptr<GfxState>(state->copy(true));
    outlines->setCTM(1, 0, 0, 1, 0, 0);
    outlines->clearPath();
    outlines->setLineWidth(0);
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
    return std::make_shared<const PathClip>(
        PathClip{std::move(outlines), woxAreaObject::eFillType::NonZeroWinding, all, false, true, savedStates_});
}

void woxIPSClip::beginOutlineClip(const PathClip& clip, woxIPSPathConverter& paths) {
    woxBeginControlObject& begin = addBeginObject(device_.getPageReference()->getResolution());
    begin.setClipsToOutlines(true);
    begin.setClipObject(makeClipArea(clip.state.get(), clip.fillType, paths, nullptr));
    clip.state->getClipBBox(&clipBox_[0], &clipBox_[1], &clipBox_[2], &clipBox_[3]);
    boundBy(clip.box, begin, *begin.getClipObject());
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
    savedPathClips_.push_back(pathClips_);
    woxLogStream* log = device_.getLogStreamReference();
    if (!state || !settings_.isDevTest() || !log) return;
    double box[4];
    state->getClipBBox(&box[0], &box[1], &box[2], &box[3]);
    log->log("gsscbx> %0.2f, %0.2f, %0.2f, %0.2f\r\n", box[0], box[1], box[2], box[3]);
}

void woxIPSClip::restoreState(GfxState* state, woxIPSPathConverter* paths) {
    if (savedStates_ > 0) --savedStates_;
    PathClips saved;
    if (!savedPathClips_.empty()) {
        saved = std::move(savedPathClips_.back());
        savedPathClips_.pop_back();
    }
    bool ended = false;
    const bool textGone = std::ranges::any_of(pathClips_, [&](const std::shared_ptr<const PathClip>& clip) {
        return clip->outlines && clip->depth > savedStates_;
    });
    if (textGone) {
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
        pathClips_.clear();
        // Begun again, it costs the page what it did the first time.
        if (!saved.empty() && paths && !settings_.isCustomer("NoClipping") &&
            device_.admitsPath(saved.back()->state.get())) {
            const PathClip& last = *saved.back();
            if (last.outlines) {
                beginOutlineClip(last, *paths);
            } else {
                renderClipPath(last.state.get(), last.fillType, *paths);
            }
            if (clipBeginObject_) {
                pathClips_ = std::move(saved);
                addEnclosingClips(pathClips_, *paths);
            }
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
