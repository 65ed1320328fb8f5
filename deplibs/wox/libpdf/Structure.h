#pragma once

#include <string>
#include <vector>

#include "deplibs/wox/libpdf/Syntax.h"

namespace zpdf {

class File;

/// An element of the logical structure of one page.
struct StructureElement {
    std::string type;  ///< "P", "Table", "Figure" ...
    std::string alternateText;
    std::string actualText;
    /// Marked content of the page (`Content::beginTagged`), in reading order. It comes before the children.
    std::vector<int> contentIds;
    std::vector<StructureElement> children;
};

/// The structure tree of a tagged document. Elements are written with their page; the tree keeps only the way to
/// them.
class StructureTree {
public:
    explicit StructureTree(File& file);

    /// Gives the page's /StructParents.
    size_t addPage(Ref page, const std::vector<StructureElement>& elements);
    /// Gives the annotation's /StructParent.
    size_t addLink(Ref page, Ref annotation, const std::string& description);
    Ref finish();

private:
    Ref addElement(const StructureElement& element, Ref parent, Ref page, std::vector<Value>& owners);
    /// The section that takes the next top-level element.
    Ref openSection();
    void closeSection();
    Ref addParentTree();

    File& file_;
    Ref root_, document_, section_;
    std::vector<Ref> sections_, sectionElements_;
    std::vector<Ref> parents_;  ///< By key.
    bool usedDeepHeading_ = false;
};

}  // namespace zpdf
