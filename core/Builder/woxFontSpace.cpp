#include "core/Builder/woxFontSpace.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Base/woxGeometry.h"
#include "core/Builder/PDF/woxPDFFonts.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/DataStructures/Text/woxTextUnits.h"
#include "deplibs/wox/libpdf/StandardFonts.h"

namespace {

// A space is a fifth of the size or more, even in narrow fonts; a kerning or a change of tracking is far less.
constexpr float kWordGapInEms = 0.1F;
constexpr std::string_view kSpaceId = "SP010000";

float characterSetSpace(const woxTextObject& text, woxAFPFont* characterSet, unsigned pageResolution) {
    woxCodePage* codePage = text.getMappedFont() ? text.getMappedFont()->getMappedCodePage() : nullptr;
    if (!codePage || pageResolution == 0) return 0;
    // The space's code of the code page, by its Unicode value, which stands for the glyph of the space's id.
    const int unicodeSpace[] = {' '};
    const std::string codes = codePage->mapUnicodeToEbcdic(unicodeSpace);
    const auto space = static_cast<uint8_t>(codes.empty() ? 0 : codes.front());
    const char* name = codePage->getCharName(space);
    if (!name || std::string_view(name) != kSpaceId) return 0;
    _BBox extent;
    if (text.getBBoxUsingRasterFont(characterSet, codePage, woxByteSpan(&space, 1), &extent) != 1) return 0;
    // The measure moves on by the run's character increment after the glyph, which is the run's, not the font's.
    const float increment = text.getInterCharacterIncrement();
    const float letterSpacing = increment != woxTextObject::kIncrementNotSet && increment > 0 ? increment : 0;
    const float width = extent.max.x * static_cast<float>(text.getUnitsPerInch()) / static_cast<float>(pageResolution);
    return std::max(0.0F, width - letterSpacing);
}

float standardFaceSpace(const woxTextObject& text, const woxAFPFont& font) {
    constexpr float kThousandthsPerEm = 1000, kDecipointsPerInch = 720;
    const int height = drawnHeight(text.getCurrentFontHeight(), font.getHeight());
    const std::optional<double> advance = zpdf::standardFontWidth(woxPDFFonts::standardFontFor(&font), ' ');
    if (!advance || height <= 0) return 0;
    return static_cast<float>(*advance) / kThousandthsPerEm * static_cast<float>(height) *
           static_cast<float>(text.getUnitsPerInch()) / kDecipointsPerInch;
}

}  // namespace

float woxFontSpace(const woxTextObject& text, unsigned pageResolution) {
    const woxAFPFont* font = text.getAfpFont();
    if (!font || font->isDataObject() || font->isType3() || text.getCodePointLength() != 1) return 0;
    return woxFontSpace(text, pageResolution, text.getTextWidthUsingFontWidthInfo());
}

float woxFontSpace(const woxTextObject& text, unsigned pageResolution, float tableWidth) {
    woxAFPFont* font = text.getAfpFont();
    // The fonts of PDF input and of object containers have widths of their own files, which are not measured here.
    if (!font || font->isDataObject() || font->isType3() || text.getCodePointLength() != 1 || tableWidth > 0) {
        return 0;
    }
    woxAFPFont* characterSet = font->getCharacterSetFont() ? font->getCharacterSetFont() : font;
    return characterSet->isFound() ? characterSetSpace(text, characterSet, pageResolution)
                                   : standardFaceSpace(text, *font);
}

float woxWordGap(float space, float spaceBefore, float em) {
    constexpr float kWordGapInSpaces = 0.5F;
    if (space > 0 && spaceBefore > 0) return kWordGapInSpaces * std::min(space, spaceBefore);
    if (space > 0 || spaceBefore > 0) return kWordGapInSpaces * std::max(space, spaceBefore);
    return kWordGapInEms * em;
}
