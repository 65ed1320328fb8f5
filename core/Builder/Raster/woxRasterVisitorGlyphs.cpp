#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "core/Base/woxColor.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxMessageCatalogue.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/Raster/woxRasterVisitor.h"
#include "core/DataStructures/Content/woxCoordinateSystem.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Fonts/woxCodePageUsedChar.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxCharMetrics.h"
#include "deplibs/wox/libfont/DataStructures/woxFontMetrics.h"
#include "deplibs/wox/libfont/DataStructures/woxFontUtils.h"
#include "deplibs/wox/libfont/DataStructures/woxIPSFontRepresentation.h"

namespace {

constexpr int kDefaultSpaceCode = 0x40;
/// A variable space increment of this value means that the text sets none.
constexpr float kNoSpaceIncrement = 65535;

}  // namespace

/// The values that hold for every glyph of one raster text.
struct woxRasterVisitor::RasterRun {
    float d = 240;            ///< page units per inch
    float s = 1;              ///< metric units to page units
    float k = 1;              ///< glyph pels to metric units
    float glyphScale = 1;     ///< glyph pels to page units
    float variableSpace = 0;  ///< in page units; 0 for none
    float adjustment = 0;     ///< the intercharacter adjustment after every character, in page units
    int spaceCode = kDefaultSpaceCode;
    int maxY = 0;
    int spaceIncrement = 0;
    int minimumASpace = 0;
    bool uniformASpace = false;
    int maxIncrement = 0;
    bool uniformIncrement = false;
    int rotation = 0;
    long colour = 0;
};

namespace {

/// Where a glyph lands, in page units.
struct GlyphBox {
    float x, y, w, h;
};

GlyphBox glyphBoxOf(const woxRasterVisitor::RasterRun& run, _woxFloatPoint at, _woxFloatPoint start, float aSpace,
                    float bSpace, const woxAFPCharMetrics& m, const woxFontGlyph& glyph) {
    const float w = static_cast<float>(glyph.getWidth()) * run.glyphScale;
    const float h = static_cast<float>(glyph.getHeight()) * run.glyphScale;
    const float ascender = m.getAscender(), descender = m.getDescender();
    switch (run.rotation) {
    case 90: return {start.x - descender * run.s, at.y + aSpace * run.s, h, w};
    case 180: return {at.x - (aSpace + bSpace) * run.s, start.y - descender * run.s, w, h};
    case 270: return {start.x - ascender * run.s, at.y - (aSpace + bSpace) * run.s, h, w};
    default: return {at.x + aSpace * run.s, at.y - ascender * run.s, w, h};
    }
}

int spaceCodeOf(woxTextObject& text, woxAFPFont& characterSet) {
    const woxCodePage* codePage = nullptr;
    if (woxMappedRes* mapped = text.getMappedFont()) {
        codePage = mapped->getMappedCodePage();
    } else if (characterSet.isSFResource()) {
        codePage = characterSet.getMappedCodePage();
    }
    return codePage ? codePage->getSpaceCharCodePoint() : kDefaultSpaceCode;
}

long textColourOf(const woxIni& settings, const woxTextObject& text) {
    const auto value = static_cast<unsigned long>(text.getForeColor());
    return static_cast<long>(text.getFGColorSpace() == woxColorSpace::CMYK
                                 ? woxColor::CMYK2RGB(value)
                                 : woxUtils::toRGB(settings, text.getFGColorSpace(), value));
}

}  // namespace

