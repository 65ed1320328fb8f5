#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/Base/woxLinkedList.h"
#include "core/DataStructures/Content/woxCoordinateSystem.h"
#include "core/DataStructures/Content/woxGraphicObject.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxNullableText.h"

class _woxImgDIB;
class woxAFPFont;
class woxAFPObject;
class woxAliasFont;
class woxAnnotationObject;
class woxAreaObject;
class woxBarcodeObject;
class woxBeginControlObject;
class woxBoxObject;
class woxCell;
class woxContainerObject;
class woxContentBlock;
class woxCurveObject;
class woxDocument;
class woxEndControlObject;
class woxException;
class woxFilletObject;
class woxFontRepresentation;
class woxFullArcObject;
class woxGOCAObject;
class woxImageObject;
class woxIncludedRes;
class woxIni;
class woxLineListObject;
class woxLineObject;
class woxLogStream;
class woxMappedRes;
class woxMarkerObject;
class woxNOP;
class woxOutputCounts;
class woxPage;
class woxPartialArcObject;
class woxReferenceObjectList;
class woxRes;
class woxTextObject;
class woxTiffObject;
struct _ScaleSize;
struct _woxFontMetricHeader;
struct _woxImgInfo;
struct tagCODEPAGE_USEDCHAR;
enum WOX_FONT_TYPE : int;

/// The base of every output: the operations through which the model writes itself, and the services that all outputs
/// share. The model owns what it passes, and uses no status that a `write...Object` returns.
///
/// One visitor lives for one output file, and is called in this order:
///
///  - for each further input of a merge, `initialize`;
///  - for each document `initializeDoc`, `setPageCount`, the pages in page-id order, `finalizeDoc` if the file ends
///    here, `writeIndex` and `writeAttachments`;
///  - for each page, while `isInitialized`: `initializePage` (NOP records come before and after it), `writeWatermark`
///    and `setCoordinateSystemAxisOrigin` in either order, resources and objects from bottom to top, the content
///    blocks, and `finalizePage`;
///  - at last `setExceptionProcess` and `cleanup`, which finishes the file.
///
/// An override of `initializeDoc` or `initializePage` calls the base's, which names the output file.
class woxVisitor {
public:
    enum class OperationMode : int32_t { OutputEngine = 0, RasterEngine = 1 };
    enum class Presentability : int32_t {
        NoObject = 0,
        Presented = 1,
        Suppressed = -1,
        Removed = -2,
        RemovedAndSuppressed = -3,
    };

    using ObjectList = woxLinkedList<woxGraphicObject>;
    using TaggedObjects = std::span<woxGraphicObject* const>;
    /// The distinct tag ids of some objects, sorted.
    using TagIds = std::span<const int>;

    /// As a font local map id: the next text selects and logs its font afresh.
    static constexpr int kNoFontLocalMapId = 256;
    static constexpr int kNoFontSubsetId = -1;
    /// As a coordinate of a page offset.
    static constexpr long kOffsetNotGiven = 0x8000;
    /// The answer of `writeObjectReference` that has a resource written object by object.
    static constexpr int kExpandResource = 2;

    woxVisitor(const woxVisitor&) = delete;
    woxVisitor& operator=(const woxVisitor&) = delete;
    virtual ~woxVisitor();

    // Life cycle

    /// Takes log and coordinate system from the service pool.
    virtual void initialize();
    /// Whether a document is open in the output.
    virtual bool isInitialized() = 0;
    /// 1, or -1 for a null document. Raises `ErrorId::FileOpenFailed` rather than name the input as the output file.
    virtual int initializeDoc(woxDocument* document);
    virtual void initializePage(woxPage* page);
    virtual void setCoordinateSystemAxisOrigin() = 0;
    virtual void writeWatermark() = 0;
    virtual void finalizePage() = 0;
    virtual void writeIndex(woxDocument* document) = 0;
    virtual void writeAttachments(woxDocument* document) = 0;
    virtual void finalizeDoc();
    virtual void cleanup() = 0;

    // State

