// The raster analysis of a PDF page for coded output.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxFormats.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxControlObjects.h"
#include "core/DataStructures/Document/woxListWalk.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "core/Parser/PDFParser/woxPDFRasterBlocks.h"

namespace {

/// What the page decides while its blocks grow.
class PageDecisions : public woxPDFRasterBlocks::Page {
public:
    explicit PageDecisions(woxPDFPage& page) : page_(page) {}

    bool isSOCAColor(woxGraphicObject* object) override { return page_.isSOCAColor(object); }
    bool isShading(woxGraphicObject* object) override { return woxPDFPage::isShadingArea(object); }
    void addToSkipObjects(woxGraphicObject* object) override { page_.addToSkipObjects(object); }
    void chkSkipObjects(_RBBox* block) override { page_.chkSkipObjects(block); }
    std::string describe(woxGraphicObject* object) override { return page_.getObjectLogInfo(object); }
    bool keepsTextBeneathBlocks() override { return page_.keepsTextBeneathBlocks(); }

private:
    woxPDFPage& page_;
};

}  // namespace

void woxPDFPage::bindObjects() {
    if (!getObjectList() || settings_.getOutputFormat() == OutputFormat::ASCII) return;
    gatherAnalysisBoxes(!logsAnything());
    if (std::ranges::any_of(analysisBoxes_,
                            [](const AnalysisBox& entry) { return entry.object->hasTobeRasterized(); })) {
        measureDeferredBoxes();
    }
    logSortedBoxes();
    findRasterBlocks(woxPDFRasterBlocks::kNonOverlapping);
    setBind(BindStep::PageObjects);
}

int woxPDFPage::findBoundingBox() {
    if (!getObjectList()) {
        analysisBoxes_.clear();
        return -1;
    }
    gatherAnalysisBoxes(false);
    return static_cast<int>(analysisBoxes_.size());
}

// Nothing but the raster blocks and the soft-mask test asks for the boxes, and a text is measured through its font,
// which is the dearest step of the walk. So a text that is not itself marked may keep only its place among the boxes
// until the page turns out to need them: then it is measured as it would have been here, unmarked.
void woxPDFPage::gatherAnalysisBoxes(bool defersTexts) {
    analysisBoxes_.clear();
    // What a script made of the page's fonts since they were read is asked anew.
    mappedAnswers_.clear();
    const bool logsBoxes = logStream_ && logStream_->wants(LogFlag::PdfInfo);
    if (logsBoxes) logStream_->logInfo("\nFind bounding box for objects");
    unsigned pageOrders = 0;
    for (ObjectNode* node = getObjectList()->getFirst(); node; node = node->getNextNodePtr()) {
        woxGraphicObject* object = node->getInfo();
        if (!object || object->isSuppressed() || object->getType() == GraphObjectType::EndControl) continue;
        if (isClipArea(object)) {
            ObjectNode* marker = node;
            const bool whole = hasClipAreaTobeRasterized(&node);
            object->setRasterize(whole);
            if (whole) {
                if (const _BBox* box = object->getBBox()) analysisBoxes_.push_back({object, *box});
                if (!node) break;
            } else {
                node = marker;
            }
            continue;
        }
        const bool text = object->getType() == GraphObjectType::Text;
        bool deferred = false;
        if (!object->hasTobeRasterized()) {
            const bool marked = hasTobeRasterized(object);
            deferred = defersTexts && text && !marked;
            object->setRasterize(marked || (!deferred && hasSoftMaskedImageTobeRasterized(object)));
        }
        if (text) bindTextWithFont(static_cast<woxTextObject*>(object));
        if (object->getType() == GraphObjectType::Area) {
            const auto orders =
                static_cast<unsigned>(static_cast<woxAreaObject*>(object)->getGOCAObjectCount(settings_));
            pageOrders += orders;
            if (!object->hasTobeRasterized()) setGOCAObjectCount(getGOCAObjectCount() + orders);
        }
        if (deferred) {
            analysisBoxes_.push_back({object, {}, true});
        } else if (const _BBox* box = object->getBBox()) {
            analysisBoxes_.push_back({object, *box});
        } else if (logsBoxes) {
            logStream_->logInfo("\nWarning! Bounding box value is NULL.");
            logStream_->logInfo("%s", getObjectLogInfo(object).c_str());
        }
    }
    if (logsBoxes) {
        logStream_->logInfo("\nTotal GOCA orders on page: %u, GOCA orders allowed based on MaxVectorObject value: %u",
                            pageOrders, getGOCAObjectCount());
    }
}

