#pragma once

#include <cstdint>

#include "core/Base/woxLinkedList.h"
#include "deplibs/wox/common/woxNullableText.h"

class woxPage;

/// What a document notes of each page it is given, whether it owns the page or not.
class woxPageInfo {
public:
    using Node = woxNode<woxPage>;

    woxPageInfo(woxPage* page, uint32_t pageId, const char* pageName)
        : pageId_(pageId), pageName_(pageName), page_(page) {}

    woxPage* getPage() const { return page_; }
    uint32_t getPageId() const { return pageId_; }
    /// The name that the page had when it was added.
    const char* getPageName() const { return pageName_.get(); }
    bool isProcessed() const { return processed_; }
    void setProcessed(bool processed) { processed_ = processed; }

    /// The page's node in the document's page list, and the one before it. Both are null for a global page.
    Node* getCurrentPageNode() const { return currentNode_; }
    void setCurrentPageNode(Node* node) { currentNode_ = node; }
    Node* getPreviousNode() const { return previousNode_; }
    void setPreviousNode(Node* node) { previousNode_ = node; }

private:
    bool processed_ = false;
    uint32_t pageId_;
    woxNullableText pageName_;
    woxPage* page_;
    Node* currentNode_ = nullptr;
    Node* previousNode_ = nullptr;
};