    virtual void setTransparency(bool transparent) { transparent_ = transparent; }
    virtual bool isTransparent() { return transparent_; }
    virtual void setPageCount(int count) { pageCount_ = count; }
    virtual int getPageCount() { return pageCount_; }
    virtual int getCurrentPageNo() { return currentPageNo_; }
    /// An offset with a coordinate that is not given stands for the page offset of the service pool.
    virtual void setPageOffset(tagSIZE offset);
    virtual void resetPageOffset() { pageOffset_ = {}; }
    virtual tagSIZE getPageOffset() { return pageOffset_; }
    virtual void setVisitorType(const char* type) { visitorType_ = type; }
    virtual const char* getVisitorType() { return visitorType_.get(); }
    /// Puts the configured output directory in front of the name.
    virtual void setOutputFileName(const char* name);
    virtual const char* getOutputFileName() { return outputFileName_.get(); }
    virtual void setSkipPageContent(bool /*skip*/) {}
    virtual bool isSkipPageContent() { return false; }
    /// In the ASCII information mode: whether two runs met in a cell of the grid. A composite asks its output engine.
    virtual bool isTextOverlaps() { return false; }
    void setOperationMode(OperationMode mode) { operationMode_ = mode; }
    OperationMode operatingAs() const { return operationMode_; }
    /// The name is not copied.
    void setOPColorSpace(const char* name) { outputColorSpace_ = name; }
    const char* getOPColorSpace() const { return outputColorSpace_; }
    void buildSinglePageOPFileName(woxPage* page);
    /// At the end of a run. Until then no name that counts its files is given out twice, and no output file that was
    /// finished is opened again.
    static void forgetUniqueFileNames();
    /// A later output of the run by that name raises E098 rather than replace this one.
    static void rememberFinishedOutput(const char* path);

    /// Also sets the id of the font that was logged last, which the "ET" pair reaches alone.
    virtual void setCurrentFontLocalMapId(int id) { currentFontLocalMapId_ = loggedFontLocalMapId_ = id; }
    virtual int getCurrentFontLocalMapId() { return currentFontLocalMapId_; }
    void setETCurrentFontLocalMapId(int id) { loggedFontLocalMapId_ = id; }
    int getETCurrentFontLocalMapId() const { return loggedFontLocalMapId_; }

    // Output to memory

    /// Both keep a copy; the second of as many bytes as the stored length.
    virtual void setOutputBuffer(const char* data, long length);
    virtual void setOutputBuffer(const char* data);
    /// Ignores a negative length.
    virtual void setOutputBufferLength(long length);
    virtual long getOutputBufferLength() { return outputBufferLength_; }
    /// A look at the buffer, which stays the visitor's.
    virtual const char* getOutputBuffer() { return outputBuffer_.get(); }
    /// Hands the buffer to the page or the driver. The length stays readable.
    virtual woxMallocHandle<char> takeOutputBuffer() { return std::move(outputBuffer_); }

    // Failures

    /// Keeps an exception that must not pass through a library's callback.
    virtual void setCurrentException(std::unique_ptr<woxException> exception);
    woxException* getCurrentException() const { return currentException_.get(); }
    /// Throws and forgets the kept exception, if there is one.
    void throwCurrentException();
    /// Whether the output is being finished after the run was aborted.
    virtual void setExceptionProcess(bool aborted) { exceptionProcess_ = aborted; }
    bool isExceptionProcess() const { return exceptionProcess_; }
    /// Keeps at most 512 characters, for all visitors, without allocating.
    static void setMemAllocExcpMsg(const char* message);
    static const char* getMemAllocExcpMsg() { return pcMemAllocExcpMsg.data(); }

    // Resources

    /// Any answer but `kExpandResource` keeps the resource as a reference: `writeIndirectObjectReference` follows.
    virtual int writeObjectReference(woxIncludedRes* resource, bool fromMediumMap) = 0;
    virtual int writeIndirectObjectReference(woxIncludedRes* resource) = 0;
    virtual int writeIndirectObjectReference(woxMappedRes* resource) = 0;
    /// The page has come, among its objects, to where it includes a resource that `writeObjectReference` kept as a
    /// reference: an output that writes the reference itself puts it here, over what the page drew before it.
    virtual void placeObjectReference(const woxReferenceObjectList* /*place*/) {}
    virtual void writePageUsedResource(woxRes* resource) = 0;

