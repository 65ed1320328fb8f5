#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/Base/woxGeometry.h"
#include "core/Base/woxLinkedList.h"
#include "core/DataStructures/Content/woxGraphicObject.h"
#include "core/DataStructures/Document/woxListWalk.h"
#include "core/DataStructures/Document/woxObjectCategory.h"
#include "core/DataStructures/Resources/woxRes.h"
#include "deplibs/wox/common/woxEnum.h"

class woxAFPFont;
class woxAFPFontRepresentation;
class woxBarcodeObject;
class woxCodePage;
class woxImageObject;
class woxIncludedRes;
class woxIni;
class woxLineObject;
class woxMappedRes;
class woxTextObject;
class woxVisitor;
struct _woxResourceObjectInclude;

/// The length that the units of a media are counted in. These are not the codes that MO:DCA has for them.
enum class unitBase : int32_t { TenCentimetres = 0, TenInches = 1 };

/// The binding steps that a media has been through.
enum class BindStep : uint8_t {
    None = 0,
    MappedRes = 0x01,
    IncludedRes = 0x02,
    MediumRes = 0x04,
    ScriptIncludedRes = 0x08,
    FontRes = 0x10,  ///< PDF pages only
    TextObjects = 0x20,
    GraphicObjects = 0x40,  ///< PDF pages only
    PageObjects = 0x80,     ///< PDF pages only
};
WOX_FLAG_ENUM(BindStep);

/// The content of a page, an overlay or a graphics resource: its objects in presentation order, and the resources
/// that it maps and includes.
///
/// A parser fills it with names. *Binding* then resolves them in the resource registry and gives each text its font
/// and its single-byte form. The media owns its objects and list entries, the registry the resources behind them.
///
/// A list is null until it gets its first element, and a list that is handed over must own its elements. Adders
/// ignore null. A copy page shares the object, mapped and included lists of its original until either drops them.
///
/// Each `getFirst`/`getNext` pair has a cursor of its own in the media. It passes over removed objects and unbound
/// entries, and gives null at the end and when no walk was begun.
class woxMedia {
public:
    enum class mediaType : int32_t {
        None = 0,
        Modca = 1,
        LineDataPage = 2,
        TiffPage = 3,
        PDFPage = 4,
        AFPPage = 5,
        Overlay = 6,
        GOCA = 7,
        RasterPage = 8,
        MixedModePage = 9,
    };

    /// What a script can include, by MO:DCA's codes for the objects.
    enum class IncludeKind : uint8_t {
        PageSegment = 0x5F,
        ObjectContainer = 0x92,
        Graphics = 0xBB,
        Overlay = 0xDF,
        Barcode = 0xEB,
        Image = 0xFB,
    };

    using ObjectList = woxLinkedList<woxGraphicObject>;
    using MappedResList = woxLinkedList<woxMappedRes>;
    using IncludedResList = woxLinkedList<woxIncludedRes>;
    using IncludedResNode = woxNode<woxIncludedRes>;

    /// A coordinate of the medium offset that was not given.
    static constexpr int kNoMediumOffset = 0x8000;
    /// The smallest font size of a media without fonts.
    static constexpr int kNoFontSize = 9999;

    // An A4 sheet
    static tagSIZE getDefSize() { return {1975, 2806}; }
    static uint16_t getDefResolution() { return 240; }
    static unitBase getDefUnitBase() { return unitBase::TenInches; }

    woxMedia(mediaType type, unitBase base, uint16_t resolution, tagSIZE size);
    woxMedia(long width, long height, mediaType type, unitBase base, uint16_t resolution);
    woxMedia(const woxMedia&) = delete;
    woxMedia& operator=(const woxMedia&) = delete;
    virtual ~woxMedia() = 0;

    mediaType getMediaType() const { return mediaType_; }
    void setMediaType(mediaType type) { mediaType_ = type; }
    bool isMODCA() const;
    bool isCopyPage() const { return copyPage_; }
    void setCopyPage(bool copyPage) { copyPage_ = copyPage; }

    // ---- Geometry, in the units of the media