void woxRasterVisitor::writeTextUsingRF(woxTextObject* text) {
    const woxTraceScope trace("RasterVisitor", "writeTextUsingRF", DevTestLevel::StructureTrace);
    if (!text->getOrgText() || text->getTextLen() == 0) return;
    woxAFPFont* font = text->getAfpFont();
    woxAFPFont* characterSet = font ? font->getCharacterSetFont() : nullptr;
    if (!characterSet) return;
    assertTextForOutline(text, characterSet);

    auto* representation = dynamic_cast<woxIPSFontRepresentation*>(characterSet->getIPFontRepresentation());
    if (!representation || representation->getType() != WOX_RT_AFP) return;
    if (!representation->isRelativeMetricUnitBase() && representation->getFontResolution() < 1) {
        throwMessage(ErrorId::SetCharsetFontFailed, characterSet->getCharacterSetName() ?: "(null)",
                     "Font Resolution is zero");
    }
    tagCODEPAGE_USEDCHAR* record = getCodePageUsedCharObj(text, characterSet, true);
    const auto* metrics = dynamic_cast<const woxAFPFontMetrics*>(representation->getFontMetrics());
    if (!record || !metrics) return;
    record->outputFontType = WOX_OP_FONT_TYPE::Raster;
    record->renderingFlag = WOX_MD_CSR_FLAG::AFPFont;
    record->outputFontName = orEmpty(characterSet->getFontTypeFaceName());
    representation->createBMP(woxFontDumps::of(*ini_));

    const int fontHeight = characterSet->getHeight() > 0      ? characterSet->getHeight()
                           : text->getCurrentFontHeight() > 0 ? text->getCurrentFontHeight()
                                                              : 100;
    const RasterRun run = rasterRunOf(*text, *characterSet, *representation, *metrics, fontHeight);
    if (logWants(LogFlag::General)) logInputColour(*text);
    const _woxFloatPoint start = coordinateSystem_->getNativePos();
    const long outColour = drawRasterRun(*text, *characterSet, *representation, run, *record);
    if (logWants(LogFlag::General)) logOutputColour(outColour);
    logFontOnce(text, characterSet);
    endRasterText(*text, start, fontHeight);
}

woxRasterVisitor::RasterRun woxRasterVisitor::rasterRunOf(woxTextObject& text, woxAFPFont& characterSet,
                                                          const woxIPSFontRepresentation& representation,
                                                          const woxAFPFontMetrics& metrics, int fontHeight) const {
    RasterRun run;
    run.d = coordinateSystem_->getResolution() ? coordinateSystem_->getResolution() : 240.0F;
    run.spaceCode = spaceCodeOf(text, characterSet);
    const float spaceIncrement = text.getVariableSpaceIncrement();
    if (spaceIncrement != 0 && spaceIncrement != kNoSpaceIncrement && text.getUnitsPerInch() > 0) {
        run.variableSpace = spaceIncrement * run.d / static_cast<float>(text.getUnitsPerInch());
    }
    const float adjustment = text.getInterCharacterIncrement();
    if (adjustment != woxTextObject::kIncrementNotSet && text.getUnitsPerInch() > 0) {
        run.adjustment = adjustment * run.d / static_cast<float>(text.getUnitsPerInch());
    }
    run.maxY = metrics.getMaximumYBoundary();
    const int shapeResolution = representation.getShapeResolution();
    if (representation.isRelativeMetricUnitBase()) {
        run.s = static_cast<float>(fontHeight) * run.d / 720000.0F;
        run.k = shapeResolution > 0 ? 72000.0F / (static_cast<float>(shapeResolution) * (fontHeight / 10.0F)) : 1;
        // Relative metrics leave the pels without a size of their own: they have the shape resolution.
        run.glyphScale = run.d / static_cast<float>(shapeResolution > 0 ? shapeResolution : 240);
    } else {
        run.s = run.d / static_cast<float>(representation.getFontResolution());
        run.glyphScale = run.s;
    }
    run.spaceIncrement = metrics.getSpaceCharacterIncrement();
    run.minimumASpace = metrics.getASpace();
    run.uniformASpace = metrics.isUniformASpace();
    run.maxIncrement = metrics.getCharacterIncrement();
    run.uniformIncrement = metrics.isUniformCharIncrement();
    run.rotation = text.getIAxisRot() % 360;
    run.colour = textColourOf(*ini_, text);
    return run;
}

long woxRasterVisitor::drawRasterRun(woxTextObject& text, woxAFPFont& characterSet,
                                     woxFontRepresentation& representation, const RasterRun& run,
                                     const tagCODEPAGE_USEDCHAR& record) {
    const _woxFloatPoint start = coordinateSystem_->getNativePos();
    _woxFloatPoint at = start;
    long outColour = -1;
    for (const uint8_t c : text.getOrgBytes()) {
        const auto* m = dynamic_cast<const woxAFPCharMetrics*>(record.charMetrics[c]);
        if (!m) {
            if (c != run.spaceCode) warnOfMissingGlyph(characterSet.getCharacterSetName(), c);
            continue;
        }
        if (c == run.spaceCode) {
            const float advance = run.variableSpace > 0 ? run.variableSpace
                                  : run.spaceIncrement  ? static_cast<float>(run.spaceIncrement) * run.s
                                                        : static_cast<float>(m->getWidth()) * run.s;
            if (advance + run.adjustment != 0) coordinateSystem_->incrementIValue(advance + run.adjustment);
            at = coordinateSystem_->getNativePos();
            continue;
        }
        const woxFontGlyph* glyph = m->getFontGlyph();
        if (!glyph) continue;
        drawRasterGlyph(text, characterSet, representation, run, *m, *glyph, at, start, &outColour);
        at = coordinateSystem_->getNativePos();
    }
    return outColour;
}