    // Page content

    virtual int writeTextObject(woxTextObject* text) = 0;
    virtual int writeLineObject(woxLineObject* line) = 0;
    virtual void writeLineListObject(woxLineListObject* lines) = 0;
    virtual int writeBoxObject(woxBoxObject* box) = 0;
    virtual int writeFilletObject(woxFilletObject* fillet) = 0;
    virtual int writeFullArcObject(woxFullArcObject* arc) = 0;
    virtual int writePartialArcObject(woxPartialArcObject* arc) = 0;
    virtual int writeMarkerObject(woxMarkerObject* marker) = 0;
    virtual void writeCurveObject(woxCurveObject* curve) = 0;
    /// Receives the points of `computeBezierCurvePoints`.
    virtual void addCurvePoint(float x, float y, bool connect) = 0;
    virtual void beginGOCAObject(woxGOCAObject* graphics) = 0;
    virtual void endGOCAObject(woxGOCAObject* graphics) = 0;
    virtual int beginAreaObject(woxAreaObject* area) = 0;
    virtual void endAreaObject(woxAreaObject* area) = 0;
    virtual void beginControlObject(woxBeginControlObject* /*marker*/) {}
    virtual void endControlObject(woxEndControlObject* /*marker*/) {}
    virtual int writeBarcodeObject(woxBarcodeObject* barcode) = 0;
    virtual int writeAnnotationObject(woxAnnotationObject* annotation) = 0;
    virtual void writeAFPObject(woxAFPObject* object) = 0;
    virtual void writeNOP(woxNOP* nop, bool fromModel) = 0;
    virtual void logFontDetails(woxTextObject* text, woxMappedRes* mappedFont, woxAFPFont* font, bool presented) = 0;

    // Pictures

    virtual int writeImageObject(woxImageObject* image) = 0;
    /// For an output's own `writeImageObject`.
    virtual void displayIOCAImage(woxImageObject* image) = 0;
    virtual void displayRasterImage(woxImageObject* image) = 0;
    virtual void displayDIBImage(woxImageObject* image) = 0;
    virtual void writeCellObject(woxCell* cell) = 0;
    virtual void writeTiffObject(woxTiffObject* tiff) = 0;
    /// Makes the container's output image and calls one of the next two: "Ext" when the data is kept on disk.
    virtual void writeContainerObject(woxContainerObject* container);
    virtual int writeIntContainerObject(woxContainerObject* container) = 0;
    virtual int writeExtContainerObject(woxContainerObject* container) = 0;
    /// Whether the engine handles such an image itself.
    virtual bool isProcessable(const _woxImgInfo* info) = 0;
    /// A raster engine answers with the image objects it rendered; any other visitor with null.
    virtual std::unique_ptr<ObjectList> processAndFetchRasterBlocksAsImage(woxPage* page);
    virtual std::unique_ptr<ObjectList> processAndFetchPageAsImage(woxPage* page, bool nonCodedInput);

    // Tagged output. The `tag...` calls come between the begin and the end of a content block.

