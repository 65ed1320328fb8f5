#pragma once

#include <string>
#include <utility>
#include <vector>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxNullableText.h"

/// How a line-data or mixed-mode spool is built: its carriage control, its code page and its records.
/// It is one named section of the ini file, read by `woxSpoolFileTypeParser` and kept by `woxIni`.
class woxSpoolFileType {
public:
    enum class CarriageControlType : int {
        None = 0,
        ASA = 1,
        MachineCode = 2,
        SiemensMachineCode = 3,
        ASCII = 4,
        SCS = 5,
        IBM1403 = 6,
        IBMPrinter = 7,
        S1P = 8,
        HexId = 9,  ///< the bytes of `getHexIdCC`
        SF = 10,    ///< the script is called with the structured fields
    };

    enum class RecordFormat : int {
        None = 0,
        FIXED = 1,  ///< exactly the record length
        RDW = 2,    ///< a four-byte record descriptor word in front
        VAR = 3,    ///< up to a line feed, with carriage returns blanked
        CR = 4,
        LF = 5,
        CRLF = 6,
    };

    /// Takes the items of DEF: carriage control, code page, record format[, record length][, TRC[, CC]].
    /// Throws E111 naming the first that is missing or invalid.
    void setDEFPart(const std::vector<std::string>& items);

    const char* getName() const { return name_.get(); }
    void setName(const char* name) { name_ = name; }

    CarriageControlType getType() const { return type_; }
    void setType(CarriageControlType type) { type_ = type; }
    woxByteSpan getHexIdCC() const { return hexIdCC_; }
    int getHexIdCCLength() const { return static_cast<int>(hexIdCC_.size()); }
    void setHexIdCC(woxBytes bytes) { hexIdCC_ = std::move(bytes); }
    /// Whether the records carry a carriage-control byte, and a table-reference character after it.
    bool hasCC() const { return cc_; }
    void setCC(bool present) { cc_ = present; }
    bool hasTRC() const { return trc_; }
    void setTRC(bool present) { trc_ = present; }

    /// "ASCII" means that the bytes are not translated.
    const char* getCodePageFile() const { return codePageFile_.get(); }
    void setCodePageFile(const char* name) { codePageFile_ = name; }

    RecordFormat getRecordFormat() const { return recordFormat_; }
    void setRecordFormat(RecordFormat format) { recordFormat_ = format; }
    /// The length of a fixed record, or of the longest delimited one.
    int getRecordLength() const { return recordLength_; }
    void setRecordLength(int length) { recordLength_ = length; }

    char getRecordDelimiter() const { return recordDelimiter_; }
    void setRecordDelimiter(char delimiter) { recordDelimiter_ = delimiter; }
    const char* getIndexRecordStructure() const { return indexRecordStructure_.get(); }
    void setIndexRecordStructure(const char* structure) { indexRecordStructure_ = structure; }
    const char* getPageRuleSectionName() const { return pageRuleSectionName_.get(); }
    void setPageRuleSectionName(const char* name) { pageRuleSectionName_ = name; }
    const std::vector<std::string>& getDocType() const { return docTypes_; }
    void setDocType(std::vector<std::string> types) { docTypes_ = std::move(types); }

private:
    bool setCarriageControl(const std::string& item);
    [[noreturn]] void rejectDEF(const char* parameter) const;

    woxNullableText name_;
    CarriageControlType type_ = CarriageControlType::None;
    woxBytes hexIdCC_;
    bool cc_ = false;
    bool trc_ = false;
    woxNullableText codePageFile_;
    RecordFormat recordFormat_ = RecordFormat::None;
    int recordLength_ = 512;
    char recordDelimiter_ = ',';
    woxNullableText indexRecordStructure_;
    woxNullableText pageRuleSectionName_;
    std::vector<std::string> docTypes_;
};
