#include "pdfext/woxFilterStream.h"

#include <Error.h>

void woxFilterStream::setPos(Goffset, int) {
    error(errInternal, -1, "Internal: called setPos() on FilterStream");
}
