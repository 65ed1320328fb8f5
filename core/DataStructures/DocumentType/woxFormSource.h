#pragma once

#include "core/DataStructures/DocumentType/woxPhrase.h"
#include "deplibs/wox/common/woxNullableText.h"

/// A phrase of [FORMSOURCE]: where on the page a field finds its data, or the constant that it holds.
class woxFormSource {
public:
    const char* getFieldId() const { return fieldId_.get(); }
    void setFieldId(const char* text) { fieldId_ = text; }
    int getLineNumber() const { return lineNumber_; }
    void setLineNumber(int value) { lineNumber_ = value; }
    int getColumnNumber() const { return columnNumber_; }
    void setColumnNumber(int value) { columnNumber_ = value; }
    int getLength() const { return length_; }
    void setLength(int value) { length_ = value; }
    const char* getFieldData() const { return fieldData_.get(); }
    void setFieldData(const char* text) { fieldData_ = text; }
    int getOffset() const { return offset_; }
    /// Works the offset out from line and column.
    void setOffset(int recordLength);

    /// Reads the field id, and then a quoted constant or line, column and length.
    void setFormSource(const woxPhraseItems* items);

private:
    woxNullableText fieldId_;
    int lineNumber_ = 0;
    int columnNumber_ = 0;
    int length_ = 0;
    woxNullableText fieldData_;
    int offset_ = 0;
};
