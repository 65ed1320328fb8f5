#pragma once

class PDFDoc;
class Page;
class woxIPSPageContents;

/// Whether the library draws the page's form fields, which show their own appearances: a document with fields and a
/// widget annotation on the page. Reads the page's annotations.
bool drawsFormFields(PDFDoc& document, Page& page);

/// Whether drawing the page's content may place an image: an image XObject in its resources or in those of a form,
/// tiling pattern or soft mask that they hold, an inline image in its content or in that of such a form or pattern,
/// or a Type 3 font, whose glyphs may be images. Whatever
/// cannot be looked through, such as content that does not inflate in memory or resources nested too deep, answers
/// yes. `contents` is the room in which the page's content is inflated; it is released before the answer.
bool mayDrawImage(PDFDoc& document, Page& page, woxIPSPageContents& contents);
