// Text runs of the IPS output device, and the encodings, glyph names and widths they go by.

#include <CharCodeToUnicode.h>
#include <GfxFont.h>
#include <GfxState.h>
#include <PDFDoc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxString.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxControlObjects.h"
#include "core/DataStructures/Fonts/Model/EncodingTableResource.h"
#include "core/DataStructures/Fonts/Model/FontHeader.h"
#include "core/DataStructures/Fonts/Model/FontResource.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Text/woxTextEncoding.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/Parser/PDFParser/woxIPSOutputDev.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "core/Parser/PDFParser/woxSplashOutputDev.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxIPSFontRepresentation.h"

namespace {

using de::tarn::ips::FONT_TYPE;

constexpr float kPointsPerInch = 72;
/// The text render mode that neither fills nor strokes nor clips.
constexpr int kInvisibleRender = 3;

/// The recorded entries of a shown string; empty when the array is absent.
template <typename T>
std::span<const T> entriesOf(const T* values, int count) {
    return values && count > 0 ? std::span<const T>(values, static_cast<size_t>(count)) : std::span<const T>();
}

/// How far the glyphs of a font reach from their origin, in ems: its bounding box, where that is one. PDF files give
/// boxes of zeros, and now and then of thousands of ems; the box of a Type 3 font is in its own glyph space.
std::optional<std::array<double, 4>> glyphReachOf(GfxFont* font) {
    constexpr double kFarthestReach = 3;
    if (font->getType() == fontType3) return std::nullopt;
    const double* box = font->getFontBBox();
    if (box[2] <= box[0] || box[3] <= box[1]) return std::nullopt;
    if (std::any_of(box, box + 4, [](double value) { return std::fabs(value) > kFarthestReach; })) return std::nullopt;
    return std::array<double, 4>{box[0], box[1], box[2], box[3]};
}

/// Where a shown string lies on the device: along its advance, between the font's descent and ascent, and as far
/// beyond as the font's glyphs reach, since such a glyph as an italic letter or a piece of a bracket leaves its
/// advance. Nothing for a string without extent.
std::optional<_BBox> deviceBoxOf(GfxState* state, GfxFont* font, const woxShownString& shown) {
    if (!state || !font) return std::nullopt;
    double advanceX = 0, advanceY = 0;
    const std::span<const double> widths = entriesOf(shown.getWidths(), shown.getCodePointsCount());
    const std::span<const double> heights = entriesOf(shown.getHeights(), shown.getCodePointsCount());
    for (const double width : widths) advanceX += width;
    for (const double height : heights) advanceY += height;

    const double size = state->getFontSize();
    double riseX = 0, riseY = 0, upX = 0, upY = 0, downX = 0, downY = 0;
    double beforeX = 0, beforeY = 0, afterX = 0, afterY = 0;
    state->textTransformDelta(0, state->getRise(), &riseX, &riseY);
    if (font->getWMode() == 1) {
        // A vertical font centres each glyph on the column, which its advances run down.
        state->textTransformDelta(size / 2, 0, &upX, &upY);
        state->textTransformDelta(-size / 2, 0, &downX, &downY);
    } else {
        double ascent = font->getAscent(), descent = font->getDescent();
        if (ascent <= descent) ascent = 1, descent = 0;
        if (const std::optional<std::array<double, 4>> reach = glyphReachOf(font)) {
            ascent = std::max(ascent, (*reach)[3]);
            descent = std::min(descent, (*reach)[1]);
            // The advances are on the page; the last one, in text space, is where the last glyph's own box begins.
            const double width = size * state->getHorizScaling();
            double unitX = 0, unitY = 0;
            state->textTransformDelta(1, 0, &unitX, &unitY);
            const double unit = unitX * unitX + unitY * unitY;
            const double lastAdvance =
                widths.empty() || unit == 0
                    ? 0
                    : (widths.back() * unitX + (heights.empty() ? 0 : heights.back()) * unitY) / unit;
            state->textTransformDelta(std::max(0.0, -(*reach)[0]) * width, 0, &beforeX, &beforeY);
            state->textTransformDelta(std::max(0.0, (*reach)[2] * width - lastAdvance), 0, &afterX, &afterY);
        }
        state->textTransformDelta(0, ascent * size, &upX, &upY);
        state->textTransformDelta(0, descent * size, &downX, &downY);
    }
    const double x = state->getCurX() + riseX - beforeX, y = state->getCurY() + riseY - beforeY;
    const double alongX = beforeX + advanceX + afterX, alongY = beforeY + advanceY + afterY;
    const double corners[4][2] = {{x + downX, y + downY},
                                  {x + downX + alongX, y + downY + alongY},
                                  {x + upX + alongX, y + upY + alongY},
                                  {x + upX, y + upY}};

    _BBox box{};
    for (size_t i = 0; i < std::size(corners); ++i) {
        double deviceX = 0, deviceY = 0;
        state->transform(corners[i][0], corners[i][1], &deviceX, &deviceY);
        const _woxFloatPoint point{static_cast<float>(deviceX), static_cast<float>(deviceY)};
        if (i == 0) {
            box = {point, point};
            continue;
        }
        box.min = {std::min(box.min.x, point.x), std::min(box.min.y, point.y)};
        box.max = {std::max(box.max.x, point.x), std::max(box.max.y, point.y)};
    }
    if (box.max.x <= box.min.x || box.max.y <= box.min.y) return std::nullopt;
    return box;
}

/// The letters of each character of the string, of which the Unicode text has the first; none at all when no
/// character has several.
std::vector<std::u32string> lettersOf(const woxShownString& shown) {
    std::vector<std::u32string> letters;
    if (!shown.hasLetters()) return letters;
    letters.resize(static_cast<size_t>(shown.getCodePointsCount()));
    for (size_t i = 0; i < letters.size(); ++i) {
        const std::span<const uint32_t> values = shown.getLetters(static_cast<int>(i));
        letters[i].assign(values.begin(), values.end());
    }
    return letters;
}

/// An area without a path that stands for content an output must rasterise, in the fill colour.
std::unique_ptr<woxAreaObject> rasterisedArea(const _BBox& box, woxColorSpace space, unsigned long color,
                                              uint16_t unitsPerInch) {
    auto area = std::make_unique<woxAreaObject>();
    area->setFillType(woxAreaObject::eFillType::NonZeroWinding);
    area->setFGColorSpace(space);
    area->setForeColor(static_cast<long>(color));
    area->setUnitsPerInch(unitsPerInch);
    area->setRasterize(true);
    area->setMinPoint(box.min);
    area->setMaxPoint(box.max);
    area->setBBox(box.min, box.max);
    area->setAbsolutePos(box.min);
    return area;
}

/// Marks the font as the outline font of the PDF font's kind and style.
void markOutlineFont(woxAFPFont& afpFont, const GfxFont& font, bool bold, bool italic) {
    afpFont.setOutlineFont(true);
    if (font.isCIDFont()) afpFont.setFontType(FONT_TYPE::CIDTrueType);
    switch (font.getType()) {
    case fontType1:
    case fontType1C: afpFont.setFontType(FONT_TYPE::Type1); break;
    case fontTrueType: afpFont.setFontType(FONT_TYPE::TrueType); break;
    case fontCIDType0: afpFont.setFontType(FONT_TYPE::CIDType1); break;
    case fontCIDType0C: afpFont.setFontType(FONT_TYPE::CIDType1C); break;
    case fontCIDType0COT: afpFont.setFontType(FONT_TYPE::CIDType1CInOpenType); break;
    case fontCIDType2: afpFont.setFontType(FONT_TYPE::CIDTrueType); break;
    case fontCIDType2OT: afpFont.setFontType(FONT_TYPE::CIDTrueTypeInOpenType); break;
    default: break;
    }
    afpFont.setBold(bold);
    afpFont.setItalic(italic);
    if (auto* ips = dynamic_cast<woxIPSFontRepresentation*>(afpFont.getIPFontRepresentation());
        ips && ips->getType() == WOX_RT_PDF) {
        ips->setPatTechId(woxPatternTechnology::Type1);
    }
}

/// The font height of a run, in tenths of a point: set at 9 points, a run of 9.5 ends short of the next string that
/// the page places, and its words fall apart.
int heightOf(double pointSize) {
    return static_cast<int>(woxUtils::round(woxAFPFont::kDecipointsPerPoint * pointSize));
}

/// How far a unit of text space reaches on the device, on average over both axes.
double textScaleOf(const double* ctm, const double* tm) {
    const double a = tm[0] * ctm[0] + tm[1] * ctm[2], b = tm[0] * ctm[1] + tm[1] * ctm[3];
    const double c = tm[2] * ctm[0] + tm[3] * ctm[2], d = tm[2] * ctm[1] + tm[3] * ctm[3];
    const double sx = a + c, sy = b + d;
    return std::sqrt(0.5 * (sx * sx + sy * sy));
}

/// The advance of the font's space in device units; 0 when the font has no space.
double spaceWidthOf(GfxState* state, GfxFont& font, bool identityEncoding, double pointSize, int resolution) {
    const char space[2] = {identityEncoding ? '\0' : ' ', ' '};
    CharCode code = 0;
    const Unicode* u = nullptr;
    int uLength = 0;
    double dx = 0, dy = 0, ox = 0, oy = 0;
    if (font.getNextChar(identityEncoding ? space : space + 1, identityEncoding ? 2 : 1, &code, &u, &uLength, &dx, &dy,
                         &ox, &oy) <= 0) {
        return 0;
    }
    return dx * state->getHorizScaling() * pointSize / kPointsPerInch * resolution;
}

}  // namespace

