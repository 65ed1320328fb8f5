#include "core/Builder/PDF/woxPDFVisitor.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "core/Base/Config/woxPDFAttachments.h"
#include "core/Base/Config/woxPDFOutConfig.h"
#include "core/Base/Config/woxPasswordCipher.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxException.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/PDF/woxPDFBarcodeWriter.h"
#include "core/Builder/PDF/woxPDFCanvas.h"
#include "core/Builder/PDF/woxPDFGraphicsWriter.h"
#include "core/Builder/PDF/woxPDFImageWriter.h"
#include "core/Builder/PDF/woxPDFTagging.h"
#include "core/Builder/PDF/woxPDFTextWriter.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxIPSPage.h"
#include "core/DataStructures/Document/woxMedia.h"
#include "core/DataStructures/Document/woxPage.h"
#include "core/DataStructures/Document/woxRasterPage.h"
#include "core/DataStructures/Index/woxAttributeElement.h"
#include "core/DataStructures/Index/woxGlobalAFPIndex.h"
#include "core/DataStructures/Index/woxPagePageGroupIndex.h"
#include "core/DataStructures/Metadata/Comment.h"
#include "core/DataStructures/Metadata/ContentTag.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libpdf/Error.h"
#include "deplibs/wox/libpdf/Output.h"
#include "deplibs/wox/libpdf/zpdf.h"

namespace {

constexpr int kDefaultResolution = 240;

std::optional<zpdf::Version> versionOf(const woxPDFOutConfig& config) {
    const int major = config.getMajorVersion(), minor = config.getMinorVersion();
    if (major != 1 || minor < 1 || minor > 7) return std::nullopt;
    return static_cast<zpdf::Version>(minor);
}

/// The signing password is stored encrypted; its clear form is kept once it has been decrypted.
zpdf::Signature signatureOf(woxPDFOutConfig& config) {
    if (!config.getSignDecryptedPassword()) {
        const woxNullableText clear =
            woxGlobalDSPool::getSingleton()->getPasswordCipher()->decrypt(config.getSignEncryptedPassword());
        if (!clear) throwMessage(ErrorId::CryptLibrary, "OpenSSL", "Password decryption failed.");
        config.setSignDecryptedPassword(clear.get());
    }
    return {.certificateFile = orEmpty(config.getSignCerficateFile()),
            .password = orEmpty(config.getSignDecryptedPassword()),
            .name = orEmpty(config.getSignName()),
            .reason = orEmpty(config.getSignReason()),
            .location = orEmpty(config.getSignLocation())};
}

}  // namespace

woxPDFVisitor::woxPDFVisitor(woxIni& settings, woxOutputCounts& counts) : woxVisitor(settings, counts) {
    setVisitorType("pdf");
    setCoordinateSystemAxisOrigin();
}

woxPDFVisitor::~woxPDFVisitor() = default;

const char* woxPDFVisitor::destinationName() {
    // Memory output takes precedence over standard output, as in `openFile`.
    if (ini_->isStdout() && !ini_->isMemoryOutputStream()) return "stdout";
    return orEmpty(getOutputFileName());
}

void woxPDFVisitor::guarded(woxFunctionRef<void()> step) {
    try {
        step();
    } catch (const zpdf::OutputError& error) {
        throwMessage(ErrorId::StreamWriteFailed, destinationName(), error.what());
    } catch (const zpdf::Error& error) {
        throwMessage(ErrorId::PdfLibrary, error.what());
    } catch (const std::bad_alloc& error) {
        setMemAllocExcpMsg(
            formatText("Memory allocation failed while writing %s: %s", destinationName(), error.what()).c_str());
        throw;
    }
    throwCurrentException();
}

void woxPDFVisitor::marked(const woxGraphicObject& object, woxPDFTagging::Kind kind, woxFunctionRef<void()> step,
                           double baseline) {
    if (graphics_->inArea()) return guarded(step);
    guarded([&] {
        tagging_->beginObject(object, kind, baseline);
        step();
        tagging_->endMarked();
    });
}

