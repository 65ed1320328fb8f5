#include "core/Parser/PDFParser/woxPDFPageTree.h"

#include <Catalog.h>
#include <Object.h>
#include <PDFDoc.h>
#include <Page.h>
#include <XRef.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/Parser/PDFParser/woxPDFLibraryMember.h"

namespace {

// The catalog keeps its page count in a private member, read once from /Count. An explicit instantiation may name a
// private member, and this one hands a pointer to it out through a friend function, so that the member is checked
// against the library's headers when this is compiled.
using CatalogPageCount = int Catalog::*;

WOX_PDF_LIBRARY_MEMBER(CatalogPageCountTag, CatalogPageCount, &Catalog::numPages);

/// The pages that the catalog has made, with the references of their dictionaries; a page it has let go keeps its
/// reference.
using CatalogPages = std::vector<std::pair<std::unique_ptr<Page>, Ref>> Catalog::*;

WOX_PDF_LIBRARY_MEMBER(CatalogPagesTag, CatalogPages, &Catalog::pages);

uint64_t keyOf(Ref ref) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(ref.num)) << 32) | static_cast<uint32_t>(ref.gen);
}

/// The dictionaries that the library has read as pages, each of which a kid may name without being read again.
std::unordered_set<uint64_t> pagesReadBy(Catalog* catalog) {
    std::unordered_set<uint64_t> read;
    if (!catalog) return read;
    for (const auto& [page, ref] : catalog->*memberOf(CatalogPagesTag{})) {
        if (ref.num > 0) read.insert(keyOf(ref));
    }
    return read;
}

/// The kids of a node of the tree on the way down, and the next of them to look at.
struct Level {
    Object kids;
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

    // Asked once the library has read the pages it counts, the walk need not read them again.
    const std::unordered_set<uint64_t> pagesRead = pagesReadBy(document.getCatalog());
    const int most = std::max(xref->getNumObjects(), 0);
    // A tree may name one subtree many times over; the walk looks at a bounded number of kids, so such a tree
    // cannot keep it going for long.
    int64_t kidsLeft = 16 * static_cast<int64_t>(most) + 1024;
    int pages = 0;
    std::vector<Level> path;
    path.push_back({root.dictLookup("Kids"), rootRef.getRef()});
    while (!path.empty() && pages < most && kidsLeft-- > 0) {
        Level& level = path.back();
        const Object& kids = level.kids;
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
        if (pagesRead.contains(keyOf(ref))) {
            ++pages;
            continue;
        }
        Object kid = kids.arrayGet(index);
        if (isPage(kid)) {
            ++pages;
        } else if (kid.isDict()) {
            path.push_back({kid.dictLookup("Kids"), ref});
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