// ---- Text runs

const woxPDFFontFacts& woxIPSOutputDev::factsOf(GfxFont* font) {
    return fontFacts_.get(font, pdfDoc_ ? pdfDoc_->getXRef() : nullptr);
}

int woxIPSOutputDev::fontNumber(const Ref& id) {
    // The library numbers a font that is a direct object by an index or a hash, in a generation of its own.
    constexpr int kDirectObjectGeneration = 100000;
    if (id.gen < kDirectObjectGeneration) return id.num;
    const auto [entry, added] = directFontNumbers_.try_emplace({id.num, id.gen}, 0);
    if (added) {
        const int objects = pdfDoc_ && pdfDoc_->getXRef() ? pdfDoc_->getXRef()->getNumObjects() : 0;
        entry->second = objects + static_cast<int>(directFontNumbers_.size());
    }
    return entry->second;
}

std::string woxIPSOutputDev::getFontResourceId(GfxFont* font) {
    const int number = fontNumber(*font->getID());
    return formRefNum_ > 0 ? std::to_string(formRefNum_) + "." + std::to_string(number) : std::to_string(number);
}

std::string woxIPSOutputDev::fontNameOf(GfxFont* font) {
    if (!font || !font->getName()) return {};
    const std::string& whole = *font->getName();
    return whole.find('+') == 6 ? whole.substr(7) : whole;
}

