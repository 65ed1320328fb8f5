#include <Object.h>

#include <Array.h>
#include <Catalog.h>
#include <Dict.h>
#include <GlobalParams.h>
#include <Link.h>
#include <Outline.h>
#include <PDFDoc.h>
#include <UTF.h>
#include <UnicodeMap.h>
#include <XRef.h>
#include <goo/gmem.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Metadata/ContentTag.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/Parser/PDFParser/woxPDFDocumentParser.h"
#include "core/Parser/PDFParser/woxPDFHeldObjects.h"
#include "core/Parser/PDFParser/woxPDFObjectReader.h"
#include "deplibs/wox/common/woxText.h"
#include "pdfext/woxPDFAction.h"

using de::tarn::ips::metainfo::ContentTag;
using de::tarn::ips::metainfo::Tag;

namespace {

// The texts come from the PDF, so the result grows to what they need; only the precisions of a pattern cut them.
std::string format(const char* pattern, auto... values) {
    const int length = std::snprintf(nullptr, 0, pattern, values...);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, pattern, values...);
    return text;
}

std::string coordinate(const char* name, bool isNull, double value) {
    return isNull ? std::string(name) + "=null" : format("%s=%.2f", name, static_cast<float>(value));
}

/// The kind and position of a destination, as the outline log shows them.
std::string describeDestination(const woxPDFDestination& destination) {
    switch (destination.kind) {
    case destXYZ:
        return "FitXYZ,  " + coordinate("Left", destination.leftNull, destination.left) + ", " +
               coordinate("Top", destination.topNull, destination.top) + ", " +
               coordinate("Zoom", destination.zoomNull, destination.zoom);
    case destFit: return "Fit ";
    case destFitH: return "FitH " + coordinate("Top", destination.topNull, destination.top);
    case destFitV: return "FitV " + coordinate("Left", destination.leftNull, destination.left);
    case destFitR:
        return "FitR " + coordinate("Left", destination.leftNull, destination.left) + ", " +
               coordinate("Bottom", destination.bottomNull, destination.bottom) + ", " +
               coordinate("Right", destination.rightNull, destination.right) + ", " +
               coordinate("Top", destination.topNull, destination.top);
    case destFitB: return "FitB ";
    case destFitBH: return "FitBH " + coordinate("Top", destination.topNull, destination.top);
    case destFitBV: return "FitBV " + coordinate("Left", destination.leftNull, destination.left);
    }
    return " ";
}

/// The library's reading of a named destination, in the form of an explicit one.
woxPDFDestination explicitFormOf(const LinkDest& named) {
    woxPDFDestination destination;
    destination.kind = named.getKind();
    destination.pageIsRef = named.isPageRef();
    if (named.isPageRef()) {
        destination.pageRef = named.getPageRef();
    } else {
        destination.pageNum = named.getPageNum();
    }
    destination.left = named.getLeft();
    destination.bottom = named.getBottom();
    destination.right = named.getRight();
    destination.top = named.getTop();
    destination.zoom = named.getZoom();
    destination.leftNull = !named.getChangeLeft();
    destination.topNull = !named.getChangeTop();
    destination.zoomNull = !named.getChangeZoom();
    return destination;
}

/// An entry of the document catalog. A damaged file whose cross-reference table the library rebuilds while it is read
/// may find its catalog to be no dictionary at all.
Object catalogEntry(XRef* xref, const char* key) {
    const Object catalog = xref->getCatalog();
    return catalog.isDict() ? catalog.dictLookup(key) : Object(objNull);
}

/// Enough for most documents.
constexpr int kPagesHeldForTheLibrary = 1000;
/// What the held dictionaries may take together, as `heldBytes` counts them: a page's dictionary may carry megabytes
/// of its producer's data.
constexpr size_t kBytesHeldForTheLibrary = size_t{512} << 10;

