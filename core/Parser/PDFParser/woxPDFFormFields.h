#pragma once

// The library reads an object anew from the file each time it is asked for one. The fields of an interactive form
// look up what they inherit (their type, flags, appearance) in their parents, so that a parent of many kids, whose
// /Kids array names them all, would be read again for every lookup of every kid: a form of 4,000 widgets under one
// parent kept the library busy for half a minute before the page was drawn, a time that grows with their square.
// The parents are kept as read, which turns that into one reading each. The library keeps an object it holds in the
// entry of its cross-reference table and answers every later request for it with the same dictionary; it does so for
// objects it changes, and a field's parent is only read, so what it answers is what the file holds.
//
// What is left of the library's work grows with the product of two counts: it looks each widget of a page up among
// all the widgets of the form, one by one, and it walks every field up to the top of its tree, copying the way it
// came, for each thing the field inherits. Both are counted here before the library starts, so that a page whose
// annotations it cannot set up in reasonable time is drawn without them and the run goes on, where it would have
// taken minutes for each such page.

#include <Object.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class Page;
class PDFDoc;

/// The fields of one document's form. Made when the document is opened, before the library builds its form, which it
/// does when a page's annotations are first asked for; the document must outlive it.
class woxPDFFormFields {
public:
    explicit woxPDFFormFields(PDFDoc& document);

    /// Keeps the annotations of `page`, which the library reads next, and the parents of its widgets as read: the
    /// library makes a field of each widget that the form does not hold, and reads its parents as it does for those
    /// of the form. Where the library would take too long
    /// to set up the page's annotations, it is given none, so that it draws the page without them and never builds
    /// the form for it; the answer then says why, and is empty otherwise. A page whose annotations the library has
    /// read already is left as it is. The annotations of the page prepared before are let go of first: the library
    /// has read them by then, and a long document would otherwise keep those of every page.
    std::string prepare(Page& page);

private:
    /// The depth of the field that `ref` names, its top field being 1, once it and its parents are kept.
    int64_t depthOf(const Object& ref);

    PDFDoc& document_;
    bool hasForm_ = false;
    int64_t widgets_ = 0;
    /// How many fields the library passes on the way from each field of the form up to the top of its tree.
    int64_t formClimb_ = 0;
    /// The depth of each parent met, by its object number.
    std::unordered_map<int, int64_t> depths_;
    /// The annotations of the page last prepared that are kept for the library, with their references.
    std::vector<std::pair<Ref, Object>> heldAnnotations_;
};
