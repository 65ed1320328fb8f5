#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/Base/Config/woxRotation.h"
#include "core/Base/woxColorSpace.h"
#include "core/Base/woxLinkedList.h"
#include "core/DataStructures/Document/TaggedObjectMap.h"
#include "core/DataStructures/Document/woxListWalk.h"
#include "core/DataStructures/Document/woxMetadataLists.h"
#include "core/DataStructures/Document/woxNOP.h"
#include "core/DataStructures/Document/woxObjectCategory.h"
#include "core/DataStructures/Document/woxPDFBookMark.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxNullableText.h"

class woxAttributeElement;
class woxContentBlock;
class woxGraphicObject;
class woxIni;
class woxMedia;
class woxMediumMap;
class woxMediumModifications;
class woxPagePageGroupIndex;
class woxVisitor;
struct _RBBox;

/// What every kind of page has besides its content: identity, geometry, records, and what its output produced.
/// The content is in the other base of each page class, its `woxMedia`.
///
/// A list is null until it gets its first element. Lists that are handed over must own their elements. Adders that
/// give a number give 0, or -1 for null. A page writes itself once: after that it is *flushed*.
class woxPage {
public:
    /// `getType` gives Ptoca, Tiff or IPS. The others are the sub-types of `woxIPSPage`. Scripts see the numbers.
    enum class Type : int32_t {
        None = 0,
        Ptoca = 1,
        LineData = 2,
        Tiff = 3,
        PDF = 4,
        Raster = 7,
        IPS = 11,
        MixedMode = 12,
    };

    enum class Scope : int32_t {
        Global = 1,    ///< The resource registry owns it, and any number of documents may show it.
        Document = 2,  ///< The document to which it is added owns it.
    };

    struct BackgroundColor {
        woxColorSpace space = woxColorSpace::None;
        unsigned long value = 0;
    };

    using ObjectList = woxLinkedList<woxGraphicObject>;
    using IndexList = woxLinkedList<woxPagePageGroupIndex>;
    using ContentBlockList = woxLinkedList<woxContentBlock>;
    using RasterBlockList = woxLinkedList<_RBBox>;

    static constexpr int kNoRotation = -1;
    /// Threshold levels from 1 to 100 are fixed thresholds.
    static constexpr int kThresholdAdaptive = 101;
    static constexpr int kThresholdDither = 102;

    /// The page reads the settings, which must outlive it: its threshold once, and the rotation that stands for
    /// none of its own each time it is asked.
    explicit woxPage(const woxIni& settings);
    woxPage(const woxPage&) = delete;
    woxPage& operator=(const woxPage&) = delete;
    virtual ~woxPage();

    /// Does nothing for a flushed page, or a visitor that is null or not initialised.
    virtual void write(woxVisitor* visitor) = 0;
    virtual Type getType() const = 0;
    /// The content half of this page.
    virtual woxMedia& getMedia() = 0;
    virtual void deleteObjects(_obj_category category);
    const woxIni& settings() const { return settings_; }

    // ---- Identity

    /// The page's number in the input.
    uint32_t getParseId() const { return parseId_; }
    void setParseId(uint32_t id) { parseId_ = id; }
    /// The page's position in the document that it was last added to.
    long getId() const { return id_; }
    void setId(long id) { id_ = id; }
    Scope getScope() const { return scope_; }
    void setScope(Scope scope) { scope_ = scope; }
    const char* getName() const { return name_.get(); }
    void setName(const char* name) { name_ = name; }
    const char* getPageGroupName() const { return pageGroupName_.get(); }
    void setPageGroupName(const char* name) { pageGroupName_ = name; }
    /// In bytes from the start of the document in the input.
    long getPageOffset() const { return pageOffset_; }
    void setPageOffset(long offset) { pageOffset_ = offset; }
    long getPageGroupOffset() const { return pageGroupOffset_; }
    void setPageGroupOffset(long offset) { pageGroupOffset_ = offset; }

    // ---- Appearance

    /// In the page's units.
    float getMediumWidth() const { return mediumWidth_; }
    void setMediumWidth(float width) { mediumWidth_ = width; }
    float getMediumHeight() const { return mediumHeight_; }
    void setMediumHeight(float height) { mediumHeight_ = height; }

