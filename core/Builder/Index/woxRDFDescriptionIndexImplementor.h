#pragma once

#include <memory>
#include <string>

#include "core/Builder/Index/woxIndexImplementor.h"
#include "deplibs/wox/common/woxNullableText.h"

struct _xmlTextWriter;

/// Renders all attributes as an RDF description, for the XMP metadata of PDF/A.
class woxRDFDescriptionIndexImplementor : public woxIndexImplementor {
public:
    using woxIndexImplementor::woxIndexImplementor;

    /// The name is not used. Without attributes, or when the XML writer fails, there is no description.
    void writeIndex(const char* outputFileName) override;
    /// A `woxRDFDescriptionIndex`.
    std::unique_ptr<woxDocumentIndex> getIndex() override;

    /// One item of the sequence.
    static void buildIndex(const char* name, const char* value, _xmlTextWriter* writer);
    /// Takes ISO 8859-1. Negative on failure.
    static int writeSimpleElement(_xmlTextWriter* writer, const char* element, const char* text);
    /// To UTF-8; no text when that fails.
    static woxNullableText convertEncoding(const char* text, const char* encoding);

protected:
    void writeDocInfo(const char*) override {}
    void writeObjectIndex(const char*, ObjectType, const woxAttributeList*, const char*) override {}
    void writeDocCloseInfo() override {}
    void writeAttrs(const woxAttributeList*) override {}

private:
    bool writeDocument(_xmlTextWriter* writer) const;

    std::string description_;
};
