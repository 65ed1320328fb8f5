#pragma once

#include <memory>

#include "core/Base/woxLinkedList.h"
#include "core/DataStructures/DocumentType/woxDocumentRules.h"
#include "deplibs/wox/common/woxNullableText.h"

/// A PAGE phrase of [DOCTYPE]. It carries no data.
class woxPageType {};

/// A [DOCTYPE] section: the page types of a kind of line-data document and the rules that start one. It owns both.
class woxDocumentType {
public:
    const char* getDocumentType() const { return documentType_.get(); }
    void setDocumentType(const char* text) { documentType_ = text; }
    const char* getDocumentIndexFile() const { return documentIndexFile_.get(); }
    void setDocumentIndexFile(const char* text) { documentIndexFile_ = text; }
    bool isIndexing() const { return indexing_; }
    void setIndexing(bool indexing) { indexing_ = indexing; }

    // The lists are null until something is added. Null arguments are ignored.

    woxLinkedList<woxPageType>* getListOfPageTypes() const { return pageTypes_.get(); }
    void setPageTypeList(std::unique_ptr<woxLinkedList<woxPageType>> list);
    void addToPageTypeList(std::unique_ptr<woxPageType> pageType);
    woxLinkedList<woxDocumentRules>* getListOfDocumentRules() const { return rules_.get(); }
    void setDocumentRulesList(std::unique_ptr<woxLinkedList<woxDocumentRules>> list);
    /// Creates the list even for null.
    void addToDocumentRulesList(std::unique_ptr<woxDocumentRules> rules);

private:
    woxNullableText documentType_;
    woxNullableText documentIndexFile_;
    bool indexing_ = false;
    std::unique_ptr<woxLinkedList<woxPageType>> pageTypes_;
    std::unique_ptr<woxLinkedList<woxDocumentRules>> rules_;
};
