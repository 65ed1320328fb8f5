#include "pdfext/woxPDFAction.h"

#include <Error.h>
#include <Outline.h>
#include <XRef.h>

#include <iterator>
#include <string_view>

namespace {

struct ActionName {
    const char* name;
    woxActionKind kind;
};

/// The action types, in the order they are tested.
constexpr ActionName kActionNames[] = {
    {"GoTo", woxActionKind::GoTo},
    {"GoToR", woxActionKind::GoToR},
    {"Launch", woxActionKind::Launch},
    {"URI", woxActionKind::URI},
    {"Named", woxActionKind::Named},
    {"Movie", woxActionKind::Movie},
    {"Sound", woxActionKind::Sound},
    {"Rendition", woxActionKind::Rendition},
    {"Thread", woxActionKind::Thread},
    {"SetOCGState", woxActionKind::SetOCGState},
    {"Trans", woxActionKind::Transition},
    {"GoTo3DView", woxActionKind::GoTo3DView},
    {"GoToE", woxActionKind::EmbeddedGoTo},
    {"JavaScript", woxActionKind::JavaScript},
    {"SubmitForm", woxActionKind::SubmitForm},
    {"Hide", woxActionKind::Hide},
};

struct DestinationName {
    const char* name;
    LinkDestKind kind;
};

constexpr DestinationName kDestinationNames[] = {
    {"XYZ", destXYZ},   {"Fit", destFit},   {"FitH", destFitH},   {"FitV", destFitV},
    {"FitR", destFitR}, {"FitB", destFitB}, {"FitBH", destFitBH}, {"FitBV", destFitBV},
};

void warn(const char* message) {
    error(errSyntaxWarning, -1, "{0:s}", message);
}

/// Reads element `index` into `value`: a number, or null (flagged). A missing element leaves both alone.
bool readCoordinate(const Array& array, int index, double& value, bool& isNull) {
    if (index >= array.getLength()) return true;
    const Object element = array.get(index);
    if (element.isNull()) {
        isNull = true;
        return true;
    }
    if (!element.isNum()) return false;
    value = element.getNum();
    return true;
}

/// A file specification's name: a string, or a dictionary's /Unix, else its /F.
woxNullableText fileSpecName(const Object& spec) {
    if (spec.isString()) return spec.getString()->toStr();
    if (spec.isDict()) {
        Object name = spec.dictLookup("Unix");
        if (!name.isString()) name = spec.dictLookup("F");
        if (name.isString()) return name.getString()->toStr();
    }
    error(errSyntaxError, -1, "Illegal file spec in link");
    return {};
}

std::string textOf(const Object& value) {
    if (value.isString()) return value.getString()->toStr();
    if (value.isName()) return value.getName();
    return {};
}

/// The page of a destination, by number or by reference.
bool readPage(const Object& page, woxPDFDestination& dest) {
    if (page.isInt()) {
        dest.pageNum = page.getInt() + 1;
    } else if (page.isRef()) {
        dest.pageIsRef = true;
        dest.pageRef = page.getRef();
    } else {
        return false;
    }
    return true;
}

/// The values of the destination's kind of view; false, after a warning, when they leave no target.
bool readView(const Array& array, woxPDFDestination& dest) {
    // A bad value of a one-value view leaves the page to fit whole, like a bad box; only a bad XYZ loses the target.
    const auto fitWhenBad = [&](bool good) {
        if (good) return;
        warn("Bad annotation destination position");
        dest.kind = destFit;
    };
    switch (dest.kind) {
    case destXYZ:
        if (readCoordinate(array, 2, dest.left, dest.leftNull) && readCoordinate(array, 3, dest.top, dest.topNull) &&
            readCoordinate(array, 4, dest.zoom, dest.zoomNull)) {
            return true;
        }
        warn("Bad annotation destination position");
        return false;
    case destFitH:
    case destFitBH: fitWhenBad(readCoordinate(array, 2, dest.top, dest.topNull)); break;
    case destFitV:
    case destFitBV: fitWhenBad(readCoordinate(array, 2, dest.left, dest.leftNull)); break;
    case destFitR:
        if (array.getLength() < 6) {
            warn("Annotation destination array is too short");
            return false;
        }
        fitWhenBad(readCoordinate(array, 2, dest.left, dest.leftNull) &&
                   readCoordinate(array, 3, dest.bottom, dest.bottomNull) &&
                   readCoordinate(array, 4, dest.right, dest.rightNull) &&
                   readCoordinate(array, 5, dest.top, dest.topNull));
        break;
    case destFit:
    case destFitB: break;
    }
    return true;
}

}  // namespace

