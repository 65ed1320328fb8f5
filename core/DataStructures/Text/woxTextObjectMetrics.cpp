#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "core/Base/Config/woxSwitches.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/DataStructures/Text/woxTextUnits.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPFontRepresentation.h"

// Measuring a run with the metrics of an AFP or a Type 3 font.

namespace {

/// Within rounding of this, the matrices of PDF input stretch glyphs evenly, as the parser takes them.
constexpr double kEven = 1e-3;

struct GlyphSize {
    float width = 0;
    float ascender = 0;
    float descender = 0;
};

/// The part of a PDF matrix that turns and scales.
struct LinearMap {
    double a, b, c, d;

    static LinearMap of(const woxTextObject::Matrix& matrix) { return {matrix[0], matrix[1], matrix[2], matrix[3]}; }
    LinearMap then(const LinearMap& next) const {
        return {a * next.a + b * next.c, a * next.b + b * next.d, c * next.a + d * next.c, c * next.b + d * next.d};
    }
};

/// The whole pixels, with a margin, that a glyph can cover along one axis.
struct CellSide {
    double offset;
    double length;
};

/// A point (x, y) of the font's box lands on the axis at `xFactor * x + yFactor * y + origin`.
CellSide cellSide(const woxTextObject::FontBox& box, double xFactor, double yFactor, double origin) {
    constexpr double kMargin = 2;

    const auto [x0, y0, x1, y1] = box;
    const auto [low, high] = std::minmax({xFactor * x0 + yFactor * y0, xFactor * x0 + yFactor * y1,
                                          xFactor * x1 + yFactor * y0, xFactor * x1 + yFactor * y1});
    return {std::floor(low) - kMargin, std::ceil(high + origin) - std::floor(low + origin) + 2 * kMargin};
}

/// Grows a side by a shift that may run either way.
void widenAlong(CellSide& side, double shift) {
    side.length += std::fabs(shift);
    if (shift < 0) side.offset += shift;
}

/// The box in glyph space of a glyph of a Type 3 font set at `pen`: the box of its d0 or d1, and what its procedure
/// paints where that reaches beyond it. Readers draw a glyph whole whatever its box says, and producers give boxes
/// that are flipped, a unit high or nowhere near the glyph.
woxTextObject::FontBox ownBoxOf(const woxType3CharMetrics& glyph, double pen) {
    const auto& [wx, wy, llx, lly, urx, ury] = glyph.getCharmetrics();
    woxTextObject::FontBox own = {std::min(llx, urx), std::min(lly, ury), std::max(llx, urx), std::max(lly, ury)};
    if (const auto& ink = glyph.getInkBox()) {
        own = {std::min(own[0], (*ink)[0]), std::min(own[1], (*ink)[1]), std::max(own[2], (*ink)[2]),
               std::max(own[3], (*ink)[3])};
    }
    return {own[0] + pen, own[1], own[2] + pen, own[3]};
}

/// The box in glyph space that a run of a Type 3 font covers: the glyph's box set at each pen position, the pen
/// moving by each glyph's advance. A code without metrics advances by the width of the box. The advance is the one
/// that the glyph's procedure gave, in glyph space: the width of the metrics is fitted to the size of an image glyph.
/// The box of d1 that a glyph gives itself may reach beyond the font's box, which readers draw all the same: the
/// run covers both.
woxTextObject::FontBox boxOfRun(const woxAFPFont& font, const woxCodePage& codePage, woxByteSpan codes,
                                const woxTextObject::FontBox& glyph) {
    const woxFontMetrics* metrics = font.getIPFontRepresentation()->getFontMetrics();
    // Some producers give the font a box of zeros: the boxes of d1, each at its pen position, then tell the extent.
    const bool boxless = glyph[2] <= glyph[0] || glyph[3] <= glyph[1];
    std::optional<woxTextObject::FontBox> ownBoxes;
    double pen = 0, first = 0, last = 0;
    for (size_t index = 0; index < codes.size(); ++index) {
        first = std::min(first, pen);
        last = std::max(last, pen);
        const char* name = codePage.getCharName(codes[index]);
        const auto* type3 = dynamic_cast<const woxType3CharMetrics*>(name ? metrics->getCharMetrics(name) : nullptr);
        if (type3) {
            const woxTextObject::FontBox own = ownBoxOf(*type3, pen);
            if (!ownBoxes) ownBoxes = own;
            ownBoxes = woxTextObject::FontBox{std::min((*ownBoxes)[0], own[0]), std::min((*ownBoxes)[1], own[1]),
                                              std::max((*ownBoxes)[2], own[2]), std::max((*ownBoxes)[3], own[3])};
        }
        pen += type3 ? type3->getCharmetrics()[0] : glyph[2] - glyph[0];
    }
    const bool ownArea = ownBoxes && (*ownBoxes)[2] > (*ownBoxes)[0] && (*ownBoxes)[3] > (*ownBoxes)[1];
    if (boxless && ownArea) return *ownBoxes;
    const woxTextObject::FontBox fontRun = {glyph[0] + first, glyph[1], glyph[2] + last, glyph[3]};
    if (boxless || !ownArea) return fontRun;
    return {std::min(fontRun[0], (*ownBoxes)[0]), std::min(fontRun[1], (*ownBoxes)[1]),
            std::max(fontRun[2], (*ownBoxes)[2]), std::max(fontRun[3], (*ownBoxes)[3])};
}

const char* orNull(const char* text) {
    return text ? text : "null";
}

void logExtent(const _BBox& extent) {
    logDevTestText("\n\tBBOX=>TL=(%.2f,%.2f), BR=(%.2f,%.2f)", extent.min.x, extent.min.y, extent.max.x, extent.max.y);
}

float dividedBy(float value, int resolution) {
    return resolution == 0 ? 1 : value / static_cast<float>(resolution);
}

std::optional<GlyphSize> findGlyphSize(const woxTextObject& run, const woxAFPFont& font, const woxCodePage& codePage,
                                       uint8_t code, float type3Scale) {
    woxLogStream& log = theLog();
    const char* name = codePage.getCharName(code);
    if (!name) {
        if (log.isLevelAll()) {
            log.log("\n\tWarning! Font:%s Text:%s Charname not found for codepoint:%d", font.getName(), run.getText(),
                    code);
        }
        return std::nullopt;
    }

    const woxCharMetrics* metrics = font.getIPFontRepresentation()->getFontMetrics()->getCharMetrics(name);
    if (const auto* afp = dynamic_cast<const woxAFPCharMetrics*>(metrics)) {
        return GlyphSize{static_cast<float>(afp->getWidth()), static_cast<float>(afp->getAscender()),
                         static_cast<float>(afp->getDescender())};
    }
    if (const auto* type3 = dynamic_cast<const woxType3CharMetrics*>(metrics)) {
        return GlyphSize{type3->getWidth() * type3Scale, type3->getAscender() * type3Scale,
                         type3->getDescender() * type3Scale};
    }
    if (log.isLevelAll()) {
        log.log("\n\tWarning! Font:%s Text:%s Character Metrics not found for Character:%s, codepoint:%d",
                font.getName(), run.getText(), name, code);
    }
    return std::nullopt;
}

/// Whether the metrics are in thousandths of the em, and not in pels.
bool hasRelativeMetrics(const woxAFPFont& font) {
    using enum de::tarn::ips::FONT_TYPE;
    return (font.getFontType() == AFPRaster || font.getFontType() == AFPOutline) && font.isRelativeMetricUnitBase();
}

struct AFPResources {
    woxAFPFont* characterSet;
    woxCodePage* codePage;
};

/// The character set and code page that the mapping definition gave the font for a height.
std::optional<AFPResources> findAFPResources(woxAFPFont& font, int runHeight, const woxIni& settings) {
    woxAFPFont* characterSet = font.getCodedFontName() ? font.getCharacterSetFont() : nullptr;
    const auto height = static_cast<float>(runHeight == 0 && !font.isOutlineFont() ? font.getHeight() : runHeight);
    const char* name = orNull(font.getName());

    const woxAFPFont::PhysicalFile* entry = font.getPhysicalFileName(height);
    if (!entry && font.isOutlineFont()) entry = font.getPhysicalFileName(0);
    if (!entry && characterSet) entry = characterSet->getPhysicalFileName(height);
    if (entry && entry->characterSetFont) characterSet = entry->characterSetFont;

    if (!entry) {
        logDevTestText("\n\tFont:%s. FontHt=%.2f, Font not mapped to AFP Fonts", name, height);
    } else if (!characterSet) {
        logDevTestText("\n\tFont:%s. FontHt=%.2f, Font not mapped to AFP character set resource", name, height);
    } else if (!entry->codePage) {
        if (settings.isDevTest()) {
            theLog().logInfo("Font:%s FontHt=%.2f, Font not mapped to AFP code page resource", name, height);
        }
    } else if (!entry->characterSetPhysicalName || !entry->codePagePhysicalName) {
        logDevTestText("\n\tFont:%s, CS=%s, CP=%s, Charset or codepage not found.", name, entry->characterSetName.get(),
                       entry->codePageName.get());
    } else {
        return AFPResources{characterSet, entry->codePage};
    }
    return std::nullopt;
}

}  // namespace

