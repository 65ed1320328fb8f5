#include "core/Parser/PDFParser/woxIPSTextRuns.h"

#include <CharCodeToUnicode.h>
#include <GfxFont.h>
#include <GfxState.h>
#include <PDFDoc.h>
#include <goo/GooString.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxString.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxControlObjects.h"
#include "core/DataStructures/Fonts/Model/FontHeader.h"
#include "core/DataStructures/Fonts/Model/FontResource.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Text/woxTextEncoding.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/Parser/PDFParser/woxIPSFontSetup.h"
#include "core/Parser/PDFParser/woxIPSOutputDev.h"
#include "core/Parser/PDFParser/woxIPSType3Fonts.h"
#include "core/Parser/PDFParser/woxPDFContentLoss.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxIPSFontRepresentation.h"
#include "pdfext/woxCollectionFaces.h"

namespace {

using de::tarn::ips::FONT_TYPE;

constexpr float kPointsPerInch = 72;
/// The width of a space that word spacing leaves none: a text object reads an increment of 0 as none given, and would
/// set the space as wide as the font has it.
constexpr double kNoSpaceWidth = 1e-6;
/// The text render mode that neither fills nor strokes nor clips; the mode that only clips is this one and the clip.
constexpr int kInvisibleRender = 3;
/// The modes from this one on add the text to the clip.
constexpr int kFirstClippingRender = 4;
/// What the render modes paint, by the mode modulo 4 short of the modes that paint nothing; those of 4 and more also
/// clip.
constexpr woxIPSOutputDev::Paint kRenderPaints[] = {woxIPSOutputDev::Paint::Fill, woxIPSOutputDev::Paint::Stroke,
                                                    woxIPSOutputDev::Paint::FillAndStroke};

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

/// The bytes of a string of a simple font without its codes that draw nothing: a code for which the font names no
/// glyph, gives no character and no width, as the codes 0 that some producers put between the letters of text of one
/// byte, shows nothing and moves nothing on the page. Nothing where every code draws. An embedded TrueType program
/// may draw a glyph for a code without a name, and keeps each.
std::optional<std::string> withoutCodesOfNoGlyph(GfxFont* font, const woxShownString& shown) {
    if (!font || font->isCIDFont() || font->getType() == fontType3) return std::nullopt;
    const bool trueType = font->getType() == fontTrueType || font->getType() == fontTrueTypeOT;
    Ref embedded{};
    if (trueType && font->getEmbeddedFontID(&embedded)) return std::nullopt;
    auto* simple = static_cast<Gfx8BitFont*>(font);
    const uint32_t* unicodes = shown.getUnicodes();
    const std::string& bytes = shown.bytes();
    const auto drawsNothing = [&](size_t index) {
        const auto code = static_cast<unsigned char>(bytes[index]);
        if (simple->getWidth(code) != 0) return false;
        if (unicodes && static_cast<int>(index) < shown.getCodePointsCount() && unicodes[index] != 0) return false;
        const char* name = simple->getCharName(code);
        return !name || std::strcmp(name, ".notdef") == 0;
    };
    size_t first = 0;
    while (first < bytes.size() && !drawsNothing(first)) ++first;
    if (first == bytes.size()) return std::nullopt;
    std::string kept(bytes, 0, first);
    for (size_t i = first + 1; i < bytes.size(); ++i) {
        if (!drawsNothing(i)) kept += bytes[i];
    }
    return kept;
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
    return saturatingCast<int>(woxUtils::round(woxAFPFont::kDecipointsPerPoint * pointSize));
}

/// How far a unit of text space reaches on the device, on average over both axes.
double textScaleOf(const double* ctm, const double* tm) {
    const double a = tm[0] * ctm[0] + tm[1] * ctm[2], b = tm[0] * ctm[1] + tm[1] * ctm[3];
    const double c = tm[2] * ctm[0] + tm[3] * ctm[2], d = tm[2] * ctm[1] + tm[3] * ctm[3];
    const double sx = a + c, sy = b + d;
    return std::sqrt(0.5 * (sx * sx + sy * sy));
}

/// How much wider than high the glyphs come out: the horizontal scaling, and a transformation that stretches text
/// space along its baseline more than across it, as browsers stretch text by a transform. 1 for upright glyphs.
double horizontalScaleOf(const double* ctm, const double* tm, double horizScaling) {
    const double a = tm[0] * ctm[0] + tm[1] * ctm[2], b = tm[0] * ctm[1] + tm[1] * ctm[3];
    const double c = tm[2] * ctm[0] + tm[3] * ctm[2], d = tm[2] * ctm[1] + tm[3] * ctm[3];
    const double along = std::hypot(a, b), across = std::hypot(c, d);
    // Well within rounding, a transformation is taken as even, so that the common case stays as it was.
    constexpr double kEven = 1e-3;
    const double stretch = across > 0 && std::fabs(along / across - 1) > kEven ? along / across : 1;
    return horizScaling * stretch;
}

/// The inline axis, clockwise, of text turned counter-clockwise by the rotation: that of the nearest right angle, so
/// that the words of a page scanned a little askew run along their lines and not across them.
uint16_t inlineAxisOf(float rotation) {
    constexpr int kRightAngle = 90, kTurn = 360;
    if (rotation == 0) return 0;
    const int nearest = static_cast<int>(std::lround(rotation / kRightAngle)) * kRightAngle % kTurn;
    return static_cast<uint16_t>((kTurn - nearest) % kTurn);
}

/// The control bytes of a standard encoding name no glyph, and are shown as spaces. Where the font maps one to another
/// character all the same, as a subset that numbers its glyphs from 1 maps its eighth to the space and its ninth to
/// "S", readers draw that glyph by its own width, and the byte stays the font's code for it.
void blankControlBytes(woxShownString& shown) {
    const uint32_t* unicodes = shown.getUnicodes();
    std::string& bytes = shown.bytes();
    const size_t count = unicodes ? std::min(bytes.size(), static_cast<size_t>(shown.getCodePointsCount())) : 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<uint8_t>(bytes[i]);
        if (i < count && unicodes[i] != 0 && unicodes[i] != byte) continue;
        woxString::replaceWhiteSpaceChars(reinterpret_cast<unsigned char*>(&bytes[i]), 1, ' ');
    }
}

}  // namespace

