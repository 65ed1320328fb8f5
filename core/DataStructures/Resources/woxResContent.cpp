#include "core/DataStructures/Resources/woxResContent.h"

#include "core/Base/woxDiagnostics.h"
#include "core/DataStructures/Resources/woxRes.h"

namespace {

void warnOfNullObject(const woxRes& resource) {
    const bool isGraphics = resource.getType() == woxRes::ResType::GOCA;
    warnLineAndLog(LogFlag::Detail, "%s",
                   isGraphics ? "Warning! Cannot display null goca object." : "Warning! Cannot Display Null Object.");
}

}  // namespace

void writeResourceObjects(woxRes& resource, const woxLinkedList<woxGraphicObject>* objects, woxVisitor* visitor,
                          _woxFloatPoint position) {
    if (!objects) return;
    const bool fromScript = resource.getType() == woxRes::ResType::ObjectContainer && resource.isSFResource();
    for (woxGraphicObject* object : *objects) {
        if (!object) {
            warnOfNullObject(resource);
            continue;
        }
        object->setIncludePos(position);
        object->setParent(&resource);
        object->setContainerSequenceId(resource.getSequenceId());
        if (fromScript) object->setSFObject(true);
        object->write(visitor);
        object->setParent(nullptr);
        object->setContainerSequenceId(0);
    }
}

void fixResourceObjects(const woxLinkedList<woxGraphicObject>* objects, woxGraphicObject::MediaType media,
                        woxCoordinateSystem& coordinates, uint16_t containerResolution) {
    if (!objects) return;
    for (woxGraphicObject* object : *objects) {
        if (!object) continue;
        object->setPresentationMedia(media);
        if (containerResolution != 0) object->setContainerResolution(containerResolution);
        object->fixAbsPosition(coordinates);
    }
}

woxNode<woxGraphicObject>* findObjectNode(woxNode<woxGraphicObject>* node, GraphObjectType type) {
    for (; node; node = node->getNextNodePtr()) {
        const woxGraphicObject* object = node->getInfo();
        if (object && object->getType() == type && !object->isRemoved()) break;
    }
    return node;
}
