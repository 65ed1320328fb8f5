#include <Catalog.h>
#include <GlobalParams.h>
#include <Link.h>
#include <Outline.h>
#include <PDFDoc.h>
#include <UnicodeMap.h>
#include <XRef.h>

#include <cstdio>
#include <string>
#include <utility>

#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Metadata/ContentTag.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/woxGlobalDSPool.h"
#include "core/General/woxDiagnostics.h"
#include "core/Parser/PDFParser/woxPDFDocumentParser.h"

using de::tarn::ips::metainfo::ContentTag;
using de::tarn::ips::metainfo::Tag;

namespace {

std::string format(const char* pattern, auto... values) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, values...);
    return buffer;
}

std::string coordinate(const char* name, bool present, double value) {
    return present ? format("%s=%.2f", name, static_cast<float>(value)) : std::string(name) + "=null";
}

std::string textOf(const GooString* text) {
    return text ? text->toStr() : std::string();
}

/// The kind and position of a destination, as the outline log shows them.
std::string describeDestination(const LinkDest& destination) {
    switch (destination.getKind()) {
    case destXYZ:
        return "FitXYZ,  " + coordinate("Left", destination.getChangeLeft(), destination.getLeft()) + ", " +
               coordinate("Top", destination.getChangeTop(), destination.getTop()) + ", " +
               coordinate("Zoom", destination.getChangeZoom(), destination.getZoom());
    case destFit: return "Fit ";
    case destFitH: return "FitH " + coordinate("Top", destination.getChangeTop(), destination.getTop());
    case destFitV: return "FitV " + coordinate("Left", destination.getChangeLeft(), destination.getLeft());
    case destFitR:
        return "FitR " + coordinate("Left", true, destination.getLeft()) + ", " +
               coordinate("Bottom", true, destination.getBottom()) + ", " +
               coordinate("Right", true, destination.getRight()) + ", " + coordinate("Top", true, destination.getTop());
    case destFitB: return "FitB ";
    case destFitBH: return "FitBH " + coordinate("Top", destination.getChangeTop(), destination.getTop());
    case destFitBV: return "FitBV " + coordinate("Left", destination.getChangeLeft(), destination.getLeft());
    }
    return " ";
}

const LinkDest* explicitDestination(const LinkAction* action) {
    if (!action || action->getKind() != actionGoTo) return nullptr;
    return static_cast<const LinkGoTo*>(action)->getDest();
}

}  // namespace

// ---- Outlines into bookmarks

int woxPDFDocumentParser::pageOf(const LinkDest& destination) {
    if (!destination.isPageRef()) return destination.getPageNum();
    if (pageNumbers_.empty() && pdfDoc_) {
        Catalog* catalog = pdfDoc_->getCatalog();
        for (int page = 1; catalog && page <= pdfDoc_->getNumPages(); ++page) {
            if (const Ref* ref = catalog->getPageRef(page)) {
                pageNumbers_.try_emplace((static_cast<long long>(ref->num) << 32) | static_cast<uint32_t>(ref->gen),
                                         page);
            }
        }
    }
    const Ref ref = destination.getPageRef();
    const auto found = pageNumbers_.find((static_cast<long long>(ref.num) << 32) | static_cast<uint32_t>(ref.gen));
    return found == pageNumbers_.end() ? 0 : found->second;
}

int woxPDFDocumentParser::getOutlineItemDestination(const OutlineItem* item, std::string& destination) {
    destination.clear();
    const LinkDest* target = item ? explicitDestination(item->getAction()) : nullptr;
    if (!target) return -1;
    destination = std::to_string(pageOf(*target));
    return 1;
}

std::string woxPDFDocumentParser::getOutlineTitle(const OutlineItem* item, const UnicodeMap* map) {
    std::string title;
    title.reserve(128);
    char bytes[8];
    for (int i = 0; i < item->getTitleLength(); ++i) {
        title.append(bytes, static_cast<size_t>(map->mapUnicode(item->getTitle()[i], bytes, sizeof bytes)));
    }
    return title;
}

void woxPDFDocumentParser::checkActionSupported(const OutlineItem* item) {
    const LinkAction* action = item->getAction();
    if (action && !explicitDestination(action)) incUnsupportedObjectCount();
}

std::unique_ptr<ContentTag> woxPDFDocumentParser::createAndFillTag(const OutlineItem* item, const UnicodeMap* map) {
    if (!item || !map) return nullptr;
    if (outlineLogging_) logOutlineItem(item, map);
    checkActionSupported(item);
    std::string page;
    if (getOutlineItemDestination(item, page) != 1) return nullptr;

    auto tag = std::make_unique<ContentTag>();
    if (const std::string title = getOutlineTitle(item, map); !title.empty()) tag->setName(title.c_str());
    tag->setType(Tag::TagType::Content);
    tag->setTargetName(page.c_str());
    tag->setTargetType(ContentTag::TargetType::Page);
    return tag;
}