    virtual void writeBeginContentBlock(woxContentBlock* block) { currentContentBlock_ = block; }
    virtual void writeEndContentBlock() { currentContentBlock_ = nullptr; }
    virtual void tagBeginParagraph() {}
    virtual void tagParagraphObjects(const char* /*structureType*/, TaggedObjects, TagIds) {}
    virtual void tagEndParagraph() {}
    virtual void tagBeginTable() {}
    virtual void tagEndTable() {}
    virtual void tagBeginTableHeader() {}
    virtual void tagEndTableHeader() {}
    virtual void tagBeginTableBody() {}
    virtual void tagEndTableBody() {}
    virtual void tagBeginTableFooter() {}
    virtual void tagEndTableFooter() {}
    virtual void tagBeginTableRow(bool /*header*/) {}
    virtual void tagEndTableRow(bool /*header*/) {}
    virtual void tagTableCellObjects(bool /*header*/, TaggedObjects, TagIds) {}
    virtual void tagBeginIllustration() {}
    virtual void tagIllustrationObjects(const char* /*structureType*/, TaggedObjects, TagIds) {}
    virtual void tagEndIllustration() {}
    virtual void tagBeginList() {}
    virtual void tagBeginListItem() {}
    virtual void tagListItemObjects(const char* /*structureType*/, TaggedObjects, TagIds) {}
    virtual void tagEndListItem() {}
    virtual void tagEndList() {}

    // Positions and geometry. Every position includes the page offset.

    /// Leaves the object's position in the coordinate system, and uses up its include position.
    void moveAbsolutePosition(woxGraphicObject* object);
    /// The native position of a point of the object, which also becomes the coordinate system's.
    _woxFloatPoint getAbsolutePosition(const woxGraphicObject* object, _woxFloatPoint point);
    _woxFloatPoint getTransformedPoint(float factor, _woxFloatPoint origin, _woxFloatPoint point);
    /// Where the container's image starts. Both use up the include position. `size` is in output units.
    _woxFloatPoint calculateNativePos(woxContainerObject* container, bool startAtBottom);
    _woxFloatPoint calculateNativePos(woxContainerObject* container, tagSIZE size, bool startAtBottom);
    /// The far corners of the container and of its image, seen from the top left.
    void getObjImgEndPt(woxContainerObject* container, _woxFloatPoint* objectEnd, _woxFloatPoint* imageEnd);
    /// Logs a rectangle that reaches beyond the page. Nothing is clipped.
    void outOfPageBounds(_woxFloatPoint start, _woxFloatPoint end, uint16_t rotation, const char* name,
                         GraphObjectType type);
    /// Moves the point onto the page; true when it was not there.
    bool chkAndAdjustPoint(_woxFloatPoint* point) const;
    static int getInlineDirection(CharacterDirection direction, uint16_t rotation);
    /// Both hand their points to `addCurvePoint`.
    void computeBezierCurvePoints(_woxFloatPoint p0, _woxFloatPoint p1, _woxFloatPoint p2, _woxFloatPoint p3, int count,
                                  bool connect);
    void pointOnCubicBezier(_woxFloatPoint p0, _woxFloatPoint p1, _woxFloatPoint p2, _woxFloatPoint p3, float t,
                            bool connect);
    /// `p` and `q` are the axis vectors of the ellipse.
    static void findArcRotationAndMajorMinorAxes(_woxFloatPoint p, _woxFloatPoint q, float* major, float* minor,
                                                 int* rotation);
    static const char* findCharPos(const char* begin, const char* end, unsigned char byte);

    // Fonts and text

