#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/Base/woxIni.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Document/woxPage.h"
#include "deplibs/wox/libafp/General/Object.h"
#include "deplibs/wox/libafp/Graphics/Orders.h"
#include "deplibs/wox/libafp/Neutral/Drawable.h"

class woxBufferStream;
class woxCodePage;
class woxCodePageConverter;
class woxFontConverter;
class woxResOverlay;
class woxResPSEG;
struct tagWOX_PHYSICAL_FONT_FILE_NAME;

namespace de::tarn::ips {
class FontHeader;
}

namespace wox {
class DataStream;
class Image;
class ResFont;
}  // namespace wox

namespace wox::afp {
class Document;
class GOCA;
class ImImage;
class Line;
class IncludeObject;
class IOCAImage;
class Page;
class PageGroup;
class ResFormMap;
class Resource;
class ResourceGroup;
class Spool;
class Text;
}  // namespace wox::afp

/// An image's position for the AFP library, which holds it in an unsigned field with the bits of the signed position.
/// A position beyond 16 bits stays at the end of the range, off the page.
uint16_t afpImagePosition(double position);

/// A colour as the AFP output writes it: a space of `wox::Drawable` and a value.
struct _woxAFPColor {
    wox::Drawable::ColorSpace space = wox::Drawable::ColorSpace::None;
    unsigned long value = 0;
};

/// Writes the documents of one output file as one MO:DCA print file, and the resources that its pages invoke into a
/// resource group of their own, with the extension ".rgp".
///
/// The visitor builds an object tree of the AFP library: a spool bound to the output, one AFP document for all the
/// input documents of the file, named page groups and pages. A finished page is streamed out at once, so memory holds
/// only the page being built; in the DOC_COLD mode pages are parked in temporary files and copied in by `cleanup`,
/// which finishes the file and passes on whatever failed while doing so.
///
/// The page content is written by the operations of the topic files: page start, resources and references, rules,
/// text and fonts, graphics and colours, images. Outside a page (`afpPage_` null) every object writer does nothing.
class woxAFPVisitor : public woxVisitor {
public:
    enum class ComplianceLevel : uint32_t { ModcaP = 2, ModcaIS1 = 3, ModcaIS2 = 4 };
    static constexpr const char* kRotationFormMapName = "TARNFORM";

    woxAFPVisitor(woxIni& settings, woxOutputCounts& counts);
    ~woxAFPVisitor() override;

    // Life cycle
    bool isInitialized() override { return initialized_; }
    int initializeDoc(woxDocument* document) override;
    void initializePage(woxPage* page) override;
    /// Origin at the top left, y growing downwards.
    void setCoordinateSystemAxisOrigin() override;
    void writeWatermark() override {}
    void finalizePage() override;
    void finalizeDoc() override;
    void writeIndex(woxDocument*) override {}
    void writeAttachments(woxDocument*) override {}
    void cleanup() override;
    void setPageCount(int count) override { woxVisitor::setPageCount(count); }
    /// The medium offset is not applied: AFP places pages on the medium itself.
    void setPageOffset(tagSIZE) override { pageOffset_ = {0, 0}; }

    void resetPageNo() { currentPageNo_ = 0; }
    void setCurrentPageNo(int number) { currentPageNo_ = number; }

    // Resources and references
    int writeObjectReference(woxIncludedRes* resource, bool fromMediumMap) override;
    int writeIndirectObjectReference(woxIncludedRes* resource) override;
    int writeIndirectObjectReference(woxMappedRes* resource) override;
    void writePageUsedResource(woxRes*) override {}
    void writeAFPObject(woxAFPObject* object) override;
    void writeNOP(woxNOP* nop, bool fromModel) override;