void woxPDFVisitor::initialize() {
    woxVisitor::initialize();
    indexList_ = {};
    if (text_) text_->forgetResources();
    if (images_) images_->forgetResources();
    if (barcodes_) barcodes_->forgetResources();
}

void woxPDFVisitor::setCoordinateSystemAxisOrigin() {
    coordinateSystem_->setNativeAxisOrgin(woxCoordinateSystem::nativeAxisOrigin::BottomLeft);
}

int woxPDFVisitor::initializeDoc(woxDocument* document) {
    if (!document) return -1;
    const int result = woxVisitor::initializeDoc(document);
    documentPageNo_ = 0;
    documentNameRef_ = documentName_.get();
    if (!canvas_) {
        guarded([&] { openFile(*document); });
        attach(ini_->getPDFOutConfig()->getAttachmentsList());
    }
    readBookmarks(*document);
    for (woxComment* comment = document->getFirstComment(); comment; comment = document->getNextComment()) {
        addComment(*comment);
    }
    documentOpen_ = true;
    return result;
}

void woxPDFVisitor::addComment(const woxComment& comment) {
    if (const char* value = comment.getValue()) canvas_->file().addComment(value);
}

zpdf::Options woxPDFVisitor::makeOptions() {
    woxIni& ini = *ini_;
    const woxPDFOutConfig& config = *ini.getPDFOutConfig();
    zpdf::Options options;
    options.version = versionOf(config);
    options.compress = ini.isPDFCompression();
    options.identity = orEmpty(getOutputFileName()) + std::to_string(std::time(nullptr));
    if (universalAccessibility_) {
        const woxPDFStandardId& id = ini.getPDFUAIdentifier();
        options.pdfUA.emplace().part = id.part > 0 ? id.part : 1;
    }
    if (const char* mode = config.getPageMode()) {
        constexpr std::pair<const char*, zpdf::PageMode> kModes[] = {
            {"useoutlines", zpdf::PageMode::UseOutlines},
            {"usethumbs", zpdf::PageMode::UseThumbs},
            {"useattachments", zpdf::PageMode::UseAttachments}};
        for (const auto& [name, value] : kModes) {
            if (equalsIgnoringCase(mode, name)) options.pageMode = value;
        }
    }
    const auto ui = toNumber(ini.getPDFUIOptions());
    const auto window = toNumber(ini.getPDFWinOptions());
    options.viewer = {.hideToolbar = (ui & 1) != 0,
                      .hideMenubar = (ui & 2) != 0,
                      .hideWindowUI = (ui & 4) != 0,
                      .fitWindow = (window & 1) != 0,
                      .centerWindow = (window & 2) != 0,
                      .displayDocTitle = (window & 8) != 0};
    if (window & 4) options.pageMode = zpdf::PageMode::FullScreen;
    if (!isNullOrEmpty(ini.getPDFSecurity())) {
        options.security = zpdf::Security{.ownerPassword = ini.getPDFSecurityOwnerPwd(),
                                          .userPassword = ini.getPDFSecurityUserPwd(),
                                          .keyBits = ini.getPDFSecurityKeyLength(),
                                          .permissions = static_cast<uint32_t>(toNumber(ini.getPDFSecurityFlags()))};
    }
    if (const char* language = ini.getOutputLanguage()) options.language = language;
    if (config.isSign()) options.signature = signatureOf(*ini.getPDFOutConfig());
    prepareOptions(options);
    return options;
}

void woxPDFVisitor::prepareOptions(zpdf::Options& /*options*/) {}