    // Degrees, or `kNoRotation`. A plain number other than 90, 180 and 270 is stored as 0.
    int getRotation() const { return rotation_; }
    void setRotation(int degrees);
    void setRotation(_eRotation rotation) { rotation_ = static_cast<int>(rotation); }
    int getRotationFromSF() const { return rotationFromSF_; }
    void setRotationFromSF(int degrees);
    void setRotationFromSF(_eRotation rotation) { rotationFromSF_ = static_cast<int>(rotation); }
    /// Always a right angle: the page's own, else the configured one, else 0.
    int getRotation2() const;

    BackgroundColor getBackgroundColor() const { return backgroundColor_; }
    /// 0; or -1, and no change, for a space other than RGB and CMYK.
    int setBackgroundColor(woxColorSpace space, unsigned long value);

    /// How bilevel output reduces this page. Both start as "BWSampler" says.
    bool getThreshold() const { return threshold_; }
    void setThreshold(bool on) { threshold_ = on; }
    int getThresholdLevel() const { return thresholdLevel_; }
    void setThresholdLevel(int level) { thresholdLevel_ = level; }

    // ---- The medium map. The registry owns it and its modifications.

    /// Whether the page is the generated back of a sheet.
    bool isConstantBack() const { return constantBack_; }
    void setConstantBack(bool constantBack) { constantBack_ = constantBack; }
    woxMediumMap* getAppliedMediumMap() const { return appliedMediumMap_; }
    void setAppliedMediumMap(woxMediumMap* map) { appliedMediumMap_ = map; }
    woxMediumModifications* getAppliedMedMod() const { return appliedModifications_; }
    void setAppliedMedMod(woxMediumModifications* modifications) { appliedModifications_ = modifications; }
    /// Whether an Invoke Medium Map came before the page.
    bool isMediumMapInvoked() const { return mediumMapInvoked_; }
    void setMediumMapInvoked(bool invoked) { mediumMapInvoked_ = invoked; }
    /// At most 8 characters and never null. `woxPtocaPage` hides both with a name of its own.
    const char* getActiveMediumMapName() const { return activeMediumMapName_.c_str(); }
    void setActiveMediumMapName(const char* name) { activeMediumMapName_ = asMediumMapName(name); }

    // ---- Indexes

    /// These two add to the page's own entry, which is made if need be.
    int addIndex(const char* name, const char* value);
    int addIndex(std::unique_ptr<woxAttributeElement> attribute);
    /// Drops an entry that has no attribute list.
    void addIndex(std::unique_ptr<woxPagePageGroupIndex> entry);
    IndexList* getIndexList() const { return indexes_.get(); }
    void setIndexList(std::unique_ptr<IndexList> list);
    /// The attributes of all entries.
    woxAttributeElement* getFirstIndex();
    woxAttributeElement* getNextIndex();

    // ---- NOP records

    int addNOP(std::unique_ptr<woxNOP> record);
    /// Only for the page's own records. A walk goes on with the next one.
    void removeNOP(woxNOP::Node* previous, woxNOP::Node* node);
    woxNOPList* getNOPList() const { return nops_.get(); }
    void setNOPList(std::unique_ptr<woxNOPList> list);
    /// The records that stood in front of the page in the input.
    woxNOPList* getBeforePageNopList() const { return beforePageNops_.get(); }
    void setBeforePageNopList(std::unique_ptr<woxNOPList> list);
    /// The length of the page's own list; without one, that of the other; without both, -1.
    int getNOPListCount() const;
    /// The records in front of the page, then its own.
    woxNOP* getFirstNOP();
    woxNOP* getNextNOP();

    // ---- Comments and bookmarks

    int addComment(std::unique_ptr<woxComment> comment);
    /// A walk goes on with the next comment.
    void removeComment(woxCommentNode* node);
    woxCommentList* getCommentList() const { return comments_.get(); }
    void setCommentList(std::unique_ptr<woxCommentList> list);
    woxComment* getFirstComment() { return commentWalk_.first(comments_.get()); }
    woxComment* getNextComment() { return commentWalk_.next(comments_.get()); }

    /// Puts the text below the top-level bookmark of that name. Both lead to this page's id.
    int addBookmark(const char* name, const char* text);
    woxBookMarkList* getBookmarkList() const { return bookmarks_.get(); }
    void setBookmarkList(std::unique_ptr<woxBookMarkList> list) { bookmarks_ = std::move(list); }
    /// Hands the list over.
    [[nodiscard]] std::unique_ptr<woxBookMarkList> setBookmarkListToNULL() { return std::move(bookmarks_); }

    // ---- Additions to the content