    tagSIZE getSize() const { return size_; }
    void setSize(tagSIZE size) { size_ = size; }
    void setSize(long width, long height) { size_ = {width, height}; }
    long getWidth() const { return size_.cx; }
    void setWidth(long width) { size_.cx = width; }
    long getHeight() const { return size_.cy; }
    void setHeight(long height) { size_.cy = height; }
    /// Units per inch.
    uint16_t getResolution() const { return resolution_; }
    void setResolution(uint16_t resolution) { resolution_ = resolution; }
    unitBase getUnitBase() const { return unitBase_; }
    void setUnitBase(unitBase base) { unitBase_ = base; }
    /// Where the page lies on the sheet.
    tagSIZE getMediumOffsetPosition() const { return mediumOffset_; }
    void setMediumOffsetPosition(int x, int y) { mediumOffset_ = {x, y}; }
    /// The extent of the medium overlays, once they are bound.
    tagSIZE getMediumSize() const { return mediumSize_; }
    void setMediumSize(tagSIZE size) { mediumSize_ = size; }
    /// The greatest object position, once the texts are bound.
    int getMaxX() const { return maxX_; }
    int getMaxY() const { return maxY_; }

    // ---- What the content asks of an output

    /// Bits per pixel. The setter only raises it.
    int getColorDepth() const { return colorDepth_; }
    void setColorDepth(int depth) { colorDepth_ = std::max(colorDepth_, depth); }
    int getMinFontWidth() const { return minFontWidth_; }
    void setMinFontWidth(int width) { minFontWidth_ = width; }
    int getMinFontHeight() const { return minFontHeight_; }
    void setMinFontHeight(int height) { minFontHeight_ = height; }
    /// Notes a font's size. A value of 0 sets the smallest one to 100; a negative one is ignored.
    void setMinFontValues(int width, int height);
    unsigned getGOCAObjectCount() const { return gocaObjectCount_; }
    void setGOCAObjectCount(unsigned count) { gocaObjectCount_ = count; }

    // ---- Objects

    /// Gives the object the next sequence id and counts it.
    virtual void addObject(std::unique_ptr<woxGraphicObject> object);
    /// The same for an object that a script puts below or above the content.
    virtual void addSFObject(std::unique_ptr<woxGraphicObject> object, bool below);
    /// Takes over the elements. The list keeps pointing to them, and is left as one that does not own them.
    void appendObjectList(ObjectList* objects);
    void addAnnotation(float x, float y, uint16_t width, uint16_t height, const char* url, float borderWidth,
                       long color, int flags, int actionFlags);
    /// Leaves the counts as they are.
    void removeAllObjects();
    virtual void deleteObjects(_obj_category category);

    ObjectList* getObjectList() const { return objects_.get(); }
    void setObjectList(std::shared_ptr<ObjectList> list);
    ObjectList* getBelowSFObjectsList() const { return belowObjects_.get(); }
    void setBelowSFObjectsList(std::unique_ptr<ObjectList> list) { belowObjects_ = std::move(list); }
    ObjectList* getAboveSFObjectsList() const { return aboveObjects_.get(); }
    void setAboveSFObjectsList(std::unique_ptr<ObjectList> list) { aboveObjects_ = std::move(list); }

    /// How many objects of the kind were ever added. Only the kinds from text to marker are counted.
    unsigned getObjectCount(GraphObjectType kind) const;
    /// The first text with this id, ignoring case.
    woxTextObject* getText(const char* id) const;

    // Walks of the object list. Those of images and containers look through references.
    woxTextObject* getFirstText();
    woxTextObject* getNextText();
    woxLineObject* getFirstLine();
    woxLineObject* getNextLine();
    woxImageObject* getFirstImage();
    woxImageObject* getNextImage();
    /// Areas.
    woxGraphicObject* getFirstVector();
    woxGraphicObject* getNextVector();
    /// Those of the included object containers come first.
    woxGraphicObject* getFirstContainer();
    woxGraphicObject* getNextContainer();

    // ---- Mapped resources

    void addMappedRes(std::unique_ptr<woxMappedRes> entry);
    void removeAllMappedRes();
    MappedResList* getMappedResList() const { return mappedResources_.get(); }
    void setMappedResList(std::shared_ptr<MappedResList> list);
    std::shared_ptr<MappedResList> shareMappedResList() const { return mappedResources_; }
    /// Keeps the entries of another media, whose objects this one took over and which point to them.
    void keepMappedResList(std::shared_ptr<MappedResList> list);
    woxMappedRes* getMappedRes(uint8_t localId) const;
    /// The first entry that is bound to this very resource.
    virtual woxMappedRes* fetchMappedRes(woxRes* resource);

    /// The font that the parser is using.
    woxMappedRes* getActiveMappedRes() const { return activeMappedRes_; }
    void setActiveMappedRes(woxMappedRes* entry) { activeMappedRes_ = entry; }
    /// An unknown id changes nothing.
    void setActiveMappedRes(int localId);

