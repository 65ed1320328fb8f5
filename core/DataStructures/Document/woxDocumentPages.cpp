#include <algorithm>
#include <ranges>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxMedia.h"
#include "core/DataStructures/Document/woxPage.h"
#include "core/DataStructures/Document/woxPageInfo.h"

namespace {

void lowerToFontSize(int& smallest, int size) {
    if (smallest == 0 || (size > 0 && size < smallest)) smallest = size;
}

}  // namespace

bool woxDocument::addPage(woxPage* page, uint32_t id) {
    if (!page) return false;
    ensureList(pageInfos_);

    if (id == 0) {
        id = nextFreePageId();
    } else if (usedPageIds_.contains(id)) {
        warnAndLog(LogFlag::All, "Warning! Duplicate page (%d,%s), unable to add it to document (%d,%s) ... Skipping\n",
                   page->getParseId(), page->getName(), id_, getDocName());
        return false;
    }
    highestPageId_ = std::max(highestPageId_, id);
    page->setId(id);

    const woxPage::Scope scope = page->getScope();
    const bool accepted = scope == woxPage::Scope::Document || scope == woxPage::Scope::Global;
    if (accepted) {
        recordPage(*page, id);
    } else {
        warnAndLog(LogFlag::All,
                   "Warning! Invalid scope (%d) of page (%d,%s), unable to add it to document (%d,%s) ... Skipping\n",
                   static_cast<int>(scope), page->getParseId(), page->getName(), id_, getDocName());
    }

    if (settings_.isAsciiInfo()) {
        setMinFontValues(page->getMedia().getMinFontWidth(), page->getMedia().getMinFontHeight());
    }
    return accepted;
}

woxPage* woxDocument::addPage(std::unique_ptr<woxPage> page, uint32_t id) {
    return addPage(page.get(), id) ? page.release() : nullptr;
}

uint32_t woxDocument::nextFreePageId() {
    do {
        ++pageCounter_;
    } while (usedPageIds_.contains(pageCounter_));
    return pageCounter_;
}

void woxDocument::recordPage(woxPage& page, uint32_t id) {
    woxPageInfo* info = pageInfos_->add(std::make_unique<woxPageInfo>(&page, id, page.getName()));
    usedPageIds_.insert(id);
    infoByPageId_[id] = info;
    firstPageByParseId_.try_emplace(page.getParseId(), &page);

    if (page.getScope() == woxPage::Scope::Global) {
        page.setFlushed(false);
        return;
    }
    PageList& pages = ensureList(pages_);
    info->setPreviousNode(pages.getLast());
    pages.add(&page);
    info->setCurrentPageNode(pages.getLast());
}

woxPage* woxDocument::getPage(uint32_t id, bool byPageId) const {
    if (id == 0) return nullptr;
    if (byPageId) {
        const auto found = infoByPageId_.find(id);
        return found == infoByPageId_.end() ? nullptr : found->second->getPage();
    }

    const auto found = firstPageByParseId_.find(id);
    if (found != firstPageByParseId_.end() && found->second->getParseId() == id) return found->second;
    // The map misses a page that got its parse id after it was added, or whose namesake was removed.
    for (const woxPageInfo* info : elementsOf(pageInfos_.get())) {
        if (info->getPage()->getParseId() == id) return info->getPage();
    }
    return nullptr;
}

void woxDocument::removePage(uint32_t id) {
    const auto found = infoByPageId_.find(id);
    if (found == infoByPageId_.end()) return;
    const woxPageInfo* removed = found->second;

    infoByPageId_.erase(found);
    placedPages_.erase(id);
    std::erase_if(firstPageByParseId_, [&](const auto& entry) { return entry.second == removed->getPage(); });

    if (PageList::Node* node = removed->getCurrentPageNode()) {
        for (woxPageInfo* info : *pageInfos_) {
            if (info->getPreviousNode() == node) info->setPreviousNode(removed->getPreviousNode());
        }
        pages_->remove(removed->getPreviousNode(), node);
    }
    pageInfos_->removeIf([&](const woxPageInfo* info) { return info == removed; });
}