/// About what the library's objects of `object` take in memory, without those it refers to. The count stops once it
/// passes `most`.
size_t heldBytes(const Object& object, size_t most) {
    // An entry of a dictionary is its key's text and its value.
    constexpr size_t kBytesOfAnEntry = sizeof(std::string) + sizeof(Object);
    size_t bytes = 0;
    std::vector<const Object*> open{&object};
    while (!open.empty() && bytes <= most) {
        const Object& next = *open.back();
        open.pop_back();
        bytes += sizeof(Object);
        if (next.isDict()) {
            const Dict& dict = *next.getDict();
            for (int i = 0; i < dict.getLength(); ++i) {
                bytes += kBytesOfAnEntry + std::strlen(dict.getKey(i));
                open.push_back(&dict.getValNF(i));
            }
        } else if (next.isArray()) {
            const Array& array = *next.getArray();
            for (int i = 0; i < array.getLength(); ++i) open.push_back(&array.getNF(i));
        } else if (next.isString()) {
            bytes += static_cast<size_t>(next.getString()->getLength());
        } else if (next.isName()) {
            bytes += std::strlen(next.getName());
        }
    }
    return bytes;
}

long long refKey(Ref ref) {
    return (static_cast<long long>(ref.num) << 32) | static_cast<uint32_t>(ref.gen);
}

/// The string at `index` of the array, as it stands there or as its reference gives it, into `fetched`; null for none.
const GooString* stringAt(const Array& array, int index, Object& fetched, XRef* xref) {
    const Object& entry = array.getNF(index);
    if (entry.isString()) return entry.getString();
    if (!entry.isRef()) return nullptr;
    fetched = fetchObject(*xref, entry);
    return fetched.isString() ? fetched.getString() : nullptr;
}

/// Whether a node of a name tree holds no name such as `name` by its /Limits; a node without sound limits may hold any.
/// The limits are compared where they stand: a look-up passes the limits of a score of nodes.
bool limitsLeaveOut(const Object& node, const std::string& name, XRef* xref) {
    Object fetched;
    const Object* limits = &node.dictLookupNF("Limits");
    if (limits->isRef()) {
        fetched = fetchObject(*xref, *limits);
        limits = &fetched;
    }
    if (!limits->isArray() || limits->arrayGetLength() != 2) return false;
    Object leastFetched, greatestFetched;
    const GooString* least = stringAt(*limits->getArray(), 0, leastFetched, xref);
    const GooString* greatest = stringAt(*limits->getArray(), 1, greatestFetched, xref);
    return least && greatest && (name < least->toStr() || name > greatest->toStr());
}

/// What the nodes of the name tree of destinations that the outline's look-ups read may hold together, as `heldBytes`
/// counts them; the nodes beyond are read for each look-up.
constexpr size_t kBytesOfDestinationNodes = size_t{4} << 20;

/// A destination as a catalog's /Dests or its name tree holds it: an explicit destination, or a dictionary that gives
/// one as /D.
std::unique_ptr<LinkDest> destinationOf(const Object& value) {
    const Object explicitForm = value.isDict() ? value.dictLookup("D") : value.copy();
    if (!explicitForm.isArray()) return nullptr;
    auto destination = std::make_unique<LinkDest>(explicitForm.getArray());
    return destination->isOk() ? std::move(destination) : nullptr;
}

}  // namespace

// ---- Outlines into bookmarks

// The library looks a name up in the catalog's /Dests alone where the catalog has one, though its name tree holds
// names of the document as well.
std::unique_ptr<LinkDest> woxPDFDocumentParser::findDestination(const GooString& name) const {
    Catalog* catalog = pdfDoc_->getCatalog();
    const Object* dests = catalog ? catalog->getDests() : nullptr;
    const bool destsGiven = dests && dests->isDict();
    if (destsGiven) {
        if (std::unique_ptr<LinkDest> found = destinationOf(dests->dictLookup(name.c_str()))) return found;
    }
    // The library reads the whole name tree for the first name; an outline asks for a few of its names.
    if (std::unique_ptr<LinkDest> found = destinationOf(lookUpDestinationName(name))) return found;
    if (!destsGiven) return pdfDoc_->findDest(&name);
    if (!destNameTree_) {
        destNameTree_ = std::make_unique<NameTree>();
        Object tree = catalogEntry(pdfDoc_->getXRef(), "Names");
        tree = tree.isDict() ? tree.dictLookup("Dests") : Object(objNull);
        if (tree.isDict()) destNameTree_->init(pdfDoc_->getXRef(), &tree);
    }
    return destinationOf(destNameTree_->lookup(&name));
}

