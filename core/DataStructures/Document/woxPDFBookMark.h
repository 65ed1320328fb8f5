#pragma once

#include <memory>

#include "core/Base/woxLinkedList.h"
#include "deplibs/wox/common/woxNullableText.h"

class woxPDFBookMark;
using woxBookMarkList = woxLinkedList<woxPDFBookMark>;

/// One entry of a PDF outline. It owns the entries below it.
class woxPDFBookMark {
public:
    woxPDFBookMark() = default;
    woxPDFBookMark(const char* name, int page) : name_(name), page_(page) {}

    const char* getName() const { return name_.get(); }
    void setName(const char* name) { name_ = name; }
    int getPageNr() const { return page_; }
    void setPageNr(int page) { page_ = page; }
    int getLevelNumber() const { return level_; }
    void setLevelNumber(int level) { level_ = level; }

    /// Null until the first is added.
    woxBookMarkList* getSubBookMarkList() const { return children_.get(); }
    void addSubBookMark(std::unique_ptr<woxPDFBookMark> bookmark);
    /// Builds the tree from a flat sequence: an entry of a deeper level goes below the one added last. Level 0 counts
    /// as 1, and on that level an entry that repeats the last one is dropped.
    void addSubBookMark(const char* name, int page, int level);

    /// Puts a text below the top-level bookmark of exactly this name. List and bookmark are made if need be.
    static void addBelow(std::unique_ptr<woxBookMarkList>& list, const char* name, const char* text, int page);

private:
    void appendChild(const char* name, int page, int level);

    woxNullableText name_;
    int page_ = 0;
    int level_ = 0;
    std::unique_ptr<woxBookMarkList> children_;
    woxPDFBookMark* lastChild_ = nullptr;
};
