#pragma once

#include "core/DataStructures/Streams/woxBufferStream.h"
#include "core/Program/SDK/woxDocumentReader.h"

/// Presents the documents of a check-out list as one input. Each is fetched from the document reader when the one
/// before it is used up; one that the reader does not supply is skipped with a warning. After the last byte every
/// read raises I199.
///
/// Offsets count within the current document, and `getState()` holds that document's index attributes. The stream's
/// length is unknown, so it always reports itself empty.
class woxCheckoutStream final : public woxStream {
public:
    /// The list must outlive the stream.
    explicit woxCheckoutStream(_zul_NameElement* list) : nextElement_(list) {}

    /// Moves on to the next document that the reader supplies.
    void fetchData();

    void setConsoleLog(bool on) { consoleLog_ = on; }
    bool getConsoleLog() const { return consoleLog_; }
    void setFileLog(bool on) { fileLog_ = on; }
    bool getFileLog() const { return fileLog_; }
    using woxStream::setProperty;
    void setProperty(woxPropertyName name, const char* value) override;

    Type getType() const override { return TYPE_CHECKOUT; }
    void initialize() override;
    void open() override;
    void close() override {}
    void setIf5A() override;
    void setOffset(long offset) override { woxStream::setOffset(offset > 0 ? offset : 0); }
    const char* getName() const override { return content_.getName(); }
    void setName(const char* name) override;

private:
    woxByteSpan nextWindow() override;
    bool isDocumentUsedUp() const { return getOffset() >= content_.getDataLen(); }
    void beginDocument(woxCheckedOutDocument document);
    void releaseDocument();
    void warnOfMissingDocument(const char* name) const;

    _zul_NameElement* nextElement_;
    woxCheckedOutDocument document_;
    woxBufferStream content_;  ///< Borrows the bytes of `document_`.
    bool consoleLog_ = false;
    bool fileLog_ = false;
};
