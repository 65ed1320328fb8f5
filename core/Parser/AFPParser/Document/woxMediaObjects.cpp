#include <memory>
#include <utility>

#include "core/Base/woxGlobalDSPool.h"
#include "core/DataStructures/Barcode/woxBarcodeObject.h"
#include "core/DataStructures/Document/woxPtocaMedia.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxResGOCA.h"
#include "core/Parser/AFPParser/Barcode/woxBarcodeParser.h"
#include "core/Parser/AFPParser/Document/woxMediaContent.h"
#include "core/Parser/AFPParser/Graphics/woxGocaParser.h"
#include "core/Parser/AFPParser/Image/woxImImageParser.h"
#include "core/Parser/AFPParser/Image/woxIocaParser.h"
#include "core/Parser/AFPParser/Text/woxPresentationTextParser.h"
#include "deplibs/wox/common/woxHandles.h"

// The objects of pages and overlays, each read by the pool's parser of its kind.

void addPresentationText(woxPtocaMedia& media, woxStructuredField& begin, const textCondition* conditions) {
    woxGlobalDSPool::getSingleton()->getPresentationTextParser()->readPtocaText(&begin, &media, conditions);
}

void addGraphicsObject(woxPtocaMedia& media, woxStructuredField& begin) {
    woxGocaParser& parser = *woxGlobalDSPool::getSingleton()->getGOCAParser();
    // A Set Character Set of the graphics may choose among the media's fonts.
    woxMappedRes* active = media.getActiveMappedRes();
    const woxScopeExit restore([&] {
        parser.setParentMediaReference(nullptr);
        media.setActiveMappedRes(active);
    });
    parser.setParentMediaReference(&media);
    parser.setSFIBlock(&begin);
    const std::unique_ptr<woxRes> graphics = parser.parse(media.getPtocaMediaName(), woxResLocation::Inline, nullptr);
    if (!graphics) return;
    auto& content = static_cast<woxResGOCA&>(*graphics);
    media.appendObjectList(content.getObjectList());
    // Its character strings point to the fonts that the graphics object maps itself.
    media.keepMappedResList(content.shareMappedResList());
}

void addBarCodeObject(woxPtocaMedia& media, woxStructuredField& begin) {
    if (std::unique_ptr<woxBarcodeObject> barcode =
            woxGlobalDSPool::getSingleton()->getBarcodeParser()->parse(&begin)) {
        media.addObject(std::move(barcode));
    }
}

void addIocaImage(woxPtocaMedia& media, woxStructuredField& begin) {
    std::unique_ptr<woxImageObject> image = woxGlobalDSPool::getSingleton()->getIocaParser()->parse(&begin);
    if (!image) return;
    image->setInline(media.getMediaType() == woxMedia::mediaType::AFPPage);
    media.setColorDepth(image->getColorDepth());
    media.addObject(std::move(image));
}

void addImImage(woxPtocaMedia& media, woxStructuredField& begin) {
    const auto images = woxGlobalDSPool::getSingleton()->getImImageParser()->parse(&begin);
    for (std::unique_ptr<woxImageObject>& image : woxImImageParser::takeImages(*images)) {
        if (!image) continue;
        image->setInline(media.getMediaType() == woxMedia::mediaType::AFPPage);
        media.addObject(std::move(image));
    }
}
