#pragma once

#include <memory>

#include "core/Base/woxLinkedList.h"
#include "core/DataStructures/DocumentType/woxField.h"
#include "core/DataStructures/DocumentType/woxFormAttributes.h"
#include "deplibs/wox/common/woxNullableText.h"

/// A form definition: its fields and its background objects, which it owns.
class woxFormField {
public:
    const char* getFormDefName() const { return formDefName_.get(); }
    void setFormDefName(const char* text) { formDefName_ = text; }
    const char* getBGFormDefSectionName() const { return bgFormDefSectionName_.get(); }
    void setBGFormDefSectionName(const char* text) { bgFormDefSectionName_ = text; }

    // The lists are null until something is added. Null arguments are ignored.

    woxLinkedList<woxField>* getListOfFields() const { return fields_.get(); }
    void setFieldsList(std::unique_ptr<woxLinkedList<woxField>> list);
    void addToFieldsList(std::unique_ptr<woxField> field);
    woxLinkedList<woxFormAttributes>* getListOfBGFields() const { return bgFields_.get(); }
    void addToBGFieldsList(std::unique_ptr<woxFormAttributes> field);

private:
    woxNullableText formDefName_;
    woxNullableText bgFormDefSectionName_;
    std::unique_ptr<woxLinkedList<woxField>> fields_;
    std::unique_ptr<woxLinkedList<woxFormAttributes>> bgFields_;
};