    static Presentability isPresentable(const woxGraphicObject* object);
    /// Both log, under `LogFlag::Font`, the text that they rule out.
    bool isTextNULL(woxTextObject* text, const char* data, int length);
    bool isTextSuppresed(woxTextObject* text);
    /// Whether the text is the invisible text of PDF input: suppressed, in a font of the PDF. Outputs that keep text
    /// for searching and copying write it; those that only draw leave it out as they do suppressed text.
    static bool isInvisibleInputText(const woxTextObject& text);
    /// Gives the font the text's character rotation and, if it is scalable, the text's size.
    static void assertTextForOutline(woxTextObject* text, woxAFPFont* font);
    /// The font's own record; none is created. With `mustExist`, a missing one raises E095.
    static tagCODEPAGE_USEDCHAR* getCodePageUsedCharObj(woxTextObject* text, woxAFPFont* font, bool mustExist);
    /// Counts a character of the text that the output's code page lacks, which the output then writes as the code
    /// page's stand-in, among the objects that the input's pages lose; tells of it once in the run for each code page
    /// and character.
    static void warnOfMissingCharacter(const char* codePageName, char32_t character);
    /// Counts a code of the text for which the character set that draws it has no glyph, so that nothing is drawn in
    /// its place, among the objects that the input's pages lose; tells of it once in the run for each character set
    /// and code.
    static void warnOfMissingGlyph(const char* characterSetName, uint8_t code);
    /// The plain character of the same meaning that a single-byte output writes for a dash, a minus sign or a
    /// typographic quote that its code page lacks: "-", "'" or a straight double quote. The character itself where it
    /// has none.
    static char32_t plainFormOf(char32_t character);
    /// Tells once in the run for each code page and character that the output writes `plain` in the place of a
    /// character that the code page lacks. The text reads the same, so the page loses nothing by it.
    static void tellPlainForm(const char* codePageName, char32_t character, char32_t plain);
    /// The characters of a run of AFP input that its bytes stand for, where the text holds no Unicode: of two-byte
    /// Unicode, or through the single-byte code page that made its text. Empty where that cannot be told.
    static std::u32string charactersOfInput(const woxTextObject& text);
    /// 1 when the text can be rasterised with its AFP font, else 0.
    int checkAFPResources(woxTextObject* text, woxAFPFont* font);
    void loadQFMWidth(woxAFPFont* font, woxMappedRes* mappedFont);
    /// -1 without font-metric widths. `characterWidths` may be null.
    float calculateAFPStringWidth(woxTextObject* text, const uint16_t* widths, const _woxFontMetricHeader* header,
                                  std::vector<float>* characterWidths, float factor);
    /// The service pool owns the result.
    woxFontRepresentation* parseFontFile(const char* path, WOX_FONT_TYPE type, bool parseWidths);

    // The searches give 1 when they found a file, and -1 when not. The settings name the font folder.
    static int findExternalFontFile(woxIni& settings, woxAFPFont* font, const char* name, bool bold, bool italic,
                                    const woxLinkedList<woxAliasFont>* aliases, std::string& metricFile,
                                    std::string& dataFile, bool wantMetric, bool wantData, WOX_FONT_TYPE* type,
                                    bool skipOwnName);
    static int findExternalFontFile(const char* directory, const char* name, const woxLinkedList<char>* suffixes,
                                    std::string& metricFile, std::string& dataFile, bool wantMetric, bool wantData,
                                    WOX_FONT_TYPE* type, const char* characterSet, woxLogStream* log);
    static int findExternalFontFile(const char* directory, const char* name, const char* suffix,
                                    std::string& metricFile, std::string& dataFile, bool wantMetric, bool wantData,
                                    WOX_FONT_TYPE* type, const char* characterSet, woxLogStream* log);
    static int findExternalFontFileForNOP(woxIni& settings, woxAFPFont* font, const char* name, bool bold, bool italic,
                                          const woxLinkedList<woxAliasFont>* aliases, std::string& metricFile,
                                          std::string& dataFile, bool wantMetric, bool wantData, WOX_FONT_TYPE* type);

    // Page bitmaps and images

    /// The configured output size, turned to the orientation of a page of that size.
    _woxFloatPoint getResizeInfo(long width, long height) const;
    int getOutputRotation(long width, long height) const;
    /// The rotation of a page image: the page's own, or else the configured one, of which an orientation that the
    /// page is not in becomes a quarter turn and any other stays for `getOutputRotation`. 0 for none.
    int choosePageRotation(int pageRotation) const;
    /// Null when the bitmap need not be scaled.
    std::unique_ptr<_woxImgDIB> scalePageBitmap(const _woxImgDIB* bitmap, const _ScaleSize* scale) const;
    /// A threshold from 1 to `kAdaptiveThreshold` replaces the configured one. Null when there is neither.
    std::unique_ptr<_woxImgDIB> thresholdPageBitmap(const _woxImgDIB* bitmap, int threshold) const;
    static constexpr int kAdaptiveThreshold = 101;
    /// Whether the page becomes a page of bilevel TIFF by the dither, no threshold of its own turning it black and
    /// white. Its text is then drawn black, as a dither would break the strokes of a coloured letter into dots.
    bool dithersToBlackAndWhite(const woxPage* page) const;
    /// Whether the configuration lets such an image into the output undecoded.
    bool isImagePassable(const _woxImgInfo* info) const;
    /// The largest size in the box that has the image's proportions.
    static _woxFloatPoint getImageFitSize(_woxFloatPoint image, _woxFloatPoint box);
    /// The top-left corner of a 1-bit bitmap without row padding, in whole bytes. `size` becomes that of the result.
    static woxBytes trimDIBImage(woxByteSpan bits, tagSIZE* size, tagSIZE trim);
    static int getDIBNumColors(int bitsPerPixel);