bool woxIPSOutputDev::chkFontHandled(GfxState* state, GfxFont* font) {
    if (!state || !font) return false;
    // The outputs write text along its baseline only.
    if (font->getWMode() == 1) return false;
    switch (font->getType()) {
    case fontType1:
    case fontType1C:
    case fontType3:
    case fontTrueType: return true;
    case fontCIDType0:
    case fontCIDType0C:
    case fontCIDType0COT:
    case fontCIDType2:
    case fontCIDType2OT: {
        const GooString* collection = static_cast<GfxCIDFont*>(font)->getCollection();
        const char* name = collection ? collection->c_str() : "";
        if (equalsIgnoringCase(name, "Adobe-UCS") || equalsIgnoringCase(name, "Adobe-Identity")) return true;
        return isCIDIdentityEncoding(factsOf(font).cMapName.c_str());
    }
    default: return false;
    }
}

float woxIPSOutputDev::getTextRotation(GfxState* state) {
    // The page rotation is already in the transformation.
    const double* ctm = state->getCTM();
    const double* tm = state->getTextMat();
    const double a = tm[0] * ctm[0] + tm[1] * ctm[2];
    const double b = tm[0] * ctm[1] + tm[1] * ctm[3];
    double degrees = std::atan2(-b, a) * 180.0 / M_PI;
    if (degrees < 0) degrees += 360;
    const double nearest = std::round(degrees / 90.0) * 90.0;
    if (std::fabs(degrees - nearest) <= 0.01) degrees = nearest;
    if (degrees >= 360) degrees -= 360;
    // Unturned text gives -0, which the log would show as such.
    if (degrees == 0) degrees = 0;
    return static_cast<float>(degrees);
}

woxTextObject* woxIPSOutputDev::createTextObject(const char* text, int length, int height, int pdfFontId,
                                                 woxAFPFont* font, float x, float y, int resolution, float rotation,
                                                 woxGraphicObject::woxColorSpace space, unsigned long color,
                                                 double wordSpacing, double charSpacing, double fontSize,
                                                 const double* ctm, const double* textMatrix,
                                                 const double* fontMatrix) {
    auto* object = new woxTextObject();
    object->setTextLen(static_cast<uint16_t>(length));
    object->setText(text);
    object->setCodedFontLocalId(static_cast<uint8_t>(pdfFontId));
    object->setAfpFont(font);
    object->setAbsolutePos(x, y);
    object->setIAbsolute(true);
    object->setBAbsolute(true);
    object->setUnitsPerInch(static_cast<uint16_t>(resolution));
    object->setCurrentFontHeight(height);
    object->setForeColor(static_cast<long>(color));
    object->setFGColorSpace(space);
    if (rotation >= 0 && rotation < 90) {
        object->setIAxisRot(0), object->setBAxisRot(90);
    } else if (rotation >= 90 && rotation < 180) {
        object->setIAxisRot(270), object->setBAxisRot(0);
    } else if (rotation >= 180 && rotation < 270) {
        object->setIAxisRot(180), object->setBAxisRot(270);
    } else if (rotation >= 270 && rotation < 360) {
        object->setIAxisRot(90), object->setBAxisRot(180);
    }
    object->setRotation(rotation, woxGraphicObject::rotation::CounterClockwise);
    object->setVariableSpaceIncrement(static_cast<float>(wordSpacing));
    object->setInterCharacterIncrement(static_cast<float>(charSpacing));
    object->setFontSize(fontSize);
    object->setCTM(std::span<const double, 6>(ctm, 6));
    object->setTextMatrix(std::span<const double, 6>(textMatrix, 6));
    object->setFontMatrix(std::span<const double, 6>(fontMatrix, 6));
    return object;
}

void woxIPSOutputDev::drawString(GfxState* state, const GooString* s) {
    failure_.guard([&] { drawStringGuarded(state, s); });
}