    /// The SDK caller's texts for this page alone.
    ObjectList* getCustomObjectsList() const { return customObjects_.get(); }
    void setCustomObjectsList(std::unique_ptr<ObjectList> list);
    /// Those that it shares with other pages. The `woxPageTextList` owns them.
    ObjectList* getCustomMediaObjectsList() const { return customMediaObjects_; }
    void setCustomMediaObjectsList(ObjectList* list) { customMediaObjects_ = list; }

    RasterBlockList* getRasterBlocks() const { return rasterBlocks_.get(); }
    void setRasterBlocks(std::unique_ptr<RasterBlockList> list);

    /// Also enters the block's objects in the tagged object map.
    int addContentBlock(std::unique_ptr<woxContentBlock> block);
    ContentBlockList* getContentBlockList() const { return contentBlocks_.get(); }
    /// Drops the tagged object map, which points into the blocks.
    void setContentBlockList(std::unique_ptr<ContentBlockList> list);
    void updateTagInfoTable(const woxContentBlock* block);
    /// Null until a block with objects is added.
    TaggedObjectMap* getTaggedObjectMap() const { return taggedObjects_.get(); }

    // ---- Output

    bool isFlushed() const { return flushed_; }
    void setFlushed(bool flushed) { flushed_ = flushed; }
    const char* getSimpleFilename() const { return simpleFilename_.get(); }
    void setSimpleFilename(const char* name) { simpleFilename_ = name; }
    const char* getOutputFilename() const { return outputFilename_.get(); }
    void setOutputFilename(const char* name) { outputFilename_ = name; }
    unsigned long getOutputFileSize() const { return outputFileSize_; }
    void setOutputFileSize(unsigned long size) { outputFileSize_ = size; }

    /// The page's own copy of its output, when single pages are written to memory; else null.
    unsigned char* getOutputBuffer() { return outputBuffer_.empty() ? nullptr : outputBuffer_.data(); }
    void setOutputBuffer(woxBytes output) { outputBuffer_ = std::move(output); }
    unsigned long getOutputBufferLength() const { return outputBuffer_.size(); }
    void setOutputBufferLength(unsigned long length) { outputBuffer_.resize(length); }

    void writeLog(const char* text) const;

protected:
    static std::string asMediumMapName(const char* name);

    /// Begins the page on the visitor, between its two lists of NOP records.
    void writePageStart(woxVisitor& visitor);
    void writeContentBlocks(woxVisitor& visitor);
    /// For a finished page, when single pages are written to memory.
    void keepMemoryOutput(woxVisitor& visitor);

private:
    template <typename AddAttribute>
    int addToOwnIndex(AddAttribute addAttribute);
    woxAttributeElement* firstAttributeFrom(woxPagePageGroupIndex* entry);
    void restartNOPWalk();
    void deleteRecords();

    uint32_t parseId_ = 0;
    long id_ = 0;
    Scope scope_ = Scope::Document;
    const woxIni& settings_;
    woxNullableText name_;
    woxNullableText pageGroupName_;
    long pageOffset_ = 0;
    long pageGroupOffset_ = 0;

    float mediumWidth_ = 0;
    float mediumHeight_ = 0;
    int rotation_ = kNoRotation;
    int rotationFromSF_ = kNoRotation;
    BackgroundColor backgroundColor_;
    bool threshold_ = false;
    int thresholdLevel_ = 0;

    bool constantBack_ = false;
    bool mediumMapInvoked_ = false;
    woxMediumMap* appliedMediumMap_ = nullptr;
    woxMediumModifications* appliedModifications_ = nullptr;
    std::string activeMediumMapName_;

    std::unique_ptr<IndexList> indexes_;
    woxListWalk<woxNode<woxPagePageGroupIndex>> indexWalk_;
    std::unique_ptr<woxNOPList> nops_;
    std::unique_ptr<woxNOPList> beforePageNops_;
    woxNOP::Node* nopCursor_ = nullptr;
    bool nopCursorBeforePage_ = true;
    std::unique_ptr<woxCommentList> comments_;
    woxListWalk<woxCommentNode> commentWalk_;
    std::unique_ptr<woxBookMarkList> bookmarks_;

    std::unique_ptr<ObjectList> customObjects_;
    ObjectList* customMediaObjects_ = nullptr;
    std::unique_ptr<RasterBlockList> rasterBlocks_;
    std::unique_ptr<ContentBlockList> contentBlocks_;
    std::unique_ptr<TaggedObjectMap> taggedObjects_;

    bool flushed_ = false;
    woxNullableText simpleFilename_;
    woxNullableText outputFilename_;
    unsigned long outputFileSize_ = 0;
    woxBytes outputBuffer_;
};