    // Log lines: "==>" for what came in ("IP"), "-->" for what was written ("OP"). The caller tests the log flags.

    void logContainerBegin(woxPage* page);
    void logContainerEnd(woxPage* page);
    void logContainerBegin(woxRes* resource, _woxFloatPoint position, float resolution, bool fromMediumMap);
    void logContainerEnd(woxRes* resource);
    void logContainerBegin(woxIncludedRes* resource);
    void logContainerEnd(woxIncludedRes* resource);
    void logContainerBegin(woxContainerObject* container);
    void logContainerEnd(woxContainerObject* container);
    void logContainerBegin(woxBarcodeObject* barcode, _woxFloatPoint position);
    void logContainerEnd(woxBarcodeObject* barcode);
    void logContainerBegin(woxAreaObject* area);
    void logContainerEnd(woxAreaObject* area);

    void logIPLineDetails(const woxLineObject* line, _woxFloatPoint start);
    void logOPLineDetails(const char* orientation, float width, int32_t length, float x, float y);
    void logGOCAIPLineObjectDetails(float width, float length, float startX, float startY, float endX, float endY,
                                    const char* orientation, float resolution, LineType type);
    void logGOCAOPLineObjectDetails(float width, float length, float startX, float startY, float endX, float endY,
                                    const char* orientation, float resolution, LineType type);
    void logIPArcDetails(const char* kind, _woxFloatPoint center, float resolution, LineType type, int xRadius,
                         int yRadius, int startAngle, int endAngle);
    void logOPArcDetails(const char* kind, _woxFloatPoint center, float resolution, LineType type, int xRadius,
                         int yRadius, int startAngle, int endAngle);
    void logIPBoxDetails(_woxFloatPoint first, _woxFloatPoint diagonal, float resolution, LineType type, bool rounded,
                         float xRadius, float yRadius);
    void logOPBoxDetails(_woxFloatPoint first, _woxFloatPoint diagonal, float resolution, LineType type, bool rounded,
                         float xRadius, float yRadius);
    void logIPFilletDetails(_woxFloatPoint start, _woxFloatPoint end, float resolution, LineType type);
    void logOPFilletDetails(_woxFloatPoint start, _woxFloatPoint end, float resolution, LineType type);
    void logIPMarkerDetails(MarkerSymbol symbol, _woxFloatPoint position, float cellWidth, float cellHeight,
                            float resolution);
    void logOPMarkerDetails(MarkerSymbol symbol, _woxFloatPoint position, float cellWidth, float cellHeight,
                            float resolution);
    static const char* fetchLineTypeAsString(LineType type);
    static const char* fetchMarkerSymbolAsString(MarkerSymbol symbol);

    void logIPImageDetails(const char* name, float width, float height, const char* type, float x, float y,
                           float xResolution, float yResolution, const char* compression);
    void logOPImageDetails(const char* name, float width, float height, float x, float y, float presentationWidth,
                           float presentationHeight, float xResolution, float yResolution, const char* compression,
                           int bitsPerPixel);
    void logInputImageDetails(const char* name, float width, float height, float presentationWidth,
                              float presentationHeight, float x, float y, const char* remark, const _woxImgInfo* info,
                              float positionResolution, float presentationResolution, const char* type, int tileNumber,
                              int rotation);
    void logOutputImageDetails(const char* name, float width, float height, float presentationWidth,
                               float presentationHeight, float x, float y, const char* remark, const _woxImgInfo* info,
                               float positionResolution, float presentationResolution, const char* compression,
                               int bitsPerPixel, int tileNumber, int rotation);
    void logEmptyImageBuffer(const char* name, tagSIZE size, float x, float y);

