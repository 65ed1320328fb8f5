#include <cstdint>

#include "core/Base/woxLogStream.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Fonts/Model/FontResource.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePageUsedChar.h"
#include "core/DataStructures/Fonts/woxFontLog.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "deplibs/wox/common/woxChecked.h"

namespace {

/// Null unless the font came with a font program, as those of PDF input do.
const char* fontFileOf(const woxAFPFont& font) {
    const de::tarn::ips::FontResource* resource = font.getFontResource();
    const auto* glyphs =
        resource ? dynamic_cast<const de::tarn::ips::FileGlyphCollection*>(resource->getGlyphCollection()) : nullptr;
    return glyphs ? glyphs->getFilename() : nullptr;
}

void markAsRasterized(tagCODEPAGE_USEDCHAR& record, const woxAFPFont& font) {
    record.renderingFlag = WOX_MD_CSR_FLAG::AFPFont;
    record.renderingOption = woxRenderingOption::Rasterize;
    record.outputFontType = WOX_OP_FONT_TYPE::RasterImage;
    record.outputFontName = orEmpty(font.getAfpFontName());
    record.outputFontFileName = orEmpty(fontFileOf(font));
}

int localIdOf(const woxTextObject& text) {
    const bool mappedOnly = text.getCodedFontLocalId() == 0 && text.getMappedFont();
    return mappedOnly ? text.getMappedFont()->getLocalID() : text.getCodedFontLocalId();
}

int toLoggedCoordinate(float value) {
    return static_cast<int16_t>(saturatingCast<int32_t>(value));
}

}  // namespace

void woxVisitor::logTextObject(woxTextObject* text) {
    if (!text) return log_->logInfo("Warning! Invalid Text info to log");
    logChangedColor(*text);

    woxAFPFont* font = text->getAfpFont();
    assertTextForOutline(text, font);
    tagCODEPAGE_USEDCHAR* record = getCodePageUsedCharObj(text, font, true);
    if (record) markAsRasterized(*record, *font);

    if (const int localId = localIdOf(*text); localId != currentFontLocalMapId_) {
        logInputFontDetails(*log_, text, text->getMappedFont(), font);
        logOutputFontDetails(*log_, *ini_, text, text->getMappedFont(), font, {.height = currentFontHeight_}, record);
        currentFontLocalMapId_ = localId;
    }

    const float scale = text->scaleTo(static_cast<float>(pageResolution_));
    log_->log("\n  @(%d,%d)>%s<", toLoggedCoordinate(text->getAbsoluteXPos() * scale),
              toLoggedCoordinate(text->getAbsoluteYPos() * scale), text->getText() ? text->getText() : "(null)");
}
