#pragma once

#include <memory>

#include "core/DataStructures/DocumentType/woxPhrase.h"
#include "deplibs/wox/common/woxNullableText.h"

/// A phrase of [INDEXFIELDS]: an index made of a field, a part of one, or a constant.
class woxFieldIndex {
public:
    const char* getFieldIndex() const { return fieldIndex_.get(); }
    void setFieldIndex(const char* text) { fieldIndex_ = text; }
    const char* getFieldId() const { return fieldId_.get(); }
    void setFieldId(const char* text) { fieldId_ = text; }
    const char* getConstantString() const { return constantString_.get(); }
    void setConstantString(const char* text) { constantString_ = text; }
    int getStartPosition() const { return startPosition_; }
    void setStartPosition(int value) { startPosition_ = value; }
    int getLength() const { return length_; }
    void setLength(int value) { length_ = value; }
    const char* getIndexData() const { return indexData_.get(); }
    void setIndexData(const char* text) { indexData_ = text; }

    /// Reads a quoted constant, a field id, or field id, start and length. The items are used up unless it fails.
    void setFieldIndex(std::unique_ptr<woxPhraseItems>&& items);
    static bool isConstantString(const char* text);

private:
    woxNullableText fieldIndex_;
    woxNullableText fieldId_;
    woxNullableText constantString_;
    int startPosition_ = 0;
    int length_ = 0;
    woxNullableText indexData_;
};
