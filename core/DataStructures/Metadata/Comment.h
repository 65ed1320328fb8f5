#pragma once

#include <string>
#include <string_view>

#include "core/DataStructures/Metadata/DLinkedList.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxNullableText.h"

class woxDocument;
class woxPage;

namespace de::tarn::ips::metainfo {

/// A free text that a script attaches to a document or page, in ASCII, in EBCDIC or in both.
///
/// The two forms share one length, that of the form set last, and clearing a form leaves it standing. So never index
/// a form by `getLength()`: read `text()` or `ebcdicBytes()`.
class Comment {
public:
    enum class ParentType { None = 0, Document = 1, Page = 2 };

    Comment() = default;
    explicit Comment(const char* text) { setValue(text); }
    Comment(const unsigned char* bytes, long length) { setEBCDICValue(bytes, length); }
    virtual ~Comment();

    // One form; null or empty clears it.
    void setValue(const char* text);
    void setEBCDICValue(const unsigned char* bytes, long length);
    // Both forms, one translated from the other; null or empty clears only the form given.
    void setValueAll(const char* text);
    void setEBCDICValueAll(const unsigned char* bytes, long length);

    /// Null when the form is not held.
    const char* getValue() const { return value_.empty() ? nullptr : value_.c_str(); }
    const unsigned char* getEBCDICValue() const { return ebcdicValue_.empty() ? nullptr : ebcdicValue_.data(); }
    long getLength() const { return length_; }
    void setLength(long length) { length_ = length; }
    /// What is held of a form, up to the length.
    std::string_view text() const { return asText(upToLength(asBytes(value_))); }
    woxByteSpan ebcdicBytes() const { return upToLength(ebcdicValue_); }

    ParentType getParentType() const { return parentType_; }
    void setParentType(ParentType type) { parentType_ = type; }
    void setParent(woxDocument* document);
    void setParent(woxPage* page);
    /// These write null when the parent is of another type.
    void getParent(woxDocument** document) const;
    void getParent(woxPage** page) const;

    /// The node that holds the comment in its owner's list.
    utils::DNode<Comment>* getNode() const { return node_; }
    void setNode(utils::DNode<Comment>* node) { node_ = node; }

    woxNullableText toString() const { return {}; }

private:
    woxByteSpan upToLength(woxByteSpan form) const;

    std::string value_;
    woxBytes ebcdicValue_;
    long length_ = 0;
    ParentType parentType_ = ParentType::None;
    woxDocument* document_ = nullptr;
    woxPage* page_ = nullptr;
    utils::DNode<Comment>* node_ = nullptr;
};

}  // namespace de::tarn::ips::metainfo
