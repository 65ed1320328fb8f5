#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Parser/LPDParser/woxDataParser.h"
#include "core/Parser/MMDParser/woxMMDFormatter.h"
#include "deplibs/wox/common/woxBytes.h"

class woxDocument;
class woxException;
class woxMediumMap;
class woxMMDPage;
class woxPage;
class woxResPageDef;
class woxStructuredField;

namespace wox::afp {
class CCPRepeatingGroup;
class ConditionalProcessingControl;
class DataMap;
class LineDescriptor;
}  // namespace wox::afp

/// Reads mixed-mode data: line data whose records a page definition lays out, with whole structured fields between
/// them, each in a record of its own that begins with X'5A'. Pages end where the carriage control, the line
/// descriptors or an Invoke Data Map or Invoke Medium Map say; conditional processing switches data and medium maps
/// by the content of the lines; the formatter places each line as text.
///
/// The records, the code page, the documents and the document loop are those of the line-data parser; this class
/// makes the pages. The service pool owns the one parser of an input and deletes it at the input's end, so nothing
/// here lasts beyond an input. The page definition, the data maps and the medium maps are the resource registry's. A
/// subclass supplies the carriage-control convention and its formatter.
class woxMMDDataParser : public woxDataParser {
public:
    using PageList = std::vector<std::unique_ptr<woxPage>>;

    /// Texts thrown when the parser cannot go on.
    static constexpr const char* kNoDataMap = "NULL stream or formatter or active data map at MMD parser";

    explicit woxMMDDataParser(const woxIni& settings);
    ~woxMMDDataParser() override;

    Type getType() const override { return Type::MixedMode; }

    /// 0 ASA, 1 machine code.
    virtual int getCarriageControlType() const = 0;

    /// The form-definition reader sets the first medium map of a form definition here; the presentation-text parser
    /// reads the text-suppression ids of the map in force. Borrowed from the registry.
    void setActiveMediumMap(woxMediumMap* map) { activeMediumMap_ = map; }
    woxMediumMap* getActiveMediumMap() const { return activeMediumMap_; }
    void setLogCCPShortFormDetails(bool on) { logCCPShortFormDetails_ = on; }
    bool isLogCCPShortFormDetails() const { return logCCPShortFormDetails_; }

    // ---- Conditional processing

    /// 1 a group matched, 0 none did, -1 no descriptor or data map or a descriptor of the chain missing, -2 an empty
    /// field, -3 a control that the page definition lacks. `group` is the matching group or null.
    int processCCP(woxByteSpan record, wox::afp::LineDescriptor* descriptor, wox::afp::CCPRepeatingGroup*& group);
    /// Chooses the maps of the group, and puts them in force when its timing names this call. -1 without a group.
    int doCCPAction(wox::afp::CCPRepeatingGroup* group, bool after, woxMMDPage* page);
    /// The field that a descriptor compares, from the record or from the data map's fixed text.
    std::optional<std::string> extractText(const wox::afp::DataMap* map, const wox::afp::LineDescriptor* descriptor,
                                           woxByteSpan record) const;

    /// The next record, its first byte in `firstByte`. A structured field is read by its length, whatever the
    /// delimiter. Raises I001 at the end of the input.
    _woxDataLine* readLine() override;
    void parseDocument() override;

protected:
    /// What a record turned out to hold.
    enum class ObjectKind { None, Line, Field };

    /// 1 the page ends before the record, 2 (machine codes) the record stays, 0 neither, -1 without a descriptor.
    virtual int isEndPage(_woxDataLine* line, const wox::afp::LineDescriptor* descriptor) = 0;
    virtual std::unique_ptr<woxMMDFormatter> createFormatter() = 0;

    woxMMDFormatter* getFormatter() const { return formatter_.get(); }

private:
    struct ReadObject {
        ObjectKind kind = ObjectKind::None;
        /// The base's reused record.
        _woxDataLine* line = nullptr;
        woxStructuredField* field = nullptr;
    };

    // Documents (woxMMDDataParser.cpp)
    void prepareFormatter();
    PageList applyMediumMap(std::unique_ptr<woxMMDPage> page);
    void addPageList(PageList pages);
    int addSFPageList(PageList pages);

    // Pages
    std::unique_ptr<woxMMDPage> nextPage();
    std::unique_ptr<woxMMDPage> startPage();
    void readPage(woxMMDPage& page);
    /// Readies the page and places on it the line carried over from the last one; gives the subpage that its lines
    /// are to keep.
    int preparePage(woxMMDPage& page);
    /// Whether the field ends the page.
    bool readPageField(woxStructuredField& field, woxMMDPage& page);
    /// Whether the line belongs to the next page, to which it is then carried over.
    bool readPageLine(_woxDataLine& line, woxMMDPage& page, int subpage);
    /// The descriptor of the data map in force for the next line, or null.
    wox::afp::LineDescriptor* nextLineDescriptor() const;
    bool pageHasObjects(const woxMMDPage& page) const;
    /// Raises `kNoDataMap` when there is no data map to place a line with.
    void requireDataMap() const;
    void formatLine(woxByteSpan record);
    void setPageSizeAndResolution(woxMMDPage* page, const wox::afp::DataMap* map);