int woxTextObject::findBBoxUsingAFPFont() {
    if (getOrgBytes().empty()) return 0;
    const std::optional<AFPResources> resources =
        font_ ? findAFPResources(*font_, fontHeight_, settings_) : std::nullopt;
    if (!resources) return -1;

    woxBytes codes;
    if (getUnicodeText().empty()) {
        appendBytes(codes, getOrgBytes());
        resources->codePage->mapDataToEbcdic(codes, codes.data());
    } else {
        appendBytes(codes, asBytes(resources->codePage->mapUnicodeToEbcdic(getUnicodeText())));
    }

    _BBox extent;
    getBBoxUsingRasterFont(resources->characterSet, resources->codePage, codes, &extent);
    setBBoxUsingTextPos(&extent, Increments::Included);
    return 1;
}

int woxTextObject::findBBoxUsingType3Font() {
    const woxByteSpan codes = getOrgBytes();
    if (codes.empty()) return 0;
    woxCodePage* codePage = font_ ? font_->getMappedCodePage() : nullptr;
    if (!codePage) return -1;

    if (settings_.isDevTest()) {
        std::string listed;
        for (const uint8_t code : codes) listed += formatText("0x%0X ", code);
        logDevTestText("\findBBoxUsingType3Font=> Text:%s", listed.c_str());
    }

    _BBox extent;
    if (settings_.isCustomer(switches::kEvalT3GD)) {
        getBBoxUsingRasterFont(font_, codePage, codes, &extent);
        setBBoxUsingTextPos(&extent, Increments::Included);
        return 1;
    }
    if (getBBoxUsingType3Font(font_, codePage, codes, &extent) != 1) {
        setBBoxUsingTextPos(&extent);
        return 1;
    }
    // The extent is measured along the page's axes already, whichever way the text matrix turns the run.
    const auto [x, y] = getAbsolutePos();
    const _BBox box{{x + extent.min.x, y + extent.min.y},
                    {x + extent.min.x + extent.max.x, y + extent.min.y + extent.max.y}};
    setBBox(&box);
    return 1;
}

