#pragma once

// A page's content inflated in memory, for the PDF library to read. The library inflates Flate data a byte at a time
// through a chain of virtual calls, which costs about as much as reading the operators that come out; inflating each
// stream in one call and letting the library read the result from memory gives it the same bytes far sooner.
//
// Only streams stored with Flate alone, unencrypted and without decode parameters, are taken, and only while each
// inflates whole within a bound; for any other page `inflate` answers false and the library reads the content as it
// is stored, with its own handling of damage.

#include <Object.h>

#include <cstddef>
#include <span>
#include <vector>

#include "core/Parser/PDFParser/woxFlateInflater.h"
#include "core/Parser/PDFParser/woxPDFContentOperations.h"
#include "core/Parser/PDFParser/woxPDFFontStore.h"
#include "pdfext/woxDeviceFailure.h"

class Annot;
class OutputDev;
class Page;
class XRef;

/// How the library asks a device to draw a page: the arguments of `OutputDev::checkPageSlice`.
struct woxPageSliceRequest {
    double hDPI = 0;
    double vDPI = 0;
    int rotate = 0;
    bool useMediaBox = false;
    bool crop = false;
    int sliceX = -1;
    int sliceY = -1;
    int sliceW = -1;
    int sliceH = -1;
    bool printing = false;
    bool (*abortCheck)(void*) = nullptr;
    void* abortCheckData = nullptr;
    bool (*drawsAnnotation)(Annot*, void*) = nullptr;
    void* annotationData = nullptr;
};

class woxIPSPageContents {
public:
    /// The most that one page's content may inflate to; a larger one is read by the library as it comes.
    static constexpr size_t kLargestInflated = size_t{64} << 20;

    woxIPSPageContents();
    ~woxIPSPageContents();
    woxIPSPageContents(const woxIPSPageContents&) = delete;
    woxIPSPageContents& operator=(const woxIPSPageContents&) = delete;

    /// Inflates the content of the page; false when it leaves the page to the library.
    bool inflate(Page& page, XRef* xref);
    /// What the last successful `inflate` made: a stream, or an array of streams in the page's order. It reads from
    /// memory that this object keeps until `release` or the next `inflate`.
    Object& object() { return contents_; }
    /// The inflated bytes of all its streams, one after the other.
    std::span<const char> text() const { return text_; }
    /// Drops the content, but keeps the memory of a page of usual size for the next page.
    void release();
    /// Draws the page into the device as the library would, but from its content inflated here: the content between
    /// a saved and a restored drawing state, then each annotation that the request admits, then a dump. False when
    /// the content is left to the library, which then draws the page itself; a failure to inflate is kept in
    /// `failure` and draws nothing.
    bool drawInflated(Page* page, OutputDev& device, const woxPageSliceRequest& request, woxDeviceFailure& failure);
    /// The library's fonts of the document, which the page is drawn with.
    woxPDFFontStore& fonts() { return fonts_; }

private:
    bool inflateContents(Page& page, XRef* xref);
    /// Appends the inflated data of one stream to the text; false when it is not taken.
    bool inflateStream(Stream& stream);
    Object streamOver(size_t start, size_t length, XRef* xref) const;

    woxFlateInflater inflater_;
    woxInflatedBytes text_;
    /// Where each stream after the first begins in the text.
    std::vector<size_t> starts_;
    Object contents_;
    woxPDFContentOperations operations_;
    woxPDFFontStore fonts_;
};