// ---- Text runs

bool woxIPSTextRuns::chkFontHandled(GfxFont* font) {
    if (!font) return false;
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
        // The library reads the character ids of a collection of Chinese, Japanese or Korean by any of its maps and
        // gives their Unicode values; a font without a program is drawn by those ids alone.
        Ref program;
        if (woxCollectionFaces::languageOf(*font) && !font->getEmbeddedFontID(&program)) return true;
        return isCIDIdentityEncoding(fonts_.factsOf(font).cMapName.c_str());
    }
    default: return false;
    }
}

float woxIPSTextRuns::getTextRotation(GfxState* state) {
    // The page rotation is already in the transformation.
    const double* ctm = state->getCTM();
    const double* tm = state->getTextMat();
    // A negative font size turns the glyphs and their advance half a turn.
    const double size = state->getFontSize() < 0 ? -1 : 1;
    const double a = size * (tm[0] * ctm[0] + tm[1] * ctm[2]);
    const double b = size * (tm[0] * ctm[1] + tm[1] * ctm[3]);
    double degrees = std::atan2(-b, a) * 180.0 / M_PI;
    if (degrees < 0) degrees += 360;
    const double nearest = std::round(degrees / 90.0) * 90.0;
    if (std::fabs(degrees - nearest) <= 0.01) degrees = nearest;
    if (degrees >= 360) degrees -= 360;
    // Unturned text gives -0, which the log would show as such.
    if (degrees == 0) degrees = 0;
    return static_cast<float>(degrees);
}

void woxIPSTextRuns::beginPage() {
    lastPdfFontId_ = -1;
    lastFont_ = nullptr;
    setUps_.clear();
    lastRunFont_.reset();
    lastKey_.reset();
    lastSpace_.reset();
    lastFacts_.reset();
    lastEncodingTable_.reset();
    winAnsi_ = nullptr;
}

