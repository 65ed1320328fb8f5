#include "core/Parser/PDFParser/woxType3OutputDev.h"

#include <Stream.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Base/woxLogStream.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/Parser/PDFParser/woxPDFImageFacts.h"
#include "deplibs/wox/libfont/DataStructures/woxType3FontRepresentation.h"

namespace {

constexpr uint32_t kPdfInfo = 0x100;
constexpr uint32_t kAllLevel = 0x0800EFFF;
constexpr const char* kIndent = "    ";

/// A glyph's bitmap as it stands in glyph space: rows from the top down, pels from the left.
struct UprightBitmap {
    woxBytes data;
    int width = 0;
    int height = 0;
};

/// The image's samples turned as the matrix places them in glyph space, for the matrices that keep its edges along
/// the axes: a negative d puts the first row at the bottom, a negative a the first column at the right, and a
/// quarter turn lays the rows along the glyph's height. Any other matrix leaves the samples as they are.
UprightBitmap uprightBitmap(woxBytes data, int width, int height, const double* ctm) {
    const auto [a, b, c, d] = std::array{ctm[0], ctm[1], ctm[2], ctm[3]};
    const bool straight = b == 0 && c == 0, quarterTurn = a == 0 && d == 0;
    if ((straight && a > 0 && d > 0) || (!straight && !quarterTurn)) return {std::move(data), width, height};
    const int outWidth = straight ? width : height, outHeight = straight ? height : width;
    const size_t rowSize = (static_cast<size_t>(width) + 7) / 8, outRowSize = (static_cast<size_t>(outWidth) + 7) / 8;
    woxBytes out(outRowSize * static_cast<size_t>(outHeight));
    for (int row = 0; row < height; ++row) {
        const uint8_t* samples = data.data() + static_cast<size_t>(row) * rowSize;
        for (int column = 0; column < width; ++column) {
            if (!(samples[column >> 3] & (0x80 >> (column & 7)))) continue;
            // The first row lies at the top of the image's unit square, where v is 1.
            const int x = straight ? (a > 0 ? column : width - 1 - column) : (c > 0 ? height - 1 - row : row);
            const int y = straight ? (d > 0 ? row : height - 1 - row) : (b > 0 ? width - 1 - column : column);
            out[static_cast<size_t>(y) * outRowSize + static_cast<size_t>(x >> 3)] |=
                static_cast<uint8_t>(0x80 >> (x & 7));
        }
    }
    return {std::move(out), outWidth, outHeight};
}

/// An AFP character set and code page joined by an underscore, such as "C0H200A0_T1V10500".
bool isCharSetAndCodePageName(const char* name) {
    const std::string_view text = name ? name : "";
    return text.size() >= 11 && text.size() <= 17 && text[0] == 'C' && text[8] == '_' && text[9] == 'T' &&
           text[10] == '1';
}

}  // namespace

void woxType3OutputDev::setLogStreamReference(woxLogStream* log) {
    logStream_ = log;
    if (log) logFlags_ = static_cast<uint32_t>(log->getLogFlags());
}

bool woxType3OutputDev::logsInfo() const {
    return logStream_ && (logFlags_ & kPdfInfo) != 0;
}

bool woxType3OutputDev::logsAll() const {
    return logStream_ && logFlags_ == kAllLevel;
}

void woxType3OutputDev::setOutputFontAndCP(woxAFPFont* font, woxCodePage* codePage) {
    outputFont_ = font;
    outputCodePage_ = codePage;
}

// ---- The font

