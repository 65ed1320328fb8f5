#include "core/DataStructures/Document/woxDocument.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Document/woxPage.h"
#include "core/DataStructures/Document/woxPageInfo.h"
#include "core/DataStructures/Document/woxUserData.h"
#include "core/DataStructures/Metadata/Comment.h"
#include "core/DataStructures/Metadata/PropertyTag.h"
#include "core/DataStructures/Script/woxScriptReferences.h"

namespace {

/// In the order of `woxDocument::InfoProperty`.
constexpr std::array<const char*, woxDocument::pcInfoProperty.size()> kPropertyKeys = {
    "title",   "author",  "subject",         "keywords",  "creator", "producer",  "creationdate",
    "moddate", "trapped", "documentversion", "pagecount", "tagged",  "encrypted", "optimized"};

const char* orNull(const char* text) {
    return text ? text : "null";
}

}  // namespace

woxDocument::woxDocument(const woxIni& settings) : settings_(settings) {}

woxDocument::woxDocument(const woxIni& settings, const char* name, uint8_t type) : settings_(settings) {
    setDocName(name);
    setDocType(type);
}

woxDocument::~woxDocument() {
    woxScriptReferences::leave(this);
}

void woxDocument::clear() {
    type_ = kEmptyDocType;
    name_.reset();
    deleteAllPages();
}

void woxDocument::setDocName(const char* name) {
    name_ = name;
    if (!name) warnLineAndLog(LogFlag::Detail, "Error! NULL Document Name!");
}

bool woxDocument::isValidDocType(uint8_t type) {
    return std::ranges::count(abDocTypes, type) != 0;
}

void woxDocument::setDocType(uint8_t type) {
    if (isValidDocType(type)) {
        type_ = type;
    } else {
        warnAndLogAs(LogFlag::Detail, "Warning! Invalid Document Type %c\n", "Warning! Invalid Document Type: %c",
                     type);
    }
}

void woxDocument::setId(uint32_t id) {
    id_ = id;
    if (!settings_.isSinglePageOutput()) generateOutputFilename();
}

void woxDocument::generateOutputFilename() {
    const woxIni& ini = settings_;
    const FileCreationMode mode = ini.getOPFileCreationMode();
    if (mode != FileCreationMode::DOC_INDEX && mode != FileCreationMode::DOC_COLD) return;

    const woxNullableText name = ini.buildFilename(0, id_, getPID(), getDocName());
    if (!name) return;

    const char* extension = ini.getCustomFileExtension();
    if (isNullOrEmpty(extension)) extension = ini.getDefaultOutputFormatExt();
    simpleFilename_ = name;
    outputFilename_ = std::string(name.view()) + '.' + orEmpty(extension);
}

const char* woxDocument::getPID() {
    return woxUtils::getProcessId();
}

int woxDocument::addNOP(std::unique_ptr<woxNOP> record) {
    return woxNOP::append(nops_, std::move(record), woxNOP::ParentType::Document, this);
}

int woxDocument::addComment(std::unique_ptr<woxComment> comment) {
    if (!comment) return -1;
    woxComment* added = ensureList(comments_).add(std::move(comment));
    added->setNode(comments_->getLast());
    added->setParent(this);
    return 0;
}

void woxDocument::removeComment(woxCommentNode* node) {
    commentWalk_.remove(comments_.get(), node);
}

void woxDocument::setCommentList(std::unique_ptr<woxCommentList> list) {
    commentWalk_.reset();
    comments_ = std::move(list);
}

void woxDocument::addTag(std::unique_ptr<woxTag> tag) {
    appendTag(tags_, std::move(tag));
}

void woxDocument::removeTag() {
    tagWalk_.remove(tags_.get(), tagWalk_.current());
}

void woxDocument::removeTag(const woxTag* tag) {
    tagWalk_.remove(tags_.get(), findTag(tags_.get(), tag));
}

void woxDocument::setMetainfoTagList(std::shared_ptr<woxTagList> list) {
    tagWalk_.reset();
    tags_ = std::move(list);
}

int woxDocument::addBookmark(const char* name, const char* text) {
    woxPDFBookMark::addBelow(bookmarks_, name, text, 0);
    return 0;
}

int woxDocument::addUserData(std::unique_ptr<woxUserData> record) {
    return addToOwningList(userData_, std::move(record)) ? 1 : -1;
}

woxUserData* woxDocument::getUserData(const char* id) const {
    for (woxUserData* record : elementsOf(userData_.get())) {
        if (woxUtils::areStringsEqual(record->getId(), id)) return record;
    }
    return nullptr;
}

void woxDocument::addProperty(InfoProperty property, const char* value) {
    if (!value || property >= properties_.size()) return;
    auto tag = std::make_unique<de::tarn::ips::metainfo::PropertyTag>();
    tag->setName(pcInfoProperty[property]);
    tag->setValue(value);
    properties_[property] = std::move(tag);
}

const char* woxDocument::getProperty(InfoProperty property) const {
    return property < properties_.size() && properties_[property] ? properties_[property]->getValue() : nullptr;
}

const char* woxDocument::getProperty(const char* key) const {
    for (size_t slot = 0; slot < kPropertyKeys.size(); ++slot) {
        if (woxUtils::areStringsEqual(kPropertyKeys[slot], key)) return getProperty(static_cast<InfoProperty>(slot));
    }
    return nullptr;
}

void woxDocument::setUnicodeProperty(InfoProperty property, const char* value) {
    if (value && property < unicodeProperties_.size()) unicodeProperties_[property] = value;
}

const char* woxDocument::getUnicodeProperty(InfoProperty property) const {
    return property < unicodeProperties_.size() ? unicodeProperties_[property].orElse(getProperty(property)) : nullptr;
}

void woxDocument::addAttachment(const char* filename, const char* description, const char* relationship,
                                const char* mimeType) {
    if (!filename) return;
    if (!attachments_) attachments_ = std::make_unique<_conf_pdfout_attachment_list>();
    attachments_->addAttachment(filename, description, relationship, mimeType);
    warnLineAndLog(LogFlag::General,
                   "woxDocument: addAttachment: Filename=%s Description=%s Relationship=%s MIMEType=%s", filename,
                   orNull(description), orNull(relationship), orNull(mimeType));
}
