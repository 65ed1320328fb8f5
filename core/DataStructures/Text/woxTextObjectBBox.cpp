#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxString.h"
#include "core/DataStructures/Fonts/Model/FontResource.h"
#include "core/DataStructures/Fonts/Model/FontType.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/DataStructures/Text/woxTextUnits.h"
#include "deplibs/wox/common/woxText.h"

// Which measurement a run gets, and how its extent becomes a box on the page.

namespace {

const de::tarn::ips::FontHeader* headerOf(const woxAFPFont& font) {
    return font.getFontResource() ? font.getFontResource()->getHeader() : nullptr;
}

float radians(float degrees) {
    constexpr float kPi = 3.1415927f;
    return degrees * kPi / 180;
}

/// The box around a run at any angle from 0 to 360 degrees.
_BBox boxOfSlantedRun(_woxFloatPoint origin, float width, float height, float rotation) {
    const int quadrant = std::max(static_cast<int>(std::ceil(rotation / 90)) - 1, 0);
    const float intoQuadrant = rotation - 90.0f * static_cast<float>(quadrant);
    const float baselineAngle = quadrant % 2 == 0 ? intoQuadrant : 90 - intoQuadrant;

    const float c1 = std::cos(radians(90 - baselineAngle)) * height;
    const float s1 = std::sin(radians(90 - baselineAngle)) * height;
    const float c2 = std::cos(radians(baselineAngle)) * width;
    const float s2 = std::sin(radians(baselineAngle)) * width;
    if (theLog().isLevelAll()) theLog().log("\n\tTextBB: T1: W=%f H=%f T2: W=%f H=%f\n", c1, s1, c2, s2);

    const auto [x, y] = origin;
    switch (quadrant) {
    case 0: return {{x - c1, y - (s1 + s2)}, {x + c2, y}};
    case 1: return {{x - (c1 + c2), y - s2}, {x, y + s1}};
    case 2: return {{x - c2, y}, {x + c1, y + s1 + s2}};
    default: return {{x, y - s1}, {x + c1 + c2, y + s2}};
    }
}

/// The box of a run whose glyphs lean along its baseline by `slant` degrees: that of the upright run moved along the
/// baseline as far as the glyphs' tops lean, and as far as their feet below the baseline lean the other way, for the
/// extent's ascent and descent.
_BBox leanedBox(const _BBox& upright, const _BBox& extent, double slant, float rotation) {
    const double lean = std::tan(slant * std::numbers::pi / 180);
    const double turn = rotation * std::numbers::pi / 180;
    const double alongX = std::cos(turn), alongY = -std::sin(turn);
    _BBox box = upright;
    for (const float height : {-extent.min.y, -extent.max.y}) {
        const auto dx = static_cast<float>(alongX * height * lean), dy = static_cast<float>(alongY * height * lean);
        box.min = {std::min(box.min.x, upright.min.x + dx), std::min(box.min.y, upright.min.y + dy)};
        box.max = {std::max(box.max.x, upright.max.x + dx), std::max(box.max.y, upright.max.y + dy)};
    }
    return box;
}

}  // namespace

void woxTextObject::findBBox() {
    if (hasBBox()) return;
    logDevTestText("\nfindBBox=> Text:%s", getText());
    if (!font_) return;

    if (length_ == 0 || (spaceIncrement() != 0 && isBlank())) {
        findBBoxForBlankText();
    } else if (font_->isType3()) {
        findBBoxUsingType3Font();
    } else if (font_->isNamedCollectionFont()) {
        findBBoxOfNamedCollection();
    } else if (hasTobeRasterized()) {
        findBBoxUsingRasterLibrary(true, false);
    } else if (findBBoxUsingRasterLibrary(false, false) == -1 && findBBoxUsingAFPFont() == -1) {
        findBBoxUsingRasterLibrary(false, true);
    }
}

