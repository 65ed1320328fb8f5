#include "core/Parser/PDFParser/woxPDFRasterBlocks.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Content/woxControlObjects.h"
#include "core/DataStructures/Content/woxGraphicObject.h"
#include "core/DataStructures/Text/woxTextObject.h"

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

/// The blocks by the top-left corners of their boxes, so that the blocks that may lie inside a region are found
/// without looking at all of them. A box whose corners are the wrong way round (a block beyond the page, cut to it)
/// can lie inside a region wherever its corner is, so such blocks are looked at always.
class BlockGrid {
public:
    explicit BlockGrid(const std::vector<std::unique_ptr<_RBBox>>& blocks) : blocks_(blocks) {
        bool first = true;
        for (const auto& block : blocks) {
            if (!isProper(*block->bbox)) continue;
            const _woxFloatPoint corner = block->bbox->min;
            low_ = first ? corner : _woxFloatPoint{std::min(low_.x, corner.x), std::min(low_.y, corner.y)};
            high_ = first ? corner : _woxFloatPoint{std::max(high_.x, corner.x), std::max(high_.y, corner.y)};
            first = false;
        }
        side_ = std::clamp(static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(blocks.size())))), size_t{1},
                           kMaxSide);
        cellSize_ = {std::max((high_.x - low_.x) / static_cast<float>(side_), 1.0f),
                     std::max((high_.y - low_.y) / static_cast<float>(side_), 1.0f)};
        cells_.resize(side_ * side_);
        cellOf_.assign(blocks.size(), kUnplaced);
        for (size_t i = 0; i < blocks.size(); ++i) place(i);
    }

    /// Calls `visit` once for every block whose corner lies in the region or within one unit of it, for every
    /// block with corners the wrong way round, and for a few more; the caller tests each.
    template <typename Visit>
    void visitCornersNear(const _BBox& region, const Visit& visit) const {
        for (const size_t block : odd_) {
            if (cellOf_[block] == kOdd) visit(block);
        }
        // A region can have its corners the wrong way round too.
        const size_t left = column(std::min(region.min.x, region.max.x) - 1);
        const size_t right = column(std::max(region.min.x, region.max.x) + 1);
        const size_t top = row(std::min(region.min.y, region.max.y) - 1);
        const size_t bottom = row(std::max(region.min.y, region.max.y) + 1);
        for (size_t y = top; y <= bottom; ++y) {
            for (size_t x = left; x <= right; ++x) {
                const size_t cell = y * side_ + x;
                for (const size_t block : cells_[cell]) {
                    if (cellOf_[block] == cell) visit(block);
                }
            }
        }
    }

    /// The block's box has grown. An old entry stays behind and is passed over.
    void moved(size_t block) { place(block); }

private:
    static constexpr size_t kMaxSide = 512;
    static constexpr size_t kOdd = SIZE_MAX;
    static constexpr size_t kUnplaced = SIZE_MAX - 1;

    static bool isProper(const _BBox& box) { return box.max.x >= box.min.x && box.max.y >= box.min.y; }

    void place(size_t block) {
        const _BBox& box = *blocks_[block]->bbox;
        const size_t cell = isProper(box) ? cellAt(box.min) : kOdd;
        if (cell == cellOf_[block]) return;
        cellOf_[block] = cell;
        if (cell == kOdd) {
            odd_.push_back(block);
        } else {
            cells_[cell].push_back(block);
        }
    }

    // A corner beyond the grid's edge goes to the cell at the edge, which every region reaching it visits.
    size_t index(float value, float low, float size) const {
        const float at = (value - low) / size;
        if (!(at > 0)) return 0;
        return std::min(static_cast<size_t>(std::min(at, static_cast<float>(side_))), side_ - 1);
    }
    size_t column(float x) const { return index(x, low_.x, cellSize_.x); }
    size_t row(float y) const { return index(y, low_.y, cellSize_.y); }
    size_t cellAt(_woxFloatPoint corner) const { return row(corner.y) * side_ + column(corner.x); }

    const std::vector<std::unique_ptr<_RBBox>>& blocks_;
    _woxFloatPoint low_{};
    _woxFloatPoint high_{};
    _woxFloatPoint cellSize_{1, 1};
    size_t side_ = 1;
    std::vector<std::vector<size_t>> cells_;
    std::vector<size_t> odd_;
    std::vector<size_t> cellOf_;
};

}  // namespace

woxPDFRasterBlocks::woxPDFRasterBlocks(Page& page, _woxFloatPoint mediaSize, float tolerance, float pixel,
                                       Logging logging)
    : page_(page), mediaSize_(mediaSize), tolerance_(tolerance), pixel_(pixel), logging_(logging) {}

