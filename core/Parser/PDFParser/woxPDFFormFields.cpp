#include "core/Parser/PDFParser/woxPDFFormFields.h"

#include <Annot.h>
#include <Catalog.h>
#include <Object.h>
#include <PDFDoc.h>
#include <Page.h>
#include <XRef.h>

#include <unordered_set>
#include <utility>
#include <vector>

#include "core/Parser/PDFParser/woxPDFHeldObjects.h"
#include "core/Parser/PDFParser/woxPDFLibraryMember.h"
#include "core/Parser/PDFParser/woxPDFObjectReader.h"

namespace {

// The page keeps its annotations, read when they are first asked for, and the array they are read from in private
// members. An explicit instantiation may name a private member, and this one hands a pointer to it out through a
// friend function, so that the members are checked against the library's headers when this is compiled.
using PageAnnotations = Annots* Page::*;
using PageAnnotationArray = Object Page::*;

WOX_PDF_LIBRARY_MEMBER(PageAnnotationsTag, PageAnnotations, &Page::annots);
WOX_PDF_LIBRARY_MEMBER(PageAnnotationArrayTag, PageAnnotationArray, &Page::annotsObj);

/// Puts an object aside for as long as it lives, and back then.
class SetAside {
public:
    explicit SetAside(Object& object) : object_(object), kept_(std::exchange(object, Object(objNull))) {}
    SetAside(const SetAside&) = delete;
    SetAside& operator=(const SetAside&) = delete;
    ~SetAside() { object_ = std::move(kept_); }

private:
    Object& object_;
    Object kept_;
};

/// Has the library read the page's annotations as those of a page without any, which it then never reads again, and
/// keeps it from building the form meanwhile, as it does for every page whose annotations it reads.
void readNoAnnotations(PDFDoc& document, Page& page) {
    const SetAside array(page.*memberOf(PageAnnotationArrayTag{}));
    Catalog* catalog = document.getCatalog();
    Object none;
    const SetAside form(catalog ? *catalog->getAcroForm() : none);
    page.getAnnots();
}

// The library's work in units of one widget compared in its lookup (some 8 ns). A field passed on the way up the
// tree, with the copy of the way it came and the lookups of what it inherits, costs some 200 of them.
constexpr int64_t kStepsPerClimb = 200;
/// Some two seconds of the library's work for a page: 25 times what a page of 500 fields in a form of 20,000 takes.
constexpr int64_t kMostSteps = 250'000'000;

/// A field with kids on the way down the form's tree, and the next of its kids to look at.
struct Level {
    Object kids;
    int number;
    int nextKid = 0;
};

}  // namespace

woxPDFFormFields::woxPDFFormFields(PDFDoc& document) : document_(document) {
    XRef* xref = document.getXRef();
    Catalog* catalog = document.getCatalog();
    const Object* form = catalog ? catalog->getAcroForm() : nullptr;
    if (!xref || !form || !form->isDict()) return;
    hasForm_ = true;
    const Object roots = form->dictLookup("Fields");
    if (!roots.isArray()) return;

    // The walk goes as the library's does: a field named twice is made twice, but never below itself. It stops once
    // the library's work is known to be too much.
    std::unordered_set<int> rootsSeen, onPath;
    std::vector<Level> path;
    const auto enter = [&](const Object& ref) {
        if (!ref.isRef() || onPath.contains(ref.getRef().num)) return;
        const Object field = fetchObject(*xref, ref);
        if (!field.isDict()) return;
        formClimb_ += static_cast<int64_t>(path.size()) + 1;
        Object kids = field.dictLookup("Kids");
        if (!kids.isArray()) {
            ++widgets_;
            return;
        }
        holdObject(*xref, ref.getRef(), field);
        depths_.emplace(ref.getRef().num, static_cast<int64_t>(path.size()) + 1);
        onPath.insert(ref.getRef().num);
        path.push_back({std::move(kids), ref.getRef().num});
    };
    for (int i = 0; i < roots.arrayGetLength() && formClimb_ * kStepsPerClimb <= kMostSteps; ++i) {
        const Object& root = roots.arrayGetNF(i);
        if (!root.isRef() || !rootsSeen.insert(root.getRef().num).second) continue;
        enter(root);
        while (!path.empty() && formClimb_ * kStepsPerClimb <= kMostSteps) {
            Level& level = path.back();
            if (level.nextKid >= level.kids.arrayGetLength()) {
                onPath.erase(level.number);
                path.pop_back();
                continue;
            }
            const Object kid = level.kids.arrayGetNF(level.nextKid++).copy();
            enter(kid);
        }
    }
}

int64_t woxPDFFormFields::depthOf(const Object& ref) {
    XRef* xref = document_.getXRef();
    // The way up to a field whose depth is known, or to the top; a loop ends it where it would close.
    std::vector<std::pair<Ref, Object>> way;
    std::unordered_set<int> onWay;
    int64_t above = 0;
    for (Object next = ref.copy(); next.isRef() && xref;) {
        const Ref at = next.getRef();
        if (const auto known = depths_.find(at.num); known != depths_.end()) {
            above = known->second;
            break;
        }
        if (!onWay.insert(at.num).second) break;
        Object field = fetchObject(*xref, next);
        if (!field.isDict()) break;
        next = field.dictLookupNF("Parent").copy();
        way.emplace_back(at, std::move(field));
    }
    for (auto step = way.rbegin(); step != way.rend(); ++step) {
        holdObject(*xref, step->first, step->second);
        depths_.emplace(step->first.num, ++above);
    }
    return above;
}

std::string woxPDFFormFields::prepare(Page& page) {
    XRef* xref = document_.getXRef();
    if (xref) {
        for (const auto& [ref, annotation] : heldAnnotations_) letGoOfObject(*xref, ref, annotation);
    }
    heldAnnotations_.clear();
    if (!xref || page.*memberOf(PageAnnotationsTag{})) return {};
    const Object annotations = page.getAnnotsObject(xref);
    const int count = annotations.isArray() ? annotations.arrayGetLength() : 0;

    // The library builds the form for the first page whose annotations it reads, whether or not it has any.
    if (hasForm_ && formClimb_ * kStepsPerClimb > kMostSteps) {
        readNoAnnotations(document_, page);
        if (count == 0) return {};
        return "its form has too many fields, or they nest too deep, for the PDF library to set it up in reasonable "
               "time";
    }
    int64_t pageWidgets = 0, pageClimb = 0;
    for (int i = 0; i < count; ++i) {
        const Object& entry = annotations.arrayGetNF(i);
        const Object annotation = fetchObject(*xref, entry);
        // The library reads them next, as kept here: each is read from the file once.
        if (entry.isRef() && annotation.isDict() && holdObject(*xref, entry.getRef(), annotation))
            heldAnnotations_.emplace_back(entry.getRef(), annotation.copy());
        if (!annotation.isDict() || !annotation.dictLookup("Subtype").isName("Widget")) continue;
        ++pageWidgets;
        pageClimb += 1 + depthOf(annotation.dictLookupNF("Parent"));
    }
    std::string reason;
    if (hasForm_ && pageWidgets * widgets_ + pageClimb * kStepsPerClimb > kMostSteps) {
        reason = "the PDF library would take too long to set up its " + std::to_string(pageWidgets) +
                 " widgets among the " + std::to_string(widgets_) + " of the form";
    } else if (pageClimb * kStepsPerClimb > kMostSteps) {
        reason = "its fields nest too deep for the PDF library to set them up in reasonable time";
    }
    if (!reason.empty()) readNoAnnotations(document_, page);
    return reason;
}
