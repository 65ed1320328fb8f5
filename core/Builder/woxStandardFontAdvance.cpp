#include "core/Builder/woxStandardFontAdvance.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Builder/PDF/woxPDFFonts.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/DataStructures/Text/woxTextUnits.h"
#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libpdf/StandardFonts.h"

float woxStandardFontAdvance(const woxTextObject& text, size_t glyphs) {
    constexpr float kThousandthsPerEm = 1000, kDecipointsPerInch = 720;
    const woxAFPFont* font = text.getAfpFont();
    const int height = drawnHeight(text.getCurrentFontHeight(), font ? font->getHeight() : 0);
    const zpdf::StandardFontMetrics face(woxPDFFonts::standardFontFor(font));
    const float em = static_cast<float>(height) * static_cast<float>(text.getUnitsPerInch()) / kDecipointsPerInch;
    float width = 0;
    for (const char code : std::string_view(orEmpty(text.getText()))) {
        const std::optional<double> advance = face.widthOf(static_cast<uint8_t>(code));
        if (!advance) return 0;
        width += static_cast<float>(*advance) / kThousandthsPerEm * em;
    }
    return width > 0 ? width + text.getInterCharacterIncrement() * static_cast<float>(glyphs) : 0;
}
