#include "core/Builder/woxCharacterSetAdvance.h"

#include "core/Base/woxGeometry.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Text/woxTextObject.h"

float woxCharacterSetAdvance(const woxTextObject& text, unsigned pageResolution) {
    woxAFPFont* font = text.getAfpFont();
    if (!font || font->isDataObject() || pageResolution == 0 || text.getCodePointLength() != 1) return 0;
    woxAFPFont* characterSet = font->getCharacterSetFont() ? font->getCharacterSetFont() : font;
    woxCodePage* codePage = text.getMappedFont() ? text.getMappedFont()->getMappedCodePage() : nullptr;
    _BBox extent;
    if (!characterSet->isFound() || !codePage ||
        text.getBBoxUsingRasterFont(characterSet, codePage, text.getOrgBytes(), &extent) != 1) {
        return 0;
    }
    // The extent is at the resolution of the page's measures; its increments are those of the run.
    return extent.max.x * static_cast<float>(text.getUnitsPerInch()) / static_cast<float>(pageResolution);
}