void woxIPSOutputDev::drawStringGuarded(GfxState* state, const GooString* s) {
    const woxIni& ini = theIni();
    if (!state || !s || !pdfPage_) return;
    if (ini.isDevTest() && (static_cast<unsigned>(ini.getDevTestLevel()) & 0x10) != 0) return;

    // The library's string is constant; the device works on its own record of it.
    woxShownString shown;
    shown.record(state, s);

    woxGraphicObject::woxColorSpace space = woxColorSpace::RGB;
    unsigned long color = 0;
    getColorInfo(state, &space, &color, true, false);

    GfxFont* font = state->getFont().get();
    const char* encodingName = font ? getFontEncodingName(font) : nullptr;
    const bool handled = chkFontHandled(state, font);
    const int resolution = pdfPage_->getResolution();
    const double pointSize =
        static_cast<float>(state->getTransformedFontSize()) * kPointsPerInch / static_cast<float>(resolution);
    const int height = heightOf(pointSize);
    const float rotation = getTextRotation(state);
    const bool invisible = state->getRender() == kInvisibleRender;

    const bool type3 = handled && font->getType() == fontType3;
    RunFont runFont;
    if (handled) {
        runFont = fontOfRun(state, *font, encodingName, pointSize, height, space, color);
    } else if (logsInfo() && font != lastFont_) {
        logFont(state, font, static_cast<float>(height), false, encodingName, chkEncSupported(font, encodingName));
    }
    lastFont_ = font;
    woxAFPFont* afpFont = runFont.afpFont;

    // The rise lifts superscripts off the baseline.
    double riseX = 0, riseY = 0;
    state->textTransformDelta(0, state->getRise(), &riseX, &riseY);
    double x = 0, y = 0;
    state->transform(state->getCurX() + riseX, state->getCurY() + riseY, &x, &y);

    RunText run = textOfRun(font, afpFont, shown, encodingName);

    // Spacing in device units.
    const double* ctm = state->getCTM();
    const double* tm = state->getTextMat();
    const double scale = textScaleOf(ctm, tm);
    const double charSpacing = state->getCharSpace() * scale;
    const double spaceWidth =
        font ? spaceWidthOf(state, *font, isCIDIdentityEncoding(encodingName), pointSize, resolution) : 0;
    const double wordSpacing = state->getWordSpace() != 0 ? state->getWordSpace() * scale + spaceWidth : 0;
    logSpacing(state, charSpacing, spaceWidth, wordSpacing);

    if (!handled) {
        // Coded output cannot write such text, so it draws the string's place on the page as an image.
        if (!invisible) drawRunAsImage(state, font, shown, space, color);
        if (font) warnOfTextNotWritten(font);
    } else {
        std::unique_ptr<woxTextObject> object(
            createTextObject(run.text.c_str(), shown.getLength(), height, runFont.pdfFontId, afpFont,
                             static_cast<float>(x), static_cast<float>(y), resolution, rotation, space, color,
                             wordSpacing, charSpacing, state->getFontSize(), ctm, tm, font->getFontMatrix()));
        if (!run.unicode.empty()) {
            object->setUnicodeText(run.unicode);
            object->setLetters(std::move(run.letters));
        }
        object->setTextLen(static_cast<uint16_t>(shown.getLength()));
        object->setOrgBytes(woxByteSpan(reinterpret_cast<const uint8_t*>(shown.c_str()), shown.bytes().size()));
        object->setSuppress(invisible);
        object->setUsesCustomEnc(run.customEncoding);
        if (static_cast<float>(state->getHorizScaling()) != 0) {
            object->setHScaleFactor(static_cast<float>(state->getHorizScaling()));
        }
        object->setGlyphNamesExist(run.glyphNamesExist);
        object->setCIDs(entriesOf(shown.getCharIDs(), shown.getCodePointsCount()));
        object->setFontBBox(std::span<const double, 4>(font->getFontBBox(), 4));
        woxTextObject* added = object.get();
        pdfPage_->addObject(std::move(object));
        drewInsideClip(ControlFlag::OnlyImages);
        // The rasteriser draws such text from the font's file.
        if (pdfPage_->hasTextTobeRasterized(added) && !type3) chkAndProcessFontForRasterization(font, afpFont);
    }
    if (logsInfo()) logText(shown, run.text, x, y, rotation);
}

void woxIPSOutputDev::drawRunAsImage(GfxState* state, GfxFont* font, const woxShownString& shown,
                                     woxGraphicObject::woxColorSpace space, unsigned long color) {
    if (const std::optional<_BBox> box = deviceBoxOf(state, font, shown)) {
        pdfPage_->addObject(rasterisedArea(*box, space, color, pdfPage_->getResolution()));
        drewInsideClip(ControlFlag::OnlyText | ControlFlag::OnlyImages);
    } else if (!font) {
        countUnsupported("Text without a font");
    }
}

woxIPSOutputDev::RunFont woxIPSOutputDev::fontOfRun(GfxState* state, GfxFont& font, const char* encodingName,
                                                    double pointSize, int height, woxGraphicObject::woxColorSpace space,
                                                    unsigned long color) {
    const double roundedSize = static_cast<double>(height) / woxAFPFont::kDecipointsPerPoint;
    const bool type3 = font.getType() == fontType3;
    const std::string key = getFontResourceId(&font);
    std::string typeface = fontNameOf(&font);
    if (typeface.empty()) typeface = key;
    bool bold = false, italic = false;
    const std::string parsed = parseFontname(&font, typeface.c_str(), &bold, &italic);
    woxAFPFont* afpFont = theResources().getFontResource(key.c_str(), typeface.c_str(), parsed.c_str(), bold, italic,
                                                         static_cast<float>(height), true);
    if (type3) {
        // The key at drawing time may not be the one of the set-up: after a nested form, or in a form without
        // resources of its own.
        if (afpFont && !afpFont->hasRepresentation(WOX_RT_TYPE3)) convertType3FontOnUse(&font);
    } else {
        if (mustPrepareForRasterization(typeface, parsed, bold, italic, height, space, color)) {
            chkAndProcessFontForRasterization(&font, afpFont);
        }
        if (afpFont) markOutlineFont(*afpFont, font, bold, italic);
    }
    tagWOX_PDFFONT* pdfFont = pdfPage_->getPDFFont(key.c_str(), static_cast<float>(roundedSize));
    if (!pdfFont) pdfFont = pdfPage_->createPDFFont(key.c_str(), static_cast<float>(roundedSize), afpFont);
    if (pdfFont->id != lastPdfFontId_) {
        lastPdfFontId_ = pdfFont->id;
        if (logsInfo()) logFont(state, &font, static_cast<float>(height), true, encodingName, true);
    }
    const de::tarn::ips::FontResource* resource = afpFont ? afpFont->getFontResource() : nullptr;
    const de::tarn::ips::FontHeader* header = resource ? resource->getHeader() : nullptr;
    if (afpFont && (!header || (header->getWidthExcept().empty() && header->getDefaultWidth() == 0))) {
        readAndStoreGlyphWidths(&font, afpFont);
    }
    if (type3 && afpFont) {
        manipulateFontMetrics(afpFont, &font, pointSize);
        woxFontRepresentation* representation = afpFont->getIPFontRepresentation();
        if (representation && representation->getFontResolution() < 1) {
            representation->setFontResolution(theIni().getPageResolution());
        }
    }
    return {afpFont, pdfFont->id};
}