Object woxPDFDocumentParser::lookUpDestinationName(const GooString& name) const {
    if (!destNameRoot_) {
        Object tree = catalogEntry(pdfDoc_->getXRef(), "Names");
        destNameRoot_ = tree.isDict() ? tree.dictLookup("Dests") : Object(objNull);
    }
    std::unordered_set<long long> seen;
    return lookUpName(*destNameRoot_, name.toStr(), seen);
}

Object woxPDFDocumentParser::lookUpName(const Object& node, const std::string& name,
                                        std::unordered_set<long long>& seen) const {
    if (!node.isDict()) return Object(objNull);
    XRef* xref = pdfDoc_->getXRef();
    const Object names = fetchObject(*xref, node.dictLookupNF("Names"));
    if (names.isArray()) {
        const Array& entries = *names.getArray();
        for (int i = 0; i + 1 < entries.getLength(); i += 2) {
            const Object& key = entries.getNF(i);
            if (key.isString() && key.getString()->toStr() == name) return fetchObject(*xref, entries.getNF(i + 1));
        }
    }
    const Object kids = fetchObject(*xref, node.dictLookupNF("Kids"));
    if (!kids.isArray()) return Object(objNull);
    const Array& children = *kids.getArray();
    for (int i = 0; i < children.getLength(); ++i) {
        // A node met again, in a loop or shared, holds nothing new.
        const Object& reference = children.getNF(i);
        if (reference.isRef() && !seen.insert(refKey(reference.getRef())).second) continue;
        const Object kid = nameTreeKid(children, i);
        if (!kid.isDict() || limitsLeaveOut(kid, name, xref)) continue;
        Object found = lookUpName(kid, name, seen);
        if (!found.isNull()) return found;
    }
    return Object(objNull);
}

Object woxPDFDocumentParser::nameTreeKid(const Array& kids, int index) const {
    const Object& kid = kids.getNF(index);
    if (!kid.isRef()) return kid.copy();
    const long long key = refKey(kid.getRef());
    if (const auto known = destNameNodes_.find(key); known != destNameNodes_.end()) return known->second.copy();
    Object node = fetchObject(*pdfDoc_->getXRef(), kid);
    const size_t bytes = heldBytes(node, kBytesOfDestinationNodes - destNameBytes_);
    if (destNameBytes_ + bytes <= kBytesOfDestinationNodes) {
        destNameBytes_ += bytes;
        destNameNodes_.emplace(key, node.copy());
    }
    return node;
}

void woxPDFDocumentParser::letGoOfDestinationNames() {
    destNameNodes_ = decltype(destNameNodes_)();
    destNameBytes_ = 0;
    destNameRoot_.reset();
    destNameTree_.reset();
}

// Producers name the targets of their outlines as often as they give them (pdfTeX, groff, browsers): the name is
// looked up in the document's destinations, as a viewer does.
std::optional<woxPDFDestination> woxPDFDocumentParser::targetOf(const woxPDFAction* action) const {
    if (!action || action->getKind() != woxActionKind::GoTo) return std::nullopt;
    if (const woxPDFDestination* given = action->getDest()) return *given;
    if (!action->getNamedDest() || !pdfDoc_) return std::nullopt;
    const std::unique_ptr<LinkDest> named = findDestination(GooString(action->getNamedDest()));
    if (!named) return std::nullopt;
    return explicitFormOf(*named);
}

int woxPDFDocumentParser::pageOf(const woxPDFDestination& destination) {
    if (!destination.pageIsRef) return destination.pageNum;
    if (pageNumbers_.empty() && pdfDoc_) numberPages();
    const long long key = refKey(destination.pageRef);
    const auto found = std::ranges::lower_bound(pageNumbers_, key, {}, &PageNumber::ref);
    return found == pageNumbers_.end() || found->ref != key ? 0 : found->number;
}

