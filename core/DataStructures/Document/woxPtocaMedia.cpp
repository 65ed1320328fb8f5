#include "core/DataStructures/Document/woxPtocaMedia.h"

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxIncludedRes.h"

namespace {

bool isNegligible(woxGraphicObject& object, const woxIni& settings) {
    if (object.getType() != GraphObjectType::Image) return false;
    auto& image = static_cast<woxImageObject&>(object);
    return image.isIocaImage() && image.getImageDataLength() < settings.getSkipObjSize();
}

}  // namespace

void woxPtocaMedia::bind(const woxIni& settings) {
    if (!isMappedResListBounded()) bindMappedRes(settings);
    if (!isTextObjectBounded()) bindTextObjects(settings);
    if (!isIncludedResListBounded()) bindIncludedRes(settings);
    if (!isMediumResListBounded()) bindMediumRes(settings);
    if (!isScriptIncludedResListBounded()) bindScriptIncludedRes(settings);
}

bool woxPtocaMedia::isEmpty(const woxIni& settings) const {
    if (!elementsOf(getMediumInclResList()).isEmpty() || !elementsOf(getInclResList()).isEmpty()) return false;

    const ObjectList& objects = elementsOf(getObjectList());
    if (objects.getCount() > 1) return false;
    woxGraphicObject* only = objects.getElementAt(0);
    return !only || isNegligible(*only, settings);
}

void woxPtocaMedia::removeAllInclRes() {
    // A new list, since the old one may be shared with a copy page.
    if (getInclResList()) setInclResList(std::make_shared<IncludedResList>(true));
}