void woxPDFRasterBlocks::log(const char* format, ...) const {
    if (!traces()) return;
    va_list values;
    va_start(values, format);
    theLog().logList(format, values);
    va_end(values);
}

void woxPDFRasterBlocks::logAll(const char* format, ...) const {
    if (!logging_.all) return;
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

bool woxPDFRasterBlocks::canRasterBeCombined(const _BBox& block, const _BBox& box, woxGraphicObject* object) const {
    return combines("RasterBlock", block, box, tolerance_, object, logging_.devTest);
}

bool woxPDFRasterBlocks::canImageBeCombined(const _BBox& block, const _BBox& box, woxGraphicObject* object) const {
    return combines("ImageRasterBlock", block, box, pixel_, object, traces());
}

bool woxPDFRasterBlocks::combines(const char* kind, const _BBox& block, const _BBox& box, float tolerance,
                                  woxGraphicObject* object, bool traced) const {
    const _BBox reach = grown(block, tolerance);
    const bool combined = overlaps(box, reach);
    if (traced) {
        theLog().log(
            "\n\tCombine\n\t\t%s=> TL=%0.2f,%0.2f BR=%0.2f,%0.2f, TLWithTolerance=%0.2f,%0.2f "
            "BRWithTolerance=%0.2f,%0.2f",
            kind, block.min.x, block.min.y, block.max.x, block.max.y, reach.min.x, reach.min.y, reach.max.x,
            reach.max.y);
        theLog().log("\n\t\t%s", page_.describe(object).c_str());
        theLog().log("Combine=%s", combined ? "Y" : "N");
    }
    return combined;
}

bool woxPDFRasterBlocks::continuesPreviousImage(const _BBox& box, const _BBox& previous) const {
    if (!canImageBeCombined(box, previous)) return false;
    log("\n\t\tCurrent Image Boundary Merge with Previous Image Boundary");
    log("\n\t\tPrevious Image==> TL=%0.2f,%0.2f BR=%0.2f,%0.2f", previous.min.x, previous.min.y, previous.max.x,
        previous.max.y);
    log("\n\t\tCurrent Image==> TL=%0.2f,%0.2f BR=%0.2f,%0.2f", box.min.x, box.min.y, box.max.x, box.max.y);
    return true;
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

std::unique_ptr<woxLinkedList<_RBBox>> woxPDFRasterBlocks::findRasterBlocks(int method, const std::vector<Item>& items,
                                                                            _BBox* area) {
    Blocks blocks;
    switch (method) {
    case kSimple: blocks = findSimpleRasterBlocks(items, true, area); break;
    case kNonOverlapping: blocks = findNonOverlappingRasterBlocks(items, area); break;
    case kSimpleByObjectOrder: blocks = findSimpleRasterBlocks(items, false, area); break;
    default: return nullptr;
    }
    if (blocks.empty()) return nullptr;
    auto list = std::make_unique<woxLinkedList<_RBBox>>(true);
    for (std::unique_ptr<_RBBox>& block : blocks) list->add(block.release());
    return list;
}

woxPDFRasterBlocks::Blocks woxPDFRasterBlocks::findNonOverlappingRasterBlocks(const std::vector<Item>& items,
                                                                              _BBox* area) {
    chainInOrder(items);
    Blocks blocks;
    for (size_t core = first_; core != kNone;) {
        Node& node = nodes_[core];
        if (!node.item.box || !node.item.object->hasTobeRasterized()) {
            core = node.next;
            continue;
        }
        woxGraphicObject* object = node.item.object;
        std::unique_ptr<_RBBox> block = growBlock(core);
        const size_t next = node.next;
        remove(core);
        core = next;
        if (block->objectCount == 1 && isBlankText(object)) {
            log("\nRasterBlock is not considered since it has only one blank text");
            continue;
        }
        keepGrownBlock(std::move(block), blocks, area);
    }
    nodes_.clear();
    if (blocks.empty()) return blocks;

    log("\nNumber of RasterBlocks before deleting embedded Blocks: %zu", blocks.size());
    chkAndDeleteEmbeddedRasterBlocks(blocks);
    log("\nNumber of RasterBlocks after deleting embedded Blocks: %zu", blocks.size());
    return blocks;
}

void woxPDFRasterBlocks::chainInOrder(const std::vector<Item>& items) {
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
}

std::unique_ptr<_RBBox> woxPDFRasterBlocks::growBlock(size_t core) {
    Node& node = nodes_[core];
    woxGraphicObject* object = node.item.object;
    const std::string description = traces() ? page_.describe(object) : std::string();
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
    return block;
}

void woxPDFRasterBlocks::keepGrownBlock(std::unique_ptr<_RBBox> block, Blocks& blocks, _BBox* area) {
    checkAndAdjustRBBoundaryWithinPage(*block);
    if (blocks.empty()) {
        *area = *block->bbox;
    } else {
        widen(*area, *block->bbox);
    }
    page_.chkSkipObjects(block.get());
    log("\nEvaluated non-overlapping boundary for core raster block");
    log("\nId=%zu, UniqueColor=%s, SOCAColor=%s, TL:(%.2f,%.2f), BR:(%.2f,%.2f), Colorspace=%s, Color=0x%08lX",
        blocks.size() + 1, block->uniqueColor ? "Y" : "N", block->socaColor ? "Y" : "N", block->bbox->min.x,
        block->bbox->min.y, block->bbox->max.x, block->bbox->max.y, rasterBlockColorSpaceName(block->colorSpace),
        block->colorValue);
    if (traces() && !logText_.empty()) {
        theLog().log("\nContent that occur within newly evaluated non-overlapping boundary");
        theLog().logRaw(logText_.c_str());
    }
    blocks.push_back(std::move(block));
}

woxPDFRasterBlocks::Blocks woxPDFRasterBlocks::findSimpleRasterBlocks(const std::vector<Item>& items, bool sorted,
                                                                      _BBox* area) {
    std::vector<Item> order(items);
    if (sorted) {
        std::erase_if(order, [](const Item& item) { return !item.box; });
        std::stable_sort(order.begin(), order.end(), isBeforeTopLeft);
    }
    Blocks blocks;
    std::unique_ptr<_RBBox> block;
    bool onlyBlank = false;
    for (const Item& item : order) {
        woxGraphicObject* object = item.object;
        if (!object || !object->hasTobeRasterized()) {
            if (block) addRasterBlock(std::move(block), onlyBlank, blocks, area);
            continue;
        }
        // A kind without a box draws nothing that a block could hold, so it leaves the block as it is.
        if (!item.box) continue;
        if (block && canRasterBeCombined(*block->bbox, *item.box, object)) {
            ++block->objectCount;
            widen(*block->bbox, *item.box);
            if (!sameColor(object, *block)) block->uniqueColor = block->socaColor = false;
            if (isImageClip(object) || page_.isShading(object)) block->uniqueColor = false;
        } else {
            if (block) addRasterBlock(std::move(block), onlyBlank, blocks, area);
            block = std::make_unique<_RBBox>();
            block->bbox = *item.box;
            block->objectCount = 1;
            block->uniqueColor = !page_.isShading(object);
            block->socaColor = page_.isSOCAColor(object);
            block->colorSpace = object->getFGColorSpace();
            block->colorValue = static_cast<unsigned long>(object->getForeColor());
            onlyBlank = isBlankText(object);
        }
        if (logging_.all) logText_ += "\n\t" + page_.describe(object);
    }
    if (block) addRasterBlock(std::move(block), onlyBlank, blocks, area);
    if (blocks.empty()) return blocks;

    const bool counts = sorted && logging_.devTest;
    if (counts) theLog().log("\nNumber of RasterBlocks before deleting Embedded Blocks: %zu", blocks.size());
    chkAndDeleteEmbeddedRasterBlocks(blocks);
    if (counts) theLog().log("\nNumber of RasterBlocks after deleting Embedded Blocks: %zu", blocks.size());
    return blocks;
}

void woxPDFRasterBlocks::addRasterBlock(std::unique_ptr<_RBBox> block, bool onlyBlank, Blocks& blocks, _BBox* area) {
    if (block->objectCount == 1 && onlyBlank) {
        logAll("\nRasterBlock is not considered since it has only one blank text");
        logText_.clear();
        return;
    }
    checkAndAdjustRBBoundaryWithinPage(*block);
    if (blocks.empty()) {
        *area = *block->bbox;
    } else {
        widen(*area, *block->bbox);
    }
    logAll("\nRasterBlockId=%zu, UniqueColor=%s, SOCAColor=%s, Top-Left:(%.2f,%.2f), Bottom-Right:(%.2f,%.2f)",
           blocks.size() + 1, block->uniqueColor ? "Y" : "N", block->socaColor ? "Y" : "N", block->bbox->min.x,
           block->bbox->min.y, block->bbox->max.x, block->bbox->max.y);
    if (logging_.all && !logText_.empty()) {
        theLog().logRaw(logText_.c_str());
        logText_.clear();
    }
    blocks.push_back(std::move(block));
}

bool woxPDFRasterBlocks::overlapsAbove(size_t core) const {
    const _BBox& box = *nodes_[core].item.box;
    for (size_t i = first_; i != core && i != kNone; i = nodes_[i].next) {
        if (nodes_[i].item.box && overlaps(*nodes_[i].item.box, box)) return true;
    }
    return false;
}

void woxPDFRasterBlocks::pruneAbove(size_t core) {
    const bool devTest = logging_.devTest;
    if (devTest) theLog().log("\nTry to delete non overlapping objects that occur above current raster Block");
    if (overlapsAbove(core)) {
        if (devTest) theLog().log("\n\tObjects are not deleted since some of objects overlap with current object");
        return;
    }
    const float top = nodes_[core].item.box->min.y;
    while (firstByBottom_ < byBottom_.size()) {
        Node& first = nodes_[byBottom_[firstByBottom_]];
        if (!first.alive) {
            ++firstByBottom_;
            continue;
        }
        if (!first.item.box || first.item.box->max.y >= top) return;
        if (devTest) theLog().log("\n\t%s", page_.describe(first.item.object).c_str());
        remove(byBottom_[firstByBottom_++]);
    }
}

int woxPDFRasterBlocks::mergeOverlapedBBox(size_t core, _RBBox& block) {
    _BBox& blockBox = *nodes_[core].item.box;
    if (logging_.devTest) theLog().log("\nMerging Objects");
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
            rasterCombinable = marked && canRasterBeCombined(blockBox, box, object);
        }
        if (!rasterCombinable && box.min.y > blockBox.max.y) break;

        enum class Join { No, Overlap, AdjacentRaster } join = Join::No;
        if (type == GraphObjectType::Image && marked) {
            if (canImageBeCombined(blockBox, box, object) || (previousType == GraphObjectType::Image && previousImage &&
                                                              continuesPreviousImage(box, *previousImage))) {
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
            if (marked || type != GraphObjectType::Text || !page_.keepsTextBeneathBlocks()) object->setRasterize(true);
            if (!sameColor(object, block) || isImageClip(object) || page_.isShading(object)) block.uniqueColor = false;
            ++block.objectCount;
            widen(blockBox, box);
            if (traces()) {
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

void woxPDFRasterBlocks::chkAndDeleteEmbeddedRasterBlocks(Blocks& blocks) const {
    BlockGrid grid(blocks);
    std::vector<bool> absorbed(blocks.size(), false);
    std::vector<size_t> inside;
    for (size_t outer = 0; outer < blocks.size(); ++outer) {
        if (absorbed[outer]) continue;
        _RBBox& block = *blocks[outer];
        const _BBox reach = grown(*block.bbox, tolerance_);
        inside.clear();
        grid.visitCornersNear(reach, [&](size_t inner) {
            if (inner != outer && !absorbed[inner] && isWithin(*blocks[inner]->bbox, reach)) inside.push_back(inner);
        });
        if (inside.empty()) continue;
        // In the order of the blocks, as the trace has always listed them.
        std::sort(inside.begin(), inside.end());
        log("\nDeleting Embedded blocks in Raster Block. UniqueColor=%s, SOCAColor=%s, TL:(%.2f,%.2f), "
            "BR:(%.2f,%.2f) TLWithTol.:(%.2f,%.2f), BRWithTol.:(%.2f,%.2f)",
            block.uniqueColor ? "Y" : "N", block.socaColor ? "Y" : "N", block.bbox->min.x, block.bbox->min.y,
            block.bbox->max.x, block.bbox->max.y, reach.min.x, reach.min.y, reach.max.x, reach.max.y);
        for (const size_t inner : inside) {
            const _RBBox& other = *blocks[inner];
            log("\n\tRaster Block. UniqueColor=%s, SOCAColor=%s, TL:(%.2f,%.2f), BR:(%.2f,%.2f) Obj.Count=%d",
                other.uniqueColor ? "Y" : "N", other.socaColor ? "Y" : "N", other.bbox->min.x, other.bbox->min.y,
                other.bbox->max.x, other.bbox->max.y, other.objectCount);
            widen(*block.bbox, *other.bbox);
            block.objectCount += other.objectCount;
            const bool keep = block.uniqueColor && block.socaColor && other.uniqueColor && other.socaColor &&
                              block.colorSpace == other.colorSpace && block.colorValue == other.colorValue;
            block.uniqueColor = block.socaColor = keep;
            absorbed[inner] = true;
        }
        grid.moved(outer);
    }
    size_t kept = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (!absorbed[i]) blocks[kept++] = std::move(blocks[i]);
    }
    blocks.resize(kept);
}
