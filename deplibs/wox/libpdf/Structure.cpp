#include "deplibs/wox/libpdf/Structure.h"

#include <algorithm>

#include "deplibs/wox/libpdf/File.h"

namespace zpdf {
namespace {

// PDF/A-1 allows no array of more than 8191 items, so long lists get a level between.
constexpr size_t kLargestGroup = 4000;

// PDF knows six levels of headings; scripts may ask for nine.
constexpr std::string_view kDeepHeadings[] = {"H7", "H8", "H9"};

Dict elementEntries(std::string_view type, Ref parent) {
    return Dict("StructElem").setName("S", type).set("P", parent);
}

}  // namespace

StructureTree::StructureTree(File& file) : file_(file), root_(file.reserve()), document_(file.reserve()) {}

size_t StructureTree::addPage(Ref page, const std::vector<StructureElement>& elements) {
    std::vector<Value> owners;
    for (const StructureElement& element : elements) {
        const Ref section = openSection();
        sectionElements_.push_back(addElement(element, section, page, owners));
    }
    parents_.push_back(file_.add(Array::of(owners)));
    return parents_.size() - 1;
}

size_t StructureTree::addLink(Ref page, Ref annotation, const std::string& description) {
    Dict entries = elementEntries("Link", openSection());
    entries.set("Pg", page).setText("Alt", description).set("K", Dict("OBJR").set("Obj", annotation));
    sectionElements_.push_back(file_.add(entries));
    parents_.push_back(sectionElements_.back());
    return parents_.size() - 1;
}

Ref StructureTree::finish() {
    closeSection();
    file_.write(document_, elementEntries("Document", root_).set("K", Array::of(sections_)));

    Dict entries("StructTreeRoot");
    entries.set("K", document_).set("ParentTree", addParentTree()).set("ParentTreeNextKey", parents_.size());
    if (usedDeepHeading_) {
        Dict roles;
        for (std::string_view heading : kDeepHeadings) roles.setName(heading, "H6");
        entries.set("RoleMap", roles);
    }
    file_.write(root_, entries);
    return root_;
}

Ref StructureTree::addElement(const StructureElement& element, Ref parent, Ref page, std::vector<Value>& owners) {
    const Ref object = file_.reserve();
    Array kids = Array::of(element.contentIds);
    for (size_t id : element.contentIds) {
        if (id >= owners.size()) owners.resize(id + 1, Value::null());
        owners[id] = object;
    }
    for (const StructureElement& child : element.children) kids.add(addElement(child, object, page, owners));
    usedDeepHeading_ |= std::ranges::count(kDeepHeadings, element.type) > 0;

    Dict entries = elementEntries(element.type, parent);
    entries.set("Pg", page).setText("Alt", element.alternateText).setText("ActualText", element.actualText);
    if (element.type == "TH") entries.set("A", Dict().setName("O", "Table").setName("Scope", "Column"));
    file_.write(object, entries.set("K", kids));
    return object;
}

Ref StructureTree::openSection() {
    if (sectionElements_.size() == kLargestGroup) closeSection();
    if (!section_) sections_.push_back(section_ = file_.reserve());
    return section_;
}

void StructureTree::closeSection() {
    if (!section_) return;
    file_.write(section_, elementEntries("Part", document_).set("K", Array::of(sectionElements_)));
    section_ = {};
    sectionElements_.clear();
}

Ref StructureTree::addParentTree() {
    Array leaves;
    for (size_t first = 0; first < parents_.size(); first += kLargestGroup) {
        const size_t end = std::min(first + kLargestGroup, parents_.size());
        Array entries;
        for (size_t key = first; key < end; ++key) entries.add(key).add(parents_[key]);
        leaves.add(file_.add(Dict().set("Limits", Array{first, end - 1}).set("Nums", entries)));
    }
    return file_.add(Dict().set(leaves.empty() ? "Nums" : "Kids", leaves));
}

}  // namespace zpdf
