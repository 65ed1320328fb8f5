#pragma once

#include <memory>
#include <utility>

#include "core/Builder/woxVisitor.h"

/// Pairs an output engine with a raster engine, and owns both. The model only ever calls the composite, which passes
/// each call on. An engine that is missing is skipped, and a question to it is answered with false, 0 or null.
class woxCompositeVisitor : public woxVisitor {
public:
    woxVisitor* getOutputEngine() const { return output_.get(); }
    void setOutputEngine(std::unique_ptr<woxVisitor> engine) { output_ = std::move(engine); }
    woxVisitor* getRasterEngine() const { return raster_.get(); }
    virtual void setRasterEngine(std::unique_ptr<woxVisitor> engine) { raster_ = std::move(engine); }

    // For both engines

    void initialize() override;
    /// The output engine's answer; -1 without one.
    int initializeDoc(woxDocument* document) override;
    void initializePage(woxPage* page) override;
    void cleanup() override;
    void setOutputBuffer(const char* data, long length) override;
    void setOutputBuffer(const char* data) override;
    void setCurrentException(std::unique_ptr<woxException> exception) override;
    void writeIndex(woxDocument* document) override { toBoth(&woxVisitor::writeIndex, document); }
    void writeAttachments(woxDocument* document) override { toBoth(&woxVisitor::writeAttachments, document); }
    void setCoordinateSystemAxisOrigin() override { toBoth(&woxVisitor::setCoordinateSystemAxisOrigin); }
    void setTransparency(bool transparent) override { toBoth(&woxVisitor::setTransparency, transparent); }
    void setPageCount(int count) override { toBoth(&woxVisitor::setPageCount, count); }
    void setPageOffset(tagSIZE offset) override { toBoth(&woxVisitor::setPageOffset, offset); }
    void resetPageOffset() override { toBoth(&woxVisitor::resetPageOffset); }
    void setOutputBufferLength(long length) override { toBoth(&woxVisitor::setOutputBufferLength, length); }
    void setCurrentFontLocalMapId(int id) override { toBoth(&woxVisitor::setCurrentFontLocalMapId, id); }
    void setExceptionProcess(bool aborted) override { toBoth(&woxVisitor::setExceptionProcess, aborted); }

    // For the output engine

    void setOutputFileName(const char* name) override { toOutput(&woxVisitor::setOutputFileName, name); }
    const char* getOutputFileName() override { return toOutput(&woxVisitor::getOutputFileName); }
    bool isInitialized() override { return toOutput(&woxVisitor::isInitialized); }
    bool isTransparent() override { return toOutput(&woxVisitor::isTransparent); }
    bool isTextOverlaps() override { return toOutput(&woxVisitor::isTextOverlaps); }
    bool isProcessable(const _woxImgInfo* info) override { return toOutput(&woxVisitor::isProcessable, info); }
    int getPageCount() override { return toOutput(&woxVisitor::getPageCount); }
    int getCurrentPageNo() override { return toOutput(&woxVisitor::getCurrentPageNo); }
    tagSIZE getPageOffset() override { return toOutput(&woxVisitor::getPageOffset); }
    const char* getVisitorType() override { return toOutput(&woxVisitor::getVisitorType); }
    const char* getOutputBuffer() override { return toOutput(&woxVisitor::getOutputBuffer); }
    long getOutputBufferLength() override { return toOutput(&woxVisitor::getOutputBufferLength); }
    woxMallocHandle<char> takeOutputBuffer() override { return toOutput(&woxVisitor::takeOutputBuffer); }

    // Page content, for the engines that draw it. The first of them gives the answer.

