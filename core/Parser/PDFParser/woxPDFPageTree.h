#pragma once

// The library trusts the /Count of the root of the page tree: where it is no number of pages the file can hold (0, a
// negative one, more than the file has objects) the document opens with no page at all, and where it is too small
// the pages after it are never read. Either way the run would convert less than the file holds and pass.

class PDFDoc;

/// The pages that the page tree of `document` holds, counted as the library walks the tree to read them: a kid that
/// is not a dictionary is passed over, a kid that loops back to one of its ancestors is passed over, and the walk ends
/// where the library's ends (Kids that are no array, a kid that is not a reference). The count stops at the number
/// of the file's objects, beyond which the library refuses a page count.
int countPagesInTree(PDFDoc& document);

/// Makes the library read `pages` pages, where its own count, from the tree's /Count, is smaller. Answers whether it
/// changed the count. A linearized document takes its count from its first page's hints and is left as it is.
bool readPagesOfTree(PDFDoc& document, int pages);
