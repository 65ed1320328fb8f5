#include "core/Parser/PDFParser/woxPDFLibraryPages.h"

#include <Catalog.h>
#include <PDFDoc.h>
#include <Page.h>

#include <utility>
#include <vector>

#include "core/Parser/PDFParser/woxPDFLibraryMember.h"

namespace {

// The library holds its pages in private members. An explicit instantiation may name a private member, and this one
// hands a pointer to it out through a friend function, so the members are checked against the library's headers
// when this is compiled.
using CatalogPages = std::vector<std::pair<std::unique_ptr<Page>, Ref>> Catalog::*;
/// The pages of a linearized file, which the document makes from its hint tables beside the catalog's.
using LinearizedPages = Page** PDFDoc::*;

WOX_PDF_LIBRARY_MEMBER(CatalogPagesTag, CatalogPages, &Catalog::pages);
WOX_PDF_LIBRARY_MEMBER(LinearizedPagesTag, LinearizedPages, &PDFDoc::pageCache);

bool hasForm(PDFDoc& document) {
    Catalog* catalog = document.getCatalog();
    return !catalog || catalog->getFormType() != Catalog::NoForm;
}

}  // namespace

woxPDFLibraryPages::woxPDFLibraryPages(PDFDoc& document)
    : state_(std::make_shared<State>(State{&document, !hasForm(document), {}, 1})) {}

void woxPDFLibraryPages::State::release(int number) const {
    if (!releasing || number < 1) return;
    if (Catalog* catalog = document->getCatalog()) {
        auto& pages = catalog->*memberOf(CatalogPagesTag{});
        if (static_cast<size_t>(number) <= pages.size()) pages[number - 1].first.reset();
    }
    // A linearized document makes the page again from its hint tables when asked.
    if (Page** linearized = document->*memberOf(LinearizedPagesTag{});
        linearized && number <= document->getNumPages()) {
        delete std::exchange(linearized[number - 1], nullptr);
    }
}

std::shared_ptr<void> woxPDFLibraryPages::lease(int number) {
    ++state_->leases[number];
    const std::weak_ptr<State> watched = state_;
    return {nullptr, [watched, number](void*) {
                const std::shared_ptr<State> state = watched.lock();
                if (!state) return;
                const auto found = state->leases.find(number);
                if (found == state->leases.end() || --found->second > 0) return;
                state->leases.erase(found);
                state->release(number);
            }};
}

void woxPDFLibraryPages::releaseUnleasedBefore(int number) {
    for (; state_->swept < number; ++state_->swept) {
        if (!state_->leases.contains(state_->swept)) state_->release(state_->swept);
    }
}