    // ---- Included resources: by the content, by the medium map and by a script

    /// These two number the entries of their list from 1.
    void addInclRes(std::unique_ptr<woxIncludedRes> entry);
    void addMediumInclRes(std::unique_ptr<woxIncludedRes> entry);
    void addMediumOverlays(const woxLinkedList<char>* names);
    /// Ignores a record that names no overlay.
    void addMediumOverlays(const _woxResourceObjectInclude* include);
    void addScriptIncludedRes(std::unique_ptr<woxIncludedRes> entry);
    /// `name` is a file path for an object container, whose `fileType` may be null for the path's extension and
    /// which alone heeds `below`. Bar codes and images are ignored, and any other kind is reported.
    void includeObject(IncludeKind kind, const char* name, float x, float y, uint16_t resolution, unsigned width,
                       unsigned height, uint16_t orientation, const char* fileType, bool below);

    IncludedResList* getInclResList() const { return includedResources_.get(); }
    void setInclResList(std::shared_ptr<IncludedResList> list);
    IncludedResList* getMediumInclResList() const { return mediumResources_.get(); }
    IncludedResList* getScriptIncludedResList() const { return scriptResources_.get(); }
    void setScriptIncludedResList(std::unique_ptr<IncludedResList> list);

    /// Only bound entries are found. Names are compared ignoring case.
    static woxRes* getResource(const char* name, const IncludedResList* list, woxRes::ResType type);
    static bool isResourceFound(const char* name, const IncludedResList* list, woxRes::ResType type) {
        return getResource(name, list, type) != nullptr;
    }
    /// A medium overlay, else an included one.
    woxRes* getOverlay(const char* name) const;
    bool isOverlayFound(const char* name) const { return getOverlay(name) != nullptr; }

    // Walks of resources. Each step puts the entry's position, rotation and sequence id on the resource, which other
    // entries share: use them before the next step.
    static woxRes* getFirstResource(woxRes::ResType type, IncludedResNode** cursor, const IncludedResList* list);
    static woxRes* getNextResource(woxRes::ResType type, IncludedResNode** cursor, const IncludedResList* list);
    /// For overlays, page segments and object containers.
    woxRes* getFirstMediaRes(woxRes::ResType type);
    woxRes* getNextMediaRes(woxRes::ResType type);
    /// For overlays.
    woxRes* getFirstMediumMapRes(woxRes::ResType type);
    woxRes* getNextMediumMapRes(woxRes::ResType type);
    woxRes* getFirstOverlay() { return getFirstMediaRes(woxRes::ResType::Overlay); }
    woxRes* getNextOverlay() { return getNextMediaRes(woxRes::ResType::Overlay); }
    woxRes* getFirstPageSegment() { return getFirstMediaRes(woxRes::ResType::PageSegment); }
    woxRes* getNextPageSegment() { return getNextMediaRes(woxRes::ResType::PageSegment); }
    woxRes* getFirstMediumOverlay() { return getFirstMediumMapRes(woxRes::ResType::Overlay); }
    woxRes* getNextMediumOverlay() { return getNextMediumMapRes(woxRes::ResType::Overlay); }

    // ---- Binding

    /// Runs those of the steps below that this kind of media needs and has not been through. Binding reads the
    /// settings of the one who binds, to know which output the fonts are prepared for.
    virtual void bind(const woxIni& settings);
    virtual bool isBounded() const {
        return isMappedResListBounded() && isIncludedResListBounded() && isMediumResListBounded();
    }

    // A step that is called by name always runs, and so binds what was added since. It leaves an entry unbound when
    // the registry has nothing for it. A text that needs the "DEFAULT" font when there is none throws a `const char*`.
    void bindMappedRes(const woxIni& settings);
    void bindIncludedRes(const woxIni& settings);
    void bindMediumRes(const woxIni& settings);
    /// Also binds the texts below and above the content.
    void bindScriptIncludedRes(const woxIni& settings);
    virtual void bindTextObjects(const woxIni& settings);

    void bindIncludedResources(IncludedResList* entries, bool fromScript, const woxIni& settings);
    /// The steps do this for each entry that they bind, but not for one that came with its resource.
    void bindContentOf(woxRes& resource, const woxIni& settings);
    void bindSFObjects(ObjectList* objects, const woxIni& settings);
    void bindBarcodeHRIText(woxBarcodeObject* barcode);
    /// Has the glyph images built, once.
    static void createFontBMP(woxAFPFontRepresentation* representation, const woxIni& settings);

