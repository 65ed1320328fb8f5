#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/Parser/LPDParser/woxSpoolFileType.h"
#include "core/Parser/woxDocumentParser.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxNullableText.h"

class woxDocument;
class woxException;
class woxIPSLPDPage;
class woxIPSPage;
class woxPage;

/// One record of line data.
struct _woxDataLine {
    /// The bytes in `data`; for delimited records the zero byte in the delimiter's place is counted.
    int64_t length = 0;
    /// `length` + 1 bytes, the last of them zero; empty once the record has been placed.
    woxBytes data;

    bool hasData() const { return !data.empty(); }
    /// Keeps the buffer's room for the next record.
    void consume() {
        data.clear();
        length = 0;
    }
};

/// Turns a line-data spool into documents: one text object for each record, records into pages where the
/// carriage control says (`isNewPage`, supplied by a subclass for each convention), pages into documents where the
/// script's `skarvel` says. Without a script the whole input is one document.
///
/// The driver makes one for each input, in the DOC_COLD mode only, sets the input, the log and the script, calls
/// `parseFirst` once and `parseNext` until it gives null. Records are read from the shared reader `pmIOStream` in the
/// record format of the spool file type that the configuration holds, and translated through its code page unless
/// that is "ASCII".
///
/// The text of a record keeps its carriage-control and table-reference bytes and has no position: scripts place it.
class woxDataParser : public woxDocumentParser {
public:
    using RecordFormat = woxSpoolFileType::RecordFormat;

    /// The functions of a carriage-control code, as indexes of the value table.
    enum CarriageControl : int {
        kNoSpaceBefore = 0,
        kSkipToChannel1Before = 16,
        kPrintNoSpace = 28,
        kPrintThenSkipToChannel1 = 44,
    };
    static constexpr int kCarriageControlValueCount = 56;
    using CarriageControlValues = std::array<uint8_t, kCarriageControlValueCount>;

    woxDataParser();
    ~woxDataParser() override;

    std::unique_ptr<woxDocument> parseFirst(woxSkarvel* driver) override;
    std::unique_ptr<woxDocument> parseNext(woxSkarvel* driver) override;
    Type getType() const override { return Type::LineData; }
    int open() override;
    void close();

    /// Whether the record begins a new page. Called for every record read on a page but the one carried over.
    virtual bool isNewPage(_woxDataLine* line) = 0;

    /// Takes the record layout and the code page from the spool file type, and opens the input.
    void initialize();
    /// Null once the input has no bytes left.
    virtual _woxDataLine* readLine();
    /// Raises I001 at the end of the input.
    virtual std::unique_ptr<woxIPSLPDPage> parsePage();
    virtual void addLineToPage(_woxDataLine* line, woxPage* page);
    virtual void parseDocument();

    bool skipPage(long pageNumber) const { return startPageId_ > 0 && pageNumber < startPageId_; }
    /// A page of a null document is deleted.
    void addPageToDocument(std::unique_ptr<woxIPSPage> page);
    /// Asks the script what becomes of the page: a `woxPageDisposition::Result`, or -1 for no page.
    int addSFPage(woxDocument* document, std::unique_ptr<woxIPSLPDPage> page);

    woxCodePage* getCodePage() { return &codePage_; }
    const CarriageControlValues& getCarriageControlValues() const { return ccValues_; }

    int getRecordLength() const { return recordLength_; }
    void setRecordLength(int length) { recordLength_ = length; }
    RecordFormat getRecordFormat() const { return recordFormat_; }
    void setRecordFormat(RecordFormat format) { recordFormat_ = format; }
    const char* getCodePageName() const { return codePageName_.get(); }
    void setCodePageName(const char* name) { codePageName_ = name; }
    bool isASCII() const { return ascii_; }
    bool hasTRC() const { return trc_; }
    void setTRC(bool present) { trc_ = present; }
    bool hasCC() const { return cc_; }
    void setCC(bool present) { cc_ = present; }

protected:
    virtual void initCarriageControlValueArray() = 0;

    /// The byte as the code page presents it; the byte itself in an ASCII spool.
    uint8_t translated(uint8_t byte) const;

    CarriageControlValues ccValues_{};
    /// Set while one record is examined: the next record begins a new page.
    bool newPageAfterLine_ = false;

private:
    void createNewDocument();
    void loadCodePage();
    void readRecord(_woxDataLine& line);
    int64_t readDelimited(int64_t limit);
    [[noreturn]] void reportReadFailure(std::unique_ptr<woxException> failure) const;
    void fillPage(woxIPSLPDPage& page);
    std::unique_ptr<woxDocument> parse(bool first);
    void endInput(std::unique_ptr<woxException> end, bool first);

    int lineCount_ = 0;
    woxBytes recordCache_;
    int recordLength_ = 0;
    RecordFormat recordFormat_ = RecordFormat::None;
    woxCodePage codePage_;
    int documentCount_ = 0;
    std::unique_ptr<woxDocument> currentDocument_;
    std::unique_ptr<_woxDataLine> line_;
    std::unique_ptr<_woxDataLine> carriedLine_;
    std::unique_ptr<woxIPSLPDPage> pendingPage_;
    /// The end of the input, met while a page was read; raised when the next page is asked for.
    std::unique_ptr<woxException> pendingEnd_;
    bool ascii_ = false;
    bool trc_ = false;
    bool cc_ = false;
    int startPageId_ = -1;
    bool quiet_ = false;
    woxNullableText codePageName_;
};
