#pragma once

#include <vector>

#include "deplibs/wox/common/woxNullableText.h"

/// A file to embed in a PDF. The setters drop enclosing double quotes; null clears a text.
class _conf_pdfout_attachment {
public:
    const char* getFilename() const { return filename_.get(); }
    const char* getDescription() const { return description_.get(); }
    /// "source", "data", "alternative" or "supplement" in any case; anything else means unspecified.
    const char* getRelationship() const { return relationship_.get(); }
    const char* getMIMEType() const { return mimeType_.get(); }

    void setFilename(const char* text);
    void setDescription(const char* text);
    void setRelationship(const char* text);
    void setMIMEType(const char* text);

private:
    woxNullableText filename_;
    woxNullableText description_;
    woxNullableText relationship_;
    woxNullableText mimeType_;
};

/// The attachments of a configuration or of one document, in the order in which they were added.
class _conf_pdfout_attachment_list {
public:
    /// Gives 0, or -1 and adds nothing when there is no file name.
    int addAttachment(const char* filename, const char* description, const char* relationship, const char* mimeType);

    int getCount() const { return static_cast<int>(attachments_.size()); }
    auto begin() { return attachments_.begin(); }
    auto end() { return attachments_.end(); }
    auto begin() const { return attachments_.begin(); }
    auto end() const { return attachments_.end(); }

private:
    std::vector<_conf_pdfout_attachment> attachments_;
};
