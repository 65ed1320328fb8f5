#pragma once

#include <cstdint>
#include <optional>

#include "core/Program/Reports/woxProcessInfo.h"
#include "deplibs/wox/common/woxNullableText.h"

/// The processing protocol of a run: its start, its inputs, a line for each document and its end.
///
/// Nothing is written before `writeHeader`, after `writeFooter`, or when the file could not be opened. A document
/// line that is begun and never completed is closed with "Error" by whatever comes next.
class woxProtocol : public woxProcessInfo {
public:
    enum class DocumentStatus { None = 0, Ok = 1, Error = 2 };

    woxProtocol() : woxProcessInfo(ProcessInfoType::Protocol) {}
    ~woxProtocol() override;

    unsigned int getDocumentId() const { return documentId_; }
    void setDocumentId(unsigned int id) { documentId_ = id; }
    void incrementDocumentId(unsigned int count) { documentId_ += count; }
    DocumentStatus getCurrentDocumentStatus() const { return status_; }
    void setCurrentDocumentStatus(DocumentStatus status) { status_ = status; }
    /// The output file of the current document.
    const char* getFQOPFileName() const { return outputFile_.get(); }
    void setFQOPFileName(const char* path) { outputFile_ = path; }
    const char* getRequestId() const { return requestId_.get(); }
    void setRequestId(const char* id) { requestId_ = id; }

    /// Opens the file in the output directory.
    void writeHeader();
    /// Begins an input file.
    void writeFileHeader();
    /// Begins a document line, with the end time stamp as its time.
    void write();
    /// Completes the document line with output file and status.
    void writeProcessStatus();
    /// A whole document line.
    void writeZULSProcessStatus(int id, int64_t time, const char* outputFile, DocumentStatus status);
    /// Closes the file.
    void writeFooter();

private:
    void beginLine(int id, int64_t time);
    void endLine(const char* outputFile, DocumentStatus status);
    void endAbandonedLine();

    unsigned int documentId_ = 0;
    DocumentStatus status_ = DocumentStatus::None;
    woxNullableText outputFile_;
    woxNullableText requestId_;
    std::optional<woxNullableText> openLineFile_;  // set while a document line is incomplete
};