void woxPDFDocumentParser::processOutlineChildren(OutlineItem* item, const UnicodeMap* map, ContentTag& parent) {
    const std::vector<OutlineItem*>* kids = item->getKids();
    if (!kids) return;
    for (OutlineItem* kid : *kids) {
        if (!kid) continue;
        std::unique_ptr<ContentTag> tag = createAndFillTag(kid, map);
        if (!tag) continue;
        tag->setLevelNr(parent.getLevelNr() + 1);
        tag->setTagParent(&parent);
        auto& child = static_cast<ContentTag&>(*parent.addChild(std::move(tag)));
        kid->open();
        checkLibraryError("OutlineItem->open(2)");
        if (kid->hasKids()) processOutlineChildren(kid, map, child);
        checkLibraryError("OutlineItem->close(2)");
    }
}

void woxPDFDocumentParser::processOutlines() {
    Outline* outline = pdfDoc_ ? pdfDoc_->getOutline() : nullptr;
    const std::vector<OutlineItem*>* items = outline ? outline->getItems() : nullptr;
    if (!items || items->empty()) return;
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
        for (OutlineItem* item : *items) {
            if (!item) continue;
            std::unique_ptr<ContentTag> tag = createAndFillTag(item, map);
            if (!tag) continue;
            tag->setLevelNr(0);
            tag->addChildInfo(tag.get());
            ContentTag& root = *tag;
            tags->add(std::unique_ptr<Tag>(std::move(tag)));
            item->open();
            checkLibraryError("OutlineItem->open(1)");
            if (item->hasKids()) processOutlineChildren(item, map, root);
            checkLibraryError("OutlineItem->close(1)");
        }
    } catch (woxException*) {
        throw;
    } catch (...) {
        throwLibraryError(-1, "Unable to process outline items", "woxPDFDocumentParser::processOutlines");
    }
}

// ---- The log of outlines and actions

void woxPDFDocumentParser::logOutlineItem(const OutlineItem* item, const UnicodeMap* map) {
    if (!getLogStream() || !getLogStream()->wants(LogFlag::PdfInfo | LogFlag::InputWarnings)) return;
    const LinkAction* action = item->getAction();
    if (!action) return;
    const std::string mapped = getOutlineTitle(item, map);
    const char* title = mapped.empty() ? "(null)" : mapped.c_str();

    if (action->getKind() != actionGoTo) {
        const std::string description = buildActionLogInfo(action);
        if (description.empty()) {
            getLogStream()->log("\noln> T=%s", title);
        } else {
            getLogStream()->log("\noln> Warning! Unsupported action specified on document outline. T=%s, %s", title,
                                description.c_str());
        }
        return;
    }
    const auto* goTo = static_cast<const LinkGoTo*>(action);
    std::string kind = "Goto";
    std::string destination = "(null)";
    if (const LinkDest* target = goTo->getDest()) {
        kind = "PageGoto";
        destination = std::to_string(pageOf(*target));
    } else if (goTo->getNamedDest()) {
        kind = "NamedDestinationGoto<Not Supported>";
        const std::string name = textOf(goTo->getNamedDest()).substr(0, 255);
        if (!name.empty()) destination = name;
    }
    getLogStream()->log("\noln> T=%s, A=%s, D=%s", title, kind.c_str(), destination.c_str());
    if (const LinkDest* target = goTo->getDest()) {
        const std::string text = describeDestination(*target);
        const size_t gap = text.find(' ');
        getLogStream()->log(", %s %s", text.substr(0, gap).c_str(), text.substr(gap + 1).c_str());
    }
}