    int writeIndirectObjectReference(woxIncludedRes* resource) override;
    int writeIndirectObjectReference(woxMappedRes* resource) override;
    void writeWatermark() override { toDrawing(&woxVisitor::writeWatermark); }
    void writePageUsedResource(woxRes* resource) override { toDrawing(&woxVisitor::writePageUsedResource, resource); }
    int writeObjectReference(woxIncludedRes* resource, bool fromMediumMap) override {
        return toDrawing(&woxVisitor::writeObjectReference, resource, fromMediumMap);
    }
    void placeObjectReference(const woxReferenceObjectList* place) override {
        toDrawing(&woxVisitor::placeObjectReference, place);
    }
    int writeTextObject(woxTextObject* text) override { return toDrawing(&woxVisitor::writeTextObject, text); }
    int writeLineObject(woxLineObject* line) override { return toDrawing(&woxVisitor::writeLineObject, line); }
    void writeLineListObject(woxLineListObject* lines) override { toDrawing(&woxVisitor::writeLineListObject, lines); }
    int writeBoxObject(woxBoxObject* box) override { return toDrawing(&woxVisitor::writeBoxObject, box); }
    int writeFilletObject(woxFilletObject* fillet) override {
        return toDrawing(&woxVisitor::writeFilletObject, fillet);
    }
    int writeFullArcObject(woxFullArcObject* arc) override { return toDrawing(&woxVisitor::writeFullArcObject, arc); }
    int writePartialArcObject(woxPartialArcObject* arc) override {
        return toDrawing(&woxVisitor::writePartialArcObject, arc);
    }
    int writeMarkerObject(woxMarkerObject* marker) override {
        return toDrawing(&woxVisitor::writeMarkerObject, marker);
    }
    void writeCurveObject(woxCurveObject* curve) override { toDrawing(&woxVisitor::writeCurveObject, curve); }
    void addCurvePoint(float x, float y, bool connect) override {
        toDrawing(&woxVisitor::addCurvePoint, x, y, connect);
    }
    void beginGOCAObject(woxGOCAObject* graphics) override { toDrawing(&woxVisitor::beginGOCAObject, graphics); }
    void endGOCAObject(woxGOCAObject* graphics) override { toDrawing(&woxVisitor::endGOCAObject, graphics); }
    int beginAreaObject(woxAreaObject* area) override { return toDrawing(&woxVisitor::beginAreaObject, area); }
    void endAreaObject(woxAreaObject* area) override { toDrawing(&woxVisitor::endAreaObject, area); }
    void beginControlObject(woxBeginControlObject* marker) override {
        toDrawing(&woxVisitor::beginControlObject, marker);
    }
    void endControlObject(woxEndControlObject* marker) override { toDrawing(&woxVisitor::endControlObject, marker); }
    int writeBarcodeObject(woxBarcodeObject* barcode) override {
        return toDrawing(&woxVisitor::writeBarcodeObject, barcode);
    }
    int writeAnnotationObject(woxAnnotationObject* annotation) override {
        return toDrawing(&woxVisitor::writeAnnotationObject, annotation);
    }
    void writeAFPObject(woxAFPObject* object) override { toDrawing(&woxVisitor::writeAFPObject, object); }
    void writeNOP(woxNOP* nop, bool fromModel) override { toDrawing(&woxVisitor::writeNOP, nop, fromModel); }
    int writeImageObject(woxImageObject* image) override { return toDrawing(&woxVisitor::writeImageObject, image); }
    void writeCellObject(woxCell* cell) override { toDrawing(&woxVisitor::writeCellObject, cell); }
    void writeTiffObject(woxTiffObject* tiff) override { toDrawing(&woxVisitor::writeTiffObject, tiff); }
    int writeIntContainerObject(woxContainerObject* container) override {
        return toDrawing(&woxVisitor::writeIntContainerObject, container);
    }
    int writeExtContainerObject(woxContainerObject* container) override {
        return toDrawing(&woxVisitor::writeExtContainerObject, container);
    }

    // Tags, for the output engine and, if it draws alone, first for the raster engine