// The library tells the reference of a page only by making the page and every page before it, and holds what it made
// until the document closes; the page tree tells it at the cost of its dictionaries. The pages are counted in the
// library's order, up to the count it gives the document. The library reads the same dictionaries again when it makes
// the pages, so those of the first pages are kept for it as read until it has made them, as many as a budget of memory
// holds; the rest of a long spool is not held in memory.
void woxPDFDocumentParser::numberPages() {
    XRef* xref = pdfDoc_->getXRef();
    const int count = pdfDoc_->getNumPages();
    // The kids of each node on the way down, and the next one to look at.
    std::vector<std::pair<Object, int>> path;
    std::unordered_set<int> nodesSeen;
    std::unordered_set<long long> pagesNamed;
    Object root = catalogEntry(xref, "Pages");
    if (root.isDict()) path.emplace_back(root.dictLookup("Kids"), 0);
    int number = 0;
    size_t bytesHeld = 0;
    while (!path.empty() && number < count) {
        auto& [kids, next] = path.back();
        if (!kids.isArray() || next >= kids.arrayGetLength()) {
            path.pop_back();
            continue;
        }
        const Object& kidRef = kids.arrayGetNF(next++);
        if (!kidRef.isRef()) continue;
        Object kid = fetchObject(*xref, kidRef);
        if (!kid.isDict()) continue;
        bool held = false;
        if (number < kPagesHeldForTheLibrary) {
            const size_t bytes = heldBytes(kid, kBytesHeldForTheLibrary - bytesHeld);
            held = bytesHeld + bytes <= kBytesHeldForTheLibrary && holdObject(*xref, kidRef.getRef(), kid);
            if (held) bytesHeld += bytes;
        }
        if (kid.isDict("Page") || !kid.getDict()->hasKey("Kids")) {
            // A page that the tree names again keeps its first number.
            if (pagesNamed.insert(refKey(kidRef.getRef())).second) {
                pageNumbers_.push_back({refKey(kidRef.getRef()), number + 1});
                if (held) {
                    pagesHeldForTheLibrary_.push_back(
                        HeldPage{number + 1, kidRef.getRef(), kid.copy(), Ref::INVALID(), Object()});
                    holdResources(*xref, pagesHeldForTheLibrary_.back(), bytesHeld);
                }
            }
            ++number;
        } else if (nodesSeen.insert(kidRef.getRefNum()).second) {
            path.emplace_back(kid.dictLookup("Kids"), 0);
        }
    }
    std::ranges::sort(pageNumbers_, {}, &PageNumber::ref);
    pageNumbers_.shrink_to_fit();
}

// The library reads a page's resources as it makes the page; those that the page names by reference are read here and
// held for it too, within the budget of the held pages.
void woxPDFDocumentParser::holdResources(XRef& xref, HeldPage& page, size_t& bytesHeld) const {
    const Object& resources = page.dictionary.dictLookupNF("Resources");
    if (!resources.isRef()) return;
    Object read = fetchObject(xref, resources);
    if (!read.isDict()) return;
    const size_t bytes = heldBytes(read, kBytesHeldForTheLibrary - bytesHeld);
    if (bytesHeld + bytes > kBytesHeldForTheLibrary || !holdObject(xref, resources.getRef(), read)) return;
    bytesHeld += bytes;
    page.resourcesRef = resources.getRef();
    page.resources = std::move(read);
}

void woxPDFDocumentParser::letGoOfPagesMadeUpTo(long pageNumber) {
    XRef* xref = pdfDoc_ ? pdfDoc_->getXRef() : nullptr;
    while (!pagesHeldForTheLibrary_.empty() && pagesHeldForTheLibrary_.front().number <= pageNumber) {
        const HeldPage& page = pagesHeldForTheLibrary_.front();
        if (xref) {
            letGoOfObject(*xref, page.ref, page.dictionary);
            if (page.resources.isDict()) letGoOfObject(*xref, page.resourcesRef, page.resources);
        }
        pagesHeldForTheLibrary_.pop_front();
    }
}

std::unique_ptr<woxPDFAction> woxPDFDocumentParser::actionOf(const OutlineItem& item) const {
    return pdfDoc_ ? woxPDFAction::ofOutlineItem(pdfDoc_->getXRef(), item) : nullptr;
}

