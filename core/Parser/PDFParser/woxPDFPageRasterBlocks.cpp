// The raster analysis of a PDF page for coded output.

#include "core/DataStructures/Text/woxTextObject.h"
#include "core/General/woxDiagnostics.h"
#include "core/General/woxFormats.h"
#include "core/General/woxIni.h"
#include "core/Parser/PDFParser/woxPDFPage.h"

// TODO(pdf-raster-blocks): collect the objects' boxes, decide each object (hasTobeRasterized,
// hasClipAreaTobeRasterized) and group the rasterised ones into raster blocks. Until the blocks are built nothing is
// marked, so that no output leaves out an object that no block would draw; the texts are bound as the analysis binds
// them, and the mark stays clear.
void woxPDFPage::bindObjects() {
    if (!getObjectList() || theIni().getOutputFormat() == OutputFormat::ASCII) return;
    for (woxGraphicObject* object : *getObjectList()) {
        if (object && object->getType() == GraphObjectType::Text) bindTextWithFont(static_cast<woxTextObject*>(object));
    }
}