woxIPSOutputDev::RunText woxIPSOutputDev::textOfRun(GfxFont* font, woxAFPFont* afpFont, woxShownString& shown,
                                                    const char* encodingName) {
    RunText run;
    if (afpFont) {
        afpFont->setEncoding(encodingName);
        run.customEncoding =
            isTextUsesCustomEncoding(afpFont, reinterpret_cast<const unsigned char*>(shown.c_str()), shown.getLength());
    }
    if (!run.customEncoding &&
        (equalsIgnoringCase(encodingName, "WinAnsi") || equalsIgnoringCase(encodingName, "MacRoman") ||
         equalsIgnoringCase(encodingName, "MacExpert") || equalsIgnoringCase(encodingName, "AdobeStandard"))) {
        woxString::replaceWhiteSpaceChars(reinterpret_cast<unsigned char*>(shown.bytes().data()), shown.getLength(),
                                          0x20);
    }
    if (font)
        getUnicodeANSIText(font, afpFont, shown, encodingName, run.unicode, run.text, run.letters,
                           &run.glyphNamesExist);
    woxTextEncoding::standInForCharactersWithoutCode(run.text);
    return run;
}

void woxIPSOutputDev::logSpacing(GfxState* state, double charSpacing, double spaceWidth, double wordSpacing) {
    std::string spacingLine;
    const auto item = [&](const char* piece) {
        if (spacingLine.empty()) spacingLine = "tct>";
        spacingLine += piece;
    };
    char piece[96];
    if (charSpaceChanged_) {
        if (logsInfo()) std::snprintf(piece, sizeof piece, " CS=%.2f", charSpacing), item(piece);
        charSpaceChanged_ = false;
    }
    if (state->getWordSpace() != 0 && wordSpaceChanged_) {
        if (logsInfo()) {
            const char* separator = spacingLine.empty() ? "" : ",";
            if (logsAll()) {
                std::snprintf(piece, sizeof piece, "%s SW=%.4f, WS=%.4f", separator, spaceWidth, wordSpacing);
            } else {
                std::snprintf(piece, sizeof piece, "%s WS=%.2f", separator, wordSpacing);
            }
            item(piece);
        }
        wordSpaceChanged_ = false;
    }
    static const char* const kRenderLabels[] = {"F", "S", "F,S", "Inv", "F,C", "S,C", "F,S,C", "C"};
    if (logsInfo() && state->getRender() > 0 && state->getRender() < static_cast<int>(std::size(kRenderLabels))) {
        std::snprintf(piece, sizeof piece, "%s R=%s", spacingLine.empty() ? "" : ",",
                      kRenderLabels[state->getRender()]);
        item(piece);
    }
    if (!spacingLine.empty()) logStream_->log("%s\r\n", spacingLine.c_str());
}

bool woxIPSOutputDev::mustPrepareForRasterization(const std::string& typeface, const std::string& parsed, bool bold,
                                                  bool italic, int height, woxGraphicObject::woxColorSpace space,
                                                  unsigned long color) {
    const woxIni& ini = theIni();
    const bool devTest = ini.isDevTest();
    if (clip_.hasBeginObject()) {
        if (devTest) logDevTestText("\tPrepare font for Rasterization since clipping on.\n");
        return true;
    }
    const woxMappingDef& mapping = theMappingDef();
    const tagCHARSET_RENDERING* unmapped = mapping.getCSRendering("*");
    const bool rasterizeUnmapped =
        unmapped && unmapped->flag == WOX_MD_CSR_FLAG::AFPFont && unmapped->option == woxRenderingOption::Rasterize;
    if (rasterizeUnmapped && !mapping.getAFPFontName(typeface.c_str(), parsed.c_str(),
                                                     bold ? WOX_FONT_WEIGHT::Bold : WOX_FONT_WEIGHT::Regular, italic,
                                                     static_cast<float>(height) / woxAFPFont::kDecipointsPerPoint)) {
        if (devTest) {
            logDevTestText("\tMapping def entry not found(%s, B=%s, I=%s HT=%d %f). Prepare font for Rasterization.\n",
                           parsed.c_str(), bold ? "y" : "n", italic ? "y" : "n", height, static_cast<double>(height));
        }
        return true;
    }
    unsigned long oca = 0;
    if (equalsIgnoringCase(ini.getAFPComplianceLevel(), "modcais2") &&
        !woxUtils::doesAFPSOCAColorExist(color, space, &oca)) {
        if (devTest) logDevTestText("\tColor is not a SOCA Color. Prepare font for Rasterization.\n");
        return true;
    }
    return false;
}

