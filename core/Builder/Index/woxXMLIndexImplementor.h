#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/Builder/Index/woxIndexImplementor.h"

/// Writes the index as an XML file in ISO 8859-1.
class woxXMLIndexImplementor : public woxIndexImplementor {
public:
    using woxIndexImplementor::woxIndexImplementor;

    std::unique_ptr<woxDocumentIndex> getIndex() override { return nullptr; }

protected:
    void writeDocInfo(const char* outputFileName) override;
    void writeObjectIndex(const char* name, ObjectType type, const woxAttributeList* attributes,
                          const char* pageFileName) override;
    void writeDocCloseInfo() override;
    void writeAttrs(const woxAttributeList* attributes) override;

    void writeProlog();
    /// Escapes the five characters that have a meaning in XML.
    static std::string normalize(std::string_view text);
};

/// The XML index for one output file per page: name and size of the file stand with each page.
class woxSPXMLIndexImplementor : public woxXMLIndexImplementor {
public:
    using woxXMLIndexImplementor::woxXMLIndexImplementor;

protected:
    void writeDocInfo(const char* outputFileName) override;
    void writeObjectIndex(const char* name, ObjectType type, const woxAttributeList* attributes,
                          const char* pageFileName) override;
};
