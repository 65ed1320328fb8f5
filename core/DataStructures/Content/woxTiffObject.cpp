#include "core/DataStructures/Content/woxTiffObject.h"

#include "core/Builder/woxVisitor.h"

void woxTiffObject::write(woxVisitor* visitor) {
    visitor->writeTiffObject(this);
}
