#pragma once

// The actions and destinations of a PDF as the input logs them: every action type the system names, with the few
// texts it reports, read from the PDF's own dictionaries. Destinations remember which coordinates the file gave as
// null. The library's own action model stays as it is for drawing and links.

#include <Link.h>
#include <Object.h>

#include <memory>
#include <optional>
#include <string>

#include "deplibs/wox/common/woxNullableText.h"

class OutlineItem;
class XRef;

/// Action kinds: the library's old numbering of its own kinds, the added ones after them, and the unknown last.
enum class woxActionKind : int {
    GoTo = 0,
    GoToR = 1,
    Launch = 2,
    URI = 3,
    Named = 4,
    Movie = 5,
    JavaScript = 6,
    SubmitForm = 7,
    Hide = 8,
    Sound = 9,
    Rendition = 10,
    Thread = 11,
    SetOCGState = 12,
    Transition = 13,
    GoTo3DView = 14,
    EmbeddedGoTo = 15,
    Unknown = 16,
};

/// An explicit destination: a page (a reference in this document, or a number in another) and a view.
struct woxPDFDestination {
    /// Null after the library's message (category syntax warning) for an array that is no destination.
    static std::optional<woxPDFDestination> parse(const Array& array);

    LinkDestKind kind = destFit;
    bool pageIsRef = false;
    Ref pageRef = Ref::INVALID();
    int pageNum = 0;
    double left = 0, bottom = 0, right = 0, top = 0, zoom = 0;
    /// Set where the file gave null for the coordinate; the coordinate then stays 0.
    bool leftNull = false, bottomNull = false, rightNull = false, topNull = false, zoomNull = false;
};

/// The MIME type of a rendition's media is cut to this many characters.
constexpr size_t kMaxMimeTypeLength = 511;

class woxPDFAction {
public:
    /// An action dictionary; null after the library's message when it is none or is unusable. `baseURI` completes
    /// relative URIs.
    static std::unique_ptr<woxPDFAction> parseAction(const Object& action, const std::optional<std::string>& baseURI);
    /// An outline item's /Dest as a GoTo, else its /A.
    static std::unique_ptr<woxPDFAction> ofOutlineItem(XRef* xref, const OutlineItem& item);
    /// The same, of the item's dictionary.
    static std::unique_ptr<woxPDFAction> ofOutlineDictionary(const Object& dict);
    /// An annotation dictionary's /A; its /AA is not read.
    static std::unique_ptr<woxPDFAction> ofAnnotation(const Object& annotation);
    /// The catalog's /OpenAction when it is an action dictionary; a destination array gives none.
    static std::unique_ptr<woxPDFAction> openAction(XRef* xref);

    woxActionKind getKind() const { return kind_; }
    /// The kind as the action dictionary's /S names it: "URI", "GoToR".
    const char* getKindName() const;

    /// GoTo, GoToR and GoToE: the explicit or the named destination (one at most), and the target file.
    const woxPDFDestination* getDest() const { return dest_ ? &*dest_ : nullptr; }
    const char* getNamedDest() const { return namedDest_.get(); }
    const char* getFileName() const { return fileName_.get(); }
    /// URI: the URI; Named and unknown actions: the name; Rendition: the rendition's name.
    const char* getURI() const { return uri_.get(); }
    const char* getName() const { return name_.get(); }
    /// Movie: the title and the operation ("Play", "Stop"), each possibly null.
    const char* getTitle() const { return title_.get(); }
    const char* getOperation() const { return operation_.get(); }
    /// Rendition: the media clip and its file, and the MIME type ("Javascript" for a script), never null.
    const char* getMediaClipName() const { return mediaClipName_.get(); }
    const char* getMediaClipType() const { return mediaClipType_.get(); }
    const char* getMediaFileName() const { return mediaFileName_.get(); }
    const char* getMimeType() const { return mimeType_.c_str(); }

private:
    explicit woxPDFAction(woxActionKind kind) : kind_(kind) {}

    static std::unique_ptr<woxPDFAction> goTo(woxActionKind kind, const Object& file, const Object& destination);
    static std::unique_ptr<woxPDFAction> fromLibrary(woxActionKind kind, const Object& action,
                                                     const std::optional<std::string>& baseURI);
    static std::unique_ptr<woxPDFAction> movie(Dict& action);
    static std::unique_ptr<woxPDFAction> rendition(Dict& action);
    void readDestination(const Object& destination);
    void parseRendition(Dict& rendition);

    woxActionKind kind_;
    std::optional<woxPDFDestination> dest_;
    woxNullableText namedDest_;
    woxNullableText fileName_;
    woxNullableText uri_;
    woxNullableText name_;
    woxNullableText title_;
    woxNullableText operation_;
    woxNullableText mediaClipName_;
    woxNullableText mediaClipType_;
    woxNullableText mediaFileName_;
    std::string mimeType_;
};
