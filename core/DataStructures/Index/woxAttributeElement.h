#pragma once

#include <cstdint>
#include <string>

#include "core/Base/woxLinkedList.h"
#include "core/DataStructures/Index/woxObjectType.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxNullableText.h"

class woxPagePageGroupIndex;

/// One index attribute, as a Tag Logical Element (TLE) or a script gives it: a name and a value, each as ASCII text
/// and as the raw bytes of the print file.
class woxAttributeElement {
public:
    using Node = woxNode<woxAttributeElement>;

    woxAttributeElement() = default;
    explicit woxAttributeElement(const char* tleName) : tleName_(tleName) {}
    /// The copy belongs to no index entry.
    woxAttributeElement(const woxAttributeElement& other);
    /// Leaves the EBCDIC forms and the place in an index entry as they are.
    woxAttributeElement& operator=(const woxAttributeElement& other);
    ~woxAttributeElement();

    const char* getTLEName() const { return tleName_.get(); }
    void setTLEName(const char* name) { tleName_ = name; }
    const char* getAttributeName() const { return name_.get(); }
    void setAttributeName(const char* name);
    const char* getAttributeValue() const { return value_.get(); }
    void setAttributeValue(const char* value);
    /// Its own, or else that of its parent.
    const char* getIndexedObjectName() const;
    void setIndexedObjectName(const char* name) { indexedObjectName_ = name; }
    ObjectType getIndexedObjectType() const { return indexedObjectType_; }
    void setIndexedObjectType(ObjectType type) { indexedObjectType_ = type; }
    int64_t getSequenceNumber() const { return sequenceNumber_; }
    void setSequenceNumber(int64_t number) { sequenceNumber_ = number; }
    int64_t getLevelNumber() const { return levelNumber_; }
    void setLevelNumber(int64_t number) { levelNumber_ = number; }

    // The EBCDIC forms may hold zero bytes. An empty one is not held: its getter gives null.

    void setEBCDICName(const char* bytes, long length);
    void setEBCDICName(woxByteSpan bytes) { ebcdicName_ = asText(bytes); }
    const char* getEBCDICName() const { return ebcdicName_.empty() ? nullptr : ebcdicName_.data(); }
    long getNameLength() const { return static_cast<long>(ebcdicName_.size()); }
    woxByteSpan ebcdicName() const { return asBytes(ebcdicName_); }

    void setEBCDICValue(const char* bytes, long length);
    void setEBCDICValue(woxByteSpan bytes) { ebcdicValue_ = asText(bytes); }
    const char* getEBCDICValue() const { return ebcdicValue_.empty() ? nullptr : ebcdicValue_.data(); }
    long getValueLength() const { return static_cast<long>(ebcdicValue_.size()); }
    woxByteSpan ebcdicValue() const { return asBytes(ebcdicValue_); }

    /// The entry that owns the attribute.
    woxPagePageGroupIndex* getParent() const { return parent_; }
    void setParent(woxPagePageGroupIndex* parent) { parent_ = parent; }
    /// What the parent's `remove` needs. Null until the parent's walk has given this attribute.
    Node* getCurrentNode() const { return currentNode_; }
    void setCurrentNode(Node* node) { currentNode_ = node; }
    Node* getPreviousNode() const { return previousNode_; }
    void setPreviousNode(Node* node) { previousNode_ = node; }

private:
    woxNullableText tleName_;
    woxNullableText name_;
    woxNullableText value_;
    woxNullableText indexedObjectName_;
    int64_t sequenceNumber_ = 0;
    int64_t levelNumber_ = 0;
    ObjectType indexedObjectType_ = ObjectType::PageGroup;
    std::string ebcdicName_;
    std::string ebcdicValue_;
    woxPagePageGroupIndex* parent_ = nullptr;
    Node* currentNode_ = nullptr;
    Node* previousNode_ = nullptr;
};

using woxAttributeList = woxLinkedList<woxAttributeElement>;
