#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/Parser/LPDParser/woxCarriageControlTable.h"
#include "core/Parser/LPDParser/woxSpoolFileType.h"
#include "core/Parser/woxDocumentParser.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxNullableText.h"

class woxDocument;
class woxException;
class woxIni;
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
    /// Whether there is a first byte to look at.
    bool hasBytes() const { return hasData() && length > 0; }
    /// The record's bytes, without the closing zero.
    woxByteSpan bytes() const {
        return woxByteSpan(data).first(length > 0 ? std::min(static_cast<size_t>(length), data.size()) : 0);
    }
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
/// The mixed-mode parser derives from it for the records, the code page and the document loop, and makes pages of
/// its own.
///
/// A document is built until the script ends it, which the shipped script never does. Where nothing can ask for a
/// page once it is in the document (no script, or the shipped one, and no reader of the pages at the document's
/// end), each page goes to the output as it comes and leaves the document.
class woxDataParser : public woxDocumentParser {
public:
    using RecordFormat = woxSpoolFileType::RecordFormat;

    /// The settings are read as the input is, and must outlive the parser.
    explicit woxDataParser(const woxIni& settings);
    ~woxDataParser() override;

    std::unique_ptr<woxDocument> parseFirst(woxPageSink* driver) override;
    std::unique_ptr<woxDocument> parseNext(woxPageSink* driver) override;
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
    const woxCarriageControlTable& getCarriageControlValues() const { return ccValues_; }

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
    const woxIni& settings() const { return settings_; }
    virtual void initCarriageControlValueArray() = 0;

    /// Reads the next record into `line` in the record format of the spool file type. A delimited record keeps a
    /// zero byte, counted in its length, in its delimiter's place when `keepDelimiter` is set, and ends before the
    /// delimiter otherwise. No bytes, and no data, for an RDW of length 0; E001 for an RDW too short to hold itself or
    /// longer than the input left.
    void readRecord(_woxDataLine& line, bool keepDelimiter);
    /// The byte as the code page presents it; the byte itself in an ASCII spool.
    uint8_t translated(uint8_t byte) const;
    /// ASA: the first byte, as the code page presents it, skips to channel 1 before printing.
    bool isNewPageByASA(const _woxDataLine* line) const;
    /// Machine code: the first byte skips to channel 1 before printing, or that of the record before did so after
    /// printing. Looks at every record, so that each of two such records in a row ends a page.
    bool isNewPageByMachineCode(const _woxDataLine* line);
    void createNewDocument();
    int getDocumentCount() const { return documentCount_; }
    bool isQuiet() const { return quiet_; }

    woxCarriageControlTable ccValues_;
    /// Set while one record is examined: the next record begins a new page.
    bool newPageAfterLine_ = false;
    /// Records read for the current page.
    int lineCount_ = 0;
    /// The reusable record.
    std::unique_ptr<_woxDataLine> line_;
    /// A record read ahead that begins the next page.
    std::unique_ptr<_woxDataLine> carriedLine_;
    /// The end of the input, met while a page was read; raised when the next page is asked for.
    std::unique_ptr<woxException> pendingEnd_;
    std::unique_ptr<woxDocument> currentDocument_;

    /// Raises the error of an input that holds no record: E116 where an empty record descriptor ends it, else E010.
    [[noreturn]] void refuseInputWithoutRecords() const;

private:
    const woxIni& settings_;

    void loadCodePage();
    void readDelimited(_woxDataLine& line, int64_t limit, bool keepDelimiter);
    static void skipDelimiterAfterCut(woxStream& input, uint8_t delimiter, bool pairWithLF);
    [[noreturn]] void reportReadFailure(std::unique_ptr<woxException> failure) const;
    void fillPage(woxIPSLPDPage& page);
    /// An empty record descriptor that begins a page ends the input: tells of records that it leaves unread.
    void reportRecordsAfterTheEnd();
    std::unique_ptr<woxDocument> parse(bool first);
    void endInput(std::unique_ptr<woxException> end, bool first);
    /// Whether a page once written is asked for no more: by the script, an index, an SDK caller or the output.
    bool isWrittenPageUnread() const;
    /// Writes the pages added since the last call and lets go of what they hold, where `writesPagesAtOnce_`.
    void writeAddedPages();

    int recordLength_ = 0;
    RecordFormat recordFormat_ = RecordFormat::None;
    woxCodePage codePage_;
    int documentCount_ = 0;
    std::unique_ptr<woxIPSLPDPage> pendingPage_;
    bool ascii_ = false;
    bool trc_ = false;
    bool cc_ = false;
    int startPageId_ = -1;
    bool quiet_ = false;
    woxNullableText codePageName_;
    bool writesPagesAtOnce_ = false;
    /// The pages put in the current document and not yet written, in order.
    std::vector<woxPage*> addedPages_;
    /// The pages of the current document written and let go of.
    int pagesLetGo_ = 0;
    /// Where the first empty record descriptor was met.
    std::optional<int64_t> firstEmptyDescriptor_;
};