void woxRasterVisitor::endRasterText(woxTextObject& text, _woxFloatPoint start, int fontHeight) {
    _woxFloatPoint end = coordinateSystem_->getNativePos();
    end.y += static_cast<float>(fontHeight / 10);
    outOfPageBounds(start, end, static_cast<uint16_t>(text.getRotation()), nullptr, GraphObjectType::Text);
    logText(LogFlag::Font, "\n  @(%.2f,%.2f)>%s<", text.getAbsoluteXPos(), text.getAbsoluteYPos(),
            text.getText() ?: "(null)");
}

void woxRasterVisitor::drawRasterGlyph(woxTextObject& text, woxAFPFont& characterSet,
                                       woxFontRepresentation& representation, const RasterRun& run,
                                       const woxAFPCharMetrics& m, const woxFontGlyph& glyph, _woxFloatPoint at,
                                       _woxFloatPoint start, long* outColour) {
    const bool all = theLog().isLevelAll();
    float aSpace = m.getASpace();
    if (run.uniformASpace) {
        aSpace = static_cast<float>(run.minimumASpace);
    } else if (aSpace < 0 && aSpace < static_cast<float>(run.minimumASpace)) {
        if (all) {
            logText(LogFlag::Any,
                    "\n==>CS=%s, Font Index(FNI) ASpace is less than Minimum ASpace given in Font Orientation(FNO). "
                    "GCGID=%s, FNIValue=%0.2f, FNOValue=%d",
                    orEmpty(characterSet.getCharacterSetName()), orEmpty(m.getId()), aSpace, run.minimumASpace);
        }
        aSpace = static_cast<float>(run.minimumASpace);
    }
    float width = m.getWidth();
    if (run.uniformIncrement) {
        width = static_cast<float>(run.maxIncrement);
    } else if (run.maxIncrement > 0 && width > static_cast<float>(run.maxIncrement)) {
        if (all) {
            logText(LogFlag::Any,
                    "\n==>CS=%s, Font Index(FNI) Character Increment is greater than Maximum Character Increment given "
                    "in Font Orientation(FNO). GCGID=%s, FNIValue=%0.2f, FNOValue=%d",
                    orEmpty(characterSet.getCharacterSetName()), orEmpty(m.getId()), width, run.maxIncrement);
        }
        width = static_cast<float>(run.maxIncrement);
    }
    const float bSpace = static_cast<float>(glyph.getWidth()) * run.k;
    const GlyphBox box = glyphBoxOf(run, at, start, aSpace, bSpace, m, glyph);
    const int glyphRow = m.getBMPIndex() * run.maxY;
    const int rc = implementor_->writeTextUsingRasterFont(&text, run.colour, box.x, box.y, box.w, box.h, 0, glyphRow,
                                                          glyph.getWidth(), glyph.getHeight(), false, false, {},
                                                          &representation, outColour);
    if (rc < 0) logText(LogFlag::Font, "Warning! Text out failed while rasterization (rc=%d)\n", rc);

    if (ini_->isDevTest()) {
        const int a = m.getASpace(), b = m.getBSpace(), c = m.getCSpace();
        std::string notes = m.getAscender() < 0 ? "Test case:Ascender < 0" : "";
        if (m.getDescender() > 0) notes += notes.empty() ? "Test case: Descender > 0" : " Descender > 0";
        logDevTestText(
            "\nGCGID: %s DestX: %02.f DestY: %02.f DestW: %02.f DestH: %02.f GW: %d GH: %d AS: %d BS: %d "
            "CS: %d BL: %d AH: %d DD: %d CharWidth= %f sum(A+b+c)= %f %s %s",
            orEmpty(m.getId()), box.x, box.y, box.w, box.h, glyph.getWidth(), glyph.getHeight(), a, b, c,
            m.getBaselineOffset(), m.getAscender(), m.getDescender(), width, static_cast<double>(a + b + c),
            width == static_cast<float>(a + b + c) ? "yes" : "no", notes.c_str());
    }
    coordinateSystem_->incrementIValue(width * run.s + run.adjustment);
}

