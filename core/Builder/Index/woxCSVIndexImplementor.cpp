#include "core/Builder/Index/woxCSVIndexImplementor.h"

#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"

woxCSVIndexImplementor::woxCSVIndexImplementor(const woxIni& settings) : woxIndexImplementor(settings) {
    setIndexRecordStructure(settings.getIndexRecordStructure());
}

void woxCSVIndexImplementor::writeDocInfo(const char* outputFileName) {
    if (!outputFileName) return;
    writeHeading();
    structure_.set(woxCSVRecord::kFileName, listedName(outputFileName));
    structure_.set(woxCSVRecord::kPageCount, std::to_string(totalPageCount()));
    structure_.set(woxCSVRecord::kFileType, outputFormatText());
    structure_.set(woxCSVRecord::kFileSize, std::to_string(woxUtils::getFileSize(outputFileName)));
}

woxCSVRecord& woxCSVIndexImplementor::beginRecord(const char* name, ObjectType type) {
    record_ = structure_;
    record_.set(woxCSVRecord::kPageName, type == ObjectType::Page ? orEmpty(name) : "");
    record_.set(woxCSVRecord::kPageGroupName, type == ObjectType::PageGroup ? orEmpty(name) : "");
    return record_;
}

void woxCSVIndexImplementor::writeObjectIndex(const char* name, ObjectType type, const woxAttributeList* attributes,
                                              const char* /*pageFileName*/) {
    beginRecord(name, type);
    writeAttrs(attributes);
}

void woxCSVIndexImplementor::writeAttrs(const woxAttributeList* attributes) {
    const auto writeLine = [this](std::string index) {
        record_.set(woxCSVRecord::kIndex, std::move(index));
        print("%s\r\n", record_.text().c_str());
    };

    if (!attributes) return writeLine("");
    for (const woxAttributeElement* attribute : *attributes) {
        writeLine(formatText("%s=%s", orEmpty(attribute->getAttributeName()), orEmpty(attribute->getAttributeValue())));
    }
}

void woxSPCSVIndexImplementor::writeDocInfo(const char* outputFileName) {
    if (outputFileName) writeHeading();
}

void woxSPCSVIndexImplementor::writeObjectIndex(const char* name, ObjectType type, const woxAttributeList* attributes,
                                                const char* pageFileName) {
    woxCSVRecord& record = beginRecord(name, type);
    if (type == ObjectType::Page) {
        if (pageFileName) record.set(woxCSVRecord::kFileName, listedName(pageFileName));
        record.set(woxCSVRecord::kPageCount, "1");
        record.set(woxCSVRecord::kFileType, outputFormatText());
        record.set(woxCSVRecord::kFileSize, std::to_string(woxUtils::getFileSize(pageFileName)));
    } else if (type == ObjectType::PageGroup) {
        record.set(woxCSVRecord::kFileName, "");
        record.set(woxCSVRecord::kPageCount, std::to_string(totalPageCount()));
        record.set(woxCSVRecord::kFileType, "");
        record.set(woxCSVRecord::kFileSize, "0");
    }
    writeAttrs(attributes);
}