int woxTextObject::getBBoxUsingRasterFont(woxAFPFont* font, woxCodePage* codePage, woxByteSpan codes,
                                          _BBox* extent) const {
    constexpr float kRelativeUnitsPerEm = 1000;

    if (codes.empty()) return 0;
    const woxFontRepresentation* representation = font ? font->getIPFontRepresentation() : nullptr;
    if (!codePage || !extent || !representation || !representation->getFontMetrics()) return -1;
    logDevTestText("\n\tCS=%s, CP=%s", font->getCharacterSetName(), codePage->getName());

    const unsigned resolution = settings_.getIPSPageResolution();
    const float pelSize = dividedBy(static_cast<float>(resolution), font->getFontResolution());
    const float type3Scale = font->hasRepresentation(WOX_RT_TYPE3) ? static_cast<float>(fontHeight_) * pelSize : 1;

    std::optional<GlyphSize> total;
    float spaces = 0;
    for (size_t index = 0; index < codes.size(); ++index) {
        const std::optional<GlyphSize> glyph = findGlyphSize(*this, *font, *codePage, codes[index], type3Scale);
        if (!glyph) continue;

        if (!total) total = GlyphSize{0, glyph->ascender, glyph->descender};
        total->ascender = std::max(total->ascender, glyph->ascender);
        total->descender = std::max(total->descender, glyph->descender);
        if (spaceIncrement() != 0 && (isUnicodeSpace(index) || codes[index] == ' ')) {
            ++spaces;
        } else {
            total->width += glyph->width;
        }
    }

    const float scale = hasRelativeMetrics(*font) ? emSize(fontHeight_, resolution) / kRelativeUnitsPerEm : pelSize;
    const GlyphSize size = total.value_or(GlyphSize());
    const float increments =
        spaces * spaceIncrement() + (static_cast<float>(codes.size()) - spaces) * characterIncrement_;
    *extent = {{0, -size.ascender * scale}, {size.width * scale + increments, size.descender * scale}};
    logExtent(*extent);
    return 1;
}