int woxPDFDocumentParser::getOutlineItemDestination(const OutlineItem* item, std::string& destination) {
    destination.clear();
    const std::unique_ptr<woxPDFAction> action = item ? actionOf(*item) : nullptr;
    const std::optional<woxPDFDestination> target = targetOf(action.get());
    if (!target) return -1;
    destination = std::to_string(pageOf(*target));
    return 1;
}

woxPDFOutlineItem woxPDFOutlineItem::of(const Object& dict, XRef& xref) {
    woxPDFOutlineItem item;
    if (!dict.isDict()) return item;
    if (const Object title = fetchObject(xref, dict.dictLookupNF("Title")); title.isString()) {
        Unicode* characters = nullptr;
        const int length = TextStringToUCS4(title.getString()->toStr(), &characters);
        const std::unique_ptr<Unicode, decltype(&gfree)> owned(characters, &gfree);
        if (characters && length > 0) item.title.assign(characters, characters + length);
    }
    // The action is read through the library, which finds it held as read here.
    const Object& actionRef = dict.dictLookupNF("A");
    const Object action = actionRef.isRef() ? fetchObject(xref, actionRef) : Object(objNull);
    const bool held = action.isDict() && holdObject(xref, actionRef.getRef(), action);
    item.action = woxPDFAction::ofOutlineDictionary(dict);
    if (held) letGoOfObject(xref, actionRef.getRef(), action);
    return item;
}

std::string woxPDFDocumentParser::getOutlineTitle(const woxPDFOutlineItem& item, const UnicodeMap* map) {
    std::string title;
    title.reserve(128);
    char bytes[8];
    for (const Unicode character : item.title) {
        title.append(bytes, static_cast<size_t>(map->mapUnicode(character, bytes, sizeof bytes)));
    }
    return title;
}

void woxPDFDocumentParser::checkActionSupported(const woxPDFAction* action,
                                                const std::optional<woxPDFDestination>& target) {
    if (!action || target) return;
    incUnsupportedObjectCount();
    countLeftOutQuietly(formatText("bookmark actions (%s)", action->getKindName()));
}

std::unique_ptr<ContentTag> woxPDFDocumentParser::createAndFillTag(const woxPDFOutlineItem& item,
                                                                   const UnicodeMap* map) {
    if (!map) return nullptr;
    if (outlineLogging_) logOutlineItem(item, map);
    const std::optional<woxPDFDestination> target = targetOf(item.action.get());
    checkActionSupported(item.action.get(), target);
    if (!target) return nullptr;
    const std::string page = std::to_string(pageOf(*target));

    auto tag = std::make_unique<ContentTag>();
    if (const std::string title = getOutlineTitle(item, map); !title.empty()) tag->setName(title.c_str());
    // Outputs that carry every character take the title whole.
    if (const UnicodeMap* utf8 = globalParams ? globalParams->getUnicodeMap("UTF-8") : nullptr) {
        if (const std::string title = getOutlineTitle(item, utf8); !title.empty()) tag->setUnicodeName(title.c_str());
    }
    tag->setType(Tag::TagType::Content);
    tag->setTargetName(page.c_str());
    tag->setTargetType(ContentTag::TargetType::Page);
    return tag;
}