    /// Adds to the steps done. Nothing takes one back.
    void setBind(BindStep steps) { bound_ |= steps; }
    bool isBound(BindStep step) const { return hasAny(bound_, step); }
    bool isMappedResListBounded() const { return isBound(BindStep::MappedRes); }
    bool isIncludedResListBounded() const { return isBound(BindStep::IncludedRes); }
    bool isMediumResListBounded() const { return isBound(BindStep::MediumRes); }
    bool isScriptIncludedResListBounded() const { return isBound(BindStep::ScriptIncludedRes); }
    bool isTextObjectBounded() const { return isBound(BindStep::TextObjects); }

protected:
    /// An A4 sheet.
    explicit woxMedia(mediaType type) : woxMedia(type, getDefUnitBase(), getDefResolution(), getDefSize()) {}

    /// Takes the geometry of the original and a share in its object, mapped and included lists.
    void shareContentOf(const woxMedia& original);
    /// Appends and counts an object, and does no more.
    void storeObject(std::unique_ptr<woxGraphicObject> object);

    // For the pages. Each list may be null.

    static void fixResourcePositions(IncludedResList* entries, woxCoordinateSystem& coordinates);
    void fixIncludedResPositions(woxCoordinateSystem& coordinates);
    void setUpCoordinateSystem(woxCoordinateSystem& system) const;
    void fixObjectPositions(woxCoordinateSystem& coordinates);
    static void writeObjects(const ObjectList* objects, woxVisitor& visitor);
    void writeResources(const IncludedResList* entries, woxVisitor& visitor, bool mediumLevel);

private:
    using ObjectNode = woxNode<woxGraphicObject>;

    struct ObjectCursors {
        ObjectNode* text = nullptr;
        ObjectNode* line = nullptr;
        ObjectNode* image = nullptr;
        ObjectNode* vector = nullptr;
        ObjectNode* container = nullptr;
    };

    struct IncludedCursors {
        IncludedResNode* overlay = nullptr;
        IncludedResNode* pageSegment = nullptr;
        IncludedResNode* container = nullptr;
        woxRes* currentContainer = nullptr;
    };

    static constexpr size_t kCountedKinds = 16;

    void count(GraphObjectType kind);
    ObjectNode* firstObjectNode() const { return objects_ ? objects_->getFirst() : nullptr; }
    IncludedResNode** includedCursor(woxRes::ResType type);
    woxGraphicObject* firstContainerFrom(woxRes* resource);
    void placeContainer(woxIncludedRes& entry, const char* path, const char* fileType, bool below);

    void bindMappedEntry(woxMappedRes& entry, const woxIni& settings);
    void bindNestedMedia(woxRes& resource, woxMedia& content, const woxIni& settings);
    void coverMediumOverlay(const woxMedia& overlay);
    void bindText(woxTextObject& text, const woxIni& settings);
    woxCodePage* codePageOfScriptText(woxTextObject& text);
    void bindScriptText(woxTextObject& text, const woxIni& settings);
    void bindHRIText(woxTextObject& text, woxBarcodeObject& barcode);
    woxAFPFont* defaultFont(const char* failure);

    mediaType mediaType_;
    unitBase unitBase_;
    uint16_t resolution_;
    tagSIZE size_;
    tagSIZE mediumOffset_{kNoMediumOffset, kNoMediumOffset};
    tagSIZE mediumSize_;
    int maxX_ = 0;
    int maxY_ = 0;
    int colorDepth_ = 1;
    int minFontWidth_ = kNoFontSize;
    int minFontHeight_ = kNoFontSize;
    unsigned gocaObjectCount_ = 0;
    bool copyPage_ = false;
    BindStep bound_ = BindStep::None;
    woxAFPFont* defaultFont_ = nullptr;

    std::shared_ptr<MappedResList> mappedResources_;
    std::vector<std::shared_ptr<MappedResList>> keptMappedResources_;
    woxMappedRes* activeMappedRes_ = nullptr;
    std::shared_ptr<IncludedResList> includedResources_;
    IncludedCursors includedCursors_;
    std::unique_ptr<IncludedResList> mediumResources_;
    IncludedResNode* mediumOverlayCursor_ = nullptr;
    std::unique_ptr<IncludedResList> scriptResources_;

    std::shared_ptr<ObjectList> objects_;
    ObjectCursors objectCursors_;
    std::unique_ptr<ObjectList> belowObjects_;
    std::unique_ptr<ObjectList> aboveObjects_;
    std::array<unsigned, kCountedKinds> objectCounts_{};
    long lastSequenceId_ = 0;
};