int woxTextObject::findBBoxForBlankText() {
    _BBox extent;
    if (length_ > 0) {
        extent.min.y = -emSize(fontHeight_, settings_.getIPSPageResolution());
        extent.max.x = length_ * spaceIncrement();
    }
    setBBoxUsingTextPos(&extent);
    return 1;
}

int woxTextObject::findBBoxOfNamedCollection() {
    // The face that draws such a font is an installed one of its language, which no measurement here can know. Its
    // glyphs fill the ideographic em box of the collections, 0.88 of the size above the baseline and 0.12 below it;
    // the widths are the font's own, and without them each character is taken as an em wide.
    const float em = emSize(fontHeight_, settings_.getIPSPageResolution());
    const size_t characters = getCIDs().empty() ? getUnicodeText().size() : getCIDs().size();
    const _BBox extent{{0, -0.88f * em}, {em * static_cast<float>(characters), 0.12f * em}};
    setBBoxUsingTextPos(&extent);
    return 1;
}

void woxTextObject::setBBoxUsingTextPos(const _BBox* extent, Increments increments) {
    if (!extent || !font_) return;

    const auto* header = headerOf(*font_);
    float width = header && header->givesWidths() ? getTextWidthUsingFontWidthInfo() : 0;
    // A record that holds the increments already would count them twice.
    const bool spaced = width != 0 || increments == Increments::Apart;
    if (width == 0) width = extent->max.x - extent->min.x;
    width *= horizontalScale_;
    if (spaced) width += characterIncrement_ * (static_cast<float>(getCharacterCount()) - 1);

    // Glyphs mirrored across the baseline hang from it on the other side: as far below it as they rose above it.
    _BBox hanging = *extent;
    if (mirrorsGlyphs()) hanging.min.y = -extent->max.y, hanging.max.y = -extent->min.y;
    const auto [x, y] = getAbsolutePos();
    _BBox box;
    evaluateBBox(x, y, width, hanging.max.y - hanging.min.y, getRotation(), &hanging, &box.min, &box.max);
    // A negative horizontal scale sets the text backwards from its position.
    if (box.min.x > box.max.x) std::swap(box.min.x, box.max.x);
    if (box.min.y > box.max.y) std::swap(box.min.y, box.max.y);
    if (const double slant = slantOfGlyphs(); slant != 0) box = leanedBox(box, *extent, slant, getRotation());
    setBBox(&box);

    if (!theLog().isLevelAll()) return;
    theLog().log(
        "\n\t@(%.2f,%.2f)>%s< Font=%s, Encoding=%s%s, Rotation=%.2f, Width=%.2f, TL=(%.2f,%.2f), "
        "BR=(%.2f,%.2f), Rasterize=%s",
        x, y, getText(), font_->getName(), font_->getEncoding(), customEncoding_ ? "(Custom Encoding)" : "",
        getRotation(), width, box.min.x, box.min.y, box.max.x, box.max.y, hasTobeRasterized() ? "Y" : "N");
}

void woxTextObject::evaluateBBox(float x, float y, float width, float height, float rotation, const _BBox* extent,
                                 _woxFloatPoint* topLeft, _woxFloatPoint* bottomRight) {
    const float top = extent->min.y;
    const float bottom = extent->max.y;
    const float degrees = std::trunc(rotation);

    _BBox box{*topLeft, *bottomRight};
    if (degrees == 0 || degrees == 360) {
        box = {{x, y + top}, {x + width, y + bottom}};
    } else if (degrees == 90) {
        box = {{x + top, y - width}, {x + bottom, y}};
    } else if (degrees == 180) {
        box = {{x - width, y - bottom}, {x, y - top}};
    } else if (degrees == 270) {
        box = {{x - bottom, y}, {x - top, y + width}};
    } else if (rotation > 0 && rotation < 360) {
        box = boxOfSlantedRun({x, y}, width, height, rotation);
    }
    *topLeft = box.min;
    *bottomRight = box.max;
}

