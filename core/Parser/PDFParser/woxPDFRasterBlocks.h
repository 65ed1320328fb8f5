#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Base/woxGeometry.h"
#include "core/Base/woxLinkedList.h"
#include "core/DataStructures/Document/woxRasterBlock.h"

class woxGraphicObject;

/// Groups the objects of a PDF page that an output must rasterise into raster blocks: rectangles that the raster
/// output renders from the PDF page and places as images, while the rest of the page stays vector.
///
/// Three methods do it. The non-overlapping one (2, the page's own) takes each object marked to be rasterised, in
/// top-then-left order, as the core of a block that grows over the objects overlapping it and the marked objects
/// near it, until a pass merges nothing more. Objects wholly above a core that nothing before it overlaps are dropped
/// first, so that each pass looks mainly at the region around the block. The simple ones make blocks in one walk,
/// in top-then-left order (1) or in the order given (3): a run of marked objects, each near the block so far, is one
/// block, and an unmarked object ends it.
///
/// Every method drops a block of one blank text, cuts blocks to the page and lets a block absorb those that lie
/// inside it. Units are those of the page's media, y growing downwards.
///
/// The page keeps the decisions: it answers whether an object's colour is a standard OCA colour, and remembers the
/// objects that a block passed over. A block that holds a shading never has one colour. The items' boxes are the
/// objects' own: with method 2 a core's box grows to its block, and merged objects are marked to be rasterised (texts
/// only where the page does not keep them beneath blocks). The simple methods change neither boxes nor marks.
class woxPDFRasterBlocks {
public:
    class Page {
    public:
        virtual ~Page() = default;
        virtual bool isSOCAColor(woxGraphicObject* object) = 0;
        virtual void addToSkipObjects(woxGraphicObject* object) = 0;
        /// Marks the remembered objects that lie inside the finished block, and forgets them.
        virtual void chkSkipObjects(_RBBox* block) = 0;
        /// One line for the log.
        virtual std::string describe(woxGraphicObject* object) = 0;
        /// Whether the object is the area of a shading, which carries only the colour of its last piece.
        virtual bool isShading(woxGraphicObject* /*object*/) { return false; }
        /// Whether a text that is not marked stays unmarked when a block grows over it: the block's image shows
        /// it, and the text stays beneath the image.
        virtual bool keepsTextBeneathBlocks() { return false; }
    };

    /// An object with its box; neither is owned.
    struct Item {
        woxGraphicObject* object = nullptr;
        _BBox* box = nullptr;
    };

    /// What goes to the log: the traces of developer test mode, and those of the level ALL.
    struct Logging {
        bool devTest = false;
        bool all = false;
    };

    /// `tolerance` is "ROGTolerance" and `pixel` one output pixel, both in page units.
    woxPDFRasterBlocks(Page& page, _woxFloatPoint mediaSize, float tolerance, float pixel, Logging logging);

    /// The methods' numbers.
    static constexpr int kSimple = 1;
    static constexpr int kNonOverlapping = 2;
    static constexpr int kSimpleByObjectOrder = 3;

    /// The blocks by the method, or null when there are none or the method is none of the three; `area` becomes
    /// their union. Method 3 takes the items in their order and passes over a marked item without a box, which can
    /// neither open a block nor widen one; the others take only the items with boxes.
    std::unique_ptr<woxLinkedList<_RBBox>> findRasterBlocks(int method, const std::vector<Item>& items, _BBox* area);

    /// Both sort by top (respectively bottom), then by left (right); a missing box comes first.
    static bool isBeforeTopLeft(const Item& a, const Item& b);
    static bool isBeforeBottomRight(const Item& a, const Item& b);
    /// Whether the box begins where the previous image ends, on its top or bottom edge: slices of one image.
    static bool canImageBeCombined(const _BBox& box, const _BBox& previous);

private:
    /// Removed nodes leave the chain of the top-left order at once, so that every walk meets only living ones.
    struct Node {
        Item item;
        bool alive = true;
        size_t previous = kNone;
        size_t next = kNone;
    };
    static constexpr size_t kNone = SIZE_MAX;

    using Blocks = std::vector<std::unique_ptr<_RBBox>>;

    bool traces() const { return logging_.devTest || logging_.all; }

    Blocks findNonOverlappingRasterBlocks(const std::vector<Item>& items, _BBox* area);
    /// Chains the items in top-left order, each node knowing its place in the bottom-right order.
    void chainInOrder(const std::vector<Item>& items);
    /// The block that grows from the core over what overlaps it or lies near it, until a pass merges nothing more.
    std::unique_ptr<_RBBox> growBlock(size_t core);
    /// Cuts a grown block to the page, widens `area` by it and keeps it.
    void keepGrownBlock(std::unique_ptr<_RBBox> block, Blocks& blocks, _BBox* area);
    Blocks findSimpleRasterBlocks(const std::vector<Item>& items, bool sorted, _BBox* area);
    /// Keeps a finished block, unless it holds nothing but one blank text.
    void addRasterBlock(std::unique_ptr<_RBBox> block, bool onlyBlank, Blocks& blocks, _BBox* area);
    bool overlapsAbove(size_t core) const;
    void pruneAbove(size_t core);
    int mergeOverlapedBBox(size_t core, _RBBox& block);
    /// Whether the box reaches the block grown by "ROGTolerance", or for an image by one output pixel.
    bool canRasterBeCombined(const _BBox& block, const _BBox& box, woxGraphicObject* object) const;
    bool canImageBeCombined(const _BBox& block, const _BBox& box, woxGraphicObject* object) const;
    bool combines(const char* kind, const _BBox& block, const _BBox& box, float tolerance, woxGraphicObject* object,
                  bool traced) const;
    /// `canImageBeCombined` of the slices, with its trace.
    bool continuesPreviousImage(const _BBox& box, const _BBox& previous) const;
    void remove(size_t node);
    void checkAndAdjustRBBoundaryWithinPage(_RBBox& block) const;
    void chkAndDeleteEmbeddedRasterBlocks(Blocks& blocks) const;
    /// Under either gate, as the non-overlapping method traces.
    [[gnu::format(printf, 2, 3)]] void log(const char* format, ...) const;
    /// Under the level ALL only, as the simple methods trace.
    [[gnu::format(printf, 2, 3)]] void logAll(const char* format, ...) const;

    Page& page_;
    _woxFloatPoint mediaSize_;
    float tolerance_;
    float pixel_;
    Logging logging_;
    /// In top-left order; each knows its place in the bottom-right order.
    std::vector<Node> nodes_;
    size_t first_ = kNone;
    std::vector<size_t> byBottom_;
    size_t firstByBottom_ = 0;
    std::string logText_;
};
