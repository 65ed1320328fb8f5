#pragma once

/// What becomes of a page of line data, mixed-mode data or an image file by the answer of the script's `skarvel` in
/// the DOC_COLD mode:
///
///     0 append it          1 drop it
///     2 it begins a new document, unless the current one is still empty
///     3 drop it, and end the current document if it has pages
///     4 append it and end the document     5 drop it and end the document
///
/// Any other odd answer drops the page, any other even one appends it; both are logged. Mixed-mode data reads the
/// answers 0 to 7 bit by bit instead, as AFP does, and larger ones as the table does.
struct woxPageDisposition {
    /// What the parsers give back for the page.
    enum Result : int { kGoesOn = 0, kBeginsNext = 2, kEndsDocument = 4 };

    bool kept = true;
    /// The current document ends before the page, when it has pages.
    bool endsBefore = false;
    /// The current document ends after the page.
    bool endsAfter = false;

    static woxPageDisposition of(int answer);
    /// The drop bit, then the new-document bit, then the end-of-document bit. A page that ends its document does not
    /// also begin the next. An answer with any other bit set is read by `of`.
    static woxPageDisposition ofBits(int answer);

    /// The result for a document that has pages, or not, before this one.
    Result resultFor(bool documentHasPages) const {
        if (endsAfter) return kEndsDocument;
        return endsBefore && documentHasPages ? kBeginsNext : kGoesOn;
    }
};
