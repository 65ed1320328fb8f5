#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/Base/Config/woxPDFAttachments.h"
#include "core/Base/woxLinkedList.h"
#include "core/DataStructures/Document/woxListWalk.h"
#include "core/DataStructures/Document/woxMetadataLists.h"
#include "core/DataStructures/Document/woxNOP.h"
#include "core/DataStructures/Document/woxPDFBookMark.h"
#include "deplibs/wox/common/woxNullableText.h"

class woxAttributeElement;
class woxImgProcessor;
class woxIni;
class woxPage;
class woxPageInfo;
class woxPagePageGroupIndex;
class woxUserData;
class woxVisitor;

/// One document: its pages by page id, and the records that a parser or a script attached to it.
///
/// A parser makes it with the settings that it reads, which must outlive it, and fills it; the driver has it write
/// itself and then deletes it. It owns all that it holds except global pages, which are the resource registry's, and
/// its indexes, which are in `woxGlobalAFPIndex`. The tag list is shared.
///
/// A list is null until it gets its first element. Lists that are handed over must own their elements. Adders that
/// give a number give -1 for null.
class woxDocument {
public:
    enum InfoProperty : unsigned {
        Title,
        Author,
        Subject,
        Keywords,
        Creator,
        Producer,
        CreationDate,
        ModificationDate,
        Trapped,
        DocumentVersion,
        PageCount,
        Tagged,
        Encrypted,
        Optimized,
    };

    static constexpr std::array<const char*, Optimized + 1> pcInfoProperty = {
        "Title",     "Author",       "Subject",          "Keywords", "Creator",
        "Producer",  "CreationDate", "ModificationDate", "Trapped",  "DocumentVersion",
        "PageCount", "Tagged",       "Encrypted",        "Optimized"};

    /// The type of a document that is new or cleared, and the type that the parsers give theirs.
    static constexpr uint8_t kEmptyDocType = 1;
    static constexpr uint8_t kParsedDocType = 2;
    static constexpr std::array<uint8_t, 3> abDocTypes = {1, 2, 3};

    using PageList = woxLinkedList<woxPage>;
    using PageInfoList = woxLinkedList<woxPageInfo>;
    using UserDataList = woxLinkedList<woxUserData>;

    explicit woxDocument(const woxIni& settings);
    woxDocument(const woxIni& settings, const char* name, uint8_t type);
    woxDocument(const woxDocument&) = delete;
    woxDocument& operator=(const woxDocument&) = delete;
    ~woxDocument();

    // ---- Identity

    const char* getDocName() const { return name_.get(); }
    /// Null clears the name and is reported.
    void setDocName(const char* name);
    uint8_t getDocType() const { return type_; }
    /// An invalid type is reported and changes nothing.
    void setDocType(uint8_t type);
    static bool isValidDocType(uint8_t type);
    uint32_t getId() const { return id_; }
    /// Also names the output file, unless single pages are written.
    void setId(uint32_t id);
    /// Only in the modes DOC_INDEX and DOC_COLD.
    void generateOutputFilename();
    static const char* getPID();

    const char* getInputFilename() const { return inputFilename_.get(); }
    void setInputFilename(const char* name) { inputFilename_ = name; }
    const char* getSimpleResourceGroupName() const { return simpleResourceGroupName_.get(); }
    void setSimpleResourceGroupName(const char* name) { simpleResourceGroupName_ = name; }
    uint16_t getGCSGID() const { return gcsgid_; }
    void setGCSGID(uint16_t id) { gcsgid_ = id; }
    uint16_t getCPGID() const { return cpgid_; }
    void setCPGID(uint16_t id) { cpgid_ = id; }
    uint16_t getCCSID() const { return ccsid_; }
    void setCCSID(uint16_t id) { ccsid_ = id; }
    /// Whether the script has had its `initializeDoc` call.
    bool isInitialized() const { return initialized_; }
    void setInitialize(bool initialized) { initialized_ = initialized; }
    /// The raster parser's, which owns it.
    woxImgProcessor* getImgProcessor() const { return imgProcessor_; }
    void setImgProcessor(woxImgProcessor* processor) { imgProcessor_ = processor; }

    // ---- Pages. An id is given out once, even if its page is deleted.

    /// Adds a page under an id, or for 0 under the next free one. From then on the document owns a page of document
    /// scope. False, with a warning, for a taken id or an unknown scope: that page stays the caller's.
    bool addPage(woxPage* page, uint32_t id);
    /// For a page of document scope. Gives it back as a borrowed pointer, or null when it was refused and is gone.
    woxPage* addPage(std::unique_ptr<woxPage> page, uint32_t id);
    /// By page id, or else by parse id.
    woxPage* getPage(uint32_t id, bool byPageId) const;
    /// Deletes the page, unless it is a global one.
    void removePage(uint32_t id);
    void deleteAllPages();
    /// Also drops name and type.
    void clear();

