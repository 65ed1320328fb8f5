#pragma once

#include <functional>
#include <string>

class PDFDoc;
class Page;

/// Leaves out of a page each JPEG 2000 image whose codestream states a bitmap beyond what one image may take. The
/// library's decoder makes the whole bitmap that the codestream states as soon as the image is drawn, whatever size
/// the image dictionary gives, before any drawing device sees the image: a few hundred bytes can so ask for
/// gigabytes. Looks through the images of the page's resources and of the forms, tiling patterns and soft masks
/// that they hold; each such image becomes an empty form for the rest of the document, is told as any image beyond
/// the bound is told, naming `pageLabel`, and is counted by `leftOut`.
void leaveOutUnboundedCodestreams(PDFDoc& document, Page& page, const std::string& pageLabel,
                                  const std::function<void()>& leftOut);
