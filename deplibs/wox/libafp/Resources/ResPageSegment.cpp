#include "deplibs/wox/libafp/Resources/ResPageSegment.h"

#include "deplibs/wox/libafp/Neutral/Image.h"
#include "deplibs/wox/libafp/Resources/ResourceFields.h"

namespace wox::afp {

void ResPageSegment::addImage(Image* image) {
    _ao_logDebugInfo("wox::afp::ResPageSegment::addImage");
    addChild(image, "\tImage=(null)");
}

int ResPageSegment::initialize() {
    _ao_logDebugInfo("wox::afp::ResPageSegment::initialize");
    setInitialize(true);
    return placeChild(make<BeginPageSegment>(getName()), Position::Front);
}

int ResPageSegment::finalize() {
    _ao_logDebugInfo("wox::afp::ResPageSegment::finalize");
    if (!isInitialized()) initialize();
    setInitialize(false);
    return addChild(make<EndPageSegment>(getName()));
}

}  // namespace wox::afp
