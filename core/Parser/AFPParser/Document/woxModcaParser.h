#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/Parser/AFPParser/woxAFPParser.h"
#include "core/Parser/woxDocumentParser.h"
#include "deplibs/wox/common/woxEnum.h"

class woxMediumMap;
class woxPagePageGroupIndex;
class woxResOverlay;

/// The begin and end fields that an input has shown. A begin field clears the bit of its end.
enum class FoundField : uint8_t {
    None = 0,
    BeginDocument = 0x01,
    EndDocument = 0x02,
    BeginPageGroup = 0x04,
    EndPageGroup = 0x08,
    BeginPage = 0x10,
    EndPage = 0x20,
    BeginOverlay = 0x40,
    EndOverlay = 0x80,
};
WOX_FLAG_ENUM(FoundField);

/// Turns an AFP print stream into documents, one for each call. The file-creation mode says where one ends:
///
/// - ALL, DOC, DOC_MERGE and PAGE: at End Document; for PAGE and with immediate page write, after each page too;
/// - DOC_INDEX, and DOC_COLD with "AutoSplit": after each outermost page group, and each page outside a group;
/// - DOC_COLD: where the user's script says.
///
/// A document may come without pages, as the last one of an input usually does. `getParserStatus` tells why a call
/// returned. The parser serves one input, and takes the pool's other AFP parsers along when it is deleted.
class woxModcaParser : public woxAFPParser, public woxDocumentParser {
public:
    explicit woxModcaParser(const woxIni& settings);
    ~woxModcaParser() override;

    Type getType() const override { return Type::Modca; }
    int getLevelToShift() const override { return level_; }
    void noOperation() override;

    /// Opens the input. A caller's stream stays the caller's.
    void initialize();
    std::unique_ptr<woxDocument> parseFirst(woxPageSink* driver) override;
    std::unique_ptr<woxDocument> parseNext(woxPageSink* driver) override;

    bool doesAFPDocumentIndexExist() const { return documentIndexExists_; }
    void setAFPDocumentIndexExist(bool exists) { documentIndexExists_ = exists; }
    bool isFormDefParsed() const { return formDefParsed_; }
    void setFormDefParsed(bool parsed) { formDefParsed_ = parsed; }

    // ---- The medium map in force, which the registry owns

    woxMediumMap* getActiveMediumMap() const { return activeMediumMap_; }
    void setActiveMediumMap(woxMediumMap* map);
    const char* getActiveMedMapName() const { return activeMediumMapName_.get(); }
    void setActiveMedMapName(const char* name) { activeMediumMapName_ = name; }
    /// An unknown name is stored, and leaves the map as it is.
    void activateMediumMap(const char* name);
    /// The same, unless the name is empty or that of the map in force.
    void changeMediumMap(const char* name);

    // ---- Where the input stands

    uint16_t getGCSGID() const { return gcsgid_; }
    void setGCSGID(uint16_t id) { gcsgid_ = id; }
    uint16_t getCPGID() const { return cpgid_; }
    void setCPGID(uint16_t id) { cpgid_ = id; }
    uint16_t getCCSID() const { return ccsid_; }
    void setCCSID(uint16_t id) { ccsid_ = id; }
    long getCurrentDocOffset() const { return documentOffset_; }
    void setCurrentDocOffset(long offset) { documentOffset_ = offset; }
    /// These two are of the outermost open page group. The offset counts from that of the document.
    long getCurrentPageGroupOffset() const { return pageGroupOffset_; }
    const char* getCurrentPageGroupName() const { return pageGroupName_.get(); }

    void setSFIFound(FoundField fields) { found_ |= fields; }
    void resetSFIFound(FoundField fields) { found_ &= ~fields; }
    bool isSFIFound(FoundField fields) const { return hasAny(found_, fields); }

private:
    /// A page that was read, and after it those that its medium map adds.
    using PageList = std::vector<std::unique_ptr<woxPtocaPage>>;
    enum class Reading { GoesOn, Stops };

    // One call
    void openInput();
    std::unique_ptr<woxDocument> parse();
    void readDocument();
    void recoverFrom(std::unique_ptr<woxException> exception);
    void endInput(const woxException& end);
    std::optional<ErrorId> checkSpoolBegEndSFI() const;
    void initializeDocForScript();