void woxDocument::deleteAllPages() {
    emptyPageLists();
    pages_.reset();
    pageInfos_.reset();
}

void woxDocument::emptyPageLists() {
    placedPages_.clear();
    infoByPageId_.clear();
    firstPageByParseId_.clear();
    if (pageInfos_) pageInfos_->removeAll();
    if (pages_) pages_->removeAll();
}

void woxDocument::setMinFontValues(int width, int height) {
    lowerToFontSize(minFontWidth_, width);
    lowerToFontSize(minFontHeight_, height);
}

std::vector<woxPage*> woxDocument::getPlacedPages() const {
    std::vector<woxPage*> pages;
    pages.reserve(placedPages_.size());
    for (const auto& [id, page] : placedPages_) pages.push_back(page);
    return pages;
}

woxPage* woxDocument::getFirstPage() {
    pageCursor_ = 0;
    return getNextPage();
}

woxPage* woxDocument::getNextPage() {
    if (placedPages_.empty() || pageCursor_ >= highestPageId_) return nullptr;
    const auto found = placedPages_.find(++pageCursor_);
    return found == placedPages_.end() ? nullptr : found->second;
}

void woxDocument::write(woxVisitor* visitor) {
    if (!visitor) return;
    const woxTraceScope trace("Document", "write");
    if (!pages_ || !pageInfos_ || highestPageId_ == 0) return;

    visitor->setPageCount(static_cast<int>(highestPageId_));
    placePages();
    writePlacedPages(*visitor);

    // The search for the coarsest text grid is over, and with it the use of the pages.
    if (visitor->settings().isAsciiInfo() && visitor->isTextOverlaps()) emptyPageLists();
}

void woxDocument::placePages() {
    placedPages_.clear();
    for (const woxPageInfo* info : *pageInfos_) {
        woxPage* page = info->getPage();
        if (page->getType() == woxPage::Type::Ptoca && !page->getMedia().isBounded()) page->getMedia().bind(settings_);
        placedPages_.emplace_hint(placedPages_.end(), info->getPageId(), page);
    }
}

void woxDocument::writePlacedPages(woxVisitor& visitor) {
    const uint32_t highestId = highestPageId_;
    uint32_t countedId = 0;
    // No iterator is kept while a page is written, since the output may run a script.
    for (auto next = placedPages_.begin(); next != placedPages_.end(); next = placedPages_.upper_bound(countedId)) {
        const auto [id, page] = *next;
        iCurPageNo += id - countedId;
        countedId = id;
        if (page->isFlushed()) continue;

        printUnlessQuiet("Writing Page %d...\n", iCurPageNo);
        writePage(&visitor, page);
    }
    iCurPageNo += highestId - countedId;
}

void woxDocument::writePage(woxVisitor* visitor, woxPage* page) {
    if (!visitor || !page) return;
    const woxTraceScope trace("Document", "writePage");

    if (page->getId() == 1) {
        spoolFromPageId_ = spoolToPageId_ = page->getParseId();
        for (woxNOP* record : elementsOf(nops_.get())) visitor->writeNOP(record, true);
    } else {
        spoolFromPageId_ = std::min(spoolFromPageId_, page->getParseId());
        spoolToPageId_ = std::max(spoolToPageId_, page->getParseId());
    }

    logLine(LogFlag::Logging | LogFlag::OutputWarnings, "\nWriting Page %d ", iCurPageNo);
    page->write(visitor);
    logText(LogFlag::Logging, "\n");
}

void woxDocument::writeIndex(woxVisitor* visitor) {
    if (visitor) visitor->writeIndex(this);
}

void woxDocument::writeAttachments(woxVisitor* visitor) {
    if (visitor) visitor->writeAttachments(this);
}

void woxDocument::clearFlushedMarks() {
    for (const woxPageInfo* info : elementsOf(pageInfos_.get())) info->getPage()->setFlushed(false);
}
