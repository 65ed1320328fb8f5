#include "core/Parser/PDFParser/woxIPSPageContents.h"

#include <Annot.h>
#include <Array.h>
#include <Dict.h>
#include <Gfx.h>
#include <OutputDev.h>
#include <PDFDoc.h>
#include <Page.h>
#include <Stream.h>
#include <libdeflate.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

namespace {

/// Content streams inflate to several times their size; the first guess leaves room for most in one pass.
constexpr size_t kGrowth = 8;
constexpr size_t kSmallestRoom = size_t{64} << 10;
/// The memory kept for the next page; what a rare large page took beyond it goes back at once.
constexpr size_t kKeptRoom = size_t{4} << 20;

/// Flate straight over the file's bytes, as the library builds a stream whose only filter is Flate: no decryption
/// and no predictor in between.
bool isPlainFlate(Stream& stream) {
    if (stream.getKind() != strFlate || stream.getNextStream() != stream.getBaseStream()) return false;
    Dict* dict = stream.getDict();
    return dict && dict->lookupNF("DecodeParms").isNull() && dict->lookupNF("DP").isNull();
}

}  // namespace

woxIPSPageContents::woxIPSPageContents() = default;
woxIPSPageContents::~woxIPSPageContents() = default;

void woxIPSPageContents::Deleter::operator()(libdeflate_decompressor* decompressor) const {
    libdeflate_free_decompressor(decompressor);
}

void woxIPSPageContents::release() {
    contents_ = Object();
    text_.clear();
    if (text_.capacity() > kKeptRoom) text_ = {};
    if (stored_.capacity() > kKeptRoom) stored_ = {};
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
    gfx->display(&contents_);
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
    if (!decompressor_) decompressor_.reset(libdeflate_alloc_decompressor());
    if (!decompressor_) return false;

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
        pieces.emplace_back(start, text_.size() - start);
    }
    auto* streams = new Array(xref);
    contents_ = Object(streams);
    for (const auto& [start, length] : pieces) streams->add(streamOver(start, length, xref));
    return true;
}

bool woxIPSPageContents::inflateStream(Stream& stream) {
    if (!isPlainFlate(stream)) return false;
    BaseStream* file = stream.getBaseStream();
    const Goffset storedLength = file->getLength();
    if (storedLength <= 0 || storedLength > INT_MAX) return false;
    stored_.resize(static_cast<size_t>(storedLength));
    file->reset();
    const int read = file->doGetChars(static_cast<int>(storedLength), stored_.data());
    file->close();

    const size_t start = text_.size();
    size_t room = std::max(kSmallestRoom, static_cast<size_t>(read) * kGrowth);
    for (;;) {
        room = std::min(room, kLargestInflated - std::min(start, kLargestInflated));
        text_.resize(start + room);
        size_t used = 0;
        size_t made = 0;
        const libdeflate_result result = libdeflate_zlib_decompress_ex(
            decompressor_.get(), stored_.data(), static_cast<size_t>(read), text_.data() + start, room, &used, &made);
        if (result == LIBDEFLATE_SUCCESS) {
            text_.resize(start + made);
            return true;
        }
        if (result != LIBDEFLATE_INSUFFICIENT_SPACE || start + room >= kLargestInflated) return false;
        room *= 2;
    }
}

Object woxIPSPageContents::streamOver(size_t start, size_t length, XRef* xref) const {
    return Object(static_cast<Stream*>(new MemStream(text_.data(), static_cast<Goffset>(start),
                                                     static_cast<Goffset>(length), Object(new Dict(xref)))));
}