std::string woxPDFDocumentParser::buildActionLogInfo(const LinkAction* action) {
    if (!action) return {};
    // TODO(pdf-actions): take the kinds, the remote and embedded destinations, the movie and rendition texts and
    // the actions the library does not tell apart (Thread, Transition, GoTo3DView, GoToE, SubmitForm) from the
    // action classes of the PDF library layer.
    switch (action->getKind()) {
    case actionGoTo: {
        const auto* goTo = static_cast<const LinkGoTo*>(action);
        if (const LinkDest* target = goTo->getDest()) return format("A=%s, D=%d", "PageGoto", pageOf(*target));
        if (const GooString* name = goTo->getNamedDest()) {
            return name->getLength() > 0 ? format("A=%s, D=%.255s", "NamedDestinationGoto", name->c_str())
                                         : "A=NamedDestinationGoto";
        }
        return {};
    }
    case actionGoToR: {
        const auto* goTo = static_cast<const LinkGoToR*>(action);
        const std::string file = textOf(goTo->getFileName());
        if (const LinkDest* target = goTo->getDest()) {
            return format("A=%s, D=%.230s(Page-%d)", "RemoteGoto", file.c_str(),
                          target->isPageRef() ? pageOf(*target) : target->getPageNum());
        }
        if (const GooString* name = goTo->getNamedDest()) {
            return format("A=%s, D=%.128s(%s)", "RemoteGoto", file.c_str(), name->c_str());
        }
        return {};
    }
    case actionLaunch:
        return format("A=%s, APP=%.255s", "Launch",
                      textOf(static_cast<const LinkLaunch*>(action)->getFileName()).c_str());
    case actionURI:
        return format("A=%s, URI=%.255s", "URI Load", static_cast<const LinkURI*>(action)->getURI().c_str());
    case actionNamed:
        return format("A=%s, D=%.255s", "Named", static_cast<const LinkNamed*>(action)->getName().c_str());
    case actionMovie: return "A=PlayMovie";
    case actionHide: return "A=Hide";
    case actionSound: return "A=Sound";
    case actionRendition: return "A=Rendition";
    case actionOCGState: return "A=Set-OCG-State";
    case actionUnknown: return "A=Unknown";
    default: return {};
    }
}

void woxPDFDocumentParser::processDocOpenAction() {
    Catalog* catalog = pdfDoc_ ? pdfDoc_->getCatalog() : nullptr;
    if (!catalog || !catalog->isOk()) return;
    const Object open = pdfDoc_->getXRef()->getCatalog().dictLookup("OpenAction");
    if (open.isNull()) return;
    incUnsupportedObjectCount();
    if (!theLog().wants(LogFlag::InputWarnings)) return;
    std::string description;
    if (open.isDict()) {
        const std::unique_ptr<LinkAction> action = LinkAction::parseAction(&open, std::nullopt);
        description = buildActionLogInfo(action.get());
    } else if (open.isArray()) {
        const LinkDest destination(open.getArray());
        if (destination.isOk()) description = format("A=%s, D=%d", "PageGoto", pageOf(destination));
    }
    theLog().log("Warning! Unsupported object specified on document open. T=OpenAction, %s\n", description.c_str());
}

bool woxPDFDocumentParser::hasDynamicXFAForm(PDFDoc* pdf) {
    Catalog* catalog = pdf ? pdf->getCatalog() : nullptr;
    if (!catalog) return false;
    const Object* form = catalog->getAcroForm();
    if (!form || !form->isDict() || form->dictLookup("XFA").isNull()) return false;
    XRef* xref = pdf->getXRef();
    if (!xref || !xref->isOk()) return false;
    const Object needsRendering = xref->getCatalog().dictLookup("NeedsRendering");
    return needsRendering.isBool() && needsRendering.getBool();
}

// ---- Document properties

void woxPDFDocumentParser::processDocumentProperties(PDFDoc* pdf, woxDocument* document) const {
    if (!pdf || !document || !pdf->getDocInfo().isDict()) return;
    // TODO(pdf-info): the properties Title to Trapped and the XMP metadata, from the document information of the
    // PDF library layer.
    const std::string version = format(
        "%.1f", static_cast<float>(pdf->getPDFMajorVersion()) + static_cast<float>(pdf->getPDFMinorVersion()) / 10.0F);
    document->addProperty(woxDocument::DocumentVersion, version.c_str());
    document->addProperty(woxDocument::PageCount, std::to_string(pdf->getNumPages()).c_str());
    const bool tagged = pdf->getXRef()->getCatalog().dictLookup("StructTreeRoot").isDict();
    document->addProperty(woxDocument::Tagged, tagged ? "yes" : "no");
    document->addProperty(woxDocument::Encrypted, pdf->isEncrypted() ? "yes" : "no");
    document->addProperty(woxDocument::Optimized, pdf->isLinearized() ? "yes" : "no");
}

void woxPDFDocumentParser::logDocumentProperties(PDFDoc* pdf) const {
    if (!pdf || !pdf->getDocInfo().isDict() || !getLogStream()) return;
    woxDocument properties;
    processDocumentProperties(pdf, &properties);
    woxLogStream& log = *getLogStream();
    log.log("\nPDF document properties\n");
    for (const auto property : {woxDocument::DocumentVersion, woxDocument::PageCount, woxDocument::Tagged,
                                woxDocument::Encrypted, woxDocument::Optimized}) {
        const char* value = properties.getProperty(property);
        log.log("%20s : %s\n", woxDocument::pcInfoProperty[property], value ? value : "");
    }
}
