#pragma once

#include <memory>

#include "core/Base/woxLinkedList.h"
#include "deplibs/wox/common/woxNullableText.h"

class woxFieldIndex;

/// The fields that one form of a document type is indexed by.
class woxPageIndex {
public:
    using FieldList = woxLinkedList<woxFieldIndex>;

    woxPageIndex();
    ~woxPageIndex();

    const char* getFormIndex() const { return formIndex_.get(); }
    void setFormIndex(const char* text) { formIndex_ = text; }
    bool isDuplicateRecord() const { return duplicateRecord_; }
    /// Takes "TRUE" or "FALSE" in any case; anything else changes nothing.
    void setDuplicateRecord(const char* text);

    FieldList* getListOfFieldIndex() const { return fields_.get(); }
    /// Both ignore null.
    void setFieldIndexList(std::unique_ptr<FieldList> fields);
    void addToFieldIndexList(std::unique_ptr<woxFieldIndex> field);

private:
    woxNullableText formIndex_;
    bool duplicateRecord_ = false;
    std::unique_ptr<FieldList> fields_;
};
