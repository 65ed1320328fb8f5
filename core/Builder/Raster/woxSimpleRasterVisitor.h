#pragma once

#include <chrono>
#include <memory>

#include "core/Builder/Raster/woxPageImageFile.h"
#include "core/Builder/woxVisitor.h"
#include "deplibs/wox/libimage/General/woxImgEnums.h"

/// The output of page images inside the non-coded composite: it draws nothing, and encodes the one image that
/// stands for each page, passing compressed data through where the output can take it unchanged.
class woxSimpleRasterVisitor : public woxVisitor {
public:
    woxSimpleRasterVisitor();
    ~woxSimpleRasterVisitor() override;

    bool isInitialized() override { return initialized_; }
    int initializeDoc(woxDocument* document) override;
    void initializePage(woxPage* page) override;
    void setCoordinateSystemAxisOrigin() override {}
    void writeWatermark() override {}
    void finalizePage() override;
    void writeIndex(woxDocument*) override {}
    void writeAttachments(woxDocument*) override {}
    void finalizeDoc() override;
    void cleanup() override;

    int writeObjectReference(woxIncludedRes*, bool) override { return kExpandResource; }
    int writeIndirectObjectReference(woxIncludedRes*) override { return 0; }
    int writeIndirectObjectReference(woxMappedRes*) override { return 0; }
    void writePageUsedResource(woxRes*) override {}

    int writeTextObject(woxTextObject*) override { return 0; }
    int writeLineObject(woxLineObject*) override { return 0; }
    void writeLineListObject(woxLineListObject*) override {}
    int writeBoxObject(woxBoxObject*) override { return 0; }
    int writeFilletObject(woxFilletObject*) override { return 0; }
    int writeFullArcObject(woxFullArcObject*) override { return 0; }
    int writePartialArcObject(woxPartialArcObject*) override { return 0; }
    int writeMarkerObject(woxMarkerObject*) override { return 0; }
    void writeCurveObject(woxCurveObject*) override {}
    void addCurvePoint(float, float, bool) override {}
    void beginGOCAObject(woxGOCAObject*) override {}
    void endGOCAObject(woxGOCAObject*) override {}
    int beginAreaObject(woxAreaObject*) override { return 0; }
    void endAreaObject(woxAreaObject*) override {}
    int writeBarcodeObject(woxBarcodeObject*) override { return 0; }
    int writeAnnotationObject(woxAnnotationObject*) override { return 0; }
    void writeAFPObject(woxAFPObject*) override {}
    void writeNOP(woxNOP*, bool) override {}
    void logFontDetails(woxTextObject*, woxMappedRes*, woxAFPFont*, bool) override {}

    int writeImageObject(woxImageObject* image) override;
    void displayIOCAImage(woxImageObject*) override {}
    void displayRasterImage(woxImageObject*) override {}
    void displayDIBImage(woxImageObject*) override {}
    void writeCellObject(woxCell*) override {}
    void writeTiffObject(woxTiffObject*) override {}
    int writeIntContainerObject(woxContainerObject*) override { return 0; }
    int writeExtContainerObject(woxContainerObject*) override { return 0; }
    bool isProcessable(const _woxImgInfo*) override { return false; }

    void createImgProcInstance(const char* fileName);
    void saveImage();
    /// The bits per pixel that the log reports for an encode type.
    static int getOutputBPP(WOXIMG_ENCODETYPE type, bool colour);

private:
    bool passThrough(woxImageObject& image);
    void logImageLine(int width, int height) const;
    void logResize(bool scaled, const _woxImgDIB& before, const _woxImgDIB& after, WOXIMG_IPM filter,
                   std::chrono::steady_clock::time_point began) const;

    int rotation_ = -1;
    bool initialized_ = false;
    woxPageImageFile imageFile_;
};
