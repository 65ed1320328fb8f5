#pragma once

#include <cstdint>
#include <memory>

#include "core/Base/woxLinkedList.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxNullableText.h"

class woxNOP;
using woxNOPList = woxLinkedList<woxNOP>;

/// A No Operation record of the input or of a script, as text and as the bytes of the print file.
///
/// The length is stated apart from both forms and may fit neither. So never index by it: read `ebcdicBytes()`.
class woxNOP {
public:
    using Node = woxNode<woxNOP>;
    enum class ParentType : uint8_t { None = 0, Document = 1, Page = 2, Global = 3 };

    woxNOP() = default;
    explicit woxNOP(const char* text);
    woxNOP(const woxNOP&) = default;
    woxNOP(woxNOP&&) = default;
    woxNOP& operator=(const woxNOP&) = default;
    woxNOP& operator=(woxNOP&&) = default;
    ~woxNOP();

    const char* getValue() const { return value_.get(); }
    /// Leaves the length as it is.
    void setValue(const char* text) { value_ = text; }
    long getLength() const { return length_; }
    void setLength(long length) { length_ = length; }

    /// Null when no bytes are held.
    const char* getEBCDICValue() const { return ebcdicValue_.empty() ? nullptr : asText(ebcdicValue_).data(); }
    /// What is held, up to the length.
    woxByteSpan ebcdicBytes() const;
    /// Sets the length too, unless there are no bytes.
    void setEBCDICValue(woxBytes bytes);

    ParentType getParentType() const { return parentType_; }
    void setParentType(ParentType type) { parentType_ = type; }
    /// A `woxDocument`, `woxPage` or `woxGlobalNOP`, as the parent type says.
    void* getParent() const { return parent_; }
    void setParent(void* parent) { parent_ = parent; }
    /// What the parent's `removeNOP` needs.
    Node* getCurrentNode() const { return currentNode_; }
    void setCurrentNode(Node* node) { currentNode_ = node; }
    Node* getPreviousNode() const { return previousNode_; }
    void setPreviousNode(Node* node) { previousNode_ = node; }

    // For the holders of records

    /// Appends a record to a list, which is made if need be, and tells the record its place. 0, or -1 for null.
    static int append(std::unique_ptr<woxNOPList>& list, std::unique_ptr<woxNOP> record, ParentType parentType,
                      void* parent);
    /// Deletes the record of a node. False, and nothing happens, unless the node follows `previous` in this list.
    static bool remove(woxNOPList* list, Node* previous, Node* node);

private:
    woxNullableText value_;
    long length_ = 0;
    woxBytes ebcdicValue_;
    ParentType parentType_ = ParentType::None;
    void* parent_ = nullptr;
    Node* currentNode_ = nullptr;
    Node* previousNode_ = nullptr;
};
