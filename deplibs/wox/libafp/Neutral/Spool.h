#pragma once

#include <memory>

#include "deplibs/wox/libafp/General/DataStream.h"
#include "deplibs/wox/libafp/Neutral/Container.h"

namespace wox {

class Document;
class Logger;
class Page;

/// The top of the tree, bound to one output. Its `flush` both writes and drops what is ready.
///
/// Whatever a write throws reaches the caller. The output is then damaged for good: later flushes write nothing.
class Spool : public Container {
public:
    void setWriteControlFlags(WriteMode value) { mode_ = value; }
    WriteMode getWriteControlFlags() const { return mode_; }
    int attachOutputStream(std::unique_ptr<DataStream> stream);
    DataStream* getOutputStream() const { return stream_.get(); }
    void attachLogger(Logger* logger);

    /// Opens the stream.
    int initialize() override;
    /// Finishes the current document, flushes and closes the stream.
    int finalize() override;

    virtual int addDocument(Document* document);
    virtual int addPage(Page* page);

    int flush(DataStream* stream, WriteMode mode, ResumePoint* lastWritten) override;
    /// A write has failed: the output is cut.
    bool hasFailed() const { return failed_; }

protected:
    Ref<Document> currentDocument_;

private:
    WriteMode mode_ = WriteMode::Plain;
    std::unique_ptr<DataStream> stream_;
    bool failed_ = false;
};

}  // namespace wox
