#pragma once

#include <Object.h>

#include <functional>
#include <set>
#include <string>
#include <utility>

class PDFDoc;
class Page;

/// Leaves out of a page what would take far more memory than its file: a few hundred bytes can ask for gigabytes.
/// Looks through the page's resources and those of the forms, tiling patterns and soft masks that they hold, before
/// the library reads any of it:
/// - a JPEG 2000 image whose codestream states a bitmap beyond what one image may take, which the library's decoder
///   would make whole as soon as the image is drawn, whatever size the image dictionary gives, becomes an empty form,
///   told as any image beyond the bound is told, naming `pageLabel`;
/// - an ICC profile, a font program or a ToUnicode map that inflates to more than its bound becomes empty, which the
///   library takes as a damaged one: a colour space falls back to its alternate, a font to a standard one, and a
///   font's codes keep no Unicode values. A warning names each.
/// Each is counted by `leftOut`, and stays left out for the rest of the document.
///
/// `checked` holds the objects of the document looked at on its earlier pages, which are not looked at again: a
/// font program that every page names is inflated once, not once a page. The caller empties it for a new document.
/// `fontRead` is given each font dictionary of the page's own resources that is read here, by its object, so that
/// the drawing need not read it again.
using woxCheckedObjects = std::set<std::pair<int, int>>;
void leaveOutUnboundedResources(PDFDoc& document, Page& page, const std::string& pageLabel,
                                const std::function<void()>& leftOut, woxCheckedObjects& checked,
                                const std::function<void(Ref, const Object&)>& fontRead = {});