void woxPDFPage::measureDeferredBoxes() {
    bool measured = false;
    for (AnalysisBox& entry : analysisBoxes_) {
        if (!entry.deferred) continue;
        measured = true;
        entry.deferred = false;
        if (const _BBox* box = entry.object->getBBox()) {
            entry.box = *box;
        } else {
            entry.object = nullptr;
        }
    }
    if (measured) std::erase_if(analysisBoxes_, [](const AnalysisBox& entry) { return !entry.object; });
}

void woxPDFPage::logSortedBoxes() {
    if (!logStream_ || !settings_.hasDevTestLevel(DevTestLevel::LogSortedObjects)) return;
    std::vector<woxPDFRasterBlocks::Item> items;
    items.reserve(analysisBoxes_.size());
    for (AnalysisBox& entry : analysisBoxes_) items.push_back({entry.object, &entry.box});
    constexpr std::pair<const char*, bool (*)(const woxPDFRasterBlocks::Item&, const woxPDFRasterBlocks::Item&)>
        kOrders[] = {{"\nList of Objects, Sorted by Top Left Position", woxPDFRasterBlocks::isBeforeTopLeft},
                     {"\nList of Objects, Sorted by Bottom Right Position", woxPDFRasterBlocks::isBeforeBottomRight}};
    for (const auto& [title, isBefore] : kOrders) {
        std::stable_sort(items.begin(), items.end(), isBefore);
        logStream_->log("%s", title);
        for (const woxPDFRasterBlocks::Item& item : items) {
            logStream_->log("\n\t%s", getObjectLogInfo(item.object).c_str());
        }
    }
}

void woxPDFPage::findRasterBlocks(int method) {
    using Finder = woxPDFRasterBlocks;
    if (method != Finder::kSimple && method != Finder::kNonOverlapping && method != Finder::kSimpleByObjectOrder) {
        return;
    }
    std::vector<Finder::Item> items;
    // The simple walk in the page's order sees every object, and one without a box as well; the others start from
    // the boxes found.
    std::vector<_BBox> ownBoxes;
    if (method == Finder::kSimpleByObjectOrder) {
        ownBoxes.reserve(static_cast<size_t>(getObjectList() ? getObjectList()->getCount() : 0));
        for (woxGraphicObject* object : elementsOf(getObjectList())) {
            if (!object || object->isSuppressed()) continue;
            const _BBox* box = object->getBBox();
            if (box) ownBoxes.push_back(*box);
            items.push_back({object, box ? &ownBoxes.back() : nullptr});
        }
    } else {
        // Blocks grow only from marked objects: a page without one has none, and need not sort its boxes to see it.
        if (std::ranges::none_of(analysisBoxes_,
                                 [](const AnalysisBox& entry) { return entry.object->hasTobeRasterized(); })) {
            rasterArea_ = {};
            setRasterBlocks(nullptr);
            return;
        }
        items.reserve(analysisBoxes_.size());
        for (AnalysisBox& entry : analysisBoxes_) items.push_back({entry.object, &entry.box});
    }

    const float pixel = static_cast<float>(getResolution()) / static_cast<float>(settings_.getPageResolution());
    PageDecisions decisions(*this);
    Finder finder(decisions, {static_cast<float>(getWidth()), static_cast<float>(getHeight())},
                  static_cast<float>(settings_.getROGTolerance()) * pixel, pixel, {logsDevTest(), logsAll()});
    rasterArea_ = {};
    setRasterBlocks(finder.findRasterBlocks(method, items, &rasterArea_));
    if (method != Finder::kNonOverlapping) return;
    // The box of an object from which a block grew is the block's.
    for (const AnalysisBox& entry : analysisBoxes_) {
        if (entry.object->hasTobeRasterized()) entry.object->setBBox(&entry.box);
    }
}
