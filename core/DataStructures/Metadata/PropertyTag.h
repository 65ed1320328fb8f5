#pragma once

#include "core/DataStructures/Metadata/Tag.h"
#include "deplibs/wox/common/woxNullableText.h"

namespace de::tarn::ips::metainfo {

/// One information property of a document, such as its title or author.
class PropertyTag : public Tag {
public:
    TagType getType() const override { return TagType::Property; }
    woxNullableText toString() const override { return {}; }

    int getSeqNr() const { return sequenceNumber_; }
    void setSeqNr(int number) { sequenceNumber_ = number; }
    /// The property's name, which is not the name of the `Tag`.
    const char* getName() const { return propertyName_.get(); }
    void setName(const char* name) { propertyName_ = name; }
    const char* getValue() const { return value_.get(); }
    void setValue(const char* value) { value_ = value; }

private:
    int sequenceNumber_ = 0;
    woxNullableText propertyName_;
    woxNullableText value_;
};

}  // namespace de::tarn::ips::metainfo
