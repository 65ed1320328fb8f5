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

std::shared_ptr<void> woxResWithObjects::leaseObjects() {
    if (!self_) self_ = std::make_shared<woxResWithObjects*>(this);
    return {nullptr, [resource = std::weak_ptr(self_)](void*) {
                if (const auto alive = resource.lock()) (*alive)->removeAllObjects();
            }};
}