size_t woxTextObject::getCharacterCount() const {
    // A CID font's codes take two bytes in the identity encoding, and one to four in the others, whose ids the run
    // holds.
    if (font_ && font_->hasIdentityEncoding()) return length_ / 2;
    if (font_ && !getCIDs().empty() && de::tarn::ips::isCIDKeyed(font_->getFontType())) return getCIDs().size();
    return length_;
}

float woxTextObject::getTextWidthUsingFontWidthInfo() const {
    return glyphWidthsUsingFontWidthInfo(nullptr);
}

std::vector<float> woxTextObject::getGlyphWidthsUsingFontWidthInfo() const {
    std::vector<float> widths;
    glyphWidthsUsingFontWidthInfo(&widths);
    return widths;
}

float woxTextObject::glyphWidthsUsingFontWidthInfo(std::vector<float>* widths) const {
    const woxByteSpan bytes = getOrgBytes();
    if (bytes.empty() || !font_) return 0;
    const auto* header = headerOf(*font_);
    if (!header) {
        if (settings_.isDevTest()) theLog().logInfo("PDF Font does not have width array information\n");
        return 0;
    }

    // A CID font's widths are those of its glyph ids. Its codes are two bytes in the identity encoding, and one to
    // four in the others, such as EUC-H, whose ids the run holds.
    const bool doubleByte = font_->hasIdentityEncoding();
    const std::span<const unsigned> ids = getCIDs();
    const bool byIds = !doubleByte && !ids.empty() && de::tarn::ips::isCIDKeyed(font_->getFontType());
    const size_t count = byIds ? ids.size() : doubleByte ? bytes.size() / 2 : bytes.size();
    const double points = font_->isType3() ? type3PointSize() : pointSize(fontHeight_);
    if (widths) widths->reserve(count);
    double width = 0;
    for (size_t index = 0; index < count; ++index) {
        const int code = byIds        ? static_cast<int>(ids[index])
                         : doubleByte ? loadBigEndian<uint16_t>(&bytes[2 * index])
                                      : bytes[index];
        double glyph = 0;
        if (spaceIncrement() != 0 && (isUnicodeSpace(index) || (!doubleByte && !byIds && code == ' '))) {
            glyph = spaceIncrement();
        } else if (const double advance = header->getWidthExcept(code); advance > 0) {
            glyph = advance * points;
        } else if (!doubleByte && !byIds) {
            logDevTestText("\n\tWarning! Character Width is zero. Font:%s, Character:%d(0x%02X)", font_->getName(),
                           code, code);
        }
        width += glyph;
        if (widths) widths->push_back(static_cast<float>(glyph));
    }
    return static_cast<float>(width);
}

bool woxTextObject::hasAsciiSpaces() const {
    if (customEncoding_) return false;
    return !font_ || !(font_->hasIdentityEncoding() || equalsIgnoringCase(orEmpty(font_->getEncoding()), "Built-in"));
}

float woxTextObject::getTextWidthUsingFontHeight() const {
    constexpr float kAverageWidthPerEm = 0.8f;

    const float characterWidth = kAverageWidthPerEm * emSize(fontHeight_, settings_.getIPSPageResolution());
    if (spaceIncrement() == 0 || !hasAsciiSpaces()) return length_ * characterWidth;

    const auto visible = static_cast<float>(trimmed(orEmpty(getText()), woxString::kWhiteSpace).size());
    return visible * characterWidth + (length_ - visible) * spaceIncrement();
}

int woxTextObject::getSpaceCount() const {
    const woxByteSpan bytes = hasAsciiSpaces() ? getOrgBytes() : woxByteSpan();
    int count = 0;
    for (size_t index = 0; index < length_; ++index) {
        if (isUnicodeSpace(index) || (index < bytes.size() && bytes[index] == ' ')) ++count;
    }
    return count;
}
