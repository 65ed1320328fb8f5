#include <algorithm>
#include <utility>

#include "core/DataStructures/Document/woxMMDPage.h"
#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/DataStructures/Resources/woxMediumMap.h"

namespace {

void setActiveMediumMap(woxPage& page, const char* name) {
    if (auto* afpPage = dynamic_cast<woxPtocaPage*>(&page)) {
        afpPage->setActiveMediumMapName(name);
    } else {
        page.setActiveMediumMapName(name);
    }
}

/// How many pages go on one sheet.
int sheetCycle(const woxMediumModifications* front) {
    if (!front) return 1;
    const int sides = front->isDuplex() ? 2 : 1;
    return sides * std::max<int>(front->getNupFormatControl(), 1);
}

}  // namespace

void woxMediumMap::apply(woxPage* page, woxLinkedList<woxPage>* pages) {
    if (!page || page->getType() == woxPage::Type::Tiff || copySubgroups_.empty()) return;
    woxMedia& media = page->getMedia();

    currentSubgroup_ = nextSubgroup();
    ++pageNumber_;
    woxMediumModifications* front = fetchMedModifications(copySubgroups_[*currentSubgroup_].getMMCId());
    woxMediumModifications* constantBack = takeConstantBack(front);

    setActiveMediumMap(*page, getName());
    page->setAppliedMediumMap(this);
    page->setAppliedMedMod(front);
    setMediumOffset(media, pageOffset_);
    if (front) media.addMediumOverlays(front->getOverlayResourceList());

    if (constantBack && pages) appendConstantBack(*page, *constantBack, *pages);
    applyPagePosition(media, front);
}

size_t woxMediumMap::nextSubgroup() const {
    return currentSubgroup_ ? (*currentSubgroup_ + 1) % copySubgroups_.size() : 0;
}

woxMediumModifications* woxMediumMap::takeConstantBack(const woxMediumModifications* front) {
    if (!front || !front->isDuplex()) return nullptr;

    const size_t following = nextSubgroup();
    woxMediumModifications* back = fetchMedModifications(copySubgroups_[following].getMMCId());
    if (!back || back->getConstantFormsControl() != woxMediumModifications::kConstantForms) return nullptr;
    currentSubgroup_ = following;
    return back;
}

void woxMediumMap::appendConstantBack(woxPage& page, woxMediumModifications& back, woxLinkedList<woxPage>& pages) {
    std::unique_ptr<woxPage> backPage = createNewPage(&page, true);
    if (!backPage) return;

    backPage->setConstantBack(true);
    backPage->getMedia().addMediumOverlays(back.getOverlayResourceList());
    backPage->setAppliedMedMod(&back);
    backPage->setAppliedMediumMap(this);
    pages.add(std::move(backPage));
}

std::unique_ptr<woxPage> woxMediumMap::createNewPage(woxPage* page, bool empty) const {
    std::unique_ptr<woxPage> copy;
    if (auto* afpPage = dynamic_cast<woxPtocaPage*>(page)) {
        copy = std::make_unique<woxPtocaPage>(*afpPage);
        setActiveMediumMap(*copy, getName());
    } else if (auto* mixedModePage = dynamic_cast<woxMMDPage*>(page)) {
        copy = std::make_unique<woxMMDPage>(*mixedModePage);
    } else {
        return nullptr;
    }

    woxMedia& media = copy->getMedia();
    setMediumOffset(media, pageOffset_);
    media.setCopyPage(true);
    if (empty) {
        media.setObjectList(nullptr);
        media.setInclResList(nullptr);
        media.setMappedResList(nullptr);
    }
    return copy;
}

void woxMediumMap::applyPagePosition(woxMedia& media, const woxMediumModifications* front) const {
    if (!pagePositions_) return;
    const woxPagePosition* position = pagePositions_->getElementAt((pageNumber_ - 1) % sheetCycle(front));
    if (!position) return;

    setMediumOffset(media, {position->getXOrigin(), position->getYOrigin()});
    if (position->getPageFlags() & woxPagePosition::kNoModificationControl) return;

    const uint8_t controlId = position->getPageModificationControlId();
    if (controlId < woxPagePosition::kAllModificationControls) {
        applyPMC(&media, fetchPageModificationControl(controlId));
    } else if (controls_) {
        for (const woxPageModificationControl* control : *controls_) applyPMC(&media, control);
    }
}

void woxMediumMap::applyPMC(woxMedia* media, const woxPageModificationControl* control) {
    if (!media || !control || !control->getResObjectIncludeList()) return;
    for (_woxResourceObjectInclude* include : *control->getResObjectIncludeList()) media->addMediumOverlays(include);
}

void woxMediumMap::setMediumOffset(woxMedia& media, tagSIZE offset) const {
    const double unitsPerInch = getUnitsPerInch();
    if (unitsPerInch <= 0) return;

    // Multiplying first keeps an offset that scales to a whole number from being cut to the one below.
    const auto scaled = [&](long units) { return static_cast<int>(units * media.getResolution() / unitsPerInch); };
    media.setMediumOffsetPosition(scaled(offset.cx), scaled(offset.cy));
}