std::optional<woxPDFDestination> woxPDFDestination::parse(const Array& array) {
    woxPDFDestination dest;
    if (array.getLength() < 2) {
        warn("Annotation destination array is too short");
        return std::nullopt;
    }
    if (!readPage(array.getNF(0).copy(), dest)) {
        warn("Bad annotation destination");
        return std::nullopt;
    }
    const Object type = array.get(1);
    const DestinationName* known = nullptr;
    for (const DestinationName& name : kDestinationNames) {
        if (type.isName(name.name)) known = &name;
    }
    if (!known) {
        warn("Unknown annotation destination type");
        return std::nullopt;
    }
    dest.kind = known->kind;
    if (!readView(array, dest)) return std::nullopt;
    return dest;
}

std::unique_ptr<woxPDFAction> woxPDFAction::parseAction(const Object& action,
                                                        const std::optional<std::string>& baseURI) {
    if (!action.isDict()) {
        warn("Bad annotation action");
        return nullptr;
    }
    const Object type = action.dictLookup("S");
    if (!type.isName()) {
        warn("Bad annotation action");
        return nullptr;
    }
    woxActionKind kind = woxActionKind::Unknown;
    for (const ActionName& name : kActionNames) {
        if (type.isName(name.name)) {
            kind = name.kind;
            break;
        }
    }
    Dict& dict = *action.getDict();
    switch (kind) {
    case woxActionKind::GoTo: return goTo(kind, Object(objNull), action.dictLookup("D"));
    case woxActionKind::GoToR:
    case woxActionKind::EmbeddedGoTo: return goTo(kind, action.dictLookup("F"), action.dictLookup("D"));
    case woxActionKind::Movie: return movie(dict);
    case woxActionKind::Rendition: return rendition(dict);
    case woxActionKind::Launch:
    case woxActionKind::URI:
    case woxActionKind::Named:
    case woxActionKind::JavaScript:
    case woxActionKind::Hide: return fromLibrary(kind, action, baseURI);
    case woxActionKind::Unknown: {
        auto unknown = std::unique_ptr<woxPDFAction>(new woxPDFAction(kind));
        unknown->name_ = type.getName();
        return unknown;
    }
    default: return std::unique_ptr<woxPDFAction>(new woxPDFAction(kind));
    }
}

std::unique_ptr<woxPDFAction> woxPDFAction::goTo(woxActionKind kind, const Object& file, const Object& destination) {
    auto action = std::unique_ptr<woxPDFAction>(new woxPDFAction(kind));
    if (!file.isNull()) action->fileName_ = fileSpecName(file);
    action->readDestination(destination);
    const bool hasTarget = action->dest_ || action->namedDest_;
    switch (kind) {
    case woxActionKind::GoTo: return hasTarget ? std::move(action) : nullptr;
    case woxActionKind::GoToR: return hasTarget && action->fileName_ ? std::move(action) : nullptr;
    default: return action;
    }
}

void woxPDFAction::readDestination(const Object& destination) {
    if (destination.isName() || destination.isString()) {
        namedDest_ = textOf(destination);
    } else if (destination.isArray()) {
        dest_ = woxPDFDestination::parse(*destination.getArray());
    } else {
        warn("Illegal annotation destination");
    }
}

std::unique_ptr<woxPDFAction> woxPDFAction::fromLibrary(woxActionKind kind, const Object& object,
                                                        const std::optional<std::string>& baseURI) {
    const std::unique_ptr<LinkAction> library = LinkAction::parseAction(&object, baseURI);
    if (!library || !library->isOk()) return nullptr;
    auto action = std::unique_ptr<woxPDFAction>(new woxPDFAction(kind));
    switch (library->getKind()) {
    case actionLaunch:
        if (const GooString* file = static_cast<const LinkLaunch&>(*library).getFileName()) {
            action->fileName_ = file->toStr();
        }
        break;
    case actionURI: action->uri_ = static_cast<const LinkURI&>(*library).getURI(); break;
    case actionNamed: action->name_ = static_cast<const LinkNamed&>(*library).getName(); break;
    default: break;
    }
    return action;
}

