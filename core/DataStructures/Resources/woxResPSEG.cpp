#include "core/DataStructures/Resources/woxResPSEG.h"

#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/DataStructures/Resources/woxResContent.h"

namespace {

/// Leaves the cursor behind the object.
woxGraphicObject* takeNext(woxNode<woxGraphicObject>*& cursor, GraphObjectType type) {
    cursor = findObjectNode(cursor, type);
    return cursor ? std::exchange(cursor, cursor->getNextNodePtr())->getInfo() : nullptr;
}

}  // namespace

void woxResPSEG::write(woxVisitor* visitor, _woxFloatPoint position) {
    if (!isObjectFixed()) {
        warnAndLog(LogFlag::Detail, "Warning! fixAbsPosition() not called. Not able to display PSEG.");
        return;
    }
    writeResourceObjects(*this, getObjectList(), visitor, position);
}

void woxResPSEG::fixAbsPosition(woxCoordinateSystem& coordinates) {
    fixResourceObjects(getObjectList(), woxGraphicObject::MediaType::PageSegment, coordinates, containerResolution_);
    setObjectFixed();
}

void woxResPSEG::addObject(std::unique_ptr<woxGraphicObject> object) {
    if (!object) return;
    woxGraphicObject& added = *object;
    woxResWithObjects::addObject(std::move(object));
    added.setSequenceId(getObjectList()->getCount());
}

void woxResPSEG::appendObjectList(ObjectList* objects) {
    if (!objects) return;
    for (auto* node = objects->getFirst(); node; node = node->getNextNodePtr()) {
        std::unique_ptr<woxGraphicObject> object(node->getInfo());
        node->setInfo(nullptr);
        addObject(std::move(object));
    }
    objects->removeAll();
}

woxGraphicObject* woxResPSEG::getFirstImage() {
    imageCursor_ = firstNode();
    return getNextImage();
}

woxGraphicObject* woxResPSEG::getNextImage() {
    return takeNext(imageCursor_, GraphObjectType::Image);
}

woxGraphicObject* woxResPSEG::getFirstVector() {
    vectorCursor_ = firstNode();
    return getNextVector();
}

woxGraphicObject* woxResPSEG::getNextVector() {
    return takeNext(vectorCursor_, GraphObjectType::Area);
}
