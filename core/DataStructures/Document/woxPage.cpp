#include "core/DataStructures/Document/woxPage.h"

#include <algorithm>
#include <string_view>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Content/woxGraphicObject.h"
#include "core/DataStructures/Document/woxRasterBlock.h"
#include "core/DataStructures/Index/woxPagePageGroupIndex.h"
#include "core/DataStructures/Metadata/Comment.h"
#include "core/DataStructures/Metadata/woxContentBlock.h"
#include "core/DataStructures/Resources/woxResNames.h"
#include "core/DataStructures/Script/woxScriptReferences.h"

namespace {

int rightAngleOr(int degrees, int fallback) {
    return isRightAngle(woxOrientation{degrees}) ? degrees : fallback;
}

int configuredThresholdLevel(const woxIni& ini) {
    if (ini.isBWSamplerDither()) return woxPage::kThresholdDither;
    if (ini.isBWSamplerThresholdAdaptive()) return woxPage::kThresholdAdaptive;
    const int limit = ini.getBWSamplerThresholdLimit();
    return limit <= woxIni::kMaxBWThreshold ? limit : 0;
}

void writeNOPs(const woxNOPList* records, woxVisitor& visitor) {
    for (woxNOP* record : elementsOf(records)) {
        if (record) visitor.writeNOP(record, true);
    }
}

}  // namespace

woxPage::woxPage(const woxIni& settings) : settings_(settings), thresholdLevel_(configuredThresholdLevel(settings)) {
    threshold_ = thresholdLevel_ != 0;
}

woxPage::~woxPage() {
    woxScriptReferences::leave(this);
}

void woxPage::deleteObjects(_obj_category category) {
    if (category == _obj_category::All || category == _obj_category::Records) deleteRecords();
    if (category == _obj_category::All || category == _obj_category::Content) {
        customObjects_.reset();
        rasterBlocks_.reset();
    }
}

void woxPage::deleteRecords() {
    setIndexList(nullptr);
    setNOPList(nullptr);
    setBeforePageNopList(nullptr);
    setCommentList(nullptr);
    bookmarks_.reset();
}

void woxPage::setRotation(int degrees) {
    rotation_ = rightAngleOr(degrees, 0);
}

void woxPage::setRotationFromSF(int degrees) {
    rotationFromSF_ = rightAngleOr(degrees, 0);
}

int woxPage::getRotation2() const {
    return rightAngleOr(rotation_, rightAngleOr(static_cast<int>(settings_.getPageRotation()), 0));
}

int woxPage::setBackgroundColor(woxColorSpace space, unsigned long value) {
    if (space != woxColorSpace::RGB && space != woxColorSpace::CMYK) return -1;
    backgroundColor_ = {space, value};
    return 0;
}

std::string woxPage::asMediumMapName(const char* name) {
    return std::string(std::string_view(orEmpty(name)).substr(0, kResNameLength));
}

template <typename AddAttribute>
int woxPage::addToOwnIndex(AddAttribute addAttribute) {
    for (woxPagePageGroupIndex* entry : elementsOf(indexes_.get())) {
        if (entry->getObjectType() == ObjectType::Page) return addAttribute(*entry);
    }
    auto entry = std::make_unique<woxPagePageGroupIndex>(getName(), ObjectType::Page);
    const int result = addAttribute(*entry);
    addIndex(std::move(entry));
    return result;
}

int woxPage::addIndex(const char* name, const char* value) {
    return addToOwnIndex([&](woxPagePageGroupIndex& entry) { return entry.addAttribute(name, value); });
}

int woxPage::addIndex(std::unique_ptr<woxAttributeElement> attribute) {
    return addToOwnIndex([&](woxPagePageGroupIndex& entry) { return entry.addAttribute(std::move(attribute), false); });
}

void woxPage::addIndex(std::unique_ptr<woxPagePageGroupIndex> entry) {
    if (entry && entry->getAttributeList()) addToOwningList(indexes_, std::move(entry));
}

void woxPage::setIndexList(std::unique_ptr<IndexList> list) {
    indexWalk_.reset();
    indexes_ = std::move(list);
}

woxAttributeElement* woxPage::getFirstIndex() {
    return firstAttributeFrom(indexWalk_.first(indexes_.get()));
}

woxAttributeElement* woxPage::getNextIndex() {
    if (const auto* node = indexWalk_.current()) {
        if (woxAttributeElement* attribute = node->getInfo()->getNextAttributeElement()) return attribute;
    }
    return firstAttributeFrom(indexWalk_.next(indexes_.get()));
}