void woxType3OutputDev::beginType3Font(GfxFont* font, int firstChar, int lastChar) {
    if (!font || font->getType() != fontType3) return;
    std::string name = font->getTag();
    if (name.empty()) name = std::to_string(font->getID()->num);
    if (logsInfo()) {
        logStream_->log("%sType3Font: Name=%s FirstChar=%d LastChar=%d\r\n", kIndent, name.c_str(), firstChar,
                        lastChar);
    }
    if (!outputFont_) return;

    currentFont_ = static_cast<Gfx8BitFont*>(font);
    blankCodes_.clear();
    auto representation = std::make_unique<woxType3FontRepresentation>();
    representation->setName(name.c_str());
    auto metrics = std::make_unique<woxType3FontMetrics>();
    metrics_ = metrics.get();
    representation->setFontMetrics(std::move(metrics));
    representation_ = representation.get();
    outputFont_->setIPFontRepresentation(std::move(representation));

    firstChar_ = firstChar;
    lastChar_ = lastChar;
    // A last char below the first leaves the font without glyphs.
    count_ = lastChar >= firstChar ? lastChar - firstChar + 1 : 0;
    metrics_->setCharMetricsCount(static_cast<size_t>(count_));
    metrics_->setFontGlyphCount(static_cast<size_t>(count_));
    representation_->setFirstUsedChar(firstChar);
    representation_->setLastUsedChar(lastChar);

    const double* box = font->getFontBBox();
    representation_->setFontBBox(woxType3FontRepresentation::Box{box[0], box[1], box[2], box[3]});
    vectorGlyph_ = false;
}

void woxType3OutputDev::endType3Font(GfxFont* font) {
    if (!font) return;
    if (logsAll()) {
        logStream_->log("%sEndType3Font: Name=%s\n", kIndent,
                        font->getTag().empty() ? "(null)" : font->getTag().c_str());
    }
    if (representation_) {
        representation_->setUniformCharIncrement(uniformCharIncrement_);
        representation_->setUniform8CharGlyphName(uniform8CharGlyphNames_);
        // A font named as an AFP character set stands at the resolution that its matrix gives only where its glyph
        // units are its bitmaps' pels; else its resolution is fitted to the size drawn, as for any bitmap font.
        if (representation_->hasVectorGlyph() ||
            (glyphUnitsArePels_ && isCharSetAndCodePageName(representation_->getName()))) {
            const double* matrix = font->getFontMatrix();
            const double* box = font->getFontBBox();
            // A matrix or box that turns the glyphs over still gives them a size.
            if (matrix[3] != 0) {
                representation_->setFontResolution(static_cast<int>(woxUtils::round(72.0 / std::fabs(matrix[3]))));
            }
            metrics_->setMaximumXBoundary(
                static_cast<int>(woxUtils::round(static_cast<float>(std::fabs(box[2] - box[0])))));
            metrics_->setMaximumYBoundary(
                static_cast<int>(woxUtils::round(static_cast<float>(std::fabs(box[3] - box[1])))));
            metrics_->setMinimumXBoundary(0);
            metrics_->setMinimumYBoundary(0);
        }
    }
    resetFontVars();
}

void woxType3OutputDev::resetFontVars() {
    currentFont_ = nullptr;
    codePoint_ = -1;
    firstChar_ = lastChar_ = count_ = 0;
    glyphName_.reset();
    outputFont_ = nullptr;
    outputCodePage_ = nullptr;
    representation_ = nullptr;
    metrics_ = nullptr;
    uniformCharIncrement_ = true;
    uniform8CharGlyphNames_ = true;
    lastWidth_ = -1.0F;
    glyphUnitsArePels_ = true;
    vectorGlyph_ = false;
}

// ---- Glyphs

bool woxType3OutputDev::beginType3Char(GfxState* /*state*/, double /*x*/, double /*y*/, double /*dx*/, double /*dy*/,
                                       CharCode code, const Unicode* /*u*/, int /*uLen*/) {
    if (!currentFont_) return false;
    const char* name = code < 256 ? currentFont_->getCharName(static_cast<int>(code)) : nullptr;
    glyphName_ = name ? std::optional<std::string>(name) : std::nullopt;
    codePoint_ = static_cast<int>(code);
    glyphDraws_ = glyphSetsWidth_ = false;
    glyphInk_.reset();
    if (logsAll()) {
        logStream_->log("%s%sBeginType3Char: Name=%s, CodePoint=%d \r\n", kIndent, kIndent,
                        glyphName_ ? glyphName_->c_str() : "(null)", codePoint_);
    }
    return true;
}