void woxRasterVisitor::writeTextObjectUsingType3Font(woxTextObject* text) {
    const woxTraceScope trace("RasterVisitor", "writeTextObjectUsingType3Font", DevTestLevel::StructureTrace);
    if (!text->getOrgText() || text->getTextLen() == 0) return;
    woxAFPFont* font = text->getAfpFont();
    if (!font) return;
    assertTextForOutline(text, font);

    woxFontRepresentation* representation = font->getIPFontRepresentation();
    if (!representation || representation->getType() != WOX_RT_TYPE3) return;
    const int fontResolution = representation->getFontResolution();
    if (fontResolution < 1) {
        throwMessage(ErrorId::SetCharsetFontFailed, font->getFontTypeFaceName() ?: "(null)", "Font Resolution is zero");
    }
    tagCODEPAGE_USEDCHAR* record = getCodePageUsedCharObj(text, font, true);
    const woxFontMetrics* metrics = representation->getFontMetrics();
    if (!record || !metrics) return;
    record->outputFontType = WOX_OP_FONT_TYPE::Raster;
    record->outputFontName = orEmpty(font->getFontTypeFaceName());
    representation->createBMP(woxFontDumps::of(*ini_));

    const float d = coordinateSystem_->getResolution() ? coordinateSystem_->getResolution() : 240.0F;
    const float s = d / static_cast<float>(fontResolution);
    const int maxY = metrics->getMaximumYBoundary();
    const int rotation = text->getIAxisRot() % 360;
    const long colour = textColourOf(*ini_, *text);
    if (logWants(LogFlag::General)) logInputColour(*text);

    const _woxFloatPoint start = coordinateSystem_->getNativePos();
    _woxFloatPoint at = start;
    long outColour = -1;
    const bool mirrored = text->mirrorsGlyphs();
    const bool backwards = text->getHScaleFactor() < 0;
    // The horizontal scaling of the text stretches its glyphs and their advances along the line, whichever way it runs.
    const float stretch = text->getHScaleFactor() != 0 ? std::abs(text->getHScaleFactor()) : 1.0F;
    const woxRasterImplementor::GlyphLean lean{text->slantOfGlyphs() * std::numbers::pi / 180, start};
    for (const uint8_t c : text->getOrgBytes()) {
        const auto* m = dynamic_cast<const woxType3CharMetrics*>(record->charMetrics[c]);
        if (!m) continue;
        const woxFontGlyph* glyph = m->getFontGlyph();
        if (!glyph) {
            logText(LogFlag::Detail, "Warning! TF=%s Character Glyph is null for character %s",
                    orEmpty(font->getFontTypeFaceName()), orEmpty(m->getId()));
            // A code that draws nothing, as a space, still moves the pen on by its advance.
            moveToType3Glyph(rotation, mirrored, backwards, *m, s, stretch, start, at);
            moveBeyondType3Glyph(rotation, backwards, *m, s, stretch, start, at);
            continue;
        }
        const float gw = static_cast<float>(glyph->getWidth()) * s * stretch;
        const float gh = static_cast<float>(glyph->getHeight()) * s;
        const bool across = rotation == 90 || rotation == 270;
        const float w = across ? gh : gw, h = across ? gw : gh;
        moveToType3Glyph(rotation, mirrored, backwards, *m, s, stretch, start, at);
        const int rc = implementor_->writeTextUsingRasterFont(
            text, colour, at.x, at.y, w, h, 0, m->getBMPIndex() * maxY, glyph->getWidth(), glyph->getHeight(), mirrored,
            backwards, lean, representation, &outColour);
        if (rc < 0) logText(LogFlag::Font, "Warning! Text out failed while rasterization (rc=%d)\n", rc);
        if (ini_->isDevTest()) logType3Glyph(*m, *glyph, at, w, h);
        logFontOnce(text, font);
        moveBeyondType3Glyph(rotation, backwards, *m, s, stretch, start, at);
    }
    if (rotation != 0) coordinateSystem_->setNativePos(at);
    if (logWants(LogFlag::General)) logOutputColour(outColour);
    endRasterText(*text, start, font->getHeight());
}