bool woxTextObject::mirrorsGlyphs() const {
    const auto determinantOf = [](const Matrix& m) { return m[0] * m[3] - m[1] * m[2]; };
    // Only a Type 3 font draws its glyphs through its font matrix; the library keeps another font's own matrix there.
    const bool type3 = getAfpFont() && getAfpFont()->isType3();
    const double glyphs = type3 ? determinantOf(getFontMatrix()) : 1;
    return glyphs * determinantOf(getTextMatrix()) * determinantOf(getCTM()) > 0;
}

double woxTextObject::type3PointSize() const {
    constexpr double kPointsPerInch = 72;
    if (getCTM() == PDFState::kUnset || getTextMatrix() == PDFState::kUnset || getUnitsPerInch() == 0) {
        return pointSize(fontHeight_);
    }
    // The length on the page of a unit of text space across the baseline, at the font's size.
    const LinearMap toPage = LinearMap::of(getTextMatrix()).then(LinearMap::of(getCTM()));
    return std::hypot(toPage.c, toPage.d) * std::fabs(getFontSize()) * kPointsPerInch / getUnitsPerInch();
}

int woxTextObject::getDrawnFontHeight() const {
    // A face's glyphs reach from its ascent to its descent, about 1.15 of its em, which the box of a font holds.
    constexpr double kReachPerEm = 1.15;
    // Most Type 3 fonts are drawn on an em of one unit of text space, as other fonts are; those that are not draw in
    // pels or a grid of their own, whose em is many times smaller or larger than that.
    constexpr double kFewestEms = 0.5, kMostEms = 2;
    constexpr double kDecipointsPerInch = 720;

    if (!font_ || !font_->isType3() || !font_->hasRepresentation(WOX_RT_TYPE3) ||
        !font_->getIPFontRepresentation()->getFontMetrics() || getUnitsPerInch() == 0) {
        return fontHeight_;
    }
    // The reach of the glyphs in glyph space: the boxes that they give themselves, or where none has an area, the
    // font's box. Producers write a box of zeros, or of a thousand units whatever the glyphs, for the font more often
    // than for its glyphs.
    double bottom = 0, top = 0;
    for (const auto& metrics : font_->getIPFontRepresentation()->getFontMetrics()->getCharMetricsArr()) {
        const auto* type3 = dynamic_cast<const woxType3CharMetrics*>(metrics.get());
        if (!type3) continue;
        const auto [left, low, right, high] = ownBoxOf(*type3, 0);
        if (left == right || low == high) continue;
        bottom = std::min(bottom, low);
        top = std::max(top, high);
    }
    if (const FontBox& box = getFontBBox(); top == bottom && box[2] > box[0] && box[3] > box[1]) {
        bottom = box[1];
        top = box[3];
    }
    // On the page, in its units, the height across the baseline of a unit of text space and of the em of the glyphs.
    const LinearMap toPage =
        LinearMap{horizontalScale_, 0, 0, 1}.then(LinearMap::of(getTextMatrix()).then(LinearMap::of(getCTM())));
    const auto heightAcross = [size = std::fabs(getFontSize())](const LinearMap& map, double height) {
        const double along = std::hypot(map.a, map.b);
        return along > 0 ? std::fabs(map.a * map.d - map.b * map.c) * height * size / along : 0;
    };
    const double unit = heightAcross(toPage, 1);
    const double em = heightAcross(LinearMap::of(getFontMatrix()).then(toPage), top - bottom) / kReachPerEm;
    if (unit <= 0 || em <= 0 || (em >= kFewestEms * unit && em <= kMostEms * unit)) return fontHeight_;
    return std::max(1, static_cast<int>(std::lround(em * kDecipointsPerInch / getUnitsPerInch())));
}