    /// These two leave out the global pages. The list is in the order of adding.
    int getPageCount() const { return pages_ ? pages_->getCount() : 0; }
    PageList* getPageList() const { return pages_.get(); }
    PageInfoList* getPageInfoList() const { return pageInfos_.get(); }

    /// The pages as `write` found them, in the order of their ids; none before that.
    std::vector<woxPage*> getPlacedPages() const;
    /// The same for scripts, id by id: an id without a page gives null, just as the end does.
    woxPage* getFirstPage();
    woxPage* getNextPage();

    /// The smallest font size on the pages, in the ASCII information mode.
    int getDocumentMFWidth() const { return minFontWidth_; }
    void setDocumentMFWidth(int width) { minFontWidth_ = width; }
    int getDocumentMFHeight() const { return minFontHeight_; }
    void setDocumentMFHeight(int height) { minFontHeight_ = height; }
    void setMinFontValues(int width, int height);

    // ---- Writing. A null visitor is ignored.

    /// Binds the AFP pages, and writes every page that is not flushed, in the order of the ids.
    void write(woxVisitor* visitor);
    /// The document's NOP records go in front of the page with id 1.
    void writePage(woxVisitor* visitor, woxPage* page);
    void writeIndex(woxVisitor* visitor);
    void writeAttachments(woxVisitor* visitor);
    /// Lets `write` write every page once more.
    void clearFlushedMarks();

    /// The smallest and the largest parse id of the pages written.
    uint32_t getSpoolFromPageId() const { return spoolFromPageId_; }
    uint32_t getSpoolToPageId() const { return spoolToPageId_; }

    /// The running page number of all documents. Ids without a page count too.
    static inline uint32_t iCurPageNo = 0;
    static uint32_t getCurrentPageNr() { return iCurPageNo; }
    static void incrementCurrentPageNr() { ++iCurPageNo; }
    static void resetCurrentPageNr() { iCurPageNo = 0; }

    const char* getSimpleFilename() const { return simpleFilename_.get(); }
    void setSimpleFilename(const char* name) { simpleFilename_ = name; }
    const char* getOutputFilename() const { return outputFilename_.get(); }
    void setOutputFilename(const char* name) { outputFilename_ = name; }
    unsigned long getOutputFileSize() const { return outputFileSize_; }
    void setOutputFileSize(unsigned long size) { outputFileSize_ = size; }
    /// The output in memory. It is borrowed from the driver.
    const unsigned char* getOutputBuffer() const { return outputBuffer_; }
    void setOutputBuffer(const unsigned char* buffer) { outputBuffer_ = buffer; }
    unsigned long getOutputBufferLength() const { return outputBufferLength_; }
    void setOutputBufferLength(unsigned long length) { outputBufferLength_ = length; }

    // ---- NOP records, comments, tags and bookmarks. After a removal a walk goes on with the next element.

    int addNOP(std::unique_ptr<woxNOP> record);
    void removeNOP(woxNOP::Node* previous, woxNOP::Node* node) { woxNOP::remove(nops_.get(), previous, node); }
    woxNOPList* getNOPList() const { return nops_.get(); }
    void setNOPList(std::unique_ptr<woxNOPList> list) { nops_ = std::move(list); }

    int addComment(std::unique_ptr<woxComment> comment);
    void removeComment(woxCommentNode* node);
    woxCommentList* getCommentList() const { return comments_.get(); }
    void setCommentList(std::unique_ptr<woxCommentList> list);
    woxComment* getFirstComment() { return commentWalk_.first(comments_.get()); }
    woxComment* getNextComment() { return commentWalk_.next(comments_.get()); }

    void addTag(std::unique_ptr<woxTag> tag);
    /// Deletes the tag that the walk gave last.
    void removeTag();
    /// Deletes this tag of the list, if it is one; a walk that stood on it goes on with the one after it.
    void removeTag(const woxTag* tag);
    const std::shared_ptr<woxTagList>& getMetainfoTagList() const { return tags_; }
    void setMetainfoTagList(std::shared_ptr<woxTagList> list);
    woxTag* getFirstTag() { return tagWalk_.first(tags_.get()); }
    woxTag* getNextTag() { return tagWalk_.next(tags_.get()); }

    /// Puts the text below the top-level bookmark of that name. Both have page number 0.
    int addBookmark(const char* name, const char* text);
    woxBookMarkList* getBookmarkList() const { return bookmarks_.get(); }
    void setBookmarkList(std::unique_ptr<woxBookMarkList> list) { bookmarks_ = std::move(list); }
    /// Hands the list over.
    [[nodiscard]] std::unique_ptr<woxBookMarkList> setBookmarkListToNULL() { return std::move(bookmarks_); }

    // ---- User data and indexes