// The library reads each level of the outline by looking at every item above it, and frees the items it read by
// recursion: a deep outline would cost quadratic time, then the machine stack. So the items are read from their
// dictionaries here, once each, with a stack of our own; an item met again ends its chain of siblings, as a loop
// would otherwise never end.
void woxPDFDocumentParser::processOutlineChildren(const Object& first, const UnicodeMap* map, TagList& tags) {
    struct Level {
        Object next;                   ///< The reference of the next item to read on this level.
        ContentTag* parent = nullptr;  ///< Null on the first level.
    };
    XRef* xref = pdfDoc_->getXRef();
    std::unordered_set<long long> itemsSeen;
    std::vector<Level> levels;
    levels.push_back({first.copy(), nullptr});
    bool toldDepth = false;
    while (!levels.empty()) {
        Level& level = levels.back();
        if (!level.next.isRef() || !itemsSeen.insert(refKey(level.next.getRef())).second) {
            levels.pop_back();
            continue;
        }
        const Object dict = fetchObject(*xref, level.next);
        if (!dict.isDict()) {
            levels.pop_back();
            continue;
        }
        level.next = dict.dictLookupNF("Next").copy();
        ContentTag* const parent = level.parent;
        const int depth = static_cast<int>(levels.size()) - 1;

        // Items without a tag are skipped with their children.
        std::unique_ptr<ContentTag> tag = createAndFillTag(woxPDFOutlineItem::of(dict, *xref), map);
        checkLibraryError(depth == 0 ? "OutlineItem->open(1)" : "OutlineItem->open(2)");
        if (!tag) continue;
        ContentTag* added = nullptr;
        if (!parent) {
            tag->setLevelNr(0);
            tag->addChildInfo(tag.get());
            added = tag.get();
            tags.add(std::unique_ptr<Tag>(std::move(tag)));
        } else {
            tag->setLevelNr(parent->getLevelNr() + 1);
            tag->setTagParent(parent);
            added = static_cast<ContentTag*>(parent->addChild(std::move(tag)));
        }
        Object kids = dict.dictLookupNF("First").copy();
        if (!kids.isRef()) continue;
        if (depth + 1 < kMaxOutlineDepth) {
            levels.push_back({std::move(kids), added});
        } else if (!std::exchange(toldDepth, true)) {
            incUnsupportedObjectCount();
            warnLineAndLog(LogFlag::InputWarnings,
                           "Warning! The outline of the PDF nests deeper than %d levels: the items below them are "
                           "left out",
                           kMaxOutlineDepth);
        }
    }
}

// The library makes the items of the outline's first level, with their titles and actions, only to be read again
// below: the outline's first item is looked up as the library looks it up, and read once.
void woxPDFDocumentParser::processOutlines() {
    Catalog* catalog = pdfDoc_ ? pdfDoc_->getCatalog() : nullptr;
    const Object* outline = catalog ? catalog->getOutline() : nullptr;
    if (!outline || !outline->isDict()) return;
    XRef* xref = pdfDoc_->getXRef();
    const Object first = outline->dictLookupNF("First").copy();
    if (!first.isRef() || first.getRefNum() < 0 || first.getRefNum() >= xref->getNumObjects() ||
        !fetchObject(*xref, first).isDict()) {
        return;
    }
    outlineLogging_ = getLogStream() && getLogStream()->wants(LogFlag::PdfInfo);

    const UnicodeMap* map = globalParams ? globalParams->getUnicodeMap("Latin1") : nullptr;
    if (outlineLogging_) getLogStream()->log("\nParsing PDF Outlines");
    if (!map) {
        if (outlineLogging_) {
            getLogStream()->log("Warning! UnicodeMap is null. Can not convert PDF Bookmark text to ASCII.\n");
        }
        return;
    }
    auto tags = std::make_shared<woxGlobalRes::TagList>(true);
    theResources().setMetainfoTagList(tags);
    try {
        processOutlineChildren(first, map, *tags);
    } catch (woxException*) {
        throw;
    } catch (...) {
        throwLibraryError(-1, "Unable to process outline items", "woxPDFDocumentParser::processOutlines");
    }
}

// ---- The log of outlines and actions

