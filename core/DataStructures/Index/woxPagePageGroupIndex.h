#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>

#include "core/Base/woxLinkedList.h"
#include "core/DataStructures/Index/woxAttributeElement.h"
#include "core/DataStructures/Index/woxIndexElement.h"
#include "core/DataStructures/Index/woxObjectType.h"
#include "deplibs/wox/common/woxNullableText.h"

/// An index entry: one page or page group with its attributes, which it owns.
class woxPagePageGroupIndex {
public:
    woxPagePageGroupIndex() = default;
    woxPagePageGroupIndex(const char* name, ObjectType type) : name_(name), type_(type) {}
    explicit woxPagePageGroupIndex(int64_t byteOffset) : byteOffset_(byteOffset) {}
    explicit woxPagePageGroupIndex(std::unique_ptr<woxIndexElement> element) { setIndexElement(std::move(element)); }
    woxPagePageGroupIndex(const woxPagePageGroupIndex&) = delete;
    woxPagePageGroupIndex& operator=(const woxPagePageGroupIndex&) = delete;

    woxIndexElement* getIndexElement() const { return element_.get(); }
    /// Name, type and offset come from the element, and go with the one it replaces.
    void setIndexElement(std::unique_ptr<woxIndexElement> element);
    const char* getIndexedObjectName() const { return name_.get(); }
    void setIndexedObjectName(const char* name) { name_ = name; }
    ObjectType getObjectType() const { return type_; }
    int64_t getObjectByteOffset() const { return byteOffset_; }
    void setObjectByteOffset(int64_t offset) { byteOffset_ = offset; }

    /// Null until the first attribute is added.
    const woxAttributeList* getAttributeList() const { return attributes_.get(); }
    /// 0, or -1 for null. With `unique`, an attribute that exists already is dropped.
    int addAttribute(std::unique_ptr<woxAttributeElement> attribute, bool unique);
    /// 0, or -1 for a null name.
    int addAttribute(const char* name, const char* value);
    /// Whether one with exactly this name and value is held.
    bool doesAttributeExist(const woxAttributeElement* attribute) const;

    woxAttributeElement* getFirstAttributeElement();
    /// Null after the last attribute; the call after that starts again.
    woxAttributeElement* getNextAttributeElement();
    /// Deletes an attribute, given by the two nodes that the walk left in it. The walk goes on with the next one.
    void remove(woxAttributeElement::Node* previous, woxAttributeElement::Node* node);

private:
    friend class woxAttributeElement;
    friend class woxGlobalAFPIndex;

    void forgetAttributeKeys() { attributeKeys_.reset(); }
    woxAttributeElement* moveCursor(woxAttributeElement::Node* previous, woxAttributeElement::Node* node);

    woxNullableText name_;
    ObjectType type_ = ObjectType::PageGroup;
    int64_t byteOffset_ = 0;
    std::unique_ptr<woxIndexElement> element_;
    std::unique_ptr<woxAttributeList> attributes_;
    woxAttributeElement::Node* cursor_ = nullptr;
    std::function<void()> onFirstAttribute_;
    // Built by the first search, and dropped when an attribute is changed or removed.
    mutable std::unique_ptr<std::unordered_set<std::string>> attributeKeys_;
};

using woxIndexEntryList = woxLinkedList<woxPagePageGroupIndex>;
