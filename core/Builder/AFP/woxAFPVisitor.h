#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/Builder/woxVisitor.h"
#include "deplibs/wox/common/woxPendingFile.h"
#include "deplibs/wox/libafp/General/Object.h"
#include "deplibs/wox/libafp/Neutral/Drawable.h"

class woxAFPColors;
class woxAFPFontResources;
class woxAFPGraphicsWriter;
class woxAFPImageWriter;
class woxAFPPageSetup;
class woxAFPReferenceWriter;
class woxAFPResourceGroup;
class woxAFPSpool;
class woxAFPTextWriter;
struct woxAFPPageContext;

namespace wox::afp {
class Page;
}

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
/// This class keeps the life cycle and the references to resources. The work is done by collaborators that share one
/// `woxAFPPageContext`: the print file (`woxAFPSpool`), the resource group, the page setup, and the writers of
/// graphics, images and text, with the colours and fonts they use. Outside a page (`afpPage_` null) every object
/// writer does nothing.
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
    void placeObjectReference(const woxReferenceObjectList* place) override;
    void writePageUsedResource(woxRes*) override {}
    void writeAFPObject(woxAFPObject* object) override;
    /// Puts the character sets, code pages and coded fonts that a passed-through object maps into the resource group.
    void carryFontsOf(const woxAFPObject& object);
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

    // Colours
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
    void finishSpool();
    /// Names the print file and the files that belong to it, or raises the failure.
    void commitPair(woxPendingSet& pair);
    void releaseSpool();
    /// After a failed finish: neither a cut print file nor its resource file is left behind.
    void removeUnfinishedFiles();
    void cleanupAbortedOutput();
    std::string parkedPageName() const;

    bool initialized_ = false;
    std::unique_ptr<woxAFPPageContext> context_;
    std::unique_ptr<woxAFPColors> colors_;
    std::unique_ptr<woxAFPGraphicsWriter> graphics_;
    std::unique_ptr<woxAFPSpool> spool_;
    std::unique_ptr<woxAFPResourceGroup> resources_;
    std::unique_ptr<woxAFPPageSetup> pages_;
    std::unique_ptr<woxAFPImageWriter> images_;
    std::unique_ptr<woxAFPFontResources> fonts_;
    std::unique_ptr<woxAFPTextWriter> text_;
    std::unique_ptr<woxAFPReferenceWriter> references_;
    wox::Ref<wox::afp::Page> afpPage_;
};
