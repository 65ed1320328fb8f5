#include "core/DataStructures/Resources/woxResGOCA.h"

#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Resources/woxResContent.h"

woxResGOCA::woxResGOCA(const char* name) : woxRes(ResType::GOCA, name) {
    setMediaType(mediaType::GOCA);
}

void woxResGOCA::write(woxVisitor* visitor, _woxFloatPoint position) {
    const woxIni& settings = visitor->settings();
    const OutputFormat format = settings.getOutputFormat();
    if (isPDFOutput(format) || hasAny(format, OutputFormat::TIFF | OutputFormat::JPEG)) {
        writeResourceObjects(*this, getObjectList(), visitor, position);
    } else {
        logLine(LogFlag::Detail, "Warning! GOCA not yet supported for TIFF/JPEG output in %s V%s\n",
                settings.isSDKProcess() ? "Skarvel SDK" : "Skarvel", orEmpty(settings.getBuildVersion()));
    }
}

void woxResGOCA::fixAbsPosition(woxCoordinateSystem& coordinates) {
    fixResourceObjects(getObjectList(), woxGraphicObject::MediaType::Graphics, coordinates);
}

void woxResGOCA::addObject(std::unique_ptr<woxGraphicObject> object) {
    if (!object) return;
    object->setIncludePos(getIncludePos());
    storeObject(std::move(object));
}
