#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxNullableText.h"

/// The index value of one page.
struct INDEXRECORD {
    bool duplicate = false;  ///< Gets a line of its own, even beside pages of the same value.
    woxNullableText index;
};

/// An index file that has been opened.
struct FILEHANDLE {
    woxNullableText documentType;
    woxFileHandle file;
    std::string documentIndexFile;
};

/// Writes text files beside the PDF output, with a line for each run of pages that share an index value.
///
/// It is a service of the pool, which the PDF output feeds only while it is active. Its files stay open to the end
/// of the run, so that documents with the same index file name append to one file.
class woxIndexFile {
public:
    ~woxIndexFile();

    bool isActive() const { return active_; }
    void setActive(bool active) { active_ = active; }

    int getDocumentCounter() const { return documentCounter_; }
    /// Counts one more document.
    void setDocumentCounter() { ++documentCounter_; }
    int getPageCount() const { return pageCount_; }
    void setPageCount(int count) { pageCount_ = count; }
    int getPageNumber() const { return pageNumber_; }
    void setPageNumber(int number) { pageNumber_ = number; }
    const char* getPDFFileName() const { return pdfFileName_.get(); }
    /// Drops the directory.
    void setPDFFileName(const char* path);
    const char* getFileType() const { return fileType_.get(); }
    void setFileType(const char* type) { fileType_ = type; }
    const char* getDocumentType() const { return documentType_.get(); }
    void setDocumentType(const char* type) { documentType_ = type; }

    const char* getDocumentIndexFile() const { return documentIndexFile_.get(); }
    void setDocumentIndexFile(const char* name) { documentIndexFile_ = name; }
    const char* getIndexFilePath() const { return indexFilePath_.get(); }
    /// The directory the index files are written to, ending in its separator.
    void setIndexFilePath(const char* directory);
    /// The field names of a line, separated by the record delimiter.
    const char* getIndexRecordStructure() const { return recordStructure_.get(); }
    void setIndexRecordStructure(const char* structure) { recordStructure_ = structure; }
    char getRecordDelimiter() const { return delimiter_; }
    void setRecordDelimiter(char delimiter) { delimiter_ = delimiter; }

    /// Starts the current record, on which the next five operations work; without one they do nothing.
    INDEXRECORD* newIndexRecord();
    const char* getIndex() const { return current_ ? current_->index.get() : nullptr; }
    /// Null changes nothing.
    void setIndex(const char* text);
    bool getDuplicateRecord() const { return current_ && current_->duplicate; }
    void setDuplicateRecord(bool duplicate);
    /// Appends the current record, which stays current, as that of the document's next page.
    void setIndexRecordList();
    const std::vector<std::unique_ptr<INDEXRECORD>>& getIndexRecordList() const { return records_; }
    void resetIndexRecordList();

    /// Writes the records of the current document. Raises an error when the file cannot be opened or written.
    void write();
    void writeIndexRecord(std::FILE* file, const char* index, int pageNumber) const;
    /// Turns to the file of the document index file name, and opens it the first time.
    void findFileHandle();
    void closeIndexFiles();
    const std::vector<FILEHANDLE>& getIndexFileHdlList() const { return files_; }

private:
    std::string currentPath() const;
    void writeRecords() const;
    std::string fieldValue(const char* field, const char* index, int pageNumber) const;

    bool active_ = false;
    int documentCounter_ = 0;
    int pageCount_ = 0;
    int pageNumber_ = 0;
    woxNullableText pdfFileName_;
    woxNullableText fileType_;
    woxNullableText documentType_;
    woxNullableText documentIndexFile_;
    woxNullableText indexFilePath_;
    woxNullableText recordStructure_;
    char delimiter_ = 0;

    std::vector<FILEHANDLE> files_;
    std::FILE* currentFile_ = nullptr;
    std::vector<std::unique_ptr<INDEXRECORD>> records_;
    std::unique_ptr<INDEXRECORD> unlisted_;  // the current record, until it is appended
    INDEXRECORD* current_ = nullptr;
};
