#include "core/Parser/PDFParser/woxPDFPageTree.h"

#include <Catalog.h>
#include <Object.h>
#include <PDFDoc.h>
#include <XRef.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// The catalog keeps its page count in a private member, read once from /Count. An explicit instantiation may name a
// private member, and this one hands a pointer to it out through a friend function, so that the member is checked
// against the library's headers when this is compiled.
using CatalogPageCount = int Catalog::*;

struct CatalogPageCountTag {
    friend CatalogPageCount memberOf(CatalogPageCountTag);
};

template <typename Member, Member pointer, typename Tag>
struct Grant {
    friend Member memberOf(Tag) { return pointer; }
};
template struct Grant<CatalogPageCount, &Catalog::numPages, CatalogPageCountTag>;

/// A node of the tree on the way down, and the next of its kids to look at.
struct Level {
    Object node;
    Ref ref;
    int nextKid = 0;
};

bool isPage(const Object& kid) {
    return kid.isDict("Page") || (kid.isDict() && !kid.getDict()->hasKey("Kids"));
}

}  // namespace

int countPagesInTree(PDFDoc& document) {
    XRef* xref = document.getXRef();
    if (!xref) return 0;
    const Object catalog = xref->getCatalog();
    if (!catalog.isDict()) return 0;
    const Object& rootRef = catalog.dictLookupNF("Pages");
    Object root = catalog.dictLookup("Pages");
    if (!rootRef.isRef() || !root.isDict()) return 0;

    const int most = std::max(xref->getNumObjects(), 0);
    // A tree may name one subtree many times over; the walk looks at a bounded number of kids, so such a tree
    // cannot keep it going for long.
    int64_t kidsLeft = 16 * static_cast<int64_t>(most) + 1024;
    int pages = 0;
    std::vector<Level> path;
    path.push_back({std::move(root), rootRef.getRef()});
    while (!path.empty() && pages < most && kidsLeft-- > 0) {
        Level& level = path.back();
        const Object kids = level.node.dictLookup("Kids");
        if (!kids.isArray()) break;
        if (level.nextKid >= kids.arrayGetLength()) {
            path.pop_back();
            continue;
        }
        const int index = level.nextKid++;
        const Object& kidRef = kids.arrayGetNF(index);
        if (!kidRef.isRef()) break;
        const Ref ref = kidRef.getRef();
        if (std::any_of(path.begin(), path.end(), [&](const Level& up) { return up.ref.num == ref.num; })) continue;
        Object kid = kids.arrayGet(index);
        if (isPage(kid)) {
            ++pages;
        } else if (kid.isDict()) {
            path.push_back({std::move(kid), ref});
        }
    }
    return pages;
}

bool readPagesOfTree(PDFDoc& document, int pages) {
    Catalog* catalog = document.getCatalog();
    if (!catalog || document.isLinearized() || pages <= catalog->getNumPages()) return false;
    catalog->*memberOf(CatalogPageCountTag{}) = pages;
    return true;
}