    void logIPColorSpace(const woxGraphicObject* object);
    void logOPColorSpace(woxColorSpace space, unsigned long color);
    void logOPColorSpace(const char* spaceName, unsigned long color);
    /// Also marks the text's used-character record as handled, and raises E095 when there is none.
    void logTextObject(woxTextObject* text);

    /// The settings the visitor was built with, and the coordinate system of the input being written, for the
    /// model's objects as they write themselves.
    const woxIni& settings() const { return *ini_; }
    woxCoordinateSystem& coordinateSystem() const { return *coordinateSystem_; }

protected:
    /// Both must outlive the visitor.
    woxVisitor(woxIni& settings, woxOutputCounts& counts);

    woxIni* ini_ = nullptr;
    woxLogStream* log_ = nullptr;
    woxCoordinateSystem* coordinateSystem_ = nullptr;

    // Kept by the base, for the engines to read.
    woxNullableText documentName_;
    int64_t outputFileNumber_ = 0;  ///< The DOCID of file names.
    woxPage* currentPage_ = nullptr;
    woxContentBlock* currentContentBlock_ = nullptr;
    tagSIZE pageOffset_;
    const _woxFontMetricHeader* fontMetricHeader_ = nullptr;  ///< This and the next are what `loadQFMWidth` loaded.
    woxNullableText fontMetricCodePage_;

    // Kept by the engines. The base forgets the font at the start of each page.
    int currentPageNo_ = 0;   ///< Within the output file.
    int documentPageNo_ = 0;  ///< Within the document.
    int64_t pageWidth_ = 0;   ///< In output units.
    int64_t pageHeight_ = 0;
    int64_t pageResolution_ = 0;  ///< Output units per inch.
    const char* documentNameRef_ = nullptr;
    bool inArea_ = false;
    woxNullableText currentFontName_;
    int currentFontHeight_ = 0;
    int currentFontWidth_ = 0;
    int currentFontSubsetId_ = kNoFontSubsetId;
    woxAFPFont* currentAFPFont_ = nullptr;

private:
    woxOutputCounts& counts_;

    void nameOutputOfPages(woxDocument& document);
    void nameOutputOfDocument(woxDocument& document);
    void refuseToOverwriteInput(const std::string& path) const;
    void refuseToOverwriteFinishedOutput(const std::string& path) const;
    void refuseToOverwriteEarlierPage(const std::string& path) const;
    /// The file of one page in the output directory, refused when it is the input or an earlier page's file.
    void claimPageFileName(const char* fileName) const;
    void forgetOutputFont();
    void storeOCDataToDisk(woxContainerObject* container);

    void moveInlineWithOffset(float i);
    void moveBaselineWithOffset(float b);
    void moveToContainer(const woxContainerObject& container, _woxFloatPoint point);
    _woxFloatPoint placeContainer(woxContainerObject& container, _woxFloatPoint size, bool startAtBottom);
    void logChangedColor(const woxGraphicObject& object);

    static inline std::array<char, 1024> pcMemAllocExcpMsg{};

    OperationMode operationMode_ = OperationMode::OutputEngine;
    woxNullableText visitorType_;
    woxNullableText inputFileName_;
    woxNullableText outputFileName_;
    woxMallocHandle<char> outputBuffer_;
    long outputBufferLength_ = 0;
    std::unique_ptr<woxException> currentException_;
    bool exceptionProcess_ = false;
    bool transparent_ = false;
    int pageCount_ = 0;
    int currentFontLocalMapId_ = kNoFontLocalMapId;
    int loggedFontLocalMapId_ = kNoFontLocalMapId;
    woxColorSpace loggedColorSpace_ = woxColorSpace::None;
    long loggedColor_ = 0;
    const char* outputColorSpace_ = nullptr;
};
