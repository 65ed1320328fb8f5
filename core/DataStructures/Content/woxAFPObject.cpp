#include "core/DataStructures/Content/woxAFPObject.h"

#include "core/Builder/woxVisitor.h"

void woxAFPObject::write(woxVisitor* visitor) {
    visitor->writeAFPObject(this);
}
