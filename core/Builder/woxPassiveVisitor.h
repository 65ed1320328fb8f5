#pragma once

#include "core/Builder/woxVisitor.h"

/// The base of a visitor that writes next to nothing of a page itself, such as one that renders the page by other
/// means or encodes only its page image: each resource is written object by object, and every other operation of
/// the life cycle, of resources, of page content and of pictures passes over its argument and answers 0. A derived
/// visitor overrides what it handles.
class woxPassiveVisitor : public woxVisitor {
public:
    void setCoordinateSystemAxisOrigin() override {}
    void writeWatermark() override {}
    void finalizePage() override {}
    void writeIndex(woxDocument*) override {}
    void writeAttachments(woxDocument*) override {}
    void cleanup() override {}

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

    int writeImageObject(woxImageObject*) override { return 0; }
    void displayIOCAImage(woxImageObject*) override {}
    void displayRasterImage(woxImageObject*) override {}
    void displayDIBImage(woxImageObject*) override {}
    void writeCellObject(woxCell*) override {}
    void writeTiffObject(woxTiffObject*) override {}
    int writeIntContainerObject(woxContainerObject*) override { return 0; }
    int writeExtContainerObject(woxContainerObject*) override { return 0; }
    bool isProcessable(const _woxImgInfo*) override { return false; }

protected:
    woxPassiveVisitor(woxIni& settings, woxOutputCounts& counts) : woxVisitor(settings, counts) {}
};