namespace {

bool isTagged(const zpdf::Options& options) {
    return options.pdfUA || (options.pdfA && upperCase(options.pdfA->level) == 'A');
}

/// The language of the user's locale as a language tag: "de_AT.UTF-8" gives "de-AT", and the C locale "en".
std::string localeLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string_view locale = orEmpty(std::getenv(variable));
        if (locale.empty()) continue;
        const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
        if (name == "C" || name == "POSIX") break;
        std::string tag(name);
        std::ranges::replace(tag, '_', '-');
        if (woxUtils::isLanguageTag(tag)) return tag;
    }
    return "en";
}

}  // namespace

std::string woxPDFVisitor::languageOf(const woxDocument& document) const {
    if (!isNullOrEmpty(document.getLanguage())) return document.getLanguage();
    if (!isNullOrEmpty(ini_->getOutputLanguage())) return ini_->getOutputLanguage();
    return localeLanguage();
}

std::string woxPDFVisitor::titleOf(const woxDocument& document) {
    if (const char* own = document.getUnicodeProperty(woxDocument::Title); !isNullOrEmpty(own)) return own;
    // The default title is the program's version, which says nothing of the document.
    const char* configured = ini_->getTitle();
    if (!isNullOrEmpty(configured) && std::string_view(configured) != orEmpty(ini_->getSkarvelVersion())) {
        return configured;
    }
    const char* input = document.getInputFilename();
    if (isNullOrEmpty(input)) input = getOutputFileName();
    return std::string(woxUtils::getFileNameOnly(orEmpty(input), true).view());
}

void woxPDFVisitor::openFile(woxDocument& document) {
    zpdf::Options options = makeOptions();
    // An accessible document says what it is and in which language, which a reader speaks it in.
    if (isTagged(options)) {
        options.language = languageOf(document);
        taggedTitle_ = titleOf(document);
    }
    statedMetadata_ = statedMetadataOf(document);
    std::unique_ptr<zpdf::Output> output;
    if (ini_->isMemoryOutputStream()) {
        memoryBytes_.clear();
        output = std::make_unique<zpdf::MemoryOutput>(memoryBytes_);
    } else if (ini_->isStdout()) {
        output = std::make_unique<zpdf::StreamOutput>(stdout);
    } else {
        output = std::make_unique<zpdf::FileOutput>(orEmpty(getOutputFileName()));
    }
    canvas_ = std::make_unique<woxPDFCanvas>(std::move(output), options, *ini_);
    text_ = std::make_unique<woxPDFTextWriter>(*this, *canvas_, *ini_);
    graphics_ = std::make_unique<woxPDFGraphicsWriter>(*this, *canvas_);
    images_ = std::make_unique<woxPDFImageWriter>(*this, *canvas_, *ini_);
    barcodes_ = std::make_unique<woxPDFBarcodeWriter>(*this, *canvas_, *text_);
    tagging_ = std::make_unique<woxPDFTagging>(*canvas_);
}

zpdf::Metadata woxPDFVisitor::statedMetadataOf(const woxDocument& document) {
    const auto stated = [&](woxDocument::InfoProperty property) {
        return orEmpty(document.getUnicodeProperty(property));
    };
    zpdf::Metadata metadata;
    metadata.title = stated(woxDocument::Title);
    metadata.author = stated(woxDocument::Author);
    metadata.subject = stated(woxDocument::Subject);
    metadata.keywords = stated(woxDocument::Keywords);
    metadata.creator = stated(woxDocument::Creator);
    return metadata;
}

// What the input says of itself stays; the settings fill in only what it leaves empty.
void woxPDFVisitor::describeFile(zpdf::Metadata& metadata) {
    const woxIni& ini = *ini_;
    const zpdf::Metadata& stated = statedMetadata_;
    const auto either = [](const std::string& own, const char* configured) {
        return own.empty() ? std::string(orEmpty(configured)) : own;
    };
    metadata.title = taggedTitle_ ? *taggedTitle_ : either(stated.title, ini.getTitle());
    metadata.author = stated.author;
    metadata.subject = either(stated.subject, ini.getSubject());
    metadata.keywords = either(stated.keywords, ini.getKeywords());
    metadata.creator = either(stated.creator, ini.getCreator());
    metadata.producer = std::string(_zpdf_getLibraryName()) + " " + _zpdf_getVersionNumber();
    metadata.created = std::time(nullptr);
}

