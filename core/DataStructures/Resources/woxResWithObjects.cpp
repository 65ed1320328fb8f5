#include "core/DataStructures/Resources/woxResWithObjects.h"

#include <utility>

#include "core/DataStructures/Image/woxImageObject.h"

woxResWithObjects::woxResWithObjects(ResType type, const char* name) : woxRes(type, name) {}

woxResWithObjects::~woxResWithObjects() = default;

void woxResWithObjects::setObjectList(std::unique_ptr<ObjectList> objects) {
    resetCursors();
    objects_ = std::move(objects);
}

void woxResWithObjects::addObject(std::unique_ptr<woxGraphicObject> object) {
    woxGraphicObject* added = addToOwningList(objects_, std::move(object));
    if (added && added->getType() == GraphObjectType::Image) {
        setColorDepth(static_cast<woxImageObject*>(added)->getColorDepth());
    }
}

void woxResWithObjects::removeAllObjects() {
    resetCursors();
    if (objects_) objects_->removeAll();
}