std::unique_ptr<woxPDFAction> woxPDFAction::movie(Dict& dict) {
    const Object annotation = dict.lookupNF("Annot").copy();
    const Object title = dict.lookup("T");
    if (!annotation.isRef() && !title.isString()) {
        error(errSyntaxError, -1, "Movie action is missing both the Annot and T keys");
        return nullptr;
    }
    auto action = std::unique_ptr<woxPDFAction>(new woxPDFAction(woxActionKind::Movie));
    if (title.isString()) action->title_ = title.getString()->toStr();
    const Object operation = dict.lookup("Operation");
    if (operation.isName()) action->operation_ = operation.getName();
    return action;
}

std::unique_ptr<woxPDFAction> woxPDFAction::rendition(Dict& dict) {
    auto action = std::unique_ptr<woxPDFAction>(new woxPDFAction(woxActionKind::Rendition));
    Object rendition = dict.lookup("R");
    const bool hasOperation = !dict.lookup("OP").isNull();
    const bool hasScript = !dict.lookup("JS").isNull();
    if (!hasOperation && !hasScript) {
        warn("Bad rendtion action. Missing both OP and JS entries in rendition action dictionary");
    } else if (hasOperation) {
        if (rendition.isDict()) action->parseRendition(*rendition.getDict());
    } else {
        action->mimeType_ = "Javascript";
    }
    return action;
}

void woxPDFAction::parseRendition(Dict& rendition) {
    const Object name = rendition.lookup("N");
    if (name.isString()) name_ = name.getString()->toStr();
    if (rendition.lookup("S").isName("SR")) {
        warn("Selector Renditions are not yet processed");
        return;
    }
    Object clip = rendition.lookup("C");
    if (!clip.isDict()) return;
    const Object clipType = clip.dictLookup("S");
    if (clipType.isName()) mediaClipType_ = clipType.getName();
    const bool clipData = clipType.isName("MCD");
    const Object clipName = clip.dictLookup("N");
    if (clipName.isString()) mediaClipName_ = clipName.getString()->toStr();
    const Object spec = clipData ? clip.dictLookup("D") : Object(objNull);
    if (spec.isDict()) mediaFileName_ = fileSpecName(spec);
    const Object contentType = clip.dictLookup("CT");
    if (contentType.isString()) mimeType_ = contentType.getString()->toStr().substr(0, kMaxMimeTypeLength);
    if (!mimeType_.empty() || !spec.isDict()) return;
    const Object embedded = spec.dictLookup("EF");
    if (!embedded.isDict()) return;
    Object file = embedded.dictLookup("Unix");
    if (file.isNull()) file = embedded.dictLookup("F");
    if (!file.isStream()) return;
    mimeType_ = textOf(file.streamGetDict()->lookup("Subtype")).substr(0, kMaxMimeTypeLength);
}

std::unique_ptr<woxPDFAction> woxPDFAction::ofOutlineItem(XRef* xref, const OutlineItem& item) {
    if (!xref) return nullptr;
    return ofOutlineDictionary(xref->fetch(item.getRef()));
}

std::unique_ptr<woxPDFAction> woxPDFAction::ofOutlineDictionary(const Object& dict) {
    if (!dict.isDict()) return nullptr;
    const Object destination = dict.dictLookup("Dest");
    if (!destination.isNull()) return goTo(woxActionKind::GoTo, Object(objNull), destination);
    const Object action = dict.dictLookup("A");
    return action.isNull() ? nullptr : parseAction(action, std::nullopt);
}

std::unique_ptr<woxPDFAction> woxPDFAction::ofAnnotation(const Object& annotation) {
    if (!annotation.isDict()) return nullptr;
    const Object action = annotation.dictLookup("A");
    return action.isNull() ? nullptr : parseAction(action, std::nullopt);
}

std::unique_ptr<woxPDFAction> woxPDFAction::openAction(XRef* xref) {
    if (!xref) return nullptr;
    const Object catalog = xref->getCatalog();
    if (!catalog.isDict()) return nullptr;
    const Object action = catalog.dictLookup("OpenAction");
    return action.isDict() ? parseAction(action, std::nullopt) : nullptr;
}

const char* woxPDFAction::getKindName() const {
    static constexpr const char* kNames[] = {"GoTo",        "GoToR",      "Launch",     "URI",   "Named",     "Movie",
                                             "JavaScript",  "SubmitForm", "Hide",       "Sound", "Rendition", "Thread",
                                             "SetOCGState", "Trans",      "GoTo3DView", "GoToE", "Unknown"};
    static_assert(std::size(kNames) == static_cast<size_t>(woxActionKind::Unknown) + 1);
    return kNames[static_cast<size_t>(kind_)];
}
