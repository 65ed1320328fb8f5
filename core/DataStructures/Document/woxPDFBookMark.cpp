#include "core/DataStructures/Document/woxPDFBookMark.h"

#include <algorithm>
#include <utility>

#include "core/DataStructures/Document/woxListWalk.h"
#include "deplibs/wox/common/woxText.h"

void woxPDFBookMark::addSubBookMark(std::unique_ptr<woxPDFBookMark> bookmark) {
    addToOwningList(children_, std::move(bookmark));
}

void woxPDFBookMark::addSubBookMark(const char* name, int page, int level) {
    if (!name) return;

    if (level == 0 || level == 1) {
        const bool repeated =
            lastChild_ && lastChild_->page_ == page && equalsIgnoringCase(lastChild_->name_.view(), name);
        if (!repeated) appendChild(name, page, 1);
        return;
    }

    woxPDFBookMark* parent = this;
    while (level != parent->level_ + 1L && parent->lastChild_ && parent->lastChild_->level_ != level) {
        parent = parent->lastChild_;
    }
    parent->appendChild(name, page, level);
}

void woxPDFBookMark::appendChild(const char* name, int page, int level) {
    lastChild_ = addToOwningList(children_, std::make_unique<woxPDFBookMark>(name, page));
    lastChild_->level_ = level;
}

void woxPDFBookMark::addBelow(std::unique_ptr<woxBookMarkList>& list, const char* name, const char* text, int page) {
    woxBookMarkList& bookmarks = ensureList(list);
    const auto found = std::ranges::find_if(bookmarks, [&](const woxPDFBookMark* bookmark) {
        return name && bookmark->name_ && bookmark->name_.view() == name;
    });
    woxPDFBookMark* top =
        found != bookmarks.end() ? *found : bookmarks.add(std::make_unique<woxPDFBookMark>(name, page));
    top->addSubBookMark(text, page, 0);
}
