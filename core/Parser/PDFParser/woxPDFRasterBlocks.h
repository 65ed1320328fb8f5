#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/DataStructures/Document/woxRasterBlock.h"
#include "core/DataStructures/woxGeometry.h"
#include "core/DataStructures/woxLinkedList.h"

class woxGraphicObject;

/// Groups the objects of a PDF page that an output must rasterise into raster blocks: rectangles that the raster
/// output renders from the PDF page and places as images, while the rest of the page stays vector.
///
/// Each object marked to be rasterised, taken in top-then-left order, becomes the core of a block that grows over
/// the objects overlapping it and the marked objects near it, until a pass merges nothing more. Objects wholly above
/// a core that nothing before it overlaps are dropped first, so that each pass looks mainly at the region around the
/// block. A block of one blank text is dropped, blocks are cut to the page, and a block that lies inside another is
/// absorbed by it. Units are those of the page's media, y growing downwards.
///
/// The page keeps the decisions: it answers whether an object's colour is a standard OCA colour, and remembers the
/// objects that a block passed over. A block that holds a shading never has one colour. The items' boxes are the
/// objects' own: a core's box grows to its block. Merged objects are marked to be rasterised.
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
    };

    /// An object with its box; neither is owned.
    struct Item {
        woxGraphicObject* object = nullptr;
        _BBox* box = nullptr;
    };

    /// `tolerance` is "ROGTolerance" and `pixel` one output pixel, both in page units.
    woxPDFRasterBlocks(Page& page, _woxFloatPoint mediaSize, float tolerance, float pixel, bool logging);

    /// The blocks in page order, or null when there are none; `area` becomes their union.
    std::unique_ptr<woxLinkedList<_RBBox>> find(const std::vector<Item>& items, _BBox* area);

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

    bool overlapsAbove(size_t core) const;
    void pruneAbove(size_t core);
    int mergeOverlapedBBox(size_t core, _RBBox& block);
    bool canRasterBeCombined(const _BBox& block, const _BBox& box, float tolerance) const;
    void remove(size_t node);
    void checkAndAdjustRBBoundaryWithinPage(_RBBox& block) const;
    void chkAndDeleteEmbeddedRasterBlocks(std::vector<std::unique_ptr<_RBBox>>& blocks) const;
    void log(const char* format, ...) const;

    Page& page_;
    _woxFloatPoint mediaSize_;
    float tolerance_;
    float pixel_;
    bool logging_;
    /// In top-left order; each knows its place in the bottom-right order.
    std::vector<Node> nodes_;
    size_t first_ = kNone;
    std::vector<size_t> byBottom_;
    size_t firstByBottom_ = 0;
    std::string logText_;
};
