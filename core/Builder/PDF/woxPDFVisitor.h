#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Builder/PDF/woxPDFGraphicsWriter.h"
#include "core/Builder/PDF/woxPDFTagging.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Document/woxMetadataLists.h"
#include "deplibs/wox/common/woxFunctionRef.h"
#include "deplibs/wox/libpdf/Document.h"

class _conf_pdfout_attachment_list;
class woxPDFBarcodeWriter;
class woxPDFCanvas;
class woxPDFImageWriter;
class woxPDFTextWriter;

/// Writes the documents of one output file as one PDF file, page by page as they come.
///
/// The file is opened at the first `initializeDoc` and finished in `cleanup`; until then it exists only under its
/// final name as a fragment that is removed when the run fails or is aborted, so no PDF passes for finished that is
/// not. With memory output the finished file is handed over through `setOutputBuffer`.
///
/// The drawing is done by collaborators that share one `woxPDFCanvas`: text and fonts, graphics, images. This class
/// keeps the life cycle, positions objects and translates the failures of the writing library.
class woxPDFVisitor : public woxVisitor {
public:
    woxPDFVisitor(woxIni& settings, woxOutputCounts& counts);
    ~woxPDFVisitor() override;

    /// Switches PDF/UA output on: the document is tagged and all its fonts are embedded.
    void setUniversalAccessibility(bool on) { universalAccessibility_ = on; }
    bool isUniversalAccessibility() const { return universalAccessibility_; }

    // Life cycle
    void initialize() override;
    bool isInitialized() override { return documentOpen_; }
    int initializeDoc(woxDocument* document) override;
    void initializePage(woxPage* page) override;
    /// Origin 0: the bottom left of the sheet.
    void setCoordinateSystemAxisOrigin() override;
    void writeWatermark() override;
    void finalizePage() override;
    void finalizeDoc() override;
    void writeIndex(woxDocument* document) override;
    void writeAttachments(woxDocument* document) override;
    void cleanup() override;

    // Resources
    int writeObjectReference(woxIncludedRes*, bool) override { return kExpandResource; }
    int writeIndirectObjectReference(woxIncludedRes*) override { return 0; }
    int writeIndirectObjectReference(woxMappedRes*) override { return 0; }
    void writePageUsedResource(woxRes*) override {}

    // Page content
    int writeTextObject(woxTextObject* text) override;
    int writeLineObject(woxLineObject* line) override;
    void writeLineListObject(woxLineListObject*) override {}
    int writeBoxObject(woxBoxObject* box) override;
    int writeFilletObject(woxFilletObject* fillet) override;
    int writeFullArcObject(woxFullArcObject* arc) override;
    int writePartialArcObject(woxPartialArcObject* arc) override;
    int writeMarkerObject(woxMarkerObject* marker) override;
    void writeCurveObject(woxCurveObject* curve) override;
    void addCurvePoint(float x, float y, bool connect) override;
    void beginGOCAObject(woxGOCAObject*) override {}
    void endGOCAObject(woxGOCAObject*) override {}
    int beginAreaObject(woxAreaObject* area) override;
    void endAreaObject(woxAreaObject* area) override;
    void beginControlObject(woxBeginControlObject* marker) override;
    void endControlObject(woxEndControlObject* marker) override;
    int writeBarcodeObject(woxBarcodeObject* barcode) override;
    int writeAnnotationObject(woxAnnotationObject* annotation) override;
    void writeAFPObject(woxAFPObject*) override {}
    void writeNOP(woxNOP* nop, bool fromModel) override;
    void logFontDetails(woxTextObject* text, woxMappedRes* mappedFont, woxAFPFont* font, bool presented) override;

    // Pictures
    int writeImageObject(woxImageObject* image) override;
    void displayIOCAImage(woxImageObject* image) override;
    void displayRasterImage(woxImageObject* image) override;
    void displayDIBImage(woxImageObject* image) override;
    void writeCellObject(woxCell* cell) override;
    void writeTiffObject(woxTiffObject* tiff) override;
    int writeIntContainerObject(woxContainerObject* container) override;
    int writeExtContainerObject(woxContainerObject* container) override;
    bool isProcessable(const _woxImgInfo* info) override;

    // Structure, in a tagged PDF
    void writeBeginContentBlock(woxContentBlock* block) override;
    void writeEndContentBlock() override;
    void tagParagraphObjects(const char* structureType, TaggedObjects objects, TagIds tagIds) override;
    void tagBeginTable() override;
    void tagEndTable() override;
    void tagBeginTableHeader() override;
    void tagEndTableHeader() override;
    void tagBeginTableBody() override;
    void tagEndTableBody() override;
    void tagBeginTableFooter() override;
    void tagEndTableFooter() override;
    void tagBeginTableRow(bool header) override;
    void tagEndTableRow(bool header) override;
    void tagTableCellObjects(bool header, TaggedObjects objects, TagIds tagIds) override;
    void tagIllustrationObjects(const char* structureType, TaggedObjects objects, TagIds tagIds) override;
    void tagBeginList() override;
    void tagBeginListItem() override;
    void tagListItemObjects(const char* structureType, TaggedObjects objects, TagIds tagIds) override;
    void tagEndListItem() override;
    void tagEndList() override;

protected:
    /// Called once, when the file is opened: what a derived output claims and adds.
    virtual void prepareOptions(zpdf::Options& options);
    /// Called for each document after it has been written, with its indexes.
    virtual void describeDocument(woxDocument& document, zpdf::Metadata& metadata);
    /// Called once, as the file is finished.
    virtual void describeFile(zpdf::Metadata& metadata);