void woxPDFVisitor::describeDocument(woxDocument& /*document*/, zpdf::Metadata& /*metadata*/) {}

namespace {

/// The outline entries of a bookmark list. A page number counts from `firstPage`; without one, or where the list
/// belongs to one page, the entry points at `firstPage` itself.
std::vector<zpdf::Bookmark> outlineOf(const woxBookMarkList& items, size_t firstPage, bool ofOnePage) {
    std::vector<zpdf::Bookmark> result;
    for (const woxPDFBookMark* entry : items) {
        const woxPDFBookMark& item = *entry;
        zpdf::Bookmark bookmark;
        bookmark.title = orEmpty(item.getName());
        bookmark.pageIndex = firstPage;
        if (!ofOnePage && item.getPageNr() > 0) bookmark.pageIndex += static_cast<size_t>(item.getPageNr() - 1);
        if (const woxBookMarkList* children = item.getSubBookMarkList()) {
            bookmark.children = outlineOf(*children, firstPage, ofOnePage);
        }
        result.push_back(std::move(bookmark));
    }
    return result;
}

/// Nests index records by their level numbers: a record goes under the last one of a lower level.
class IndexOutline {
public:
    explicit IndexOutline(size_t pageIndex) : pageIndex_(pageIndex) {}

    void add(const woxAttributeElement& record) {
        const int64_t level = std::max<int64_t>(1, record.getLevelNumber());
        while (!levels_.empty() && levels_.back() >= level) levels_.pop_back();
        std::vector<zpdf::Bookmark>* into = &roots_;
        for (size_t depth = 0; depth < levels_.size(); ++depth) into = &into->back().children;
        const std::string name = orEmpty(record.getAttributeName()), value = orEmpty(record.getAttributeValue());
        into->push_back({.title = name.empty() ? value : name + ": " + value, .pageIndex = pageIndex_, .children = {}});
        levels_.push_back(level);
    }

    std::vector<zpdf::Bookmark>& roots() { return roots_; }

private:
    size_t pageIndex_;
    std::vector<zpdf::Bookmark> roots_;
    std::vector<int64_t> levels_;  ///< Of the chain of last entries, from the top.
};

/// The page that a bookmark tag leads to, as its target names it.
std::optional<long> targetPageOf(const woxTag& tag) {
    const auto* bookmark = dynamic_cast<const de::tarn::ips::metainfo::ContentTag*>(&tag);
    if (!bookmark || bookmark->getTargetType() != de::tarn::ips::metainfo::ContentTag::TargetType::Page) {
        return std::nullopt;
    }
    const std::string_view target = orEmpty(bookmark->getTargetName());
    long page = 0;
    const auto [end, error] = std::from_chars(target.data(), target.data() + target.size(), page);
    if (error != std::errc() || end != target.data() + target.size()) return std::nullopt;
    return page;
}

}  // namespace

// The tags go level by level with a stack of their own, as an outline of the input may be deep. A tag whose page the
// file does not hold, as one of another document of a split input, gives no entry; those below it take its place.
void woxPDFVisitor::addTaggedBookmarks() {
    for (const std::shared_ptr<woxTagList>& tags : tagLists_) {
        struct Level {
            const woxTagNode* next;
            std::vector<zpdf::Bookmark>* into;
        };
        std::vector<zpdf::Bookmark> roots;
        std::vector<Level> levels = {{tags->getFirst(), &roots}};
        while (!levels.empty()) {
            Level& level = levels.back();
            const woxTagNode* node = std::exchange(level.next, level.next ? level.next->getNextNode() : nullptr);
            if (!node) {
                levels.pop_back();
                continue;
            }
            const woxTag& tag = *node->getInfo();
            std::vector<zpdf::Bookmark>* below = level.into;
            if (const std::optional<long> page = targetPageOf(tag)) {
                const auto found = taggedPages_.find({tags.get(), *page});
                if (found != taggedPages_.end()) {
                    below->push_back(
                        {.title = orEmpty(tag.getUnicodeName()), .pageIndex = found->second, .children = {}});
                    below = &below->back().children;
                }
            }
            const woxTagList* children = tag.getChildrenList();
            if (children && children->getFirst()) levels.push_back({children->getFirst(), below});
        }
        for (zpdf::Bookmark& bookmark : roots) canvas_->document().addBookmark(std::move(bookmark));
    }
    tagLists_.clear();
    taggedPages_.clear();
}