void woxPDFDocumentParser::logOutlineItem(const woxPDFOutlineItem& item, const UnicodeMap* map) {
    if (!getLogStream() || !getLogStream()->wants(LogFlag::PdfInfo | LogFlag::InputWarnings)) return;
    const woxPDFAction* action = item.action.get();
    if (!action) return;
    const std::string mapped = getOutlineTitle(item, map);
    const char* title = mapped.empty() ? "(null)" : mapped.c_str();

    if (action->getKind() != woxActionKind::GoTo) {
        const std::string description = buildActionLogInfo(action);
        if (description.empty()) {
            getLogStream()->log("\noln> T=%s", title);
        } else {
            getLogStream()->log("\noln> Warning! Unsupported action specified on document outline. T=%s, %s", title,
                                description.c_str());
        }
        return;
    }
    std::string kind = "Goto";
    std::string destination = "(null)";
    const std::optional<woxPDFDestination> target = targetOf(action);
    if (target) {
        kind = "PageGoto";
        destination = std::to_string(pageOf(*target));
    } else if (action->getNamedDest()) {
        kind = "NamedDestinationGoto<Not Supported>";
        const std::string name = std::string(action->getNamedDest()).substr(0, 255);
        if (!name.empty()) destination = name;
    }
    getLogStream()->log("\noln> T=%s, A=%s, D=%s", title, kind.c_str(), destination.c_str());
    if (target) {
        const std::string text = describeDestination(*target);
        const size_t gap = text.find(' ');
        getLogStream()->log(", %s %s", text.substr(0, gap).c_str(), text.substr(gap + 1).c_str());
    }
}

std::string woxPDFDocumentParser::buildActionLogInfo(const woxPDFAction* action) {
    if (!action) return {};
    const auto remoteGoTo = [&](const char* name) -> std::string {
        const char* file = orEmpty(action->getFileName());
        if (const woxPDFDestination* target = action->getDest()) {
            return format("A=%s, D=%.230s(Page-%d)", name, file, pageOf(*target));
        }
        if (const char* named = action->getNamedDest()) return format("A=%s, D=%.128s(%s)", name, file, named);
        return {};
    };
    switch (action->getKind()) {
    case woxActionKind::GoTo:
        if (const woxPDFDestination* target = action->getDest()) {
            return format("A=%s, D=%d", "PageGoto", pageOf(*target));
        }
        if (const char* name = action->getNamedDest()) {
            return *name ? format("A=%s, D=%.255s", "NamedDestinationGoto", name) : "A=NamedDestinationGoto";
        }
        return {};
    case woxActionKind::GoToR: return remoteGoTo("RemoteGoto");
    case woxActionKind::EmbeddedGoTo: return remoteGoTo("EmbeddedGoto");
    case woxActionKind::Launch: return format("A=%s, APP=%.255s", "Launch", orEmpty(action->getFileName()));
    case woxActionKind::URI: return format("A=%s, URI=%.255s", "URI Load", orEmpty(action->getURI()));
    case woxActionKind::Named: return format("A=%s, D=%.255s", "Named", orEmpty(action->getName()));
    case woxActionKind::Movie: {
        std::string text = "A=PlayMovie";
        if (!isNullOrEmpty(action->getTitle())) text += format(", T=%.255s", action->getTitle());
        if (!isNullOrEmpty(action->getOperation())) text += format(", OP=%.255s", action->getOperation());
        return text;
    }
    case woxActionKind::JavaScript:
    case woxActionKind::SubmitForm: return {};
    case woxActionKind::Hide: return "A=Hide";
    case woxActionKind::Sound: return "A=Sound";
    case woxActionKind::Rendition: {
        std::string text = "A=Rendition";
        if (!isNullOrEmpty(action->getMediaFileName())) {
            text += format(", MFN=\"%.255s\"", action->getMediaFileName());
        }
        if (*action->getMimeType()) text += format(", MT=%.255s", action->getMimeType());
        return text;
    }
    case woxActionKind::Thread: return "A=Thread";
    case woxActionKind::SetOCGState: return "A=Set-OCG-State";
    case woxActionKind::Transition: return "A=Transition";
    case woxActionKind::GoTo3DView: return "A=GoTo3DView";
    case woxActionKind::Unknown: return "A=Unknown";
    }
    return {};
}

void woxPDFDocumentParser::processDocOpenAction() {
    if (!pdfDoc_) return;
    const std::unique_ptr<woxPDFAction> action = woxPDFAction::openAction(pdfDoc_->getXRef());
    // A view of this document to open at leaves nothing of the pages out; any other action is not carried out.
    if (!action || targetOf(action.get())) return;
    incUnsupportedObjectCount();
    countLeftOutQuietly(formatText("actions on opening (%s)", action->getKindName()));
    if (!theLog().wants(LogFlag::InputWarnings)) return;
    theLog().log("Warning! Unsupported object specified on document open. T=OpenAction, %s\n",
                 buildActionLogInfo(action.get()).c_str());
}

