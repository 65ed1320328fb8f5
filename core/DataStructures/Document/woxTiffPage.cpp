#include "core/DataStructures/Document/woxTiffPage.h"

#include "core/Base/woxDiagnostics.h"
#include "core/Builder/woxVisitor.h"

woxTiffPage::woxTiffPage(const woxIni& settings, int resolutionUnit, uint16_t resolutionX, uint16_t resolutionY,
                         int width, int height, int orientation, int pageNumber)
    : woxPage(settings),
      woxMedia(mediaType::TiffPage),
      resolutionUnit_(resolutionUnit),
      resolutionX_(resolutionX),
      resolutionY_(resolutionY),
      width_(width),
      height_(height),
      orientation_(orientation),
      pageNumber_(pageNumber) {}

void woxTiffPage::write(woxVisitor* visitor) {
    printTrace(DevTestLevel::StructureTrace, "[TiffPage]: (Begin): write");
    if (!visitor || isFlushed() || !visitor->isInitialized()) return;

    visitor->initializePage(this);
    // There is no object: the output has all it needs from the page.
    visitor->writeTiffObject(nullptr);
    visitor->writeWatermark();
    visitor->finalizePage();
    setFlushed(true);
    printTrace(DevTestLevel::StructureTrace, "[TiffPage]: (End): write");
}