    // Page content
    int writeTextObject(woxTextObject* text) override;
    int writeLineObject(woxLineObject* line) override;
    void writeLineListObject(woxLineListObject*) override {}
    // Boxes, arcs, fillets, markers and barcodes are not written to AFP.
    int writeBoxObject(woxBoxObject*) override { return 0; }
    int writeFilletObject(woxFilletObject*) override { return 0; }
    int writeFullArcObject(woxFullArcObject*) override { return 0; }
    int writePartialArcObject(woxPartialArcObject*) override { return 0; }
    int writeMarkerObject(woxMarkerObject*) override { return 0; }
    int writeBarcodeObject(woxBarcodeObject*) override { return 0; }
    void writeCurveObject(woxCurveObject* curve) override;
    void addCurvePoint(float x, float y, bool connect) override;
    void beginGOCAObject(woxGOCAObject*) override {}
    void endGOCAObject(woxGOCAObject*) override {}
    int beginAreaObject(woxAreaObject* area) override;
    void endAreaObject(woxAreaObject* area) override;
    void beginControlObject(woxBeginControlObject* marker) override;
    void endControlObject(woxEndControlObject* marker) override;
    int writeAnnotationObject(woxAnnotationObject*) override { return 0; }
    void logFontDetails(woxTextObject* text, woxMappedRes* mappedFont, woxAFPFont* font, bool presented) override;

    // Pictures
    int writeImageObject(woxImageObject* image) override;
    void displayIOCAImage(woxImageObject* image) override;
    void displayRasterImage(woxImageObject* image) override;
    void displayDIBImage(woxImageObject* image) override;
    void writeCellObject(woxCell*) override {}
    void writeTiffObject(woxTiffObject*) override {}
    int writeIntContainerObject(woxContainerObject* container) override;
    int writeExtContainerObject(woxContainerObject* container) override;
    bool isProcessable(const _woxImgInfo* info) override;

    // Colours, public for the writers of rules, text and images.
    _woxAFPColor evaluateAFPColor(const woxGraphicObject& object);

    /// Where a dash pattern stands at a position: what is left of the element, whether it is a dash, its index.
    struct DashStart {
        float remaining = -1;
        bool dash = false;
        int index = 0;
    };
    /// Walks the pattern cyclically from element 0. A pattern that never advances, or a negative start, gives none.
    static std::optional<DashStart> getStartDashLength(std::span<const float> dashes, int start);

private:
    // Document structure
    void setUpLibraryLoggers();
    void openSpool(woxDocument& document);
    uint16_t documentCodePageId() const;
    void addInfoComments(wox::afp::Document* afp, woxDocument* document);
    void addDocumentComments(wox::afp::Document* afp, woxDocument* document);
    void addPageComments(wox::afp::Page* afp, woxPage* page);
    void addDocIndexToPageGroup(woxDocument* document);
    void savePageAsFileObject();
    void addToOpenContainer(wox::afp::Page* page);
    void finishSpool();
    void releaseSpool();
    /// After a failed finish: neither a cut print file nor its resource file is left behind.
    void removeUnfinishedFiles();
    void cleanupAbortedOutput();
    std::string parkedPageName() const;

    // Page start
    struct MediumMapChoice {
        std::string name;
        bool generated = false;
    };
    void takePageGeometry(woxPage& page, MediumMapChoice& choice);
    void requireExpressibleExtents(const woxPage& page) const;
    void choosePageRotation(MediumMapChoice& choice);
    void switchPageGroup(woxPage& page);
    void invokeMediumMap(const MediumMapChoice& choice);
    void addPageTags(woxPage& page);

    // Resource group, form map and medium maps
    void chkAndCreateResourceGroup();
    wox::afp::ResFormMap* chkAndcreatePageRotationFormMap();
    void chkAndAddRotationMediumMap(wox::afp::ResFormMap* formMap, _eRotation rotation);
    static const char* getMediumMapName(_eRotation rotation);
    int addFormdefToResourceGroup(const char* mediumMapName);
    /// Copies a file into the resource group as a resource of that name and type, with Begin and End Resource.
    void addFileResource(const char* name, int type, const char* path, const char* fileFailure,
                         const char* resourceFailure);
    bool hasResource(const char* name, int type) const;
    /// Whether a resource's file is there to be copied. The library copies a missing file as an empty resource,
    /// which a printer would take in place of the one in its own library.
    static bool isCopyableFile(const char* path);

