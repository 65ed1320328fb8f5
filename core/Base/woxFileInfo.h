#pragma once

#include <memory>
#include <utility>

#include "core/Base/woxLinkedList.h"
#include "deplibs/wox/common/woxNullableText.h"

/// Expands file names, whose last component may hold '*' and '?', into the directory entries that exist.
///
/// Names match regardless of case, with or without a wildcard. Entries come unsorted and of every kind, each behind
/// the directory part of its name, or behind "./". In strict mode one name without a match leaves no files at all.
class woxFileInfo {
public:
    using NameList = woxLinkedList<char>;

    woxFileInfo() = default;
    woxFileInfo(std::unique_ptr<NameList> names, bool strict);
    /// A null or empty name gives no files.
    woxFileInfo(const char* name, bool strict);

    /// Replaces the list of names by the list of files. The constructors have called it.
    void initialize();

    /// These two move one cursor, and give null at the end.
    const char* getFirst();
    const char* getNext();

    /// The names that matched nothing, joined by ", "; null when all matched.
    const char* getMissingFiles() const { return missingFiles_.get(); }
    void setMissingFiles(const char* names) { missingFiles_ = names; }

    /// Null when there are no files.
    NameList* getInputFileList() const { return files_.get(); }
    void setInputFileList(std::unique_ptr<NameList> files) {
        files_ = std::move(files);
        cursor_ = nullptr;
    }

    woxNode<char>* getNextNode() const { return cursor_; }
    void setNextNode(woxNode<char>* node) { cursor_ = node; }
    bool isStrict() const { return strict_; }
    void setStrict(bool strict) { strict_ = strict; }

    /// The path with its file name spelt as the directory stores it; no text when it is not there.
    static woxNullableText fetchFileUponCase(const char* path);

private:
    const char* moveTo(woxNode<char>* node);

    std::unique_ptr<NameList> files_;
    woxNode<char>* cursor_ = nullptr;
    bool strict_ = false;
    woxNullableText missingFiles_;
};