void woxRasterVisitor::moveToType3Glyph(int rotation, bool mirrored, bool backwards, const woxType3CharMetrics& m,
                                        float s, float stretch, _woxFloatPoint start, _woxFloatPoint& at) {
    // A mirrored glyph reaches as far below its baseline as it rose above it, and the other way round.
    const float ascender = (mirrored ? m.getDescender() : m.getAscender()) * s;
    const float descender = (mirrored ? m.getAscender() : m.getDescender()) * s;
    const float along = s * stretch;
    switch (rotation) {
    case 90:
        at.x = start.x - descender;
        at.y += m.getASpace() * along;
        break;
    case 180:
        at.y = start.y - descender;
        // Backwards on a text turned half round, as a negative size and a negative horizontal scaling draw it, the
        // pen runs to the right and the glyph lies to the right of it.
        at.x += (backwards ? m.getASpace() : -(m.getASpace() + m.getBSpace())) * along;
        break;
    case 270:
        at.x = start.x - ascender;
        at.y -= (m.getASpace() + m.getBSpace()) * along;
        break;
    default:
        coordinateSystem_->incrementBValue(-ascender);
        // Backwards, the glyph lies as far to the left of the pen as it would lie to its right.
        coordinateSystem_->incrementIValue((backwards ? -(m.getASpace() + m.getBSpace()) : m.getASpace()) * along);
        at = coordinateSystem_->getNativePos();
        break;
    }
}

void woxRasterVisitor::moveBeyondType3Glyph(int rotation, bool backwards, const woxType3CharMetrics& m, float s,
                                            float stretch, _woxFloatPoint start, _woxFloatPoint& at) {
    const float along = s * stretch;
    switch (rotation) {
    case 90: at.y += (m.getBSpace() + m.getCSpace()) * along; break;
    case 180: at.x += (backwards ? m.getBSpace() + m.getCSpace() : -m.getCSpace()) * along; break;
    case 270: at.y -= m.getCSpace() * along; break;
    default:
        // The baseline of upright text stays where it started.
        if (backwards) {
            coordinateSystem_->incrementIValue(-m.getCSpace() * along);
        } else {
            coordinateSystem_->incrementIValue(m.getBSpace() * along);
            coordinateSystem_->incrementIValue(m.getCSpace() * along);
        }
        coordinateSystem_->setNativeYPos(start.y);
        at = coordinateSystem_->getNativePos();
        break;
    }
}

void woxRasterVisitor::logType3Glyph(const woxType3CharMetrics& m, const woxFontGlyph& glyph, _woxFloatPoint at,
                                     float width, float height) {
    std::string notes = m.getAscender() < 0 ? "Test case:Ascender < 0" : "";
    if (m.getDescender() > 0) notes += notes.empty() ? "Test case: Descender > 0" : " Descender > 0";
    logDevTestText(
        "\nGCGID: %s DestX: %0.2f DestY: %0.2f DestW: %0.2f DestH: %0.2f GH: %d AS: %d BS: %d CS: %d BL: %d "
        "AH: %d DD: %d %s",
        orEmpty(m.getId()), at.x, at.y, width, height, glyph.getHeight(), static_cast<int>(m.getASpace()),
        static_cast<int>(m.getBSpace()), static_cast<int>(m.getCSpace()), static_cast<int>(m.getBaselineOffset()),
        static_cast<int>(m.getAscender()), static_cast<int>(m.getDescender()), notes.c_str());
}

/// The font lines of a text, when its font differs from that of the text logged before.
void woxRasterVisitor::logFontOnce(woxTextObject* text, woxAFPFont* characterSet) {
    if (!logWants(LogFlag::Font)) return;
    int id = text->getCodedFontLocalId();
    if (id == 0 && text->getMappedFont()) id = text->getMappedFont()->getLocalID();
    if (id == getCurrentFontLocalMapId()) return;
    logFontDetails(text, text->getMappedFont(), characterSet, true);
    setCurrentFontLocalMapId(id);
}