woxAttributeElement* woxPage::firstAttributeFrom(woxPagePageGroupIndex* entry) {
    // A script may have removed all the attributes of an entry.
    for (; entry; entry = indexWalk_.next(indexes_.get())) {
        if (woxAttributeElement* attribute = entry->getFirstAttributeElement()) return attribute;
    }
    return nullptr;
}

int woxPage::addNOP(std::unique_ptr<woxNOP> record) {
    return woxNOP::append(nops_, std::move(record), woxNOP::ParentType::Page, this);
}

void woxPage::removeNOP(woxNOP::Node* previous, woxNOP::Node* node) {
    const bool atCursor = node == nopCursor_;
    if (woxNOP::remove(nops_.get(), previous, node) && atCursor) nopCursor_ = previous;
}

void woxPage::setNOPList(std::unique_ptr<woxNOPList> list) {
    restartNOPWalk();
    nops_ = std::move(list);
}

void woxPage::setBeforePageNopList(std::unique_ptr<woxNOPList> list) {
    restartNOPWalk();
    beforePageNops_ = std::move(list);
}

int woxPage::getNOPListCount() const {
    if (nops_) return nops_->getCount();
    return beforePageNops_ ? beforePageNops_->getCount() : -1;
}

void woxPage::restartNOPWalk() {
    nopCursor_ = nullptr;
    nopCursorBeforePage_ = true;
}

woxNOP* woxPage::getFirstNOP() {
    restartNOPWalk();
    return getNextNOP();
}

woxNOP* woxPage::getNextNOP() {
    const woxNOPList& records = elementsOf(nopCursorBeforePage_ ? beforePageNops_.get() : nops_.get());
    if (woxNOP::Node* next = nopCursor_ ? nopCursor_->getNextNodePtr() : records.getFirst()) {
        nopCursor_ = next;
        return next->getInfo();
    }
    if (!nopCursorBeforePage_) return nullptr;

    nopCursor_ = nullptr;
    nopCursorBeforePage_ = false;
    return getNextNOP();
}

int woxPage::addComment(std::unique_ptr<woxComment> comment) {
    if (!comment) return -1;
    woxComment* added = ensureList(comments_).add(std::move(comment));
    added->setNode(comments_->getLast());
    added->setParent(this);
    return 0;
}

void woxPage::removeComment(woxCommentNode* node) {
    commentWalk_.remove(comments_.get(), node);
}

void woxPage::setCommentList(std::unique_ptr<woxCommentList> list) {
    commentWalk_.reset();
    comments_ = std::move(list);
}

int woxPage::addBookmark(const char* name, const char* text) {
    woxPDFBookMark::addBelow(bookmarks_, name, text, static_cast<int>(id_));
    return 0;
}

void woxPage::setCustomObjectsList(std::unique_ptr<ObjectList> list) {
    customObjects_ = std::move(list);
}

void woxPage::setRasterBlocks(std::unique_ptr<RasterBlockList> list) {
    rasterBlocks_ = std::move(list);
}

int woxPage::addContentBlock(std::unique_ptr<woxContentBlock> block) {
    if (!block) return -1;
    updateTagInfoTable(addToOwningList(contentBlocks_, std::move(block)));
    return 0;
}

void woxPage::setContentBlockList(std::unique_ptr<ContentBlockList> list) {
    taggedObjects_.reset();
    contentBlocks_ = std::move(list);
}

void woxPage::updateTagInfoTable(const woxContentBlock* block) {
    if (!block) return;
    for (TaggedObject* tagged : elementsOf(block->getObjectList())) {
        if (!taggedObjects_) taggedObjects_ = std::make_unique<TaggedObjectMap>();
        if (!tagged || !tagged->object) continue;
        taggedObjects_->addEntry(tagged->uniqueObjectId, tagged);
        tagged->pageParseId = parseId_;
    }
}

void woxPage::writeLog(const char* text) const {
    logLine(LogFlag::General, "%s", orEmpty(text));
}

void woxPage::writePageStart(woxVisitor& visitor) {
    writeNOPs(beforePageNops_.get(), visitor);
    visitor.initializePage(this);
    writeNOPs(nops_.get(), visitor);
}

void woxPage::writeContentBlocks(woxVisitor& visitor) {
    for (woxContentBlock* block : elementsOf(contentBlocks_.get())) {
        if (block) block->write(&visitor);
    }
}

void woxPage::keepMemoryOutput(woxVisitor& visitor) {
    const woxIni& settings = visitor.settings();
    if (!settings.isSinglePageOutput() || !settings.isMemoryOutputStream()) return;

    // A copy, because the driver may ask the visitor for the same buffer.
    const char* output = visitor.getOutputBuffer();
    const long length = output ? std::max(visitor.getOutputBufferLength(), 0L) : 0;
    outputBuffer_.assign(output, output + length);
}