void woxIPSOutputDev::logFont(GfxState* /*state*/, GfxFont* font, float height, bool handled, const char* encodingName,
                              bool encodingSupported) {
    if (!font || !logStream_) return;
    const woxPDFFontFacts& facts = factsOf(font);
    const std::string& tag = font->getTag();
    const char* fontName = font->getName() ? font->getName()->c_str() : "";
    std::string line = "fnt> OID=" + std::to_string(font->getID()->num);
    // The tag and the name come from the PDF: only the name has a stated cut.
    char size[32];
    std::snprintf(size, sizeof size, ", S=%.2f", height);
    line += ",Tag: " + tag + ", TF=" + std::string(fontName).substr(0, 255) + size;
    const bool bold = font->isBold() || findIgnoringCase(fontName, "bold");
    const bool italic =
        font->isItalic() || findIgnoringCase(fontName, "italic") || findIgnoringCase(fontName, "oblique");
    if (bold || italic) line += std::string(", W=") + (bold ? "B" : "") + (italic ? "I" : "");
    std::string nonStd;
    if (font->isCIDFont()) {
        line += ", CID";
    } else {
        nonStd = std::string(", NonStdGlyphs=") + (facts.nonStdGlyphs ? "Y" : "N");
    }
    std::string type;
    const GooString* collection = font->isCIDFont() ? static_cast<GfxCIDFont*>(font)->getCollection() : nullptr;
    const std::string cid = collection ? collection->toStr() : "null";
    switch (font->getType()) {
    case fontType1: type = "Type 1"; break;
    case fontType1C: type = "Type 1C"; break;
    case fontType3: type = "Type3"; break;
    case fontTrueType: type = "TrueType"; break;
    case fontCIDType0: type = "CIDType0(" + cid + ")"; break;
    case fontCIDType0C: type = "CIDType0C(" + cid + ")"; break;
    case fontCIDType0COT: type = "CIDType0COT(" + cid + ")"; break;
    case fontCIDType2: type = "CIDType2(" + cid + ")"; break;
    case fontCIDType2OT: type = "CIDType2OT(" + cid + ")"; break;
    default: type = "(unknown)"; break;
    }
    logStream_->log("%s, %s%s, Enc=%s%s,%s UnicodeTable=%s%s\r\n", line.c_str(), type.c_str(),
                    handled ? "" : " <Not Supported>", encodingName ? encodingName : "",
                    encodingSupported ? "" : "<Not Supported>", facts.customEncoding ? " (custom encoding)," : "",
                    facts.unicodeTable ? "Y" : "N", nonStd.c_str());
}

void woxIPSOutputDev::logText(const woxShownString& shown, const std::string& text, double x, double y,
                              float rotation) {
    if (!logStream_ || shown.bytes().empty()) return;
    logStream_->log("  @(%07.2f, %07.2f) >%s<, Rot=%f\r\n", x, y, text.c_str(), rotation);
    if (!logsAll()) return;
    constexpr size_t kMaxDigits = 1023;
    const auto dump = [&](const char* label, auto values, int digits) {
        for (int position = digits - 1; position >= 0; --position) {
            std::string line;
            for (size_t i = 0; i < values.size() && line.size() < kMaxDigits; ++i) {
                line += "0123456789ABCDEF"[(static_cast<unsigned>(values[i]) >> (4 * position)) & 0xF];
            }
            logStream_->log("%20s%s>%s<\r\n", " ", label, line.c_str());
        }
    };
    std::vector<unsigned> bytes(shown.bytes().begin(), shown.bytes().end());
    for (unsigned& byte : bytes) byte &= 0xFF;
    dump("OT", bytes, 2);
    const auto codePoints = entriesOf(shown.getCodePoints(), shown.getCodePointsCount());
    if (!codePoints.empty()) dump("CP", codePoints, 4);
    const auto unicodes = entriesOf(shown.getUnicodes(), shown.getCodePointsCount());
    if (!unicodes.empty()) dump("UC", unicodes, 4);
    // The text's font is the last one drawn.
    const auto cids = entriesOf(shown.getCharIDs(), shown.getCodePointsCount());
    if (theIni().isDevTest() && lastFont_ && lastFont_->isCIDFont() && !cids.empty() && !codePoints.empty()) {
        dump("ID", cids, 4);
    }
}

// ---- Encodings

const char* woxIPSOutputDev::getFontEncodingName(GfxFont* font) {
    return font ? fontEncodingName(font, factsOf(font)) : nullptr;
}

bool woxIPSOutputDev::isStandardEncoding(const char* name) {
    for (const char* known : {"AdobeStandard", "MacRoman", "MacExpert", "WinAnsi", "Symbol", "zapfDingbats"}) {
        if (equalsIgnoringCase(name, known)) return true;
    }
    return false;
}

bool woxIPSOutputDev::isCIDIdentityEncoding(const char* name) {
    return equalsIgnoringCase(name, "identity-h") || equalsIgnoringCase(name, "identity-v");
}

bool woxIPSOutputDev::hasUnicodeTable(GfxFont* font) {
    if (!font) return false;
    const char* encoding = getFontEncodingName(font);
    if (equalsIgnoringCase(encoding, "zapfDingbats") || equalsIgnoringCase(encoding, "Symbol")) return false;
    // The library gives every 8-bit font a table, from its encoding when nothing else.
    if (!font->isCIDFont()) return true;
    // The library makes a table up for identity collections, which says nothing of the glyphs.
    if (factsOf(font).unicodeTable) return true;
    const GooString* collection = static_cast<GfxCIDFont*>(font)->getCollection();
    const char* name = collection ? collection->c_str() : "";
    return font->getToUnicode() && !equalsIgnoringCase(name, "Adobe-Identity") &&
           !equalsIgnoringCase(name, "Adobe-UCS");
}

bool woxIPSOutputDev::chkEncSupported(GfxFont* font, const char* name) {
    if (!font) return false;
    return !font->isCIDFont() || isCIDIdentityEncoding(name);
}

bool woxIPSOutputDev::isTextUsesCustomEncoding(woxAFPFont* font, const unsigned char* bytes, int length) {
    if (!font || !bytes) return false;
    const auto* table = font->getEncodingTableResource(font->getEncoding());
    if (!table || table->getEncondingTableLength() <= 0) return false;
    for (const unsigned char byte :
         std::span<const unsigned char>(bytes, length > 0 ? static_cast<size_t>(length) : 0)) {
        if (byte >= table->getEncondingTableLength()) return false;
        if (const auto* entry = table->getEntry(byte); entry && entry->custom) return true;
    }
    return false;
}

