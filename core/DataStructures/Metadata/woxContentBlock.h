#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Base/woxLinkedList.h"
#include "deplibs/wox/common/woxNullableText.h"

class woxGraphicObject;
class woxPage;
class woxVisitor;

/// An object of a content block, with its tagging as it was when the object was added.
struct TaggedObject {
    int64_t tagId = -1;        ///< The marked-content id; negative for none.
    uint32_t pageParseId = 0;  ///< Set by the page that takes the block.
    uint32_t tagClassificationId = 0;
    uint64_t uniqueObjectId = 0;  ///< The key in the page's map of tagged objects.
    woxGraphicObject* object = nullptr;
};

/// One logical structure of an accessible document, put together by a script from the objects of a page.
///
/// The objects stay the page's, and must still be there when the block is written.
class woxContentBlock {
public:
    /// A script may store any other number; such a block tags nothing.
    enum class Type : int32_t { None = 0, Paragraph = 1, List = 2, Table = 3, Illustration = 4 };

    woxContentBlock() = default;
    ~woxContentBlock();

    Type getType() const { return type_; }
    void setType(Type type) { type_ = type; }
    const char* getId() const { return id_.get(); }
    void setId(const char* id) { id_ = id; }
    woxPage* getPageReference() const { return page_; }
    void setPageReference(woxPage* page) { page_ = page; }

    /// Null until the first object is added.
    woxLinkedList<TaggedObject>* getObjectList() const { return objects_.get(); }
    void setObjectList(std::unique_ptr<woxLinkedList<TaggedObject>> objects) { objects_ = std::move(objects); }
    void addObject(woxGraphicObject* object, unsigned long uniqueObjectId);
    /// Puts the recorded tag ids and classification ids back on the objects.
    void refreshTagInfo();

    // Names are compared ignoring case, and the first entry of a name counts. One without a value is as good as absent.

    void addProperty(const char* name, const char* value) { add(properties_, name, value); }
    const char* getProperty(const char* name) const { return find(properties_, name); }
    bool hasProperty(const char* name) const { return getProperty(name) != nullptr; }
    int getPropertiesCount() const { return static_cast<int>(properties_.size()); }

    void addAbbreviation(const char* name, const char* expansion) { add(abbreviations_, name, expansion); }
    const char* getExpansion(const char* name) const { return find(abbreviations_, name); }
    bool hasAbbreviation(const char* name) const { return getExpansion(name) != nullptr; }
    int getAbbreviationsCount() const { return static_cast<int>(abbreviations_.size()); }

    /// Turns the marks that the objects carry into the visitor's tag operations.
    void write(woxVisitor* visitor);

private:
    struct Entry {
        std::string name;
        woxNullableText value;
    };

    static void add(std::vector<Entry>& entries, const char* name, const char* value);
    static const char* find(const std::vector<Entry>& entries, const char* name);

    void writeParagraph(woxVisitor* visitor) const;
    void writeList(woxVisitor* visitor) const;
    void writeTable(woxVisitor* visitor) const;
    void writeIllustration(woxVisitor* visitor) const;

    Type type_ = Type::None;
    std::unique_ptr<woxLinkedList<TaggedObject>> objects_;
    std::vector<Entry> properties_;
    std::vector<Entry> abbreviations_;
    woxPage* page_ = nullptr;
    woxNullableText id_;
};