    // Records and fields (woxMMDDataParserRecords.cpp)
    ReadObject readNextObject();
    bool readFieldRecord(_woxDataLine& line);
    woxStructuredField* readStructuredField(woxByteSpan record);
    [[noreturn]] void reportReadFailure(std::unique_ptr<woxException> error) const;
    int processStructuredFields(woxStructuredField* field, woxMMDPage* page);
    int processInvokeDataMap(woxStructuredField& field, woxMMDPage* page);
    int processInvokeMediumMap(woxStructuredField& field);
    int processIncludePageOverlay(woxStructuredField& field, woxMMDPage* page);
    int processIncludePageSegment(woxStructuredField& field, woxMMDPage* page);
    int processInclude(woxStructuredField& field, woxMMDPage* page, bool overlay);
    int processNoOperation(woxStructuredField& field);
    void unknownSFIId(const woxStructuredField& field) const;
    void logStructuredField(const char* id, const char* name, const char* details, const woxStructuredField& field);
    void logData(woxByteSpan data) const;
    woxResPageDef* pageDefinition();

    // Conditional processing (woxMMDDataParserConditions.cpp)
    void applyCCP(woxByteSpan record, const wox::afp::LineDescriptor* descriptor, woxMMDPage* page, int& result,
                  wox::afp::CCPRepeatingGroup*& group);
    /// The legend of the conditions' trace, before the first condition of the run that the log shows.
    void logCCPLegendOnce(const wox::afp::LineDescriptor& descriptor);
    /// The descriptor of that number in the data map in force, or null when it has none.
    wox::afp::LineDescriptor* conditionDescriptor(int link) const;
    /// The page definition's control that the descriptor names, or null.
    wox::afp::ConditionalProcessingControl* controlOf(const wox::afp::LineDescriptor& condition) const;
    /// The maps that a matching group chooses; a value outside the codes keeps the map chosen last.
    woxMediumMap* chosenMediumMap(const wox::afp::CCPRepeatingGroup& group) const;
    wox::afp::DataMap* chosenDataMap(const wox::afp::CCPRepeatingGroup& group) const;
    void putMapsInForce(bool resizesPage, woxMMDPage* page);

    woxResPageDef* pageDefinition_ = nullptr;
    std::unique_ptr<woxMMDFormatter> formatter_;
    wox::afp::DataMap* activeDataMap_ = nullptr;
    woxMediumMap* activeMediumMap_ = nullptr;
    wox::afp::DataMap* ccpDataMap_ = nullptr;
    woxMediumMap* ccpMediumMap_ = nullptr;
    std::string invokedMediumMapName_;
    uint8_t firstByte_ = 0;
    woxStructuredField* currentField_ = nullptr;
    /// Pages that begin the next document.
    PageList heldPages_;
    bool logCCPShortFormDetails_ = false;
};

class woxMMDASADataParser : public woxMMDDataParser {
public:
    explicit woxMMDASADataParser(const woxIni& settings) : woxMMDDataParser(settings) {
        initCarriageControlValueArray();
    }
    int getCarriageControlType() const override { return 0; }

protected:
    void initCarriageControlValueArray() override;
    bool isNewPage(_woxDataLine* line) override;
    int isEndPage(_woxDataLine* line, const wox::afp::LineDescriptor* descriptor) override;
    std::unique_ptr<woxMMDFormatter> createFormatter() override {
        return std::make_unique<woxMMDASAFormatter>(settings());
    }
};

class woxMMDMachineCodeDataParser : public woxMMDDataParser {
public:
    explicit woxMMDMachineCodeDataParser(const woxIni& settings) : woxMMDDataParser(settings) {
        initCarriageControlValueArray();
    }
    int getCarriageControlType() const override { return 1; }

protected:
    void initCarriageControlValueArray() override;
    bool isNewPage(_woxDataLine* line) override;
    int isEndPage(_woxDataLine* line, const wox::afp::LineDescriptor* descriptor) override;
    std::unique_ptr<woxMMDFormatter> createFormatter() override {
        return std::make_unique<woxMMDMachineCodeFormatter>(settings());
    }
};

class woxMMDSiemensMachineCodeDataParser : public woxMMDMachineCodeDataParser {
public:
    explicit woxMMDSiemensMachineCodeDataParser(const woxIni& settings) : woxMMDMachineCodeDataParser(settings) {
        initCarriageControlValueArray();
    }

protected:
    void initCarriageControlValueArray() override;
    std::unique_ptr<woxMMDFormatter> createFormatter() override {
        return std::make_unique<woxMMDSiemensMachineCodeFormatter>(settings());
    }
};

/// The parser for the spool file type that the settings have loaded, which reads them; null when none is or when
/// mixed-mode data cannot have its carriage control.
std::unique_ptr<woxMMDDataParser> createMMDDataParser(const woxIni& settings);
