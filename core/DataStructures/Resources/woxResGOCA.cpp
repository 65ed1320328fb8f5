#include "core/DataStructures/Resources/woxResGOCA.h"

#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Resources/woxResContent.h"

woxResGOCA::woxResGOCA(const char* name) : woxRes(ResType::GOCA, name) {
    setMediaType(mediaType::GOCA);
}

void woxResGOCA::write(woxVisitor* visitor, _woxFloatPoint position) {
    const OutputFormat format = theIni().getOutputFormat();
    if (isPDFOutput(format) || hasAny(format, OutputFormat::TIFF | OutputFormat::JPEG)) {
        writeResourceObjects(*this, getObjectList(), visitor, position);
    } else {
        logLine(LogFlag::Detail, "Warning! GOCA not yet supported for TIFF/JPEG output in %s V%s\n",
                theIni().isSDKProcess() ? "Skarvel SDK" : "Skarvel", orEmpty(theIni().getBuildVersion()));
    }
}

void woxResGOCA::fixAbsPosition() {
    fixResourceObjects(getObjectList(), woxGraphicObject::MediaType::Graphics);
}

void woxResGOCA::addObject(std::unique_ptr<woxGraphicObject> object) {
    if (!object) return;
    object->setIncludePos(getIncludePos());
    storeObject(std::move(object));
}