void woxType3OutputDev::endType3Char(GfxState* /*state*/) {
    if (logsAll()) {
        logStream_->log("%s%sEndType3Char: Name=%s, CodePoint=%d\r\n", kIndent, kIndent,
                        glyphName_ ? glyphName_->c_str() : "(null)", codePoint_);
    }
    // Once one procedure has drawn vectors, the font is a vector font.
    if (representation_ && !representation_->hasVectorGlyph()) representation_->setVectorGlyph(vectorGlyph_);
    if (currentFont_ && codePoint_ >= 0 && !glyphDraws_ && !glyphSetsWidth_) blankCodes_.insert(codePoint_);
    if (const std::optional<int> slot = slotOfCodePoint()) {
        if (auto* metrics = static_cast<woxType3CharMetrics*>(metrics_->getCharMetricsArr()[*slot].get())) {
            metrics->setInkBox(glyphInk_);
        }
    }
    glyphInk_.reset();
    glyphName_.reset();
    codePoint_ = -1;
}

std::optional<int> woxType3OutputDev::slotOfCodePoint() const {
    const int slot = codePoint_ - firstChar_;
    if (!metrics_ || codePoint_ < 0 || slot < 0 || slot >= count_) return std::nullopt;
    return slot;
}

void woxType3OutputDev::type3D0(GfxState* state, double wx, double wy) {
    failure_.guard([&] {
        if (logsAll()) logStream_->log("%s%s%s\"d0\" operator: %f %f\r\n", kIndent, kIndent, kIndent, wx, wy);
        glyphSetsWidth_ = true;
        if (!currentFont_) return;
        // The glyph takes the font's box, up to its advance.
        const double* box = currentFont_->getFontBBox();
        createCharmetrics(state, wx, wy, box[0], box[1], static_cast<float>(box[0] + wx), box[3]);
        const std::optional<int> slot = slotOfCodePoint();
        if (slot && !metrics_->getCharMetricsArr()[*slot] && logsInfo()) {
            logStream_->log("%s%sCharmetrics not created for code point %02d\r\n", kIndent, kIndent, codePoint_);
        }
    });
}

void woxType3OutputDev::type3D1(GfxState* state, double wx, double wy, double llx, double lly, double urx, double ury) {
    failure_.guard([&] {
        if (logsAll()) {
            logStream_->log("%s%s%s\"d1\" operator: %f %f [%f %f %f %f] \r\n", kIndent, kIndent, kIndent, wx, wy, llx,
                            lly, urx, ury);
        }
        glyphSetsWidth_ = true;
        createCharmetrics(state, wx, wy, llx, lly, urx, ury);
        const std::optional<int> slot = slotOfCodePoint();
        if (slot && !metrics_->getCharMetricsArr()[*slot] && logsInfo()) {
            logStream_->log("%s%sCharmetrics not created for code point %02d\r\n", kIndent, kIndent, codePoint_);
        }
    });
}

void woxType3OutputDev::createCharmetrics(GfxState* state, double wx, double wy, double llx, double lly, double urx,
                                          double ury) {
    if (!state) return;
    const double* ctm = state->getCTM();
    if (logsAll()) {
        logStream_->log("%s%s%s\"cm\" operator: %f %f %f %f %f %f\r\n", kIndent, kIndent, kIndent, ctm[0], ctm[1],
                        ctm[2], ctm[3], ctm[4], ctm[5]);
    }
    glyphOriginX_ = ctm[4];
    glyphOriginY_ = ctm[5];
    std::copy(ctm, ctm + 6, glyphSpace_.begin());
    const std::optional<int> slot = slotOfCodePoint();
    if (!slot) {
        if (logsInfo()) logStream_->log("%s%sInvalid CodePoint: %d\r\n", kIndent, kIndent, codePoint_);
        return;
    }
    const auto width = static_cast<float>(wx);
    if (lastWidth_ != -1.0F && uniformCharIncrement_ && width != lastWidth_) uniformCharIncrement_ = false;
    lastWidth_ = width;

    auto metrics = std::make_unique<woxType3CharMetrics>();
    const auto scaleX = static_cast<float>(ctm[0]);
    const auto scaleY = static_cast<float>(ctm[3]);
    metrics->setWidth(width);
    metrics->setAscender(static_cast<float>(ury));
    metrics->setBaselineOffset(static_cast<float>(ury));
    metrics->setDescender(static_cast<float>(-lly));
    metrics->setASpace(static_cast<float>(llx));
    metrics->setBSpace(scaleX);
    metrics->setCSpace(width - (scaleX + static_cast<float>(llx)));
    metrics->setPresentationWidth(scaleX);
    metrics->setPresentationHeight(scaleY);
    metrics->setGlyphIndex(*slot);
    if (glyphName_) metrics->setId(glyphName_->c_str());
    metrics->setCharmetrics({wx, wy, llx, lly, urx, ury});
    if (outputCodePage_) outputCodePage_->setCharName(codePoint_, glyphName_ ? glyphName_->c_str() : nullptr);
    metrics_->setCharMetricsAt(static_cast<size_t>(*slot), std::move(metrics));
}