    // References, page segments and overlays
    int addOverlayToResourceGroup(woxIncludedRes* resource);
    int addPageSegmentToResourceGroup(woxIncludedRes* resource);
    int addFileOfIncludeToResourceGroup(woxIncludedRes* resource, int type, const char* fileFailure,
                                        const char* resourceFailure);
    void createAndAddPageSegmentToResourceGroup(woxIncludedRes* resource);
    /// At `x`, `y` in page units, the segment's axes turned clockwise by `rotation`.
    int addPageSegmentObjectsToPage(woxResPSEG* segment, float x, float y, uint16_t rotation = 0);
    int chkAndAddPageSegmentToResourceGroup(woxImageObject* image);
    const char* getResourceFilename(const char* id);
    void completeInclude(wox::afp::IncludeObject& include, const woxIncludedRes& resource, float scale);

    // Rules and dashed lines
    void writeGOCALineObject(woxLineObject* line);
    void writeGOCADashedLineObject(woxLineObject* line);
    /// Draws the dashes that reach onto the page, and true when the line reaches beyond it. `lineWidth` is in the
    /// line's units, as its points.
    bool drawDashedLine(_woxFloatPoint start, _woxFloatPoint end, long unitsPerInch, std::span<const float> dashes,
                        int startPosition, bool newLine, float lineWidth);
    void addRule(wox::afp::Line* rule);

    // Text and fonts
    void writeTextObject(woxTextObject* text, woxAFPFont* font, const de::tarn::ips::FontHeader* header);
    void writeSFTextObject(woxTextObject* text);
    void writeRegularTextObject(woxTextObject* text);
    void writeTextObjectWithWidthInfo(woxTextObject* text);
    void setTextColor(const woxTextObject& text, wox::afp::Text& out);
    /// The run in EBCDIC through the font's code page; empty when there is none.
    std::string getEBCDIC(const woxTextObject& text);
    /// The name under which the output maps the font's code page.
    const char* outputCodePageName(const woxAFPFont& font, const woxCodePage& codePage) const;
    /// The output lacks a text run: counted for the run's status, and told once for each font and reason.
    void reportUnwrittenText(const woxAFPFont& font, const char* reason);
    /// Once for each font, and counted among what the input's pages lose.
    void reportReplacedFont(woxAFPFont& font);
    static constexpr const char* kNoOutputFont = "the font has no AFP resources at its size";
    static constexpr const char* kNoCodePage = "the font has no code page for its Unicode text";
    void addText(wox::afp::Text* text);
    /// Adds one character at `at`, before placement on the page, to the word of the character before it where it
    /// follows that one within the tolerance and the printer's pen does not run past it; `next` is where a following
    /// character would follow it, and `printed` how far the printer moves its pen on past it.
    void putInWord(wox::afp::Text& character, _woxFloatPoint at, _woxFloatPoint next, float printed, float tolerance);
    /// The standard PDF font whose widths the output font has by the naming of AFP fonts ("Helvetica" for CZH200);
    /// empty where its name tells none.
    const std::string& standardFaceOf(woxAFPFont& font);
    /// How far in output units a character may stand from where the one before it ends and be of its word.
    float wordTolerance(float points) const;
    void collectWarnings(const wox::Drawable& item);
    void logRun(woxTextObject& text, woxAFPFont& font);
    void noteOutputFont(woxTextObject& text, woxAFPFont& font);
    /// The font that holds the used characters of the run's character set.
    woxAFPFont* characterSetResourceOf(const woxTextObject& text, woxAFPFont& font) const;
    void useCodePageOfMapping(woxAFPFont& font, const woxMappedRes* mapping);
    wox::ResFont* getAFPResFont(woxAFPFont* font);
    wox::ResFont* getAFPResFont(woxAFPFont* font, tagWOX_PHYSICAL_FONT_FILE_NAME* entry);
    void addFontFiles(woxAFPFont& font);
    void addGlobalFonts();
    void addGlobalType3Fonts();
    /// Adds the character set and code page of one Type 3 font, unless the group holds them.
    void addType3Font(woxFontRepresentation& representation, woxCodePage& codePage, woxFontConverter& fonts,
                      woxCodePageConverter& codePages);
    /// Names each glyph of a Type 3 font "ZULIDnnn", in the font's character set and in its code page alike.
    void fillValidGCGID(woxFontRepresentation* representation, woxCodePage* codePage);
    /// Adds a resource that was built here, with Begin and End Resource, unless one of its name and type is there.
    void addBuiltResource(wox::afp::Resource* resource, int type);

