#include "core/DataStructures/Metadata/Tag.h"

#include <string_view>
#include <utility>

#include "core/DataStructures/Metadata/ContentTag.h"
#include "core/DataStructures/Script/woxScriptReferences.h"
#include "deplibs/wox/common/woxText.h"

namespace de::tarn::ips::metainfo {

Tag::~Tag() {
    woxScriptReferences::leave(this);
}

namespace {

constexpr char kSeparator = ',';

const char* describe(Tag::TagType type) {
    switch (type) {
    case Tag::TagType::Content: return ", Type=Content";
    case Tag::TagType::Document: return ", Type=Document";
    case Tag::TagType::Property: return ", Type=Property";
    default: return ", Type=None";
    }
}

const char* describe(Tag::ParentType type) {
    switch (type) {
    case Tag::ParentType::Document: return ", Parent=Document";
    case Tag::ParentType::Page: return ", Parent=Page";
    case Tag::ParentType::Tag: return ",Parent=Tag";
    default: return ", Parent=None";
    }
}

}  // namespace

woxNullableText Tag::toString() const {
    std::string text = formatText("Name=%s", name_.orElse("(null)")) + describe(type_) + describe(parentType_);
    text += formatText(", Level=%d", level_);
    text += formatText(", Children=%d", children_ ? children_->getCount() : 0);
    text += formatText(", Root=%s", root_ ? root_->name_.orElse("(null)") : "(null)");
    text += allTargets_ ? formatText(", AllTargets==%s", allTargets_->c_str()) : ", AllTargets=None";
    return text;
}

void Tag::setDocumentParent(woxDocument* document) {
    documentParent_ = document;
    parentType_ = ParentType::Document;
}

void Tag::setPageParent(woxIPSPage* page) {
    pageParent_ = page;
    parentType_ = ParentType::Page;
}

void Tag::setTagParent(Tag* tag) {
    tagParent_ = tag;
    parentType_ = ParentType::Tag;
}

Tag* Tag::addChild(std::unique_ptr<Tag> child) {
    if (!child) return nullptr;
    if (!children_) children_ = std::make_unique<utils::DLinkedList<Tag>>(true);
    Tag* const added = children_->add(std::move(child));

    Tag* const root = root_ ? root_ : this;
    added->setRoot(root);
    root->addChildInfo(added);
    return added;
}

Tag* Tag::getFirstChild() {
    if (!children_ || children_->isEmpty()) return nullptr;
    childCursor_ = children_->getFirst();
    return childCursor_->getInfo();
}

Tag* Tag::getNextChild() {
    if (!childCursor_) return getFirstChild();
    childCursor_ = childCursor_->getNextNode();
    return childCursor_ ? childCursor_->getInfo() : nullptr;
}

void Tag::remove() {
    if (childCursor_) children_->remove(std::exchange(childCursor_, childCursor_->getPreviousNode()));
}

void Tag::removeChild(const Tag* child) {
    for (utils::DNode<Tag>* node = children_ ? children_->getFirst() : nullptr; node; node = node->getNextNode()) {
        if (node->getInfo() != child) continue;
        if (node == childCursor_) childCursor_ = node->getPreviousNode();
        children_->remove(node);
        return;
    }
}

void Tag::addChildInfo(const Tag* tag) {
    const auto* bookmark = dynamic_cast<const ContentTag*>(tag);
    if (!bookmark || level_ != 0) return;
    const char* target = bookmark->getTargetName();
    if (isNullOrEmpty(target) || isTargetExist(target)) return;

    if (!allTargets_) allTargets_.emplace(1, kSeparator);
    const size_t lastSeparator = allTargets_->rfind(kSeparator);
    allTargets_->append(target).push_back(kSeparator);
    indexTargetsFrom(lastSeparator);
}

bool Tag::isTargetExist(const char* name) const {
    if (!allTargets_ || level_ != 0 || isNullOrEmpty(name)) return false;
    const std::string target = name;
    if (target.find(kSeparator) == std::string::npos) return targetNames_.contains(target);
    return allTargets_->find(kSeparator + target + kSeparator) != std::string::npos;
}

const char* Tag::getAllTargets() const {
    return level_ == 0 && allTargets_ ? allTargets_->c_str() : nullptr;
}

void Tag::setAllTargets(const char* text) {
    if (level_ != 0) return;
    allTargets_ = text ? std::optional<std::string>(text) : std::nullopt;
    targetNames_.clear();
    if (allTargets_) indexTargetsFrom(0);
}

void Tag::indexTargetsFrom(size_t position) {
    const std::string_view text = *allTargets_;
    for (size_t open = text.find(kSeparator, position); open != text.npos;) {
        const size_t close = text.find(kSeparator, open + 1);
        if (close != text.npos) targetNames_.emplace(text.substr(open + 1, close - open - 1));
        open = close;
    }
}

}  // namespace de::tarn::ips::metainfo