void woxIPSTextRuns::drawString(GfxState* state, const GooString* s) {
    if (!state || !s || !device_.pdfPage_) return;
    if (ini_.isDevTest() && (static_cast<unsigned>(ini_.getDevTestLevel()) & 0x10) != 0) return;

    // The library's string is constant; the device works on its own record of it.
    std::optional<woxShownString> nested;
    woxShownString& shown = recording_ ? nested.emplace() : recorded_;
    const woxScopeExit release([this, outer = std::exchange(recording_, true)] { recording_ = outer; });
    shown.record(state, s);
    if (const std::optional<std::string> drawn = withoutCodesOfNoGlyph(state->getFont().get(), shown)) {
        if (drawn->empty()) return;
        const GooString kept(*drawn);
        shown.record(state, &kept);
    }
    const Run run = runOf(state);
    RunFont font;
    if (run.handled) {
        font = fontOfRun(run);
    } else if (device_.logsInfo() && run.font != lastFont_) {
        logFont(run.font, static_cast<float>(run.height), false, run.encodingName,
                chkEncSupported(run.font, run.encodingName));
    }
    lastFont_ = run.font;
    woxPDFContentLoss::noteMissingGlyphs(run.font, *s, blankGlyphsOf(run.font));
    RunText text = textOfRun(run, font.afpFont, shown);
    const RunSpacing spacing = spacingOf(run);
    if (run.clips) {
        if (const std::optional<_BBox> box = deviceBoxOf(state, run.font, shown)) device_.clip_.addTextToClip(*box);
    }

    if (!run.handled) {
        // Coded output cannot write such text, so it draws the string's place on the page as an image.
        if (!run.invisible) drawRunAsImage(state, run.font, shown, run.space, run.color);
        if (run.font) warnOfTextNotWritten(run.font);
    } else {
        addTextObject(run, font, shown, text, spacing);
    }
    if (device_.logsInfo()) logText(shown, text.text, run.x, run.y, run.rotation);
}

const std::unordered_set<int>* woxIPSTextRuns::blankGlyphsOf(GfxFont* font) {
    if (!font || font->getType() != fontType3) return nullptr;
    return type3_.blankGlyphsOf(keyOf(font));
}

woxIPSTextRuns::Run woxIPSTextRuns::runOf(GfxState* state) {
    Run run;
    run.state = state;
    device_.getColorInfo(state, &run.space, &run.color, true, false);
    run.font = state->getFont().get();
    if (run.font) {
        const Ref id = *run.font->getID();
        if (!lastFacts_ || lastFacts_->font != run.font || lastFacts_->id != id) {
            const woxPDFFontFacts& facts = fonts_.factsOf(run.font);
            lastFacts_ = FontFacts{run.font, id, &facts, fontEncodingName(run.font, facts), chkFontHandled(run.font)};
        }
        run.facts = lastFacts_->facts;
        run.encodingName = lastFacts_->encodingName;
        run.handled = lastFacts_->handled;
    }
    run.resolution = device_.pdfPage_->getResolution();
    run.pointSize =
        static_cast<float>(state->getTransformedFontSize()) * kPointsPerInch / static_cast<float>(run.resolution);
    run.height = heightOf(run.pointSize);
    const TextSpace& space = textSpaceOf(state);
    run.rotation = space.rotation;
    run.textScale = space.scale;
    run.horizontalScale = space.horizontalScale;
    const int render = state->getRender();
    // The library shows text filled with a pattern in the mode that only clips, and paints the pattern through its
    // glyphs: such text is seen, and drawn as text in the colour of a pattern, which the outputs rasterise.
    const GfxColorSpace* fillSpace = state->getFillColorSpace();
    const bool filledWithPattern = fillSpace && fillSpace->getMode() == csPattern && render == kInvisibleRender + 4;
    run.clips = render >= kFirstClippingRender && !filledWithPattern;
    run.invisible = (render % 4 == kInvisibleRender && !filledWithPattern) ||
                    (render >= 0 && render % 4 < 3 && !device_.drawsMark(state, kRenderPaints[render % 4]));
    // The rise lifts superscripts off the baseline.
    double riseX = 0, riseY = 0;
    state->textTransformDelta(0, state->getRise(), &riseX, &riseY);
    state->transform(state->getCurX() + riseX, state->getCurY() + riseY, &run.x, &run.y);
    return run;
}

