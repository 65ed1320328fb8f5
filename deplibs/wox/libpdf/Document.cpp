#include "deplibs/wox/libpdf/Document.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libpdf/Error.h"
#include "deplibs/wox/libpdf/Syntax.h"

namespace zpdf {
namespace {

constexpr size_t kPagesPerGroup = 256;
/// The longest side of a page in default units that PDF allows, 200 inches.
constexpr double kMaxPageSide = 14400;

/// The size of a page's unit in points: 1, or the least of 2, 5, 10, 20, 50 ... that brings a larger page within
/// PDF's bounds; their reciprocals scale the content exactly in a few decimals.
double userUnitOf(const Page& page) {
    const double side = std::max(page.width, page.height);
    if (!(side > kMaxPageSide)) return 1;
    constexpr double kLargest = 1e6;
    for (double decade = 1; decade < kLargest; decade *= 10) {
        for (const double step : {2.0, 5.0, 10.0}) {
            if (side / (step * decade) <= kMaxPageSide) return step * decade;
        }
    }
    return kLargest;
}

enum AnnotationFlag : uint32_t { kInvisible = 1, kHidden = 2, kPrint = 4, kNoView = 32, kLocked = 128 };

Version featureVersionFor(const Options& options) {
    if (options.pdfA) return options.pdfA->part == 1 ? Version::v1_4 : Version::v1_7;
    if (options.pdfUA || options.signature) return Version::v1_7;
    return options.pageMode == PageMode::UseAttachments ? Version::v1_6 : Version::v1_4;
}

Version headerVersionFor(const Options& options) {
    if (options.version) return *options.version;
    const Version features = featureVersionFor(options);
    return options.security ? std::max(features, Encryption::versionFor(*options.security)) : features;
}

/// An address may hold only printable ASCII.
std::string percentEncoded(std::string_view url) {
    std::string result;
    for (const char& c : url) {
        if (c >= ' ' && c <= '~') {
            result += c;
        } else {
            appendHex(result += '%', {&c, 1});
        }
    }
    return result;
}

Dict actionOf(const Link& link) {
    const std::string url = percentEncoded(link.url);
    if (!link.inNewWindow) return Dict().setName("S", "URI").set("URI", Value::bytes(url));
    std::string script = "app.launchURL(\"";
    for (char c : url) {
        if (c == '"' || c == '\\') script += '\\';
        script += c;
    }
    return Dict().setName("S", "JavaScript").set("JS", Value::bytes(script + "\", true);"));
}

}  // namespace

Document::Document(std::unique_ptr<Output> output, Options options)
    : options_(std::move(options)),
      headerVersion_(headerVersionFor(options_)),
      file_(std::move(output), options_, headerVersion_),
      pageTree_(file_.reserve()) {
    metadata_.created = std::time(nullptr);
    if (options_.pdfUA || (options_.pdfA && upperCase(options_.pdfA->level) == 'A')) structure_.emplace(file_);
    if (options_.signature) signatureField_ = file_.reserve();
}

void Document::addPage(Page& page) {
    if (pages_.size() % kPagesPerGroup == 0) pageGroups_.push_back(file_.reserve());
    const Ref object = file_.reserve();

    // A page beyond PDF's bounds keeps its size through a user unit of several points (PDF 1.6), in which its box,
    // its content and its links are given.
    const double unit = userUnitOf(page);
    Dict entries("Page");
    entries.set("Parent", pageGroups_.back()).set("MediaBox", Rect{0, 0, page.width / unit, page.height / unit});
    if (unit > 1) {
        entries.set("UserUnit", unit);
        file_.require(Version::v1_6);
    }
    if (page.rotation != 0) entries.set("Rotate", page.rotation);
    std::string_view operators = page.content.finish();
    std::string scaled;
    if (unit > 1) {
        constexpr int kDecimals = 6;
        appendReal(scaled, 1 / unit, kDecimals);
        scaled += " 0 0 ";
        appendReal(scaled, 1 / unit, kDecimals);
        scaled.append(" 0 0 cm\n").append(operators);
        operators = scaled;
    }
    entries.set("Contents", file_.addStream({}, operators)).set("Resources", page.content.resources());
    if (structure_) entries.set("StructParents", structure_->addPage(object, page.structure)).setName("Tabs", "S");

    Array annotations;
    for (Link link : page.links) {
        link.area = {link.area.left / unit, link.area.bottom / unit, link.area.right / unit, link.area.top / unit};
        annotations.add(addLink(object, link));
    }
    if (signatureField_ && pages_.empty()) annotations.add(signatureField_);
    if (!annotations.empty()) entries.set("Annots", annotations);

    file_.write(object, entries);
    pages_.push_back(object);
    if (page.content.exceedsRealLimit()) exceedsRealLimit_ = true;
    page.content.clear();
    page.links.clear();
    page.structure.clear();
}

Ref Document::addLink(Ref page, const Link& link) {
    // PDF/A forbids scripts, and annotations that are not printed or not shown.
    Link allowed = link;
    if (options_.pdfA) {
        allowed.inNewWindow = false;
        allowed.flags = (link.flags | kPrint) & ~(kInvisible | kHidden | kNoView);
    }

    const Ref object = file_.reserve();
    Dict entries("Annot", "Link");
    entries.set("Rect", link.area).set("F", allowed.flags).set("Border", Array{0, 0, link.borderWidth});
    entries.set("C", Array::of(std::span(link.color.components).first(toNumber(link.color.space))));
    if (!link.url.empty()) entries.set("A", actionOf(allowed));
    if (structure_) {
        entries.setText("Contents", link.url).set("StructParent", structure_->addLink(page, object, link.url));
    }
    file_.write(object, entries);
    return object;
}

void Document::addAttachment(const Attachment& attachment) {
    constexpr const char* kRelationships[] = {"Unspecified", "Source", "Data", "Alternative", "Supplement"};
    Dict stream("EmbeddedFile", attachment.mimeType.empty() ? "application/octet-stream" : attachment.mimeType);
    stream.set("Params", Dict().set("Size", attachment.data.size()).set("ModDate", dateValue(attachment.modified)));
    const Ref data = file_.addStream(stream, asText(attachment.data));

    Dict entries("Filespec");
    entries.setText("F", attachment.fileName)
        .setText("UF", attachment.fileName)
        .setText("Desc", attachment.description);
    entries.set("EF", Dict().set("F", data).set("UF", data));
    entries.setName("AFRelationship", kRelationships[toNumber(attachment.relationship)]);

    // Files from different directories may share a name; neither may hide the other.
    std::string key = attachment.fileName;
    while (attachments_.contains(key)) key += formatText(" (%zu)", attachments_.size());
    attachments_.emplace(std::move(key), file_.add(entries));
}

void Document::finish() {
    if (pages_.empty()) throw Error("The document has no pages");
    writePageTree();

    Dict catalog("Catalog");
    catalog.set("Pages", pageTree_);
    setOutline(catalog);
    setAttachments(catalog);
    setPresentation(catalog);
    setConformance(catalog);
    setSignature(catalog);
    if (options_.security) {
        if (std::optional<Dict> extensions = Encryption::extensionsFor(*options_.security)) {
            catalog.set("Extensions", *extensions);
        }
    }
    // The header has long left, but the catalogue can overrule it.
    if (!options_.version && file_.requiredVersion() > headerVersion_) {
        catalog.setName("Version", formatText("1.%d", toNumber(file_.requiredVersion())));
    }
    const Ref information = file_.add(informationDictionary(metadata_));
    file_.finish(file_.add(catalog), information);
}

void Document::writePageTree() {
    std::span<const Ref> rest = pages_;
    for (Ref group : pageGroups_) {
        const auto pages = rest.first(std::min(rest.size(), kPagesPerGroup));
        file_.write(group,
                    Dict("Pages").set("Parent", pageTree_).set("Count", pages.size()).set("Kids", Array::of(pages)));
        rest = rest.subspan(pages.size());
    }
    file_.write(pageTree_, Dict("Pages").set("Count", pages_.size()).set("Kids", Array::of(pageGroups_)));
}

std::pair<Ref, Ref> Document::addOutlineItems(const std::vector<Bookmark>& bookmarks, Ref parent) {
    const Ref first = file_.reserve();
    Ref previous, item = first;
    for (const Bookmark& bookmark : bookmarks) {
        const Ref next = &bookmark == &bookmarks.back() ? Ref() : file_.reserve();
        const Ref page = pages_[std::min(bookmark.pageIndex, pages_.size() - 1)];
        Dict entries;
        entries.set("Title", Value::text(bookmark.title)).set("Dest", Array{page, Value::name("Fit")});
        entries.set("Parent", parent).setRef("Prev", previous).setRef("Next", next);
        if (!bookmark.children.empty()) {
            const auto [firstChild, lastChild] = addOutlineItems(bookmark.children, item);
            // A negative count shows the item closed.
            entries.set("First", firstChild).set("Last", lastChild).set("Count", -std::ssize(bookmark.children));
        }
        file_.write(item, entries);
        previous = std::exchange(item, next);
    }
    return {first, previous};
}

void Document::setOutline(Dict& catalog) {
    if (bookmarks_.empty()) return;
    const Ref outline = file_.reserve();
    const auto [first, last] = addOutlineItems(bookmarks_, outline);
    file_.write(outline, Dict("Outlines").set("First", first).set("Last", last).set("Count", bookmarks_.size()));
    catalog.set("Outlines", outline);
}

void Document::setAttachments(Dict& catalog) const {
    if (attachments_.empty()) return;
    Array names, files;
    for (const auto& [key, file] : attachments_) {
        names.add(Value::bytes(key)).add(file);
        files.add(file);
    }
    catalog.set("Names", Dict().set("EmbeddedFiles", Dict().set("Names", names))).set("AF", files);
}

void Document::setPresentation(Dict& catalog) const {
    constexpr const char* kModes[] = {"UseNone", "UseOutlines", "UseThumbs", "UseAttachments", "FullScreen"};
    catalog.setName("PageMode", kModes[toNumber(options_.pageMode)]).setText("Lang", options_.language);

    const ViewerPreferences& viewer = options_.viewer;
    const std::pair<const char*, bool> switches[] = {
        {"HideToolbar", viewer.hideToolbar},   {"HideMenubar", viewer.hideMenubar},
        {"HideWindowUI", viewer.hideWindowUI}, {"FitWindow", viewer.fitWindow},
        {"CenterWindow", viewer.centerWindow}, {"DisplayDocTitle", viewer.displayDocTitle || options_.pdfUA},
    };
    Dict preferences;
    for (const auto& [key, on] : switches) {
        if (on) preferences.set(key, true);
    }
    if (!preferences.empty()) catalog.set("ViewerPreferences", preferences);
}

void Document::setConformance(Dict& catalog) {
    if (structure_) catalog.set("StructTreeRoot", structure_->finish()).set("MarkInfo", Dict().set("Marked", true));
    if (options_.pdfA || options_.pdfUA) {
        const std::string packet = xmpPacket(metadata_, claimsPdfA() ? options_.pdfA : std::nullopt, options_.pdfUA);
        catalog.set("Metadata", file_.addEncodedStream(Dict("Metadata", "XML"), packet));
    }
    if (!options_.sRGBProfile.empty()) {
        Dict intent("OutputIntent");
        intent.setName("S", "GTS_PDFA1").setText("OutputConditionIdentifier", "sRGB").setText("Info", "sRGB");
        intent.set("DestOutputProfile",
                   file_.addStream(Dict().set("N", toNumber(ColorSpace::RGB)), asText(options_.sRGBProfile)));
        catalog.set("OutputIntents", Array{intent});
    }
}

void Document::setSignature(Dict& catalog) {
    if (!options_.signature) return;
    Dict signature("Sig");
    signature.setName("Filter", "Adobe.PPKLite").setName("SubFilter", "adbe.pkcs7.detached");
    signature.setText("Name", options_.signature->name).setText("Reason", options_.signature->reason);
    signature.setText("Location", options_.signature->location).set("M", dateValue(std::time(nullptr)));

    // The field is invisible, yet PDF/A-1 wants an appearance for it.
    const Ref blank = file_.addEncodedStream(Dict("XObject", "Form").set("BBox", Rect{}).set("Resources", Dict()), "");
    Dict field("Annot", "Widget");
    field.setName("FT", "Sig").setText("T", "Signature1").set("V", file_.addSignature(signature));
    field.set("Rect", Rect{}).set("F", kPrint | kLocked).set("P", pages_.front()).set("AP", Dict().set("N", blank));
    file_.write(signatureField_, field);

    constexpr int kSignedAndAppendOnly = 3;
    catalog.set("AcroForm", Dict().set("Fields", Array{signatureField_}).set("SigFlags", kSignedAndAppendOnly));
}

}  // namespace zpdf
