#include "core/Parser/PDFParser/woxPDFRasterBlocks.h"

#include <algorithm>
#include <cstdarg>

#include "core/DataStructures/Content/woxControlObjects.h"
#include "core/DataStructures/Content/woxGraphicObject.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/General/woxDiagnostics.h"
#include "core/General/woxUtils.h"

namespace {

/// Edges that touch count as overlapping.
bool overlaps(const _BBox& a, const _BBox& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

_BBox grown(const _BBox& box, float by) {
    return {{box.min.x - by, box.min.y - by}, {box.max.x + by, box.max.y + by}};
}

void widen(_BBox& box, const _BBox& by) {
    box.min = {std::min(box.min.x, by.min.x), std::min(box.min.y, by.min.y)};
    box.max = {std::max(box.max.x, by.max.x), std::max(box.max.y, by.max.y)};
}

/// Whether `inner` lies within `outer`, in whole units as the comparison has always been made.
bool isWithin(const _BBox& inner, const _BBox& outer) {
    const auto whole = [](float value) { return static_cast<int>(value); };
    return whole(inner.min.x) >= whole(outer.min.x) && whole(inner.min.y) >= whole(outer.min.y) &&
           whole(inner.max.x) <= whole(outer.max.x) && whole(inner.max.y) <= whole(outer.max.y);
}

bool isBlankText(woxGraphicObject* object) {
    return object->getType() == GraphObjectType::Text && static_cast<woxTextObject*>(object)->isBlank();
}

bool sameColor(const woxGraphicObject* object, const _RBBox& block) {
    return object->getFGColorSpace() == block.colorSpace &&
           static_cast<unsigned long>(object->getForeColor()) == block.colorValue;
}

/// A clip whose content is only images has no single colour.
bool isImageClip(woxGraphicObject* object) {
    return object->getType() == GraphObjectType::BeginControl &&
           hasAny(static_cast<woxBeginControlObject*>(object)->getFlags(), ControlFlag::OnlyImages);
}

}  // namespace

woxPDFRasterBlocks::woxPDFRasterBlocks(Page& page, _woxFloatPoint mediaSize, float tolerance, float pixel, bool logging)
    : page_(page), mediaSize_(mediaSize), tolerance_(tolerance), pixel_(pixel), logging_(logging) {}

void woxPDFRasterBlocks::log(const char* format, ...) const {
    if (!logging_) return;
    va_list values;
    va_start(values, format);
    theLog().logList(format, values);
    va_end(values);
}

bool woxPDFRasterBlocks::isBeforeTopLeft(const Item& a, const Item& b) {
    if (!a.box || !b.box) return !a.box && b.box;
    if (a.box->min.y != b.box->min.y) return a.box->min.y < b.box->min.y;
    return a.box->min.x < b.box->min.x;
}

bool woxPDFRasterBlocks::isBeforeBottomRight(const Item& a, const Item& b) {
    if (!a.box || !b.box) return !a.box && b.box;
    if (a.box->max.y != b.box->max.y) return a.box->max.y < b.box->max.y;
    return a.box->max.x < b.box->max.x;
}

bool woxPDFRasterBlocks::canImageBeCombined(const _BBox& box, const _BBox& previous) {
    return box.min.x == previous.max.x && (box.min.y == previous.min.y || box.max.y == previous.max.y);
}

bool woxPDFRasterBlocks::canRasterBeCombined(const _BBox& block, const _BBox& box, float tolerance) const {
    return overlaps(box, grown(block, tolerance));
}

void woxPDFRasterBlocks::remove(size_t node) {
    Node& removed = nodes_[node];
    if (!removed.alive) return;
    removed.alive = false;
    if (removed.previous != kNone) {
        nodes_[removed.previous].next = removed.next;
    } else {
        first_ = removed.next;
    }
    if (removed.next != kNone) nodes_[removed.next].previous = removed.previous;
}

std::unique_ptr<woxLinkedList<_RBBox>> woxPDFRasterBlocks::find(const std::vector<Item>& items, _BBox* area) {
    // Equal boxes keep page order in both sortings.
    std::vector<Item> sorted(items);
    std::stable_sort(sorted.begin(), sorted.end(), isBeforeTopLeft);
    nodes_.clear();
    for (const Item& item : sorted) {
        const size_t index = nodes_.size();
        nodes_.push_back({item, true, index == 0 ? kNone : index - 1, index + 1 == sorted.size() ? kNone : index + 1});
    }
    first_ = nodes_.empty() ? kNone : 0;
    byBottom_.resize(nodes_.size());
    for (size_t i = 0; i < byBottom_.size(); ++i) byBottom_[i] = i;
    std::stable_sort(byBottom_.begin(), byBottom_.end(),
                     [&](size_t a, size_t b) { return isBeforeBottomRight(nodes_[a].item, nodes_[b].item); });
    firstByBottom_ = 0;

    std::vector<std::unique_ptr<_RBBox>> blocks;
    for (size_t core = first_; core != kNone;) {
        Node& node = nodes_[core];
        if (!node.item.box || !node.item.object->hasTobeRasterized()) {
            core = node.next;
            continue;
        }
        woxGraphicObject* object = node.item.object;
        const std::string description = logging_ ? page_.describe(object) : std::string();
        log("\nEvaluating non-overlapping boundary for core raster block having following content");
        log("\n%s", description.c_str());
        logText_ = "\n\t" + description;

        pruneAbove(core);
        auto block = std::make_unique<_RBBox>();
        block->objectCount = 1;
        block->uniqueColor = !page_.isShading(object);
        block->socaColor = page_.isSOCAColor(object);
        block->colorSpace = object->getFGColorSpace();
        block->colorValue = static_cast<unsigned long>(object->getForeColor());
        while (mergeOverlapedBBox(core, *block) > 0) {
        }
        block->bbox = *node.item.box;
        const size_t next = node.next;
        remove(core);
        core = next;

        if (block->objectCount == 1 && isBlankText(object)) {
            log("\nRasterBlock is not considered since it has only one blank text");
            continue;
        }
        checkAndAdjustRBBoundaryWithinPage(*block);
        if (blocks.empty()) {
            *area = *block->bbox;
        } else {
            widen(*area, *block->bbox);
        }
        page_.chkSkipObjects(block.get());
        log("\nEvaluated non-overlapping boundary for core raster block");
        log("\nId=%zu, UniqueColor=%s, SOCAColor=%s, TL:(%.2f,%.2f), BR:(%.2f,%.2f), Color=0x%08lX", blocks.size() + 1,
            block->uniqueColor ? "Y" : "N", block->socaColor ? "Y" : "N", block->bbox->min.x, block->bbox->min.y,
            block->bbox->max.x, block->bbox->max.y, block->colorValue);
        if (logging_ && !logText_.empty()) {
            theLog().log("\nContent that occur within newly evaluated non-overlapping boundary");
            theLog().logRaw(logText_.c_str());
        }
        blocks.push_back(std::move(block));
    }
    nodes_.clear();
    if (blocks.empty()) return nullptr;

    log("\nNumber of RasterBlocks before deleting embedded Blocks: %zu", blocks.size());
    chkAndDeleteEmbeddedRasterBlocks(blocks);
    log("\nNumber of RasterBlocks after deleting embedded Blocks: %zu", blocks.size());
    auto list = std::make_unique<woxLinkedList<_RBBox>>(true);
    for (std::unique_ptr<_RBBox>& block : blocks) list->add(block.release());
    return list;
}

bool woxPDFRasterBlocks::overlapsAbove(size_t core) const {
    const _BBox& box = *nodes_[core].item.box;
    for (size_t i = first_; i != core && i != kNone; i = nodes_[i].next) {
        if (nodes_[i].item.box && overlaps(*nodes_[i].item.box, box)) return true;
    }
    return false;
}

void woxPDFRasterBlocks::pruneAbove(size_t core) {
    if (overlapsAbove(core)) return;
    const float top = nodes_[core].item.box->min.y;
    while (firstByBottom_ < byBottom_.size()) {
        Node& first = nodes_[byBottom_[firstByBottom_]];
        if (!first.alive) {
            ++firstByBottom_;
            continue;
        }
        if (!first.item.box || first.item.box->max.y >= top) return;
        remove(byBottom_[firstByBottom_++]);
    }
}

int woxPDFRasterBlocks::mergeOverlapedBBox(size_t core, _RBBox& block) {
    _BBox& blockBox = *nodes_[core].item.box;
    GraphObjectType previousType = GraphObjectType::Undetermined;
    const _BBox* previousImage = nullptr;
    bool rasterCombinable = false;
    int merged = 0;
    for (size_t i = first_, next = kNone; i != kNone; i = next) {
        Node& node = nodes_[i];
        next = node.next;
        if (i == core || !node.item.box) continue;
        woxGraphicObject* object = node.item.object;
        const _BBox& box = *node.item.box;
        const GraphObjectType type = object->getType();
        const bool marked = object->hasTobeRasterized();
        if (type != GraphObjectType::Image) {
            rasterCombinable = marked && canRasterBeCombined(blockBox, box, tolerance_);
        }
        if (!rasterCombinable && box.min.y > blockBox.max.y) break;

        enum class Join { No, Overlap, AdjacentRaster } join = Join::No;
        if (type == GraphObjectType::Image && marked) {
            if (canRasterBeCombined(blockBox, box, pixel_) ||
                (previousType == GraphObjectType::Image && previousImage && canImageBeCombined(box, *previousImage))) {
                join = Join::Overlap;
            }
        } else if ((type == GraphObjectType::Text && !marked && isBlankText(object)) ||
                   (type == GraphObjectType::Line && !marked &&
                    woxUtils::isWhite(object->getFGColorSpace(), static_cast<unsigned long>(object->getForeColor()))) ||
                   (type == GraphObjectType::Area && !marked)) {
            join = Join::No;
        } else if (overlaps(box, blockBox)) {
            join = Join::Overlap;
        } else if (rasterCombinable) {
            join = Join::AdjacentRaster;
        }

        if (join != Join::No) {
            ++merged;
            object->setRasterize(true);
            if (!sameColor(object, block) || isImageClip(object) || page_.isShading(object)) block.uniqueColor = false;
            ++block.objectCount;
            widen(blockBox, box);
            if (logging_) {
                const std::string description = page_.describe(object);
                log("\n\t%s Merge=%s NewBBox TL=(%.2f,%.2f), BR=(%.2f,%.2f)", description.c_str(),
                    join == Join::Overlap ? "Overlap" : "Adj.Raster", blockBox.min.x, blockBox.min.y, blockBox.max.x,
                    blockBox.max.y);
                logText_ += "\n\t" + description;
            }
            remove(i);
        } else {
            page_.addToSkipObjects(object);
        }
        previousType = type;
        if (type == GraphObjectType::Image) previousImage = node.item.box;
    }
    return merged;
}

void woxPDFRasterBlocks::checkAndAdjustRBBoundaryWithinPage(_RBBox& block) const {
    if (!block.bbox) return;
    _BBox& box = *block.bbox;
    box.min = {std::max(box.min.x, 0.0f), std::max(box.min.y, 0.0f)};
    box.max = {std::min(box.max.x, mediaSize_.x), std::min(box.max.y, mediaSize_.y)};
}

void woxPDFRasterBlocks::chkAndDeleteEmbeddedRasterBlocks(std::vector<std::unique_ptr<_RBBox>>& blocks) const {
    for (size_t outer = 0; outer < blocks.size(); ++outer) {
        _RBBox& block = *blocks[outer];
        const _BBox reach = grown(*block.bbox, tolerance_);
        for (size_t inner = 0; inner < blocks.size();) {
            _RBBox& other = *blocks[inner];
            if (inner == outer || !isWithin(*other.bbox, reach)) {
                ++inner;
                continue;
            }
            log("\n\tRaster Block. UniqueColor=%s, SOCAColor=%s, TL:(%.2f,%.2f), BR:(%.2f,%.2f) Obj.Count=%d",
                other.uniqueColor ? "Y" : "N", other.socaColor ? "Y" : "N", other.bbox->min.x, other.bbox->min.y,
                other.bbox->max.x, other.bbox->max.y, other.objectCount);
            widen(*block.bbox, *other.bbox);
            block.objectCount += other.objectCount;
            const bool keep = block.uniqueColor && block.socaColor && other.uniqueColor && other.socaColor &&
                              block.colorSpace == other.colorSpace && block.colorValue == other.colorValue;
            block.uniqueColor = block.socaColor = keep;
            blocks.erase(blocks.begin() + static_cast<ptrdiff_t>(inner));
            if (inner < outer) --outer;
        }
    }
}
