#pragma once

#include <memory>

#include "core/Builder/Index/woxCSVRecord.h"
#include "core/Builder/Index/woxIndexImplementor.h"

/// Writes the configured record template, and then that template filled in once for each attribute.
class woxCSVIndexImplementor : public woxIndexImplementor {
public:
    explicit woxCSVIndexImplementor(const woxIni& settings);

    std::unique_ptr<woxDocumentIndex> getIndex() override { return nullptr; }

    const char* getIndexRecordStructure() const { return structure_.pattern().c_str(); }
    void setIndexRecordStructure(const char* text) { structure_ = woxCSVRecord(orEmpty(text)); }
    /// Sets the record being built.
    void setIndexRecordStructureDup(const char* text) { record_ = woxCSVRecord(orEmpty(text)); }

protected:
    void writeDocInfo(const char* outputFileName) override;
    void writeObjectIndex(const char* name, ObjectType type, const woxAttributeList* attributes,
                          const char* pageFileName) override;
    void writeDocCloseInfo() override {}
    void writeAttrs(const woxAttributeList* attributes) override;

    void writeHeading() { print("%s\r\n", getIndexRecordStructure()); }
    /// Starts the record being built from the template, with the names of page and page group filled in.
    woxCSVRecord& beginRecord(const char* name, ObjectType type);

private:
    woxCSVRecord structure_;
    woxCSVRecord record_;
};

/// The CSV index for one output file per page: the lines of a page describe that page's file.
class woxSPCSVIndexImplementor : public woxCSVIndexImplementor {
public:
    using woxCSVIndexImplementor::woxCSVIndexImplementor;

protected:
    void writeDocInfo(const char* outputFileName) override;
    void writeObjectIndex(const char* name, ObjectType type, const woxAttributeList* attributes,
                          const char* pageFileName) override;
};
