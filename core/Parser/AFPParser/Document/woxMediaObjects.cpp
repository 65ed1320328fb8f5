#include "core/DataStructures/Document/woxPtocaMedia.h"
#include "core/Parser/AFPParser/Document/woxMediaContent.h"
#include "deplibs/wox/common/woxNotBuilt.h"

// The objects of pages and overlays, each read by the pool's parser of its kind.

void addPresentationText(woxPtocaMedia&, woxStructuredField&, const textCondition*) {
    // TODO(afp-content): getPresentationTextParser()->readPtocaText(begin, &media, conditions).
    throwNotBuilt("Reading presentation text");
}

void addGraphicsObject(woxPtocaMedia&, woxStructuredField&) {
    // TODO(afp-content): remember media.getActiveMappedRes(); give getGOCAParser() the media as parent and the begin
    // field; parse(media name, inline, null); append the objects of the resource it gives (its list made not owning)
    // to the media; clear the parent and restore the active mapped resource.
    throwNotBuilt("Reading graphics objects");
}

void addBarCodeObject(woxPtocaMedia&, woxStructuredField&) {
    // TODO(afp-content): add the object that getBarcodeParser() reads from the begin field, unless it gives none.
    throwNotBuilt("Reading bar codes");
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
