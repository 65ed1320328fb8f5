#include "core/Parser/PDFParser/woxIPSPageContents.h"

#include <Annot.h>
#include <Array.h>
#include <Dict.h>
#include <Gfx.h>
#include <OutputDev.h>
#include <PDFDoc.h>
#include <Page.h>
#include <Stream.h>

#include <memory>
#include <utility>

namespace {

/// The memory kept for the next page; what a rare large page took beyond it goes back at once.
constexpr size_t kKeptRoom = size_t{4} << 20;

}  // namespace

woxIPSPageContents::woxIPSPageContents() = default;
woxIPSPageContents::~woxIPSPageContents() = default;

void woxIPSPageContents::release() {
    contents_ = Object();
    operations_.clear();
    starts_.clear();
    text_.clear();
    if (text_.capacity() > kKeptRoom) text_ = {};
    inflater_.trim();
}

bool woxIPSPageContents::inflate(Page& page, XRef* xref) {
    release();
    const bool taken = inflateContents(page, xref);
    if (!taken) release();
    return taken;
}

bool woxIPSPageContents::drawInflated(Page* page, OutputDev& device, const woxPageSliceRequest& request,
                                      woxDeviceFailure& failure) {
    XRef* xref = page && page->getDoc() ? page->getDoc()->getXRef() : nullptr;
    bool inflated = false;
    failure.guard([&] { inflated = xref && inflate(*page, xref); });
    if (!inflated) return false;

    // The library's own steps for a page, after which it drops the drawing state.
    fonts_.useDocument(page->getDoc());
    const std::unique_ptr<Gfx> gfx = fonts_.createGfx(*page, device, request, xref);
    gfx->saveState();
    if (!woxPDFContentOperations::libraryTracesOperators(*gfx) && operations_.read(text_, starts_, xref)) {
        operations_.run(*gfx, text_, xref);
    } else {
        gfx->display(&contents_);
    }
    gfx->restoreState();
    release();
    const std::vector<Annot*>& annots = page->getAnnots()->getAnnots();
    if (!annots.empty()) {
        for (Annot* annot : annots) {
            if (!request.drawsAnnotation || request.drawsAnnotation(annot, request.annotationData)) {
                annot->draw(gfx.get(), request.printing);
            }
        }
        device.dump();
    }
    return true;
}

bool woxIPSPageContents::inflateContents(Page& page, XRef* xref) {
    Object stored = page.getContents();
    if (stored.isStream()) {
        if (!inflateStream(*stored.getStream())) return false;
        contents_ = streamOver(0, text_.size(), xref);
        return true;
    }
    if (!stored.isArray()) return false;
    // All are inflated before any stream is made, since the text may move while it grows.
    std::vector<std::pair<size_t, size_t>> pieces;
    for (int i = 0; i < stored.arrayGetLength(); ++i) {
        Object piece = stored.arrayGet(i);
        const size_t start = text_.size();
        if (!piece.isStream() || !inflateStream(*piece.getStream())) return false;
        if (i > 0) starts_.push_back(start);
        pieces.emplace_back(start, text_.size() - start);
    }
    auto* streams = new Array(xref);
    contents_ = Object(streams);
    for (const auto& [start, length] : pieces) streams->add(streamOver(start, length, xref));
    return true;
}

bool woxIPSPageContents::inflateStream(Stream& stream) {
    return inflater_.inflate(stream, text_, kLargestInflated);
}

Object woxIPSPageContents::streamOver(size_t start, size_t length, XRef* xref) const {
    return Object(static_cast<Stream*>(new MemStream(text_.data(), static_cast<Goffset>(start),
                                                     static_cast<Goffset>(length), Object(new Dict(xref)))));
}