// ---- Vector content

void woxType3OutputDev::markVector(const char* what) {
    if (logsInfo()) logStream_->log("%s\r\n", what);
    vectorGlyph_ = true;
}

void woxType3OutputDev::stroke(GfxState* state) {
    markDrawn();
    markVector("stroke");
    widenInkByPath(state, true);
}

void woxType3OutputDev::fill(GfxState* state) {
    markDrawn();
    markVector("fill");
    widenInkByPath(state, false);
}

void woxType3OutputDev::eoFill(GfxState* state) {
    markDrawn();
    markVector("eoFill");
    widenInkByPath(state, false);
}

// ---- The ink of a glyph

std::array<double, 2> woxType3OutputDev::toGlyphSpace(double x, double y) const {
    const auto& [a, b, c, d, e, f] = glyphSpace_;
    const double determinant = a * d - b * c;
    if (determinant == 0) return {x - e, y - f};
    return {(d * (x - e) - c * (y - f)) / determinant, (a * (y - f) - b * (x - e)) / determinant};
}

void woxType3OutputDev::widenInk(GfxState* state, double x0, double y0, double x1, double y1) {
    if (!state || codePoint_ < 0) return;
    for (const auto& [x, y] : {std::pair{x0, y0}, {x0, y1}, {x1, y0}, {x1, y1}}) {
        double deviceX = 0, deviceY = 0;
        state->transform(x, y, &deviceX, &deviceY);
        const auto [glyphX, glyphY] = toGlyphSpace(deviceX, deviceY);
        if (!std::isfinite(glyphX) || !std::isfinite(glyphY)) return;
        if (!glyphInk_) glyphInk_ = std::array<double, 4>{glyphX, glyphY, glyphX, glyphY};
        auto& [left, bottom, right, top] = *glyphInk_;
        left = std::min(left, glyphX), bottom = std::min(bottom, glyphY);
        right = std::max(right, glyphX), top = std::max(top, glyphY);
    }
}

void woxType3OutputDev::widenInkByPath(GfxState* state, bool stroked) {
    const GfxPath* path = state ? state->getPath() : nullptr;
    if (!path) return;
    std::optional<std::array<double, 4>> box;
    for (int i = 0; i < path->getNumSubpaths(); ++i) {
        const GfxSubpath* subpath = path->getSubpath(i);
        for (int j = 0; j < subpath->getNumPoints(); ++j) {
            const double x = subpath->getX(j), y = subpath->getY(j);
            if (!box) box = std::array<double, 4>{x, y, x, y};
            auto& [left, bottom, right, top] = *box;
            left = std::min(left, x), bottom = std::min(bottom, y), right = std::max(right, x), top = std::max(top, y);
        }
    }
    if (!box) return;
    // The curves keep within their control points; a stroke reaches half its width beyond the path.
    const double reach = stroked ? std::fabs(state->getLineWidth()) / 2 : 0;
    const auto& [left, bottom, right, top] = *box;
    widenInk(state, left - reach, bottom - reach, right + reach, top + reach);
}

void woxType3OutputDev::clip(GfxState* /*state*/) {
    markVector("clip");
}

void woxType3OutputDev::eoClip(GfxState* /*state*/) {
    markVector("eoclip");
}

// ---- Logged only

void woxType3OutputDev::updateLineWidth(GfxState* state) {
    if (state && logsAll()) logStream_->log("%s%s%sLineWidth=%f\r\n", kIndent, kIndent, kIndent, state->getLineWidth());
}