    // Graphics and colours
    void addGOCALineOrder(_woxFloatPoint from, _woxFloatPoint to, long unitsPerInch);
    void addGOCALineAtCPOrder(_woxFloatPoint from, _woxFloatPoint to, long unitsPerInch);
    void addGOCAColorOrder(woxColorSpace space, long value);
    void addGOCALineWidthOrder(float width, long unitsPerInch);
    void addGOCALineTypeOrder(wox::afp::SetLineTypeOrder::eLineType type);
    void addGOCAPatternSymbolOrder(const woxAreaObject& area);
    void addOrder(wox::afp::GOCAOrder* order);
    int nearestTableColor(woxColorSpace space, unsigned long value, const char* kind);
    void initializeRasterBlock(woxBeginControlObject* marker);
    void finalizeRasterBlock(woxEndControlObject* marker);

    // Images and containers
    wox::Ref<wox::afp::IOCAImage> createIOCAImage(woxImageObject* image, woxByteSpan data, bool scaleToPage);
    /// Places the IOCA image made of the image's output image data where the image is included.
    void addOutputImage(woxImageObject& image);
    wox::Ref<wox::afp::ImImage> createIMRasterImage(woxImageObject* image);
    wox::Ref<wox::afp::ImImage> createIMRasterImage2(woxImageObject* image);
    void writeImageAsLineObject(woxImageObject* image, unsigned long color);
    std::optional<unsigned long> onePixelColor(woxImageObject& image);
    bool hasImageTobeSkipped(const woxImageObject& image) const;
    /// Whether an image can be placed as a page segment of the resource group. The interchange set IS/2 has no Include
    /// Page Segment, and without a resource group the segment would exist nowhere: the include would place nothing.
    bool canIncludePageSegments() const;
    /// What the image log tells of an image as written.
    struct OutputImageLog {
        float width = 0, height = 0, areaWidth = 0, areaHeight = 0, x = 0, y = 0;
        uint8_t mappingOption = 0;
        const _woxImgInfo* info = nullptr;
        const char* compression = "";
        int bitsPerPixel = 1;
        int rotation = 0;
    };
    void logImageDetails(const woxImageObject& image, const _woxImgInfo* input, const char* inputType,
                         const OutputImageLog& output);
    void logIMImage(const woxImageObject& image, const char* inputType, const wox::afp::ImImage& made);
    void addImage(wox::Image* image);
    /// The output lacks an object container that a page or an overlay includes: told, and counted for the run's status.
    void reportUnwrittenContainer(const char* name, const char* reason);
    static constexpr const char* kNoContainersInInterchangeSets = "the interchange set has no object containers";
    static constexpr const char* kContainerDataNotWritable = "its data cannot be written into AFP";
    static constexpr const char* kOverlayCopiedWithout = "the overlay that includes it is copied without it";
    void reportObjectsLeftOutOfOverlay(const woxResOverlay* overlay);
    void reportObjectsLeftOutOfSegment(const char* name, int count);
    int16_t monochrome(int16_t oca) const;