const woxIPSTextRuns::TextSpace& woxIPSTextRuns::textSpaceOf(GfxState* state) {
    const double *ctm = state->getCTM(), *tm = state->getTextMat();
    const bool turned = state->getFontSize() < 0;
    const double horizScaling = state->getHorizScaling();
    const auto same = [&](const TextSpace& last) {
        return last.turned == turned && last.horizScaling == horizScaling &&
               std::equal(ctm, ctm + 4, last.ctm.begin()) && std::equal(tm, tm + 4, last.textMatrix.begin());
    };
    if (lastTextSpace_ && same(*lastTextSpace_)) return *lastTextSpace_;
    lastTextSpace_ = TextSpace{};
    TextSpace& space = *lastTextSpace_;
    std::copy(ctm, ctm + 4, space.ctm.begin());
    std::copy(tm, tm + 4, space.textMatrix.begin());
    space.turned = turned;
    space.horizScaling = horizScaling;
    space.rotation = getTextRotation(state);
    space.scale = textScaleOf(ctm, tm);
    space.horizontalScale = horizontalScaleOf(ctm, tm, horizScaling);
    return space;
}

const std::string& woxIPSTextRuns::keyOf(GfxFont* font) {
    const Ref id = *font->getID();
    const int form = device_.formRefNum_;
    if (!lastKey_ || lastKey_->font != font || lastKey_->id != id || lastKey_->form != form) {
        lastKey_ = FontKey{font, id, form, fonts_.getFontResourceId(font)};
    }
    return lastKey_->key;
}

double woxIPSTextRuns::spaceWidthOf(GfxState* state, GfxFont& font, bool identityEncoding, double pointSize,
                                    int resolution) {
    const Ref id = *font.getID();
    if (!lastSpace_ || lastSpace_->font != &font || lastSpace_->id != id || lastSpace_->identity != identityEncoding) {
        const char space[2] = {identityEncoding ? '\0' : ' ', ' '};
        CharCode code = 0;
        const Unicode* u = nullptr;
        int uLength = 0;
        double dx = 0, dy = 0, ox = 0, oy = 0;
        const bool found = font.getNextChar(identityEncoding ? space : space + 1, identityEncoding ? 2 : 1, &code, &u,
                                            &uLength, &dx, &dy, &ox, &oy) > 0;
        lastSpace_ = SpaceAdvance{&font, id, identityEncoding, found ? std::optional<double>(dx) : std::nullopt};
    }
    if (!lastSpace_->advance) return 0;
    return *lastSpace_->advance * state->getHorizScaling() * pointSize / kPointsPerInch * resolution;
}

woxIPSTextRuns::RunSpacing woxIPSTextRuns::spacingOf(const Run& run) {
    GfxState* state = run.state;
    const double scale = run.textScale;
    const double charSpacing = state->getCharSpace() * scale;
    const double spaceWidth =
        run.font ? spaceWidthOf(state, *run.font, run.facts->textEncoding.cidIdentity, run.pointSize, run.resolution)
                 : 0;
    double wordSpacing = state->getWordSpace() != 0 ? state->getWordSpace() * scale + spaceWidth : 0;
    if (state->getWordSpace() != 0 && wordSpacing == 0) wordSpacing = kNoSpaceWidth;
    logSpacing(state, charSpacing, spaceWidth, wordSpacing);
    return {charSpacing, wordSpacing};
}

void woxIPSTextRuns::addTextObject(const Run& run, const RunFont& font, const woxShownString& shown, RunText& text,
                                   const RunSpacing& spacing) {
    GfxState* state = run.state;
    if (run.invisible) warnOfInvisibleTextLeftOut(text);
    std::unique_ptr<woxTextObject> object = newTextObject(run, font, text.text, shown.getLength(), spacing);
    if (!text.unicode.empty()) {
        object->setUnicodeText(std::move(text.unicode));
        object->setLetters(std::move(text.letters));
    }
    object->setTextLen(static_cast<uint16_t>(shown.getLength()));
    object->setOrgBytes(woxByteSpan(reinterpret_cast<const uint8_t*>(shown.c_str()), shown.bytes().size()));
    object->setSuppress(run.invisible);
    object->setUsesCustomEnc(text.customEncoding);
    if (const double scale = run.horizontalScale; static_cast<float>(scale) != 0) {
        object->setHScaleFactor(static_cast<float>(scale));
    }
    object->setGlyphNamesExist(text.glyphNamesExist);
    object->setPDFDrawing(state->getFontSize(), std::span<const double, 6>(state->getCTM(), 6),
                          std::span<const double, 6>(state->getTextMat(), 6),
                          std::span<const double, 6>(run.font->getFontMatrix(), 6),
                          std::span<const double, 4>(run.font->getFontBBox(), 4),
                          entriesOf(shown.getCharIDs(), shown.getCodePointsCount()));
    if (run.resolution > 0)
        object->setInputPointSize(state->getTransformedFontSize() * kPointsPerInch / run.resolution);
    woxTextObject* added = object.get();
    device_.pdfPage_->addObject(std::move(object));
    device_.drewInsideClip(ControlFlag::OnlyImages);
    // The rasteriser draws such text from the font's file. The raster analysis of the page decides on the text again:
    // here the answer only matters for a font still without a file, and for the log that tells every decision.
    woxPDFPage& page = *device_.pdfPage_;
    const bool asks = page.logsAll() || (run.font->getType() != fontType3 && fonts_.needsFontFile(font.afpFont));
    if (asks && page.hasTextTobeRasterized(added) && run.font->getType() != fontType3) {
        fonts_.chkAndProcessFontForRasterization(run.font, font.afpFont);
    }
}

