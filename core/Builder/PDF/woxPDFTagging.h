#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "deplibs/wox/libpdf/Structure.h"

class woxContentBlock;
class woxGraphicObject;
class woxPage;
class woxPDFCanvas;

/// The logical structure of the pages of a tagged PDF (PDF/UA, PDF/A level A); in any other PDF it does nothing.
///
/// Every object that is drawn becomes marked content. One that a script tagged waits for the content blocks, whose
/// tagging calls come after the page's objects and make the structure elements. Of what no script tagged, text
/// becomes paragraphs, a line each, in page order; an image is a figure, and so are the graphics of the page
/// together, a drawing; each figure has the alternate text that the input gives, or one that names its kind. Rules
/// and backgrounds are artifacts. At the end of the page the elements go to the page in the order of their content.
class woxPDFTagging {
public:
    enum class Kind { Text, Graphics, Image, Rule };

    explicit woxPDFTagging(woxPDFCanvas& canvas);

    bool isActive() const { return active_; }

    void beginPage(woxPage* page);
    /// Opens the marked content of an object; `baseline` tells the lines of untagged text apart.
    void beginObject(const woxGraphicObject& object, Kind kind, double baseline = 0);
    /// Content that belongs to no object: backgrounds, watermarks.
    void beginArtifact();
    void endMarked();
    /// Hands the page its structure.
    void endPage();

    // The tagging calls of the content blocks.
    void beginBlock(const woxContentBlock* block) { block_ = block; }
    void endBlock() { block_ = nullptr; }
    void open(const std::string& type);
    void close();
    /// With `describedByBlock` the block's "AlternateText" is the element's alternate text.
    void addElement(std::string type, std::span<woxGraphicObject* const> objects, std::span<const int> tagIds,
                    bool describedByBlock = false);
    /// An illustration, under a heading when the block asks for one.
    void addFigure(std::string type, std::span<woxGraphicObject* const> objects, std::span<const int> tagIds);

private:
    struct Marked {
        Kind kind = Kind::Text;
        int id = 0;
    };

    int64_t tagIdOf(const woxGraphicObject& object) const;
    /// The marked content of the tag ids that no element has claimed yet.
    std::vector<int> claim(std::span<const int> tagIds);
    void add(zpdf::StructureElement element);
    /// Untagged content of its own kind: a paragraph a line, a figure an image or drawing.
    void beginUntagged(const woxGraphicObject& object, Kind kind, double baseline);
    /// Objects that a script tagged and no block claimed still need an element.
    void adoptUnclaimed();

    woxPDFCanvas& canvas_;
    bool active_;
    woxPage* page_ = nullptr;
    const woxContentBlock* block_ = nullptr;
    int nextId_ = 0;
    std::map<int64_t, std::vector<Marked>> tagged_;  ///< By tag id.
    std::vector<zpdf::StructureElement> elements_;   ///< Of the page, in any order.
    std::vector<zpdf::StructureElement> open_;       ///< Elements whose children are still coming.
    bool inUntaggedLine_ = false;
    double lastBaseline_ = 0;
    std::optional<size_t> drawing_;  ///< The element of the page's untagged graphics.
};
