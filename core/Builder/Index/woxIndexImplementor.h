#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/DataStructures/Index/woxAttributeElement.h"
#include "core/DataStructures/Index/woxDocumentIndex.h"
#include "core/DataStructures/Index/woxObjectType.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/common/woxPendingFile.h"

class woxDocument;
class woxIni;
class woxPagePageGroupIndex;

/// The base of the index writers. One writer describes one output file: call `addIndexes` for each document in it,
/// `writeIndex` once the file is complete, and then `getIndex`.
///
/// The writer copies what it collects, so a document may be deleted as soon as it has been added. It reads the
/// settings it is built with, which must outlive it.
class woxIndexImplementor {
public:
    explicit woxIndexImplementor(const woxIni& settings) : ini_(settings) {}
    virtual ~woxIndexImplementor() = default;

    /// Collects the index entries of a document that has been written, then those of its pages.
    void addIndexes(const woxDocument* document);
    /// Takes an entry out of the registry, found by offset or else by name, and collects it if it has attributes.
    void addIndexToList(int64_t position, const char* name, ObjectType type);

    /// Writes the index file, unless nothing was collected or the name is null. Raises an error, and leaves no file,
    /// when it cannot be created or completed.
    virtual void writeIndex(const char* outputFileName);
    /// Null for the writers of files.
    virtual std::unique_ptr<woxDocumentIndex> getIndex() = 0;

    /// The index file lies in the index path, and is named after the output file and the index format.
    void openIndexFile(const char* outputFileName);
    void closeIndexFile();
    const char* getIndexFileName() const { return indexFileName_.get(); }
    void setIndexFileName(const char* name) { indexFileName_ = name; }

protected:
    struct CollectedIndex {
        woxNullableText name;
        ObjectType type;
        std::unique_ptr<woxAttributeList> attributes;  ///< May be null.
        woxNullableText pageFileName;                  ///< Only for a page that went into a file of its own.
    };

    virtual void writeDocInfo(const char* outputFileName) = 0;
    /// Called for each entry with attributes, or else once with `ObjectType::None` and nothing more.
    virtual void writeObjectIndex(const char* name, ObjectType type, const woxAttributeList* attributes,
                                  const char* pageFileName) = 0;
    virtual void writeDocCloseInfo() = 0;
    virtual void writeAttrs(const woxAttributeList* attributes) = 0;

    const std::vector<CollectedIndex>& indexes() const { return indexes_; }
    int totalPageCount() const { return totalPageCount_; }
    /// Writes nothing while no file is open.
    [[gnu::format(printf, 2, 3)]] void print(const char* format, ...);

    /// How an output file is named in the index; empty for null.
    std::string listedName(const char* path) const;
    const char* outputFormatText() const;

    const woxIni& ini_;

private:
    void collect(const woxPagePageGroupIndex& entry, const woxNullableText& pageFileName);

    std::vector<CollectedIndex> indexes_;
    int totalPageCount_ = 0;
    woxNullableText indexFileName_;
    std::optional<woxPendingFile> file_;
};