    woxPDFCanvas* canvas() { return canvas_.get(); }

private:
    void openFile(woxDocument& document);
    zpdf::Options makeOptions();
    /// Of a tagged file: the language that the input states, else the configured one, else the locale's.
    std::string languageOf(const woxDocument& document) const;
    /// Of a tagged file: the document's own title, else a configured one, else the name of the input.
    std::string titleOf(const woxDocument& document);
    static zpdf::Metadata statedMetadataOf(const woxDocument& document);
    /// The outline entries of the document's bookmark list and index records, or those of a page.
    void readBookmarks(woxDocument& document);
    void readBookmarks(woxPage& page);
    /// Holds the bookmark tags of a document or a page until the file is finished.
    void keepTags(const std::shared_ptr<woxTagList>& tags);
    /// The outline entries of the bookmark tags that lead to pages of the file.
    void addTaggedBookmarks();
    /// The records of the document's indexes that have come since the last call.
    void readDocumentIndexes(size_t pageIndex);
    /// A comment of the document or of a page is a comment line of the file, as readers of PDF know them.
    void addComment(const woxComment& comment);
    void attach(const _conf_pdfout_attachment_list* attachments);
    void finishFile();
    void discardFile();
    void fillBackground(woxPage& page);
    /// The "==>" and "-->" lines of a text's font, when it differs from the one before, and the text's own line.
    void logPresentedText(woxTextObject& text);
    /// Runs a drawing step and turns a failure of the writing library into a catalogue message.
    void guarded(woxFunctionRef<void()> step);
    /// Where the file goes, as messages name it.
    const char* destinationName();
    /// Draws an object as marked content of a tagged PDF; inside an area it is part of the area's path.
    void marked(const woxGraphicObject& object, woxPDFTagging::Kind kind, woxFunctionRef<void()> step,
                double baseline = 0);

    // Coded output of PDF input: the images of the page's raster blocks show what is marked to be rasterised.
    bool isRasterised(const woxGraphicObject& object) const;
    bool isRasterised(const woxImageObject& image) const;
    /// True when the area, or the region it lies in, is rasterised: its children are then left out to its end.
    bool beginsRasterisedArea(const woxAreaObject& area);
    bool endsRasterisedArea();
    /// True when the marker opens a clip that is rasterised whole, or lies in one: its content is left out.
    bool beginsRasterisedClip(const woxBeginControlObject& marker);
    bool endsRasterisedClip(const woxEndControlObject& marker);
    void forgetRasterisedContent();

    bool universalAccessibility_ = false;
    bool documentOpen_ = false;
    bool pageOpen_ = false;
    bool rasterArea_ = false;
    /// The clips open within a rasterised clip, itself included.
    int rasterClipDepth_ = 0;
    /// Gathers the figures of a clip's area into `path`.
    void collectClipPath(const woxAreaObject& area, woxPDFGraphicsWriter::ClipPath& path);

    /// The paths of the clip being written, kept with their memory for the next: a page may hold thousands.
    std::vector<woxPDFGraphicsWriter::ClipPath> clipPaths_;
    std::string memoryBytes_;
    std::unique_ptr<woxPDFCanvas> canvas_;
    std::unique_ptr<woxPDFTextWriter> text_;
    std::unique_ptr<woxPDFGraphicsWriter> graphics_;
    std::unique_ptr<woxPDFImageWriter> images_;
    std::unique_ptr<woxPDFBarcodeWriter> barcodes_;
    std::unique_ptr<woxPDFTagging> tagging_;
    /// What the first document of the file states of itself: its title, author, subject, keywords and creator.
    zpdf::Metadata statedMetadata_;
    /// The bookmark tags of the documents of the file, and the first page of the file that each page of a tag list's
    /// input went to, by the page's number in the input.
    std::vector<std::shared_ptr<woxTagList>> tagLists_;
    std::map<std::pair<const woxTagList*, long>, size_t> taggedPages_;
    std::optional<std::string> taggedTitle_;  ///< That of the first document, for a tagged file.
    struct {
        uint64_t listNumber = 0;
        size_t entriesRead = 0;
        size_t recordsOfLastRead = 0;  ///< The last entry read may get more records later.
    } indexList_;                      ///< How far the document index list has been read.
};
