#pragma once

// The PDF library's catalog makes a page, with its attributes, its dictionary and its annotations, the first time it
// is asked for it, and keeps it until the document closes: some kilobytes a page, hundreds of megabytes over a spool
// of statements. The library has no way to let a page go, and makes pages only by walking its page tree from the
// start, so a document opened again would make every earlier page once more.
//
// `woxPDFLibraryPages` lets go of the pages that no page of the model needs any more. Each model page holds a lease of
// the library's page it was made of, which it needs to be drawn again by an output; when its lease ends, the library's
// page goes. A page that has gone cannot be made again, so nothing may ask the library for it afterwards: the model
// page is the only way to it. A document with an interactive form keeps its pages, since the form's fields point
// into the annotations of their pages.

#include <memory>
#include <unordered_map>

class PDFDoc;

class woxPDFLibraryPages {
public:
    /// The document must outlive this, and the leases end no later than it closes.
    explicit woxPDFLibraryPages(PDFDoc& document);

    /// Keeps the library's page `number` (from 1) until the lease, and every other lease of it, ends. A lease that
    /// ends after this is gone does nothing.
    std::shared_ptr<void> lease(int number);
    /// Lets go of the library's pages below `number` that no lease holds: those it made on its way to a later page,
    /// or only to tell their references. Each page is looked at once, the first time a call passes it.
    void releaseUnleasedBefore(int number);

private:
    struct State {
        PDFDoc* document;
        bool releasing;
        /// Leases by page number, of the pages that have any.
        std::unordered_map<int, int> leases;
        /// The pages below this are released or leased.
        int swept = 1;

        void release(int number) const;
    };
    std::shared_ptr<State> state_;
};
