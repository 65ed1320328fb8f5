#pragma once

#include "core/DataStructures/DocumentType/woxPhrase.h"
#include "deplibs/wox/common/woxNullableText.h"

/// A RULE phrase of [DOCTYPE]: the text at a place on the page that starts a new document.
class woxDocumentRules {
public:
    const char* getRuleId() const { return ruleId_.get(); }
    /// Drops enclosing double quotes.
    void setRuleId(const char* text);
    int getLineNumber() const { return lineNumber_; }
    void setLineNumber(int value) { lineNumber_ = value; }
    int getColumnNumber() const { return columnNumber_; }
    void setColumnNumber(int value) { columnNumber_ = value; }
    int getLength() const { return length_; }
    void setLength(int value) { length_ = value; }
    const char* getNewDocIdentifier() const { return newDocIdentifier_.get(); }
    /// Drops enclosing double quotes.
    void setNewDocIdentifier(const char* text);

    /// Reads line, column and identifier.
    void setDocumentRules(const woxPhraseItems* items);

private:
    woxNullableText ruleId_;
    int lineNumber_ = 0;
    int columnNumber_ = 0;
    int length_ = 0;
    woxNullableText newDocIdentifier_;
};