std::unique_ptr<woxTextObject> woxIPSTextRuns::newTextObject(const Run& run, const RunFont& font,
                                                             const std::string& text, int length,
                                                             const RunSpacing& spacing) const {
    auto object = std::make_unique<woxTextObject>(ini_);
    object->setTextLen(static_cast<uint16_t>(length));
    object->setText(text.c_str());
    object->setCodedFontLocalId(static_cast<uint8_t>(font.pdfFontId));
    object->setAfpFont(font.afpFont);
    object->setAbsolutePos(static_cast<float>(run.x), static_cast<float>(run.y));
    object->setIAbsolute(true);
    object->setBAbsolute(true);
    object->setUnitsPerInch(static_cast<uint16_t>(run.resolution));
    object->setCurrentFontHeight(run.height);
    object->setForeColor(static_cast<long>(run.color));
    object->setFGColorSpace(run.space);
    const float rotation = run.rotation;
    if (rotation >= 0 && rotation < 360) {
        const uint16_t inlineAxis = inlineAxisOf(rotation);
        object->setIAxisRot(inlineAxis), object->setBAxisRot((inlineAxis + 90) % 360);
    }
    object->setRotation(rotation, woxGraphicObject::rotation::CounterClockwise);
    object->setVariableSpaceIncrement(static_cast<float>(spacing.word));
    object->setInterCharacterIncrement(static_cast<float>(spacing.character));
    return object;
}

void woxIPSTextRuns::drawRunAsImage(GfxState* state, GfxFont* font, const woxShownString& shown, woxColorSpace space,
                                    unsigned long color) {
    if (const std::optional<_BBox> box = deviceBoxOf(state, font, shown)) {
        device_.pdfPage_->addObject(rasterisedArea(*box, space, color, device_.pdfPage_->getResolution()));
        device_.drewInsideClip(ControlFlag::OnlyText | ControlFlag::OnlyImages);
    } else if (!font) {
        device_.countUnsupported("Text without a font", "texts without a font");
    }
}

woxIPSTextRuns::RunFont woxIPSTextRuns::fontOfRun(const Run& run) {
    GfxFont& font = *run.font;
    // The diagnostics tell of every set-up.
    const bool remembered = !ini_.isDevTest() && !device_.logsInfo();
    const bool clipped = device_.clip_.hasBeginObject();
    // Strings of a run follow one another in one font: the same asking gives the answer it gave last.
    const FontAsked fontAsked{&font, run.height, run.pointSize, run.space, run.color, clipped};
    const LastRunFont asked{fontAsked, *font.getID(), device_.formRefNum_, {}};
    if (remembered && lastRunFont_ && lastRunFont_->asksAsWell(asked)) return lastRunFont_->result;
    const auto answer = [&](const RunFont& result) {
        if (remembered) {
            lastRunFont_ = asked;
            lastRunFont_->result = result;
        }
        return result;
    };
    const std::string& key = keyOf(&font);
    const auto same = [&](const SetUpFont& last) { return last.asked == fontAsked && last.key == key; };
    if (remembered) {
        const auto found = std::find_if(setUps_.rbegin(), setUps_.rend(), same);
        if (found != setUps_.rend() && (found == setUps_.rbegin() || font.getType() != fontType3)) {
            return answer(found->result);
        }
    }
    SetUpFont setUp{fontAsked, key, {}};
    const RunFont result = setUpFontOfRun(run, setUp.key);
    if (!remembered) {
        setUps_.clear();
        return result;
    }
    std::erase_if(setUps_, same);
    constexpr size_t kMostSetUps = 64;
    if (setUps_.size() >= kMostSetUps) setUps_.erase(setUps_.begin());
    setUp.result = result;
    setUps_.push_back(std::move(setUp));
    return answer(result);
}