int woxIPSOutputDev::getUnicodeANSIText(GfxFont* font, woxAFPFont* afpFont, const woxShownString& shown,
                                        const char* encodingName, std::vector<int>& unicode, std::string& ansi,
                                        std::vector<std::u32string>& letters, bool* glyphNamesExist) {
    if (shown.bytes().empty() || !font) return -1;
    const woxPDFFontFacts& facts = factsOf(font);
    const bool standard = isStandardEncoding(encodingName);
    const bool identity = isCIDIdentityEncoding(encodingName);

    if (facts.customEncoding && !font->isCIDFont() && !facts.unicodeTable && facts.nonStdGlyphs) {
        const char* codePage = standard ? encodingName : "nostdencoding";
        if (!doesEncodingFileExist(codePage)) {
            *glyphNamesExist = false;
            if (logsAll()) {
                logStream_->log("Mapping file for \"%s\" does not exist, rasterizing the text\n", codePage);
            }
            return -3;
        }
        std::vector<std::string> names;
        const int count = getCharName(font, shown, names);
        if (count >= 0) {
            const int mapped = getUnicodeANSI(codePage, names, unicode, ansi);
            *glyphNamesExist = mapped >= shown.getLength();
            if (!*glyphNamesExist && logsAll()) {
                logStream_->log(
                    "\nUnicode table not present. Non standard glyphnames used in text are not found in "
                    "mapping file for encoding(%s), rasterizing the text >%s<\n",
                    codePage, ansi.c_str());
            }
        }
        return 0;
    }
    if (hasUnicodeTable(font)) {
        const auto recorded = entriesOf(shown.getUnicodes(), shown.getCodePointsCount());
        unicode.assign(recorded.begin(), recorded.end());
        const char* codePage = "nostdencoding";
        if (facts.customEncoding) {
            codePage = "WinAnsi";
        } else if (equalsIgnoringCase(encodingName, "Symbol") || equalsIgnoringCase(encodingName, "zapfDingbats")) {
            codePage = encodingName;
        } else if (standard || identity || equalsIgnoringCase(encodingName, "Built-in") ||
                   font->getType() == fontType3 || (font->isCIDFont() && encodingName)) {
            codePage = "WinAnsi";
        } else if (logsInfo()) {
            logStream_->log("Warning! Unknown Encoding Type\n");
        }
        // The single-byte text spells a ligature out, which it has no code for.
        const std::vector<uint32_t>& sequence = shown.getUnicodeSequence();
        if (sequence.empty()) return getANSIText(codePage, unicode, ansi);
        letters = lettersOf(shown);
        return getANSIText(codePage, std::vector<int>(sequence.begin(), sequence.end()), ansi);
    }
    const char* codePage = standard ? encodingName : "nostdencoding";
    std::vector<std::string> names;
    if (font->isCIDFont()) {
        const int count = shown.getCodePointsCount();
        int mapped = 0;
        if (getCharNameFromCIDFont(font, afpFont, shown, names) >= 0) {
            mapped = getUnicodeANSI(codePage, names, unicode, ansi);
            *glyphNamesExist = mapped >= count;
        } else {
            *glyphNamesExist = false;
            getCIDAsGlyphName(shown, names);
            mapped = getUnicodeANSI(codePage, names, unicode, ansi);
        }
        // Without a model font the run is not written as text, which is said otherwise.
        if (mapped < count && afpFont) warnOfTextWithoutUnicode(font);
        return 0;
    }
    if (getCharName(font, shown, names) >= 0) getUnicodeANSI(codePage, names, unicode, ansi);
    return 0;
}

int woxIPSOutputDev::getANSIText(const char* codePage, const std::vector<int>& unicode, std::string& ansi) {
    if (!codePage) return -1;
    if (woxCodePage* page = theResources().getCodePage(codePage)) ansi = page->mapUnicodeToASCII(unicode);
    return 0;
}

int woxIPSOutputDev::getUnicodeANSI(const char* codePage, const std::vector<std::string>& names,
                                    std::vector<int>& unicode, std::string& ansi) {
    if (!codePage) return -1;
    woxCodePage* page = theResources().getCodePage(codePage);
    if (!page) return 0;
    std::vector<const char*> pointers;
    pointers.reserve(names.size());
    for (const std::string& name : names) pointers.push_back(name.empty() ? nullptr : name.c_str());
    return page->mapCharNameToUnicodeANSI(pointers, unicode, ansi);
}

int woxIPSOutputDev::getCharName(GfxFont* font, const woxShownString& shown, std::vector<std::string>& names) {
    if (!font || font->isCIDFont() || shown.bytes().empty()) return -1;
    const auto* eightBit = static_cast<Gfx8BitFont*>(font);
    names.clear();
    for (unsigned char byte : shown.bytes()) {
        const char* name = eightBit->getCharName(byte);
        names.emplace_back(name ? name : "");
    }
    return static_cast<int>(names.size());
}

