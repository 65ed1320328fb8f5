#include "core/DataStructures/Metadata/Tag.h"

#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>
#include <utility>

#include "core/DataStructures/Metadata/ContentTag.h"
#include "core/DataStructures/Script/woxScriptReferences.h"
#include "deplibs/wox/common/woxText.h"

namespace de::tarn::ips::metainfo {

void TagText::assign(const char* text) {
    if (!text) {
        text_.reset();
        return;
    }
    const size_t size = std::strlen(text) + 1;
    auto copy = std::make_unique_for_overwrite<char[]>(size);
    std::memcpy(copy.get(), text, size);
    text_ = std::move(copy);
}

/// The targets of a tree between commas, ",3,12,". A tree of a few targets is searched in the text; a larger one
/// also keeps where each name between two commas starts, in an open table of positions.
class Tag::Targets {
public:
    explicit Targets(std::string text) : text_(std::move(text)) { indexFrom(0); }

    const std::string& text() const { return text_; }

    /// Whether `name`, which holds no comma, stands between two commas.
    bool contains(std::string_view name) const {
        if (slots_.empty()) return searchText(name);
        for (size_t slot = firstSlot(name);; slot = nextSlot(slot)) {
            if (slots_[slot] == kEmpty) return false;
            if (nameAt(slots_[slot]) == name) return true;
        }
    }

    /// Appends `name`, which holds no comma and is not there yet.
    void add(std::string_view name) {
        const size_t lastSeparator = text_.rfind(kSeparator);
        text_.append(name).push_back(kSeparator);
        indexFrom(lastSeparator);
    }

private:
    static constexpr char kSeparator = ',';
    static constexpr uint32_t kEmpty = std::numeric_limits<uint32_t>::max();
    static constexpr size_t kSearchedNames = 16;  // up to this many names, the text is searched

    bool searchText(std::string_view name) const {
        for (size_t open = text_.find(kSeparator); open != text_.npos; open = text_.find(kSeparator, open + 1)) {
            if (text_.compare(open + 1, name.size(), name) == 0 && open + 1 + name.size() < text_.size() &&
                text_[open + 1 + name.size()] == kSeparator) {
                return true;
            }
        }
        return false;
    }

    std::string_view nameAt(uint32_t start) const {
        const std::string_view rest = std::string_view(text_).substr(start);
        return rest.substr(0, rest.find(kSeparator));
    }
    size_t firstSlot(std::string_view name) const { return std::hash<std::string_view>{}(name) & (slots_.size() - 1); }
    size_t nextSlot(size_t slot) const { return (slot + 1) & (slots_.size() - 1); }

    // Indexes, once there are enough, each name that a comma from `position` on opens and a comma closes.
    void indexFrom(size_t position) {
        if (text_.size() >= kEmpty) {
            slots_ = {};  // positions would no longer fit: the text is searched
            return;
        }
        for (size_t open = text_.find(kSeparator, position); open != text_.npos;) {
            const size_t close = text_.find(kSeparator, open + 1);
            if (close == text_.npos) break;
            ++names_;
            if (!slots_.empty()) {
                place(open + 1, close - open - 1);
            } else if (names_ > kSearchedNames) {
                rebuild(std::bit_ceil(names_ * 2));
            }
            open = close;
        }
    }

    void place(size_t start, size_t length) {
        if (names_ * 2 > slots_.size()) {
            rebuild(slots_.size() * 2);  // places every name, this one with them
            return;
        }
        const std::string_view name = std::string_view(text_).substr(start, length);
        size_t slot = firstSlot(name);
        while (slots_[slot] != kEmpty && nameAt(slots_[slot]) != name) slot = nextSlot(slot);
        slots_[slot] = static_cast<uint32_t>(start);
    }

    void rebuild(size_t slots) {
        slots_.assign(slots, kEmpty);
        for (size_t open = text_.find(kSeparator); open != text_.npos;) {
            const size_t close = text_.find(kSeparator, open + 1);
            if (close == text_.npos) break;
            const std::string_view name = std::string_view(text_).substr(open + 1, close - open - 1);
            size_t slot = firstSlot(name);
            while (slots_[slot] != kEmpty && nameAt(slots_[slot]) != name) slot = nextSlot(slot);
            slots_[slot] = static_cast<uint32_t>(open + 1);
            open = close;
        }
    }

    std::string text_;
    std::vector<uint32_t> slots_;  // where a name starts, or `kEmpty`; a power of two, at most half full
    size_t names_ = 0;             // the names between commas, each time one stands there
};

Tag::Tag() = default;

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
    text += targets_ ? formatText(", AllTargets==%s", targets_->text().c_str()) : ", AllTargets=None";
    return text;
}

void Tag::setName(const char* name) {
    // A Unicode name that reads as the name is kept apart again before the name changes.
    if (unicodeIsName_ && !(name && name_ && std::strcmp(name, name_.get()) == 0)) {
        unicodeName_ = std::exchange(name_, TagText());
        unicodeIsName_ = false;
    }
    name_.assign(name);
}

void Tag::setUnicodeName(const char* name) {
    unicodeIsName_ = name && name_ && std::strcmp(name, name_.get()) == 0;
    unicodeName_.assign(unicodeIsName_ ? nullptr : name);
}

Tag::Owners& Tag::owners() {
    if (!owners_) owners_ = std::make_unique<Owners>();
    return *owners_;
}

void Tag::setDocumentParent(woxDocument* document) {
    owners().document = document;
    parentType_ = ParentType::Document;
}

void Tag::setPageParent(woxIPSPage* page) {
    owners().page = page;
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

    if (!targets_) targets_ = std::make_unique<Targets>(std::string(1, kSeparator));
    targets_->add(target);
}

bool Tag::isTargetExist(const char* name) const {
    if (!targets_ || level_ != 0 || isNullOrEmpty(name)) return false;
    const std::string_view target = name;
    if (target.find(kSeparator) == target.npos) return targets_->contains(target);
    return targets_->text().find(std::string(1, kSeparator).append(target).append(1, kSeparator)) != std::string::npos;
}

const char* Tag::getAllTargets() const {
    return level_ == 0 && targets_ ? targets_->text().c_str() : nullptr;
}

void Tag::setAllTargets(const char* text) {
    if (level_ != 0) return;
    targets_ = text ? std::make_unique<Targets>(text) : nullptr;
}

}  // namespace de::tarn::ips::metainfo