    /// Gives 1.
    int addUserData(std::unique_ptr<woxUserData> record);
    /// The first record with this id, ignoring case.
    woxUserData* getUserData(const char* id) const;
    UserDataList* getUserDataList() const { return userData_.get(); }
    woxUserData* getFirstUserData() { return userDataWalk_.first(userData_.get()); }
    woxUserData* getNextUserData() { return userDataWalk_.next(userData_.get()); }

    /// These two add to the page group named like the document. It joins the list below when the parser calls
    /// `retrieveCurrentDocIndex`.
    int addIndex(const char* name, const char* value);
    int addIndex(std::unique_ptr<woxAttributeElement> attribute);
    const woxLinkedList<woxPagePageGroupIndex>* getIndexList() const;
    /// The attributes of all entries of that list. A walk must not outlast the registry's list.
    woxAttributeElement* getFirstIndex();
    woxAttributeElement* getNextIndex();

    // ---- Properties and attachments

    /// Replaces the value. Null is ignored.
    void addProperty(InfoProperty property, const char* value);
    const char* getProperty(InfoProperty property) const;
    /// By a key such as "title" or "moddate", ignoring case.
    const char* getProperty(const char* key) const;
    /// The property as the input states it, in UTF-8, where the value above, in the text encoding of the input's
    /// reading, may lack some of its characters. Null is ignored.
    void setUnicodeProperty(InfoProperty property, const char* value);
    /// That text, or the value above where the input gave none.
    const char* getUnicodeProperty(InfoProperty property) const;
    /// The XMP metadata.
    const char* getMetaDataStream() const { return metaDataStream_.get(); }
    void setMetaDataStream(woxNullableText text) { metaDataStream_ = std::move(text); }
    /// The natural language that the input states for its text, such as "en-US"; null where it states none.
    const char* getLanguage() const { return language_.get(); }
    void setLanguage(woxNullableText language) { language_ = std::move(language); }

    /// Any value but the file name may be null.
    void addAttachment(const char* filename, const char* description, const char* relationship, const char* mimeType);
    _conf_pdfout_attachment_list* getAttachmentsList() const { return attachments_.get(); }
    void setAttachmentsList(std::unique_ptr<_conf_pdfout_attachment_list> list) { attachments_ = std::move(list); }

private:
    uint32_t nextFreePageId();
    void recordPage(woxPage& page, uint32_t id);
    void placePages();
    void writePlacedPages(woxVisitor& visitor);
    void emptyPageLists();
    woxAttributeElement* firstAttributeFrom(woxPagePageGroupIndex* entry);

    const woxIni& settings_;

    woxNullableText name_;
    uint8_t type_ = kEmptyDocType;
    uint32_t id_ = 0;
    woxNullableText inputFilename_;
    woxNullableText simpleResourceGroupName_;
    uint16_t gcsgid_ = 0;
    uint16_t cpgid_ = 0;
    uint16_t ccsid_ = 0;
    bool initialized_ = false;
    woxImgProcessor* imgProcessor_ = nullptr;

    std::unique_ptr<PageList> pages_;
    std::unique_ptr<PageInfoList> pageInfos_;
    std::unordered_set<uint32_t> usedPageIds_;
    std::unordered_map<uint32_t, woxPageInfo*> infoByPageId_;
    std::unordered_map<uint32_t, woxPage*> firstPageByParseId_;
    uint32_t highestPageId_ = 0;
    uint32_t pageCounter_ = 0;
    // A map, since a script may give a page any id at all.
    std::map<uint32_t, woxPage*> placedPages_;
    uint32_t pageCursor_ = 0;
    int minFontWidth_ = 0;
    int minFontHeight_ = 0;

    uint32_t spoolFromPageId_ = 0;
    uint32_t spoolToPageId_ = 0;
    woxNullableText simpleFilename_;
    woxNullableText outputFilename_;
    unsigned long outputFileSize_ = 0;
    const unsigned char* outputBuffer_ = nullptr;
    unsigned long outputBufferLength_ = 0;

    std::unique_ptr<woxNOPList> nops_;
    std::unique_ptr<woxCommentList> comments_;
    woxListWalk<woxCommentNode> commentWalk_;
    std::shared_ptr<woxTagList> tags_;
    woxListWalk<woxTagNode> tagWalk_;
    std::unique_ptr<woxBookMarkList> bookmarks_;
    std::unique_ptr<UserDataList> userData_;
    woxListWalk<woxNode<woxUserData>> userDataWalk_;
    woxListWalk<woxNode<woxPagePageGroupIndex>> indexWalk_;

    std::array<std::unique_ptr<de::tarn::ips::metainfo::PropertyTag>, pcInfoProperty.size()> properties_;
    std::array<woxNullableText, pcInfoProperty.size()> unicodeProperties_;
    woxNullableText metaDataStream_;
    woxNullableText language_;
    std::unique_ptr<_conf_pdfout_attachment_list> attachments_;
};