    void writeBeginContentBlock(woxContentBlock* block) override {
        toTagging(&woxVisitor::writeBeginContentBlock, block);
    }
    void writeEndContentBlock() override { toTagging(&woxVisitor::writeEndContentBlock); }
    void tagBeginParagraph() override { toTagging(&woxVisitor::tagBeginParagraph); }
    void tagParagraphObjects(const char* type, TaggedObjects objects, TagIds ids) override {
        toTagging(&woxVisitor::tagParagraphObjects, type, objects, ids);
    }
    void tagEndParagraph() override { toTagging(&woxVisitor::tagEndParagraph); }
    void tagBeginTable() override { toTagging(&woxVisitor::tagBeginTable); }
    void tagEndTable() override { toTagging(&woxVisitor::tagEndTable); }
    void tagBeginTableHeader() override { toTagging(&woxVisitor::tagBeginTableHeader); }
    void tagEndTableHeader() override { toTagging(&woxVisitor::tagEndTableHeader); }
    void tagBeginTableBody() override { toTagging(&woxVisitor::tagBeginTableBody); }
    void tagEndTableBody() override { toTagging(&woxVisitor::tagEndTableBody); }
    void tagBeginTableFooter() override { toTagging(&woxVisitor::tagBeginTableFooter); }
    void tagEndTableFooter() override { toTagging(&woxVisitor::tagEndTableFooter); }
    void tagBeginTableRow(bool header) override { toTagging(&woxVisitor::tagBeginTableRow, header); }
    void tagEndTableRow(bool header) override { toTagging(&woxVisitor::tagEndTableRow, header); }
    void tagTableCellObjects(bool header, TaggedObjects objects, TagIds ids) override {
        toTagging(&woxVisitor::tagTableCellObjects, header, objects, ids);
    }
    void tagBeginIllustration() override { toTagging(&woxVisitor::tagBeginIllustration); }
    void tagIllustrationObjects(const char* type, TaggedObjects objects, TagIds ids) override {
        toTagging(&woxVisitor::tagIllustrationObjects, type, objects, ids);
    }
    void tagEndIllustration() override { toTagging(&woxVisitor::tagEndIllustration); }
    void tagBeginList() override { toTagging(&woxVisitor::tagBeginList); }
    void tagBeginListItem() override { toTagging(&woxVisitor::tagBeginListItem); }
    void tagListItemObjects(const char* type, TaggedObjects objects, TagIds ids) override {
        toTagging(&woxVisitor::tagListItemObjects, type, objects, ids);
    }
    void tagEndListItem() override { toTagging(&woxVisitor::tagEndListItem); }
    void tagEndList() override { toTagging(&woxVisitor::tagEndList); }

    // An engine only ever calls these on itself.

    void logFontDetails(woxTextObject*, woxMappedRes*, woxAFPFont*, bool) override {}
    void displayIOCAImage(woxImageObject*) override {}
    void displayRasterImage(woxImageObject*) override {}
    void displayDIBImage(woxImageObject*) override {}

protected:
    enum class Drawing { BothEngines, RasterEngineOnly };

    woxCompositeVisitor(Drawing drawing, woxIni& settings, woxOutputCounts& counts)
        : woxVisitor(settings, counts), drawing_(drawing) {}

    std::unique_ptr<woxVisitor> output_;
    std::unique_ptr<woxVisitor> raster_;

private:
    template <typename Result, typename... Parameters>
    static Result call(woxVisitor* engine, Result (woxVisitor::*operation)(Parameters...), Parameters... arguments) {
        return engine ? (engine->*operation)(arguments...) : Result();
    }

    template <typename Result, typename... Parameters>
    Result toOutput(Result (woxVisitor::*operation)(Parameters...), Parameters... arguments) {
        return call(output_.get(), operation, arguments...);
    }

    template <typename... Parameters>
    void toBoth(void (woxVisitor::*operation)(Parameters...), Parameters... arguments) {
        call(output_.get(), operation, arguments...);
        call(raster_.get(), operation, arguments...);
    }

    template <typename... Parameters>
    void toDrawing(void (woxVisitor::*operation)(Parameters...), Parameters... arguments) {
        if (drawing_ == Drawing::BothEngines) call(output_.get(), operation, arguments...);
        call(raster_.get(), operation, arguments...);
    }

    template <typename... Parameters>
    int toDrawing(int (woxVisitor::*operation)(Parameters...), Parameters... arguments) {
        if (drawing_ == Drawing::RasterEngineOnly) return call(raster_.get(), operation, arguments...);
        const int answer = call(output_.get(), operation, arguments...);
        call(raster_.get(), operation, arguments...);
        return answer;
    }

    template <typename... Parameters>
    void toTagging(void (woxVisitor::*operation)(Parameters...), Parameters... arguments) {
        if (drawing_ == Drawing::RasterEngineOnly) call(raster_.get(), operation, arguments...);
        call(output_.get(), operation, arguments...);
    }

    const Drawing drawing_;
};