void woxPDFVisitor::keepTags(const std::shared_ptr<woxTagList>& tags) {
    if (tags && std::ranges::find(tagLists_, tags) == tagLists_.end()) tagLists_.push_back(tags);
}

void woxPDFVisitor::readBookmarks(woxDocument& document) {
    if (!ini_->isPDFBookMarkOn()) return;
    keepTags(document.getMetainfoTagList());
    const size_t firstPage = canvas_->document().pageCount();
    if (const woxBookMarkList* list = document.getBookmarkList()) {
        for (zpdf::Bookmark& bookmark : outlineOf(*list, firstPage, false)) {
            canvas_->document().addBookmark(std::move(bookmark));
        }
    }
    readDocumentIndexes(firstPage);
}

void woxPDFVisitor::readDocumentIndexes(size_t pageIndex) {
    const woxGlobalAFPIndex* index = woxGlobalDSPool::getSingleton()->getGlobalAFPIndex();
    const woxIndexEntryList* list = index ? index->getDocIndexList() : nullptr;
    if (!list) return;
    // The records of a page group join the list when the group begins, and the newest group may get more of them
    // later. So only the entries from the last one read on are looked at again; a new list starts afresh. Entries
    // are told apart by their place in the list: page groups may share a name.
    // Places count the entries that were let go of from the front of the list too.
    const uint64_t listNumber = index->getDocIndexListNumber();
    const size_t forgotten = index->getForgottenDocIndexCount();
    const size_t count = forgotten + static_cast<size_t>(list->getCount());
    if (listNumber != indexList_.listNumber || count < indexList_.entriesRead) indexList_ = {.listNumber = listNumber};
    IndexOutline outline(pageIndex);
    const size_t first = std::max({indexList_.entriesRead, forgotten + 1, size_t{1}}) - 1;
    size_t recordsOfLast = 0;
    for (size_t position = first; position < count; ++position) {
        const size_t read = position + 1 == indexList_.entriesRead ? indexList_.recordsOfLastRead : 0;
        recordsOfLast = 0;
        woxPagePageGroupIndex* entry = list->getElementAt(static_cast<int>(position - forgotten));
        if (!entry) continue;
        for (const woxAttributeElement* attribute = entry->getFirstAttributeElement(); attribute;
             attribute = entry->getNextAttributeElement()) {
            if (recordsOfLast++ >= read) outline.add(*attribute);
        }
    }
    if (count > 0) indexList_.recordsOfLastRead = recordsOfLast;
    indexList_.entriesRead = count;
    for (zpdf::Bookmark& bookmark : outline.roots()) canvas_->document().addBookmark(std::move(bookmark));
}