    // The fields between pages
    void readFields(woxStructuredField* first, const std::function<Reading(FieldId)>& handle);
    Reading readCommonField(FieldId id);
    woxStructuredField* parseTillBDT();
    void beginDocument();
    void addStreamIndexes();
    void endDocument();
    Reading finishDocument();
    /// Reports a field that does not belong here. An End Page or End Overlay here closes one whose begin is missing,
    /// and whose content is lost.
    void docUnknownId();
    /// Passes over a resource environment group, quietly.
    void skipResourceEnvironmentGroup();

    // The modes
    void parseOneDoc(woxStructuredField* first);
    /// `pageGroup`, and when the outermost group has ended, its index entries go unless something reads them later.
    void pageGroupInOneDoc(woxStructuredField* begin, const std::function<Reading()>& readPage);
    Reading addPageInOneDoc(FieldId begin);
    /// Reads from `begin`, or for null goes on, until the outermost group ends or `readPage` stops.
    void pageGroup(woxStructuredField* begin, const std::function<Reading()>& readPage);
    void addPageList(PageList pages);

    void parseIndexedDocument(woxStructuredField* first);
    void countDocument();
    bool isDocumentSkipped() const;
    void processIndexedPageGroup();
    void processIndexedPage();
    void processIndexedOverlay();
    void addIndexedPageList(PageList pages);
    void skipDocument(woxStructuredField* first);
    void skipPageGroup();

    void parseSFDocument(woxStructuredField* first);
    Reading addSFPageList(PageList pages);
    int runPageScript(woxPtocaPage& page);

    // Pages and page groups
    /// Whether the page is to be read.
    bool countPage(const char* kind);
    PageList pageParser();
    PageList overlayParser();
    woxResOverlay* readOverlay();
    void skipPage();
    void skipOverlay();
    PageList getQualifiedPages(std::unique_ptr<woxPtocaPage> page);
    void beginPageGroup();
    void endPageGroup();
    void closePageGroups();
    void invokeMediumMap();

    // Indexes
    void processTagLogicalElement();
    void processStrayTagLogicalElement();
    woxPagePageGroupIndex* findIndexFor(const woxAttributeElement& attribute) const;
    bool checkPageIndexed(woxPtocaPage& page);
    bool checkPageGroupIndexed();
    bool adoptPageGroupIndex();
    void moveDocumentNameIndexTo(woxPtocaPage& page);
    void moveDocIndexesTo(woxPtocaPage& page);
    void giveIndex(woxPtocaPage& page, std::unique_ptr<woxPagePageGroupIndex> entry);
    void clearDocIndexes();
    /// Whether anything reads the document index list after the pages of its page groups have gone to the output.
    bool readsEndedGroupIndexes() const;
    /// Whether those are only the bookmarks of a PDF, which read each entry once and in order.
    bool onlyBookmarksReadEndedGroupIndexes() const;
    /// Lets go of the entries of the page groups before the last, which the bookmarks have read.
    void forgetBookmarkedDocIndexes();

    bool moreDocuments_ = false;
    bool formDefParsed_ = false;
    bool documentIndexExists_ = false;
    bool checkoutInput_ = false;
    uint16_t gcsgid_ = 0;
    uint16_t cpgid_ = 0;
    uint16_t ccsid_ = 0;
    FoundField found_ = FoundField::None;
    /// What it would be if the input ended now, in the middle of a page or the like.
    std::optional<ErrorId> unfinished_;
    /// Whether the input has begun a page or a page-level overlay, read or skipped. Overlays of a resource group
    /// do not count: an input without pages gives no output.
    bool pageMet_ = false;

    int documentCount_ = 0;
    /// A page went to the output since the bookmarks' entries were last let go of: the bookmarks have read them.
    bool pageSinceEntriesForgotten_ = false;
    long documentOffset_ = 0;
    std::unique_ptr<woxDocument> document_;
    /// Those with which the script has asked to begin the next document.
    PageList heldOverPages_;

    int pageGroupDepth_ = 0;
    long pageGroupOffset_ = 0;
    woxNullableText pageGroupName_;
    woxNullableText activeMediumMapName_;
    woxMediumMap* activeMediumMap_ = nullptr;
    /// Where Tag Logical Elements go. Only ever an entry that the index registry holds.
    woxPagePageGroupIndex* currentIndex_ = nullptr;
};

/// The parser of the service pool.
woxModcaParser& theModcaParser();
