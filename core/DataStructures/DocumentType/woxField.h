#pragma once

#include "core/DataStructures/DocumentType/woxPhrase.h"
#include "deplibs/wox/common/woxNullableText.h"

/// A field of [FORMDEF]: where its data is placed, and in which font.
class woxField {
public:
    int getXCoordinate() const { return xCoordinate_; }
    void setXCoordinate(int value) { xCoordinate_ = value; }
    int getYCoordinate() const { return yCoordinate_; }
    void setYCoordinate(int value) { yCoordinate_ = value; }
    int getFieldOffset() const { return fieldOffset_; }
    void setFieldOffset(int value) { fieldOffset_ = value; }
    int getFieldLength() const { return fieldLength_; }
    void setFieldLength(int value) { fieldLength_ = value; }
    const char* getFontId() const { return fontId_.get(); }
    void setFontId(const char* text) { fontId_ = text; }
    const char* getFieldId() const { return fieldId_.get(); }
    void setFieldId(const char* text) { fieldId_ = text; }
    const char* getFieldData() const { return fieldData_.get(); }
    void setFieldData(const char* text) { fieldData_ = text; }
    bool isSuppressed() const { return suppress_; }
    void setSuppress(bool suppress) { suppress_ = suppress; }

    /// Reads field id, x, y and font id.
    void setField(const woxPhraseItems* items);

private:
    int xCoordinate_ = 0;
    int yCoordinate_ = 0;
    int fieldOffset_ = 0;
    int fieldLength_ = 0;
    woxNullableText fontId_;
    woxNullableText fieldId_;
    woxNullableText fieldData_;
    bool suppress_ = true;
};
