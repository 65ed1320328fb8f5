#pragma once

// The library reads an object anew from the file each time it is asked for one. The fields of an interactive form
// look up what they inherit (their type, flags, appearance) in their parent, so that a parent of many kids, whose
// /Kids array names them all, is read again for every lookup of every kid: a form of a few thousand widgets under one
// parent keeps the library busy for minutes before the page is drawn. Keeping the parents as read turns that into one
// reading each. The library keeps an object it holds in the entry of its cross-reference table and answers every
// later request for it with the same dictionary; it does so for objects it changes, and a field's parent is only
// read, so what it answers is what the file holds.

class Page;
class PDFDoc;

/// Keeps each field of the form of `document` that has kids as the library has read it. Call it before the library
/// builds the form, which it does when a page's annotations are first asked for.
void holdFormFieldParents(PDFDoc& document);

/// Keeps the parents of the widgets of `page` as read, up to the top of their field trees: the library makes a field
/// of each widget that the form does not hold, and reads its parents as it does for those of the form.
void holdWidgetParents(PDFDoc& document, Page& page);