woxIPSTextRuns::RunFont woxIPSTextRuns::setUpFontOfRun(const Run& run, const std::string& key) {
    GfxFont& font = *run.font;
    const int height = run.height;
    const double roundedSize = static_cast<double>(height) / woxAFPFont::kDecipointsPerPoint;
    const bool type3 = font.getType() == fontType3;
    std::string typeface = woxIPSFontSetup::fontNameOf(&font);
    if (typeface.empty()) typeface = key;
    bool bold = false, italic = false;
    const std::string parsed = woxIPSFontSetup::parseFontname(&font, typeface.c_str(), &bold, &italic);
    woxAFPFont* afpFont = theResources().getFontResource(key.c_str(), typeface.c_str(), parsed.c_str(), bold, italic,
                                                         static_cast<float>(height), true, fonts_.isFixedPitch(&font),
                                                         woxIPSFontSetup::isSerif(&font));
    if (type3) {
        // The key at drawing time may not be the one of the set-up: after a nested form, or in a form without
        // resources of its own.
        if (afpFont && !afpFont->hasRepresentation(WOX_RT_TYPE3))
            type3_.convertType3FontOnUse(&font, key, fonts_.pageNumber());
    } else {
        if (mustPrepareForRasterization(typeface, parsed, bold, italic, height, run.space, run.color)) {
            fonts_.chkAndProcessFontForRasterization(&font, afpFont);
        }
        if (afpFont) {
            markOutlineFont(*afpFont, font, bold, italic);
            const GooString* collection = font.isCIDFont() ? static_cast<GfxCIDFont&>(font).getCollection() : nullptr;
            if (collection) afpFont->setCharacterCollection(collection->toStr(), fonts_.factsOf(&font).supplement);
        }
    }
    tagWOX_PDFFONT* pdfFont = device_.pdfPage_->getPDFFont(key.c_str(), static_cast<float>(roundedSize));
    if (!pdfFont) pdfFont = device_.pdfPage_->createPDFFont(key.c_str(), static_cast<float>(roundedSize), afpFont);
    if (pdfFont->id != lastPdfFontId_) {
        lastPdfFontId_ = pdfFont->id;
        if (device_.logsInfo()) logFont(&font, static_cast<float>(height), true, run.encodingName, true);
    }
    const de::tarn::ips::FontResource* resource = afpFont ? afpFont->getFontResource() : nullptr;
    const de::tarn::ips::FontHeader* header = resource ? resource->getHeader() : nullptr;
    if (afpFont && (!header || (header->getWidthExcept().empty() && header->getDefaultWidth() == 0))) {
        readAndStoreGlyphWidths(&font, afpFont);
    }
    if (type3 && afpFont) {
        type3_.manipulateFontMetrics(afpFont, &font, run.pointSize);
        woxFontRepresentation* representation = afpFont->getIPFontRepresentation();
        if (representation && representation->getFontResolution() < 1) {
            representation->setFontResolution(ini_.getPageResolution());
        }
    }
    return {afpFont, pdfFont->id};
}

woxIPSTextRuns::RunText woxIPSTextRuns::textOfRun(const Run& run, woxAFPFont* afpFont, woxShownString& shown) {
    RunText text;
    if (afpFont) {
        // Runs follow one another in one font, whose encoding is then already set.
        const char* encoding = afpFont->getEncoding();
        if (run.encodingName ? !encoding || std::strcmp(encoding, run.encodingName) != 0 : encoding != nullptr) {
            afpFont->setEncoding(run.encodingName);
        }
        text.customEncoding =
            isTextUsesCustomEncoding(afpFont, reinterpret_cast<const unsigned char*>(shown.c_str()), shown.getLength());
    }
    if (!text.customEncoding && run.facts && run.facts->textEncoding.latin) blankControlBytes(shown);
    if (run.font) getUnicodeANSIText(run.font, *run.facts, afpFont, shown, text);
    applyActualText(shown, text);
    woxTextEncoding::standInForCharactersWithoutCode(text.text, ini_);
    return text;
}