int woxIPSOutputDev::getCharNameFromCIDFont(GfxFont* font, woxAFPFont* afpFont, const woxShownString& shown,
                                            std::vector<std::string>& names) {
    if (!font || !font->isCIDFont() || !afpFont || shown.bytes().empty()) return -1;
    // A CID names a glyph through the font's map, or is the glyph's index itself; it is no character code.
    const auto* cidFont = static_cast<GfxCIDFont*>(font);
    const auto map = entriesOf(cidFont->getCIDToGID(), static_cast<int>(cidFont->getCIDToGIDLen()));
    std::vector<unsigned> glyphs;
    for (const uint32_t cid : entriesOf(shown.getCharIDs(), shown.getCodePointsCount())) {
        glyphs.push_back(map.empty() ? cid : cid < map.size() ? static_cast<unsigned>(map[cid]) : 0);
    }
    std::optional<std::vector<std::string>> found = freeTypeFaces_.glyphNames(afpFont->getFontProgramFile(), glyphs);
    if (!found) return -1;
    names = std::move(*found);
    return 0;
}

int woxIPSOutputDev::getCIDAsGlyphName(const woxShownString& shown, std::vector<std::string>& names) {
    const auto cids = entriesOf(shown.getCharIDs(), shown.getCodePointsCount());
    names.resize(cids.size());
    char name[16];
    for (size_t i = 0; i < cids.size(); ++i) {
        if (!names[i].empty()) continue;
        std::snprintf(name, sizeof name, "%04X", cids[i]);
        names[i] = name;
    }
    return 0;
}

void woxIPSOutputDev::warnOfTextWithoutUnicode(GfxFont* font) {
    if (!fontsWithoutUnicode_.insert(getFontResourceId(font)).second) return;
    warnLineAndLog(LogFlag::Font,
                   "Warning! The font %s gives its characters no Unicode values: its text keeps its glyphs, but "
                   "searching and copying may not find its characters",
                   fontNameOf(font).c_str());
}

void woxIPSOutputDev::warnOfTextNotWritten(GfxFont* font) {
    // A page image shows such text as the page does; with coded output off every page is an image anyway.
    const woxIni& ini = theIni();
    if (!ini.isCodedOutput() || isRasterOutput(ini.getOutputFormat())) return;
    if (!fontsNotWritten_.insert(getFontResourceId(font)).second) return;
    ++unsupportedObjects_;
    warnLineAndLog(LogFlag::Font,
                   "Warning! The text of the font %s cannot be written as text: the page shows it as an image, "
                   "and searching and copying will not find its words",
                   fontNameOf(font).c_str());
}

bool woxIPSOutputDev::doesEncodingFileExist(const char* codePage) {
    woxCodePage* page = codePage ? theResources().getCodePage(codePage) : nullptr;
    const char* file = page ? page->getMapFileName() : nullptr;
    return file && *file;
}

void woxIPSOutputDev::readAndStoreGlyphWidths(GfxFont* font, woxAFPFont* afpFont) {
    if (!font || !afpFont || !pdfPage_) return;
    const double resolution = pdfPage_->getResolution();
    de::tarn::ips::FontHeader::Widths widths;
    double defaultWidth = 0;
    if (font->isCIDFont()) {
        // Without a /W array every character id has the default width.
        const woxPDFFontFacts& facts = factsOf(font);
        if (logsAll()) logStream_->log("fwd> WC=%d\n", static_cast<int>(facts.widths.size()));
        // The W array gives thousandths of the text space unit; the widths of a simple font come in whole ones.
        constexpr double kGlyphSpaceUnits = 1000;
        defaultWidth = facts.defaultWidth / kGlyphSpaceUnits * resolution / kPointsPerInch;
        for (const woxCIDWidthException& range : facts.widths) {
            widths.push_back(de::tarn::ips::_WidthExcept{static_cast<int>(range.first), static_cast<int>(range.last),
                                                         range.width / kGlyphSpaceUnits * resolution / kPointsPerInch});
            if (logsAll()) {
                logStream_->log("  FC=%d(0x%02X),  LC=%d(0x%02X), W=%0.2f\n", range.first, range.first, range.last,
                                range.last, range.width);
            }
        }
    } else if (font->getType() == fontType3) {
        return;
    } else {
        const auto* eightBit = static_cast<Gfx8BitFont*>(font);
        widths.resize(256);
        if (logsAll()) logStream_->log("fwd> WC=%d\n", 256);
        for (int code = 0; code < 256; ++code) {
            const double width = eightBit->getWidth(static_cast<unsigned char>(code));
            if (width <= 0) continue;
            widths[code] =
                de::tarn::ips::_WidthExcept{code, code, static_cast<float>(width * resolution / kPointsPerInch)};
            if (logsAll()) {
                logStream_->log("  FC=%d(0x%02X),  LC=%d(0x%02X), WC=%0.2f\n", code, code, code, code, width);
            }
        }
    }
    if (!afpFont->getFontResource()) afpFont->setFontResource(std::make_unique<de::tarn::ips::FontResource>());
    de::tarn::ips::FontResource* resource = afpFont->getFontResource();
    if (!resource->getHeader()) resource->setHeader(std::make_unique<de::tarn::ips::FontHeader>());
    de::tarn::ips::FontHeader* header = resource->getHeader();
    if (font->isCIDFont()) {
        header->setFontType(FONT_TYPE::CIDWithRanges);
    } else if (font->getType() == fontType1 || font->getType() == fontType1C) {
        header->setFontType(FONT_TYPE::Type1);
    } else if (font->getType() == fontTrueType) {
        header->setFontType(FONT_TYPE::TrueType);
    }
    header->setWidthExcept(std::move(widths));
    header->setDefaultWidth(defaultWidth);
    header->setWidthArrayExists(factsOf(font).widthArrayExists);
}

std::string woxIPSOutputDev::parseFontname(GfxFont* font, const char* name, bool* bold, bool* italic) {
    return woxSplashOutputDev::parseFontname(font, name, bold, italic);
}
