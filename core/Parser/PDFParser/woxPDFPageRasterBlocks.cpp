// The raster analysis of a PDF page for coded output.

#include <memory>
#include <vector>

#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxControlObjects.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/General/woxDiagnostics.h"
#include "core/General/woxFormats.h"
#include "core/General/woxIni.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "core/Parser/PDFParser/woxPDFRasterBlocks.h"

namespace {

/// What the page decides while its blocks grow.
class PageDecisions : public woxPDFRasterBlocks::Page {
public:
    explicit PageDecisions(woxPDFPage& page) : page_(page) {}

    bool isSOCAColor(woxGraphicObject* object) override { return woxPDFPage::isSOCAColor(object); }
    bool isShading(woxGraphicObject* object) override { return woxPDFPage::isShadingArea(object); }
    void addToSkipObjects(woxGraphicObject* object) override { page_.addToSkipObjects(object); }
    void chkSkipObjects(_RBBox* block) override { page_.chkSkipObjects(block); }
    std::string describe(woxGraphicObject* object) override { return page_.getObjectLogInfo(object); }

private:
    woxPDFPage& page_;
};

/// An object of the analysis with a box of its own, which a block that starts from it widens.
struct Boxed {
    woxGraphicObject* object;
    _BBox box;
};

}  // namespace

void woxPDFPage::bindObjects() {
    if (!getObjectList() || theIni().getOutputFormat() == OutputFormat::ASCII) return;

    // The boxes of the objects, with every object decided on the way; a clip that is rasterised whole stands for
    // its content.
    const bool logsBoxes = logStream_ && logStream_->wants(LogFlag::PdfInfo);
    if (logsBoxes) logStream_->logInfo("\nFind bounding box for objects");
    std::vector<Boxed> boxed;
    unsigned pageOrders = 0;
    for (ObjectNode* node = getObjectList()->getFirst(); node; node = node->getNextNodePtr()) {
        woxGraphicObject* object = node->getInfo();
        if (!object || object->isSuppressed() || object->getType() == GraphObjectType::EndControl) continue;
        if (isClipArea(object)) {
            ObjectNode* marker = node;
            const bool whole = hasClipAreaTobeRasterized(&node);
            object->setRasterize(whole);
            if (whole) {
                if (const _BBox* box = object->getBBox()) boxed.push_back({object, *box});
                if (!node) break;
            } else {
                node = marker;
            }
            continue;
        }
        if (!object->hasTobeRasterized()) object->setRasterize(hasTobeRasterized(object));
        if (object->getType() == GraphObjectType::Text) bindTextWithFont(static_cast<woxTextObject*>(object));
        if (object->getType() == GraphObjectType::Area) {
            const auto orders = static_cast<unsigned>(static_cast<woxAreaObject*>(object)->getGOCAObjectCount());
            pageOrders += orders;
            if (!object->hasTobeRasterized()) setGOCAObjectCount(getGOCAObjectCount() + orders);
        }
        if (const _BBox* box = object->getBBox()) {
            boxed.push_back({object, *box});
        } else if (logsBoxes) {
            logStream_->logInfo("\nWarning! Bounding box value is NULL.");
            logStream_->logInfo("%s", getObjectLogInfo(object).c_str());
        }
    }
    if (logsBoxes) {
        logStream_->logInfo("\nTotal GOCA orders on page: %u, GOCA orders allowed based on MaxVectorObject value: %u",
                            pageOrders, getGOCAObjectCount());
    }

    std::vector<woxPDFRasterBlocks::Item> items;
    items.reserve(boxed.size());
    for (Boxed& entry : boxed) items.push_back({entry.object, &entry.box});
    const float pixel = static_cast<float>(getResolution()) / static_cast<float>(theIni().getPageResolution());
    PageDecisions decisions(*this);
    woxPDFRasterBlocks blocks(decisions, {static_cast<float>(getWidth()), static_cast<float>(getHeight())},
                              static_cast<float>(theIni().getROGTolerance()) * pixel, pixel,
                              logsDevTest() || logsAll());
    rasterArea_ = {};
    setRasterBlocks(blocks.find(items, &rasterArea_));
    // The box of an object from which a block grew is the block's.
    for (const Boxed& entry : boxed) {
        if (entry.object->hasTobeRasterized()) entry.object->setBBox(&entry.box);
    }
    setBind(BindStep::PageObjects);
}