void woxPDFVisitor::readBookmarks(woxPage& page) {
    if (!ini_->isPDFBookMarkOn()) return;
    // The page is the next one of the file.
    const size_t pageIndex = canvas_->document().pageCount();
    if (const auto* tagged = dynamic_cast<const woxIPSPage*>(&page); tagged && tagged->getMetainfoTagList()) {
        keepTags(tagged->getMetainfoTagList());
        // The number of the page in its input, which the tags' targets name; its id counts in its document.
        taggedPages_.try_emplace({tagged->getMetainfoTagList().get(), tagged->getParseId()}, pageIndex);
    }
    readDocumentIndexes(pageIndex);
    if (const woxBookMarkList* list = page.getBookmarkList()) {
        for (zpdf::Bookmark& bookmark : outlineOf(*list, pageIndex, true)) {
            canvas_->document().addBookmark(std::move(bookmark));
        }
    }
    IndexOutline outline(pageIndex);
    for (const woxAttributeElement* record = page.getFirstIndex(); record; record = page.getNextIndex()) {
        outline.add(*record);
    }
    for (zpdf::Bookmark& bookmark : outline.roots()) canvas_->document().addBookmark(std::move(bookmark));
}

void woxPDFVisitor::initializePage(woxPage* page) {
    woxVisitor::initializePage(page);
    if (!page || !canvas_) return;
    ++currentPageNo_;
    ++documentPageNo_;
    resetPageOffset();

    woxMedia& media = page->getMedia();
    const uint16_t resolution = media.getResolution() > 0 ? media.getResolution() : kDefaultResolution;
    const auto width = static_cast<int64_t>(page->getMediumWidth() > 0 ? page->getMediumWidth() : media.getWidth());
    auto height = static_cast<int64_t>(page->getMediumHeight() > 0 ? page->getMediumHeight() : media.getHeight());
    // The rows of an image page, as those of a fax, may stand further apart than its columns.
    const auto* raster = dynamic_cast<const woxRasterPage*>(page);
    if (raster && raster->getResolutionY() > 0 && raster->getResolutionY() != resolution) {
        height = height * resolution / raster->getResolutionY();
    }
    // A page without a width or a height is no PDF page: a viewer would show it on a sheet of its own choosing.
    if (width <= 0 || height <= 0) {
        throwMessage(ErrorId::MemoryAllocation,
                     formatText("Unable to create page of %lld x %lld units", static_cast<long long>(width),
                                static_cast<long long>(height)));
    }
    pageWidth_ = width;
    pageHeight_ = height;
    pageResolution_ = resolution;

    coordinateSystem_->setResolution(resolution);
    coordinateSystem_->setIExtent(width);
    coordinateSystem_->setBExtent(height);
    setCoordinateSystemAxisOrigin();
    coordinateSystem_->setNativePos(0, static_cast<float>(height));

    canvas_->beginPage({.width = width, .height = height, .resolution = resolution, .rotation = page->getRotation2()});
    tagging_->beginPage(page);
    forgetRasterisedContent();
    pageOpen_ = true;
    readBookmarks(*page);
    for (woxComment* comment = page->getFirstComment(); comment; comment = page->getNextComment()) addComment(*comment);
    fillBackground(*page);
}

void woxPDFVisitor::fillBackground(woxPage& page) {
    const woxPage::BackgroundColor background = page.getBackgroundColor();
    if (background.space != woxColorSpace::RGB && background.space != woxColorSpace::CMYK) return;
    zpdf::Content& content = canvas_->content();
    tagging_->beginArtifact();
    content.setFillColor(canvas_->toColor(background.space, background.value));
    content.rectangle({0, 0}, canvas_->widthInPoints(), canvas_->heightInPoints());
    content.fill();
    tagging_->endMarked();
}

void woxPDFVisitor::writeWatermark() {
    if (!pageOpen_) return;
    guarded([&] {
        tagging_->beginArtifact();
        text_->writeWatermark();
        tagging_->endMarked();
    });
}

void woxPDFVisitor::finalizePage() {
    if (!std::exchange(pageOpen_, false)) return;
    guarded([&] {
        graphics_->endClip();
        tagging_->endPage();
        const bool gaveUpPdfA = canvas_->document().gaveUpPdfA();
        canvas_->endPage();
        // The file cannot be the PDF/A that was asked for, so the run does not end as if it were.
        if (!gaveUpPdfA && canvas_->document().gaveUpPdfA()) theResources().countUndrawnObject();
    });
}