bool woxPDFDocumentParser::hasDynamicXFAForm(PDFDoc* pdf) {
    Catalog* catalog = pdf ? pdf->getCatalog() : nullptr;
    if (!catalog) return false;
    const Object* form = catalog->getAcroForm();
    if (!form || !form->isDict() || form->dictLookup("XFA").isNull()) return false;
    XRef* xref = pdf->getXRef();
    if (!xref || !xref->isOk()) return false;
    const Object needsRendering = catalogEntry(xref, "NeedsRendering");
    return needsRendering.isBool() && needsRendering.getBool();
}

// ---- Document properties

void woxPDFDocumentParser::processDocumentProperties(PDFDoc* pdf, woxDocument* document) const {
    if (!pdf || !document || pdf != pdfDoc_.get()) return;
    // The language is the catalog's, which a file without information has as well.
    if (const Object language = catalogEntry(pdf->getXRef(), "Lang"); language.isString()) {
        const std::string text = language.getString()->toStr();
        // What is no language tag cannot be carried into a tagged output; "und" and "x-unknown" state none.
        const bool stated = !equalsIgnoringCase(text, "und") && !equalsIgnoringCase(text, "x-unknown");
        if (stated && woxUtils::isLanguageTag(text)) document->setLanguage(text.c_str());
    }
    // What outputs that carry every character write of the input.
    for (int property = 0; property < woxPDFDocInfo::kPropertyCount; ++property) {
        document->setUnicodeProperty(static_cast<woxDocument::InfoProperty>(property),
                                     docInfo_.getUnicodeInfoProperty(property));
    }
    // A PDF without information gets no properties at all; the driver's reports rely on it.
    const std::array<const char*, woxPDFDocInfo::kPropertyCount>* info = docInfo_.getInfoProperties();
    if (!info) return;
    for (int property = 0; property < woxPDFDocInfo::kPropertyCount; ++property) {
        if (const char* value = (*info)[property]) {
            document->addProperty(static_cast<woxDocument::InfoProperty>(property), value);
        }
    }
    const std::string version = format(
        "%.1f", static_cast<float>(pdf->getPDFMajorVersion()) + static_cast<float>(pdf->getPDFMinorVersion()) / 10.0F);
    document->addProperty(woxDocument::DocumentVersion, version.c_str());
    document->addProperty(woxDocument::PageCount, std::to_string(pdf->getNumPages()).c_str());
    const bool tagged = catalogEntry(pdf->getXRef(), "StructTreeRoot").isDict();
    document->addProperty(woxDocument::Tagged, tagged ? "yes" : "no");
    document->addProperty(woxDocument::Encrypted, pdf->isEncrypted() ? "yes" : "no");
    document->addProperty(woxDocument::Optimized, pdf->isLinearized() ? "yes" : "no");
    if (const char* metadata = docInfo_.getMetaDataStream()) document->setMetaDataStream(metadata);
}

void woxPDFDocumentParser::logDocumentProperties(PDFDoc* pdf) const {
    if (!pdf || !getLogStream() || !docInfo_.getInfoProperties()) return;
    woxDocument properties(getSettings());
    processDocumentProperties(pdf, &properties);
    woxLogStream& log = *getLogStream();
    log.log("\nPDF document properties\n");
    for (unsigned property = woxDocument::Title; property <= woxDocument::Optimized; ++property) {
        const char* value = properties.getProperty(static_cast<woxDocument::InfoProperty>(property));
        const char* name = woxDocument::pcInfoProperty[property];
        if (property == woxDocument::Keywords) {
            if (!value) continue;
            log.log("%20s :", name);
            log.logRaw(value);
            log.log("\n");
        } else if (value || property > woxDocument::Trapped) {
            log.log("%20s : %s\n", name, orEmpty(value));
        }
    }
    if (const char* metadata = docInfo_.getMetaDataStream()) {
        log.log("%20s :\n", "Document Metadata");
        log.logRaw(metadata);
        log.log("\n");
    }
}
