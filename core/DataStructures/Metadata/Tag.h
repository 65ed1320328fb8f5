#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "core/DataStructures/Metadata/DLinkedList.h"
#include "deplibs/wox/common/woxNullableText.h"

class woxDocument;
class woxIPSPage;

namespace de::tarn::ips::metainfo {

/// A node in a tree of metadata. It owns its children; parents and root are only referred to.
///
/// A tag of level 0 also gathers the targets of its tree, by which a page finds the bookmarks that lead to it.
class Tag {
public:
    enum class TagType { Content = 0, Document = 1, Property = 2, None = 3 };
    enum class ParentType { Document = 0, Page = 1, Tag = 2, None = 3 };

    Tag() = default;
    virtual ~Tag();

    /// Answers by class, whatever `setType` stored.
    virtual TagType getType() const = 0;
    /// One line for the log.
    virtual woxNullableText toString() const;

    const char* getName() const { return name_.get(); }
    void setName(const char* name) { name_ = name; }
    /// The name as the input states it, in UTF-8, where the name above, in the text encoding of the input's reading,
    /// may lack some of its characters; that name where the input gave none.
    const char* getUnicodeName() const { return unicodeName_.orElse(getName()); }
    void setUnicodeName(const char* name) { unicodeName_ = name; }
    void setType(TagType type) { type_ = type; }
    int getLevelNr() const { return level_; }
    void setLevelNr(int level) { level_ = level; }
    Tag* getRoot() const { return root_; }
    void setRoot(Tag* root) { root_ = root; }

    ParentType getParentType() const { return parentType_; }
    void setParentType(ParentType type) { parentType_ = type; }
    // Each of these setters sets the parent type as well.
    woxDocument* getDocumentParent() const { return documentParent_; }
    void setDocumentParent(woxDocument* document);
    woxIPSPage* getPageParent() const { return pageParent_; }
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
    void indexTargetsFrom(size_t position);

    woxNullableText name_;
    woxNullableText unicodeName_;
    TagType type_ = TagType::None;
    ParentType parentType_ = ParentType::None;
    woxDocument* documentParent_ = nullptr;
    woxIPSPage* pageParent_ = nullptr;
    Tag* tagParent_ = nullptr;
    Tag* root_ = nullptr;
    int level_ = 0;
    std::unique_ptr<utils::DLinkedList<Tag>> children_;
    utils::DNode<Tag>* childCursor_ = nullptr;
    std::optional<std::string> allTargets_;
    std::unordered_set<std::string> targetNames_;  // what stands between two commas of `allTargets_`
};

}  // namespace de::tarn::ips::metainfo
