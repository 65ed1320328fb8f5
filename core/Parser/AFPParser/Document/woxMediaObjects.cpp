#include <memory>
#include <utility>

#include "core/DataStructures/Barcode/woxBarcodeObject.h"
#include "core/DataStructures/Document/woxPtocaMedia.h"
#include "core/DataStructures/woxGlobalDSPool.h"
#include "core/Parser/AFPParser/Barcode/woxBarcodeParser.h"
#include "core/Parser/AFPParser/Document/woxMediaContent.h"
#include "core/Parser/AFPParser/Text/woxPresentationTextParser.h"
#include "deplibs/wox/common/woxNotBuilt.h"

// The objects of pages and overlays, each read by the pool's parser of its kind.

void addPresentationText(woxPtocaMedia& media, woxStructuredField& begin, const textCondition* conditions) {
    woxGlobalDSPool::getSingleton()->getPresentationTextParser()->readPtocaText(&begin, &media, conditions);
}

void addGraphicsObject(woxPtocaMedia&, woxStructuredField&) {
    // TODO(afp-content): remember media.getActiveMappedRes(); give getGOCAParser() the media as parent and the begin
    // field; parse(media name, inline, null); append the objects of the resource it gives (its list made not owning)
    // to the media; clear the parent and restore the active mapped resource.
    throwNotBuilt("Reading graphics objects");
}

void addBarCodeObject(woxPtocaMedia& media, woxStructuredField& begin) {
    if (std::unique_ptr<woxBarcodeObject> barcode =
            woxGlobalDSPool::getSingleton()->getBarcodeParser()->parse(&begin)) {
        media.addObject(std::move(barcode));
    }
}

void addIocaImage(woxPtocaMedia&, woxStructuredField&) {
    // TODO(afp-content): the image that getIocaParser() reads, unless it gives none: marked inline on a page only, the
    // media's colour depth raised to the image's, then added.
    throwNotBuilt("Reading IOCA images");
}

void addImImage(woxPtocaMedia&, woxStructuredField&) {
    // TODO(afp-content): each image of the list that getImImageParser() reads, marked inline on a page only, added.
    throwNotBuilt("Reading IM images");
}