void woxIPSTextRuns::logSpacing(GfxState* state, double charSpacing, double spaceWidth, double wordSpacing) {
    const bool charSpaceChanged = std::exchange(charSpaceChanged_, false);
    const bool wordSpaceChanged = state->getWordSpace() != 0 && std::exchange(wordSpaceChanged_, false);
    if (!device_.logsInfo()) return;
    std::string spacingLine;
    const auto item = [&](const char* piece) {
        if (spacingLine.empty()) spacingLine = "tct>";
        spacingLine += piece;
    };
    char piece[96];
    if (charSpaceChanged) std::snprintf(piece, sizeof piece, " CS=%.2f", charSpacing), item(piece);
    if (wordSpaceChanged) {
        const char* separator = spacingLine.empty() ? "" : ",";
        if (device_.logsAll()) {
            std::snprintf(piece, sizeof piece, "%s SW=%.4f, WS=%.4f", separator, spaceWidth, wordSpacing);
        } else {
            std::snprintf(piece, sizeof piece, "%s WS=%.2f", separator, wordSpacing);
        }
        item(piece);
    }
    static const char* const kRenderLabels[] = {"F", "S", "F,S", "Inv", "F,C", "S,C", "F,S,C", "C"};
    if (state->getRender() > 0 && state->getRender() < static_cast<int>(std::size(kRenderLabels))) {
        std::snprintf(piece, sizeof piece, "%s R=%s", spacingLine.empty() ? "" : ",",
                      kRenderLabels[state->getRender()]);
        item(piece);
    }
    if (!spacingLine.empty()) device_.logStream_->log("%s\r\n", spacingLine.c_str());
}

bool woxIPSTextRuns::mustPrepareForRasterization(const std::string& typeface, const std::string& parsed, bool bold,
                                                 bool italic, int height, woxColorSpace space, unsigned long color) {
    const woxIni& ini = ini_;
    const bool devTest = ini.isDevTest();
    if (device_.clip_.hasBeginObject()) {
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
        !woxUtils::doesAFPSOCAColorExist(ini, color, space, &oca)) {
        if (devTest) logDevTestText("\tColor is not a SOCA Color. Prepare font for Rasterization.\n");
        return true;
    }
    return false;
}

void woxIPSTextRuns::logFont(GfxFont* font, float height, bool handled, const char* encodingName,
                             bool encodingSupported) {
    if (!font || !device_.logStream_) return;
    const woxPDFFontFacts& facts = fonts_.factsOf(font);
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
    device_.logStream_->log(
        "%s, %s%s, Enc=%s%s,%s UnicodeTable=%s%s\r\n", line.c_str(), type.c_str(), handled ? "" : " <Not Supported>",
        encodingName ? encodingName : "", encodingSupported ? "" : "<Not Supported>",
        facts.customEncoding ? " (custom encoding)," : "", facts.unicodeTable ? "Y" : "N", nonStd.c_str());
}

void woxIPSTextRuns::logText(const woxShownString& shown, const std::string& text, double x, double y, float rotation) {
    if (!device_.logStream_ || shown.bytes().empty()) return;
    device_.logStream_->log("  @(%07.2f, %07.2f) >%s<, Rot=%f\r\n", x, y, text.c_str(), rotation);
    if (!device_.logsAll()) return;
    constexpr size_t kMaxDigits = 1023;
    const auto dump = [&](const char* label, auto values, int digits) {
        for (int position = digits - 1; position >= 0; --position) {
            std::string line;
            for (size_t i = 0; i < values.size() && line.size() < kMaxDigits; ++i) {
                line += "0123456789ABCDEF"[(static_cast<unsigned>(values[i]) >> (4 * position)) & 0xF];
            }
            device_.logStream_->log("%20s%s>%s<\r\n", " ", label, line.c_str());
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
    if (ini_.isDevTest() && lastFont_ && lastFont_->isCIDFont() && !cids.empty() && !codePoints.empty()) {
        dump("ID", cids, 4);
    }
}