// The file stays open for the next document until `cleanup`, and the driver asks `isInitialized` before that.
void woxPDFVisitor::finalizeDoc() {
    // The attributes that follow the last page of the document have no next page to take them: they mark the last.
    if (ini_->isPDFBookMarkOn() && canvas_ && canvas_->document().pageCount() > 0) {
        guarded([&] { readDocumentIndexes(canvas_->document().pageCount() - 1); });
    }
    woxVisitor::finalizeDoc();
}

void woxPDFVisitor::writeIndex(woxDocument* document) {
    if (document && canvas_) describeDocument(*document, canvas_->document().metadata());
}

void woxPDFVisitor::writeAttachments(woxDocument* document) {
    if (document && canvas_) attach(document->getAttachmentsList());
}

void woxPDFVisitor::attach(const _conf_pdfout_attachment_list* attachments) {
    using Relationship = zpdf::Attachment::Relationship;
    constexpr std::pair<const char*, Relationship> kRelationships[] = {{"source", Relationship::Source},
                                                                       {"data", Relationship::Data},
                                                                       {"alternative", Relationship::Alternative},
                                                                       {"supplement", Relationship::Supplement}};
    if (!attachments || attachments->getCount() == 0) return;
    if (!canvas_->allowsAttachments()) {
        // PDF/A-1 holds no embedded files.
        warnLineAndLog(LogFlag::General, "Warning! PDF/A-1 cannot embed files; %d attachment(s) left out",
                       attachments->getCount());
        return;
    }
    for (const _conf_pdfout_attachment& entry : *attachments) {
        const char* path = entry.getFilename();
        std::optional<woxBytes> data = woxUtils::readFile(path);
        if (!data) throwMessage(ErrorId::FileOpenFailed, orEmpty(path), std::strerror(errno));
        zpdf::Attachment attachment;
        attachment.fileName = woxUtils::getFileNameOnly(path, true).view();
        attachment.description = orEmpty(entry.getDescription());
        attachment.mimeType = orEmpty(entry.getMIMEType());
        for (const auto& [name, value] : kRelationships) {
            if (equalsIgnoringCase(entry.getRelationship(), name)) attachment.relationship = value;
        }
        struct stat status {};
        if (stat(path, &status) == 0) attachment.modified = status.st_mtime;
        attachment.data = *data;
        guarded([&] { canvas_->document().addAttachment(attachment); });
    }
}

void woxPDFVisitor::finishFile() {
    guarded([&] {
        text_->finish();
        if (ini_->isPDFBookMarkOn()) addTaggedBookmarks();
        zpdf::Metadata& metadata = canvas_->document().metadata();
        describeFile(metadata);
        canvas_->document().finish();
    });
    if (canvas_->document().gaveUpPdfA()) {
        warnLineAndLog(LogFlag::General,
                       "Warning! %s holds numbers beyond the limits of PDF/A-1: it is written as a PDF that does not "
                       "claim PDF/A",
                       destinationName());
    }
}

void woxPDFVisitor::discardFile() {
    // Destroying an unfinished document removes its file.
    tagging_.reset();
    barcodes_.reset();
    images_.reset();
    graphics_.reset();
    text_.reset();
    canvas_.reset();
    memoryBytes_.clear();
    tagLists_.clear();
    taggedPages_.clear();
}

void woxPDFVisitor::cleanup() {
    documentOpen_ = false;
    pageOpen_ = false;
    if (!canvas_) return;
    if (isExceptionProcess() || canvas_->document().pageCount() == 0) {
        discardFile();
        return;
    }
    try {
        finishFile();
    } catch (...) {
        discardFile();
        throw;
    }
    if (ini_->isMemoryOutputStream()) setOutputBuffer(memoryBytes_.data(), static_cast<long>(memoryBytes_.size()));
    discardFile();
}
