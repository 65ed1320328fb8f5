#include "core/DataStructures/Image/woxGDImageHandle.h"

#include <gd.h>

void woxGDImageDeleter::operator()(gdImageStruct* image) const {
    gdImageDestroy(image);
}