void woxType3OutputDev::updateFillColor(GfxState* state) {
    if (state && logsAll()) logStream_->log("%s%s%sFillColor\r\n", kIndent, kIndent, kIndent);
}

void woxType3OutputDev::updateStrokeColor(GfxState* state) {
    if (state && logsAll()) logStream_->log("%s%s%sStrokeColor\r\n", kIndent, kIndent, kIndent);
}

void woxType3OutputDev::updateFont(GfxState* state) {
    if (state && logsAll()) logStream_->log("%s%s%sFont\r\n", kIndent, kIndent, kIndent);
}

void woxType3OutputDev::updateCharSpace(GfxState* state) {
    if (state && logsAll()) logStream_->log("%s%s%sCharSpace=%f\r\n", kIndent, kIndent, kIndent, state->getCharSpace());
}

void woxType3OutputDev::updateWordSpace(GfxState* state) {
    if (state && logsAll()) logStream_->log("%s%s%sWordSpace=%f\r\n", kIndent, kIndent, kIndent, state->getWordSpace());
}

void woxType3OutputDev::drawString(GfxState* state, const GooString* s) {
    markDrawn();
    // A glyph that shows text in another font has no bitmap: it is drawn as the paths of a glyph are.
    markVector("string");
    if (state && s && logsAll()) logStream_->log("%s%s%sString=%s\r\n", kIndent, kIndent, kIndent, s->c_str());
}

// ---- Images

bool woxType3OutputDev::getImgInvertFlag(GfxImageColorMap* colorMap) {
    if (!colorMap || !colorMap->getColorSpace()) return false;
    switch (colorMap->getColorSpace()->getMode()) {
    case csDeviceGray:
    case csDeviceRGB:
    case csDeviceCMYK: return colorMap->getDecodeLow(0) == 1.0;
    default: return false;
    }
}

void woxType3OutputDev::drawImageMask(GfxState* state, Object* /*ref*/, Stream* str, int width, int height, bool invert,
                                      bool /*interpolate*/, bool /*inlineImg*/) {
    markDrawn();
    widenInk(state, 0, 0, 1, 1);
    failure_.guard([&] { addGlyphData(state, str, width, height, nullptr, invert, true); });
}

void woxType3OutputDev::drawImage(GfxState* state, Object* /*ref*/, Stream* str, int width, int height,
                                  GfxImageColorMap* colorMap, bool /*interpolate*/, const int* /*maskColors*/,
                                  bool /*inlineImg*/) {
    markDrawn();
    widenInk(state, 0, 0, 1, 1);
    failure_.guard([&] {
        if (!colorMap) return;
        addGlyphData(state, str, width, height, colorMap, getImgInvertFlag(colorMap), false);
    });
}

void woxType3OutputDev::addGlyphData(GfxState* state, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                                     bool invert, bool mask) {
    if (!state || !str || width < 1 || height < 1) return;
    // An image mask has one component of one bit.
    const int bitsPerComponent = colorMap ? colorMap->getBits() : 1;
    const int componentsPerPixel = colorMap ? colorMap->getNumPixelComps() : 1;
    const int bitsPerPixel = bitsPerComponent * componentsPerPixel;
    if (logsAll()) {
        logStream_->log("%s%s%sGlyph: Width=%d, Height=%d, BPC=%d, CPP=%d BPP=%d%s%s\r\n", kIndent, kIndent, kIndent,
                        width, height, bitsPerComponent, componentsPerPixel, bitsPerPixel, invert ? ", Inv" : "",
                        mask ? ", Mask" : "");
    }
    if (bitsPerPixel > 1) {
        if (logsInfo()) {
            logStream_->log("%s%sGlyph Images with \"%d\" Bits/pixel not yet supported", kIndent, kIndent,
                            bitsPerPixel);
        }
        return;
    }
    const std::optional<int> slot = slotOfCodePoint();
    // A glyph is 16 bits wide and high at most.
    if (!slot || width > 0xFFFF || height > 0xFFFF) return;
    const size_t rowSize = (static_cast<size_t>(width) + 7) / 8;
    if (!pdfimage::admitsBitmap("Glyph image", width, height, rowSize, "its Type 3 font")) {
        theResources().countUndrawnObject();
        return;
    }
    woxBytes data = readGlyphRows(str, width, height, invert);
    if (logsAll()) logGlyphData(data);
    storeGlyph(state, *slot, width, height, std::move(data));
}

