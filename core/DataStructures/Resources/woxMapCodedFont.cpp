#include "core/DataStructures/Resources/woxMapCodedFont.h"

#include "core/Base/woxDiagnostics.h"

woxMapCodedFont::woxMapCodedFont(uint8_t localId, uint16_t charRotation, const char* familyName,
                                 const char* typefaceName, const char* codedFontReference,
                                 const char* codePageNameReference, const char* characterSetNameReference,
                                 const char* codedFontNameReference, uint8_t thickness, uint8_t ratio, int height,
                                 int width, uint8_t dsFlags, uint8_t environFlags)
    : localId_(localId),
      charRotation_(charRotation),
      familyName_(familyName),
      typefaceName_(typefaceName),
      codedFontReference_(codedFontReference),
      codePageName_(codePageNameReference),
      characterSetName_(characterSetNameReference),
      codedFontName_(codedFontNameReference),
      thickness_(thickness),
      ratio_(ratio),
      height_(height),
      width_(width),
      dsFlags_(dsFlags),
      environFlags_(environFlags) {}

void woxMapCodedFont::checkFontStrokeWidth() const {
    if (thickness_ < THICKNESS_ULTRA_LIGHT || thickness_ > THICKNESS_ULTRA_BOLD) {
        logLine(LogFlag::Detail, "Warning! Illegal value  %d for Font class Width", thickness_);
    }
}

void woxMapCodedFont::checkFontRatio() const {
    if (ratio_ < RATIO_ULTRA_CONDENSED || ratio_ > RATIO_ULTRA_EXPANDED) {
        logLine(LogFlag::Detail, "Warning! Illegal value %d for Font Width to Height Ratio", ratio_);
    }
}
