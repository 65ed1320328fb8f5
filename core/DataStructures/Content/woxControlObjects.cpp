#include "core/DataStructures/Content/woxControlObjects.h"

#include "core/Builder/woxVisitor.h"

void woxBeginControlObject::write(woxVisitor* visitor) {
    visitor->beginControlObject(this);
}

void woxEndControlObject::write(woxVisitor* visitor) {
    visitor->endControlObject(this);
}