    bool wantsGeneral() const;
    bool isLevelAll() const;
    float scaleOf(const woxGraphicObject& object) const;
    /// AFP holds a position in 16 bits. An object with points beyond them, in output units, is written at the end of
    /// the range, off the page, and reported as beyond the page as every output reports such an object.
    void reportBeyondAFPRange(std::span<const _woxFloatPoint> points, GraphObjectType type);
    /// Reports the object whose points, in output units, are not all on the page.
    void reportOutOfPageBounds(std::span<const _woxFloatPoint> points, GraphObjectType type);
    [[noreturn]] void dropPageAndThrow(const char* message);

    bool initialized_ = false;
    bool unnamedFont_ = false;
    bool memoryOutput_ = false;
    wox::Ref<wox::afp::Spool> spool_;
    woxBufferStream* memoryStream_ = nullptr;  ///< under the spool's data stream, in memory mode
    wox::DataStream* dataStream_ = nullptr;    ///< the spool's
    wox::afp::Document* afpDocument_ = nullptr;
    wox::Ref<wox::afp::PageGroup> pageGroup_;
    wox::afp::ResourceGroup* resourceGroup_ = nullptr;  ///< the spool's, or the shared one of the service pool
    wox::Ref<wox::afp::Page> afpPage_;
    wox::Ref<wox::afp::LineAtCPOrder> curveOrder_;
    wox::afp::GOCA* goca_ = nullptr;  ///< the page owns it
    woxColorSpace lastColorSpace_ = woxColorSpace::None;
    unsigned long lastColorValue_ = 0;
    uint32_t currentRotation_ = 0;
    uint32_t gocaCount_ = 0;
    woxAreaObject* clipArea_ = nullptr;
    int32_t gocaOrderCount_ = 0;
    const char* resourceGroupMode_ = nullptr;  ///< the configuration's own text
    woxNullableText resourceGroupName_;
    std::string printFile_;     ///< empty for standard output and memory
    std::string resourceFile_;  ///< written by this output's own resource group; empty for a shared one
    ComplianceLevel complianceLevel_ = ComplianceLevel::ModcaP;
    bool rasterArea_ = false;
    bool inRasterBlock_ = false;
    std::unique_ptr<std::string> fontLog_;
    woxPage::Type pageKind_ = woxPage::Type::None;
    wox::afp::ResFormMap* rotationFormMap_ = nullptr;  ///< owned by the resource group
    woxAFPFont* lastLoggedFont_ = nullptr;
    int lastLoggedFontId_ = -1;

    /// The "S1*.*" files of the output path, by extension, listed again only when the directory changed.
    struct ResourceCache {
        std::unordered_map<std::string, std::string> byExtension;
        std::timespec modified{};
        bool listed = false;
    };
    ResourceCache resourceCache_;
    /// Whether the file of a font resource is there to be copied, by path.
    struct PathHash {
        using is_transparent = void;
        size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
    };
    std::unordered_map<std::string, bool, PathHash, std::equal_to<>> fontFileCopyable_;
    /// The last character that the writers of single characters put, and where its word goes on.
    struct WordEnd {
        const wox::ResFont* font = nullptr;
        float fontSize = 0;
        wox::Drawable::ColorSpace colorSpace{};
        long color = 0;
        int16_t inlineDegrees = 0, baselineDegrees = 0;
        uint8_t underscore = 0, overstrike = 0;
        uint16_t overstrikeCharacter = 0;
        int16_t increment = 0;
        _woxFloatPoint next{};
        _woxFloatPoint printed{};  ///< Where the printer's pen stands after the character.
        float tolerance = 0;
    };
    std::optional<WordEnd> wordEnd_;
    /// By the coded font or character set name of an output font.
    std::unordered_map<std::string, std::string> standardFaces_;
    /// The reasons, each followed by the font's name, of the runs told of as unwritten.
    std::unordered_set<std::string> unwrittenTextTold_;
};
