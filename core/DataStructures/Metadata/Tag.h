#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/DataStructures/Metadata/DLinkedList.h"
#include "deplibs/wox/common/woxNullableText.h"

class woxDocument;
class woxIPSPage;

namespace de::tarn::ips::metainfo {

/// A text owned at the cost of one pointer, null for no text: the outline of a manual is thousands of tags, and most
/// of their texts are shorter than what a string keeps in itself. It may be assigned its own `get()`.
class TagText {
public:
    TagText() = default;
    explicit TagText(const char* text) { assign(text); }

    const char* get() const { return text_.get(); }
    const char* orElse(const char* fallback) const { return text_ ? text_.get() : fallback; }
    void assign(const char* text);
    explicit operator bool() const { return text_ != nullptr; }

private:
    std::unique_ptr<char[]> text_;
};

/// A node in a tree of metadata. It owns its children; parents and root are only referred to.
///
/// A tag of level 0 also gathers the targets of its tree, by which a page finds the bookmarks that lead to it.
///
/// What only some tags hold (the document or page they belong to, the targets of a tree) is kept apart and made when
/// first set, so that a tag of a large outline holds little more than its texts and its links.
class Tag {
public:
    enum class TagType { Content = 0, Document = 1, Property = 2, None = 3 };
    enum class ParentType { Document = 0, Page = 1, Tag = 2, None = 3 };

    Tag();
    virtual ~Tag();

    /// Answers by class, whatever `setType` stored.
    virtual TagType getType() const = 0;
    /// One line for the log.
    virtual woxNullableText toString() const;

    const char* getName() const { return name_.get(); }
    void setName(const char* name);
    /// The name as the input states it, in UTF-8, where the name above, in the text encoding of the input's reading,
    /// may lack some of its characters; that name where the input gave none.
    const char* getUnicodeName() const { return unicodeIsName_ || !unicodeName_ ? getName() : unicodeName_.get(); }
    void setUnicodeName(const char* name);
    void setType(TagType type) { type_ = type; }
    int getLevelNr() const { return level_; }
    void setLevelNr(int level) { level_ = level; }
    Tag* getRoot() const { return root_; }
    void setRoot(Tag* root) { root_ = root; }

    ParentType getParentType() const { return parentType_; }
    void setParentType(ParentType type) { parentType_ = type; }
    // Each of these setters sets the parent type as well.
    woxDocument* getDocumentParent() const { return owners_ ? owners_->document : nullptr; }
    void setDocumentParent(woxDocument* document);
    woxIPSPage* getPageParent() const { return owners_ ? owners_->page : nullptr; }
    void setPageParent(woxIPSPage* page);
    Tag* getTagParent() const { return tagParent_; }
    void setTagParent(Tag* tag);

    /// Sets the child's root and tells that root its target. Level and parent are the caller's to set.
    /// Gives the child back as a borrowed pointer.
    Tag* addChild(std::unique_ptr<Tag> child);
    /// Null until the first child is added.
    const utils::DLinkedList<Tag>* getChildrenList() const { return children_.get(); }
    /// Stays true when all children have been removed.
    bool hasChildren() const { return children_ != nullptr; }
    Tag* getFirstChild();
    /// Null after the last child; the call after that starts again.
    Tag* getNextChild();
    /// Deletes the child that the walk gave last. The walk goes on with the one after it.
    void remove();
    /// Deletes this child, if it is one. A walk that stood on it goes on with the one after it.
    void removeChild(const Tag* child);

    // Targets. On a tag whose level is not 0 these do nothing and find nothing.

    /// Records the target of a bookmark.
    void addChildInfo(const Tag* tag);
    bool isTargetExist(const char* name) const;
    /// Each target once, between commas: ",3,12,".
    const char* getAllTargets() const;
    void setAllTargets(const char* text);

private:
    struct Owners {
        woxDocument* document = nullptr;
        woxIPSPage* page = nullptr;
    };
    class Targets;

    Owners& owners();

    TagText name_;
    TagText unicodeName_;
    Tag* tagParent_ = nullptr;
    Tag* root_ = nullptr;
    std::unique_ptr<utils::DLinkedList<Tag>> children_;
    utils::DNode<Tag>* childCursor_ = nullptr;
    std::unique_ptr<Owners> owners_;
    std::unique_ptr<Targets> targets_;
    TagType type_ = TagType::None;
    ParentType parentType_ = ParentType::None;
    int level_ = 0;
    bool unicodeIsName_ = false;  // the Unicode name was set to the name's text, and is not kept twice
};

}  // namespace de::tarn::ips::metainfo