double woxTextObject::slantOfGlyphs() const {
    // Well within rounding, glyphs are taken as upright, so that the common case stays as it was.
    constexpr double kUpright = kEven;
    if (getCTM() == PDFState::kUnset || getTextMatrix() == PDFState::kUnset) return 0;
    const bool type3 = getAfpFont() && getAfpFont()->isType3() && getFontMatrix() != PDFState::kUnset;
    const LinearMap text = LinearMap::of(getTextMatrix()).then(LinearMap::of(getCTM()));
    const LinearMap toPage = type3 ? LinearMap::of(getFontMatrix()).then(text) : text;
    // The glyph's baseline and up on the page; the up splits into a part along the baseline and one across it. Most
    // glyphs' up has no part along the baseline at all, which needs no length of it.
    const double lean = toPage.c * toPage.a + toPage.d * toPage.b;
    if (lean == 0 && std::isfinite(toPage.a * toPage.d - toPage.b * toPage.c)) return 0;
    const double baseline = std::hypot(toPage.a, toPage.b);
    if (baseline == 0) return 0;
    const double along = lean / baseline;
    const double across = std::fabs(toPage.a * toPage.d - toPage.b * toPage.c) / baseline;
    if (across == 0 || std::fabs(along) <= kUpright * across) return 0;
    return std::atan2(along, across) * 180 / std::numbers::pi;
}

int woxTextObject::getBBoxUsingType3Font(woxAFPFont* font, woxCodePage* codePage, woxByteSpan codes,
                                         _BBox* extent) const {
    if (codes.empty()) return 0;
    if (!font || !codePage || !extent || !font->getIPFontRepresentation()) return -1;
    if (!font->getIPFontRepresentation()->getFontMetrics()) return -2;
    if (!font->isType3()) return -3;
    if (!font->hasRepresentation(WOX_RT_TYPE3)) return -4;

    const Matrix& ctm = getCTM();
    const LinearMap toPage =
        LinearMap::of(getFontMatrix()).then(LinearMap::of(getTextMatrix()).then(LinearMap::of(ctm)));
    const double yScale = getFontSize();
    // The horizontal scale holds, beside that of the text state, how much the matrices stretch the glyphs along the
    // baseline more than across it, which the map to the page has already.
    const LinearMap text = LinearMap::of(getTextMatrix()).then(LinearMap::of(ctm));
    const double baseline = std::hypot(text.a, text.b), height = std::hypot(text.c, text.d);
    const double stretch = height > 0 && std::fabs(baseline / height - 1) > kEven ? baseline / height : 1;
    const double xScale = yScale * horizontalScale_ / stretch;
    const auto [x, y] = getAbsolutePos();
    // The run covers the glyph's box at every pen position, the last one included.
    const FontBox runBox = boxOfRun(*font, *codePage, codes, getFontBBox());
    CellSide across = cellSide(runBox, toPage.a * xScale, toPage.c * xScale, ctm[0] * x + ctm[2] * y + ctm[4]);
    CellSide down = cellSide(runBox, toPage.b * yScale, toPage.d * yScale, ctm[1] * x + ctm[3] * y + ctm[5]);
    // The spacing between characters and after each space before the last glyph lies along the baseline, whichever
    // way the page turns it.
    const auto spaces = std::count(codes.begin(), codes.end() - 1, uint8_t{' '});
    const double spacing = static_cast<double>(characterIncrement_) * static_cast<double>(codes.size() - 1) +
                           static_cast<double>(spaceIncrement()) * static_cast<double>(spaces);
    if (const double along = std::hypot(toPage.a, toPage.b); spacing > 0 && along > 0) {
        widenAlong(across, spacing * toPage.a / along);
        widenAlong(down, spacing * toPage.b / along);
    }

    *extent = {{static_cast<float>(across.offset), static_cast<float>(down.offset)},
               {static_cast<float>(across.length), static_cast<float>(down.length)}};
    logDevTestText("\n\t Glyph  X=%.0f, Y=%.0f, W=%.0f, H=%.0f", across.offset, down.offset, across.length,
                   down.length);
    logExtent(*extent);
    return 1;
}