woxBytes woxType3OutputDev::readGlyphRows(Stream* str, int width, int height, bool invert) {
    const size_t rowSize = (static_cast<size_t>(width) + 7) / 8;
    const int pad = static_cast<int>(8 * rowSize) - width;
    const auto padMask = static_cast<uint8_t>(0xFF << pad);
    woxBytes data(rowSize * static_cast<size_t>(height));
    str->reset();
    for (size_t row = 0; row < static_cast<size_t>(height); ++row) {
        uint8_t* bytes = data.data() + row * rowSize;
        const int got = str->doGetChars(static_cast<int>(rowSize), bytes);
        // A stream that ends early reads as its end marker from there on.
        for (size_t i = got > 0 ? static_cast<size_t>(got) : 0; i < rowSize; ++i) bytes[i] = 0xFF;
        for (size_t i = 0; i < rowSize; ++i) {
            if (!invert) bytes[i] = static_cast<uint8_t>(~bytes[i]);
        }
        if (pad > 0) bytes[rowSize - 1] &= padMask;
    }
    str->close();
    return data;
}

void woxType3OutputDev::logGlyphData(const woxBytes& data) {
    logStream_->log("%s%s%sGlyphData:", kIndent, kIndent, kIndent);
    for (size_t i = 0; i < data.size(); ++i) {
        if (i > 0 && i % 40 == 0) logStream_->log("\r\n%s%s%s", kIndent, kIndent, kIndent);
        logStream_->log("%02X ", data[i]);
    }
    logStream_->log("\r\n");
}

void woxType3OutputDev::storeGlyph(GfxState* state, int slot, int width, int height, woxBytes data) {
    const double* ctm = state->getCTM();
    UprightBitmap upright = uprightBitmap(std::move(data), width, height, ctm);
    auto glyph =
        std::make_unique<woxFontGlyph>(static_cast<uint16_t>(upright.width), static_cast<uint16_t>(upright.height));
    glyph->setData(std::move(upright.data));
    if (uniform8CharGlyphNames_ && (!glyphName_ || glyphName_->size() != 8)) uniform8CharGlyphNames_ = false;
    woxFontGlyph* stored = glyph.get();
    metrics_->setFontGlyphAt(static_cast<size_t>(slot), std::move(glyph));

    if (auto* metrics = static_cast<woxType3CharMetrics*>(metrics_->getCharMetricsArr()[slot].get())) {
        // The image's extent in glyph units replaces the unit square of d0 and d1, and its place the box they give:
        // d0 gives the font's box, which the image need not fill. The bitmap stands upright in glyph space now, so
        // its extent is what counts, whichever way the matrix turned it.
        const double across = std::fabs(ctm[0]) + std::fabs(ctm[2]), high = std::fabs(ctm[1]) + std::fabs(ctm[3]);
        if (woxUtils::round(across) != upright.width || woxUtils::round(high) != upright.height) {
            glyphUnitsArePels_ = false;
        }
        const double left = ctm[4] - glyphOriginX_ + std::min(0.0, ctm[0]) + std::min(0.0, ctm[2]);
        const double bottom = ctm[5] - glyphOriginY_ + std::min(0.0, ctm[1]) + std::min(0.0, ctm[3]);
        metrics->setFontGlyph(stored);
        metrics->setASpace(static_cast<float>(left));
        metrics->setAscender(static_cast<float>(bottom + high));
        metrics->setBaselineOffset(static_cast<float>(bottom + high));
        metrics->setDescender(static_cast<float>(-bottom));
        metrics->setBSpace(static_cast<float>(across));
        metrics->setCSpace(metrics->getWidth() - (metrics->getBSpace() + metrics->getASpace()));
        metrics->setPresentationHeight(static_cast<float>(high));
        metrics->setPresentationWidth(static_cast<float>(across));
    }
}
