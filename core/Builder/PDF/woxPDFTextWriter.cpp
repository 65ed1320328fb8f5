#include "core/Builder/PDF/woxPDFTextWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Builder/PDF/woxPDFCanvas.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Content/woxCoordinateSystem.h"
#include "core/DataStructures/Fonts/Model/FontHeader.h"
#include "core/DataStructures/Fonts/Model/FontResource.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Fonts/woxFontLog.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Text/woxTextEncoding.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/DataStructures/Text/woxTextUnits.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxCharMetrics.h"
#include "deplibs/wox/libfont/DataStructures/woxFontMetrics.h"
#include "deplibs/wox/libfont/DataStructures/woxFontRepresentation.h"

namespace {

constexpr double kUnitsPerEm = 1000;
/// What a character without metrics advances, in thousandths of the em.
constexpr double kAverageWidth = 556;
constexpr char32_t kSpace = U' ';

woxCodePage* codePageOf(const woxTextObject& text) {
    if (woxMappedRes* mapped = text.getMappedFont(); mapped && mapped->getMappedCodePage()) {
        return mapped->getMappedCodePage();
    }
    if (text.getLPDCodePage()) return text.getLPDCodePage();
    return text.getAfpFont() ? text.getAfpFont()->getMappedCodePage() : nullptr;
}

woxAFPFont* characterSetOf(woxAFPFont* font) {
    if (!font) return nullptr;
    woxAFPFont* characterSet = font->getCodedFontName() ? font->getCharacterSetFont() : nullptr;
    if (!characterSet) characterSet = font;
    const woxFontRepresentation* representation = characterSet->getIPFontRepresentation();
    return representation && representation->getFontMetrics() ? characterSet : nullptr;
}

/// The widths that a PDF gives its font, by which the input places each glyph; none for other fonts.
const de::tarn::ips::FontHeader* inputWidthsOf(const woxAFPFont* font) {
    if (!font || !font->isPDFFont() || !font->getFontResource()) return nullptr;
    const de::tarn::ips::FontHeader* header = font->getFontResource()->getHeader();
    return header && (header->getWidthExceptCount() > 0 || header->getDefaultWidth() > 0) ? header : nullptr;
}

/// The advances in points that the input gives a text's characters: the widths that a PDF gives its font, else the
/// metrics of the AFP character set. The face that stands for a font of the input has widths of its own, so each
/// glyph goes where the input put it.
class InputAdvances {
public:
    InputAdvances(const woxTextObject& text, const woxCodePage* codePage, double size)
        : codePage_(codePage),
          characterSet_(characterSetOf(text.getAfpFont())),
          inputWidths_(inputWidthsOf(text.getAfpFont())),
          pointsPerWidth_(text.getUnitsPerInch() > 0 ? woxPDFCanvas::kPointsPerInch / text.getUnitsPerInch() : 0),
          size_(size) {}

    /// The advance that the widths of a PDF's font give the glyph.
    std::optional<double> fromWidths(const woxPDFGlyph& glyph) const {
        const int inputCode = glyph.cid >= 0 ? glyph.cid : glyph.codePoint;
        const std::optional<double> inputWidth =
            inputWidths_ && inputCode >= 0 ? inputWidths_->advanceOf(inputCode) : std::nullopt;
        if (inputWidth && pointsPerWidth_ > 0) return *inputWidth * pointsPerWidth_ * size_;
        return std::nullopt;
    }

    /// The advance that the metrics of an AFP character set give the glyph.
    std::optional<double> fromMetrics(const woxPDFGlyph& glyph) const {
        if (!characterSet_ || !codePage_ || glyph.codePoint < 0) return std::nullopt;
        const char* name = codePage_->getCharName(glyph.codePoint);
        const auto* metrics = dynamic_cast<const woxAFPCharMetrics*>(
            name ? characterSet_->getIPFontRepresentation()->getFontMetrics()->getCharMetrics(name) : nullptr);
        if (!metrics) return std::nullopt;
        const double pels = metrics->getWidth();
        return characterSet_->isRelativeMetricUnitBase()
                   ? pels / kUnitsPerEm * size_
                   : pels * woxPDFCanvas::kPointsPerInch / std::max(1, characterSet_->getFontResolution());
    }

private:
    const woxCodePage* codePage_;
    const woxAFPFont* characterSet_;
    const de::tarn::ips::FontHeader* inputWidths_;
    double pointsPerWidth_;
    double size_;
};

/// The unit vectors on the sheet along which a text's glyphs advance and hang, and the one along which they stand,
/// which leans from the upright where the input slants them.
struct TextAxes {
    zpdf::Point along, down, up;
};

TextAxes axesOf(const woxTextObject& text, bool invisible) {
    zpdf::Point along = woxPDFCanvas::axisVector(text.getIAxisRot());
    zpdf::Point down = woxPDFCanvas::axisVector(text.getBAxisRot());
    // GOCA has no baseline orientation: the character angle turns the inline axis of a graphics object's text, and
    // its glyphs stand upright on it. Axes along one line would flatten the glyphs to nothing.
    const bool graphics = text.getContainerMedia() == woxGraphicObject::MediaType::Graphics;
    if (graphics || along.x * down.y - along.y * down.x == 0) down = {along.y, -along.x};
    // Glyphs mirrored across the baseline hang from it on the other side.
    if (text.mirrorsGlyphs()) down = {-down.x, -down.y};
    // Text at a slant is drawn by an image of its part of the page; the invisible text over it takes its slant. The
    // letters of a graphics object set along a curve are drawn at theirs.
    if (const double slant = text.getRotation(); (invisible || graphics) && std::fmod(slant, 90) != 0) {
        const double radians = slant * std::numbers::pi / 180;
        along = {std::cos(radians), std::sin(radians)};
        down = {std::sin(radians), -std::cos(radians)};
    }
    // Most glyphs stand upright, which needs no sine.
    const double slant = text.slantOfGlyphs() * std::numbers::pi / 180;
    const double sine = slant == 0 ? 0 : std::sin(slant), cosine = slant == 0 ? 1 : std::cos(slant);
    const zpdf::Point up{along.x * sine - down.x * cosine, along.y * sine - down.y * cosine};
    return {along, down, up};
}

}  // namespace

woxPDFTextWriter::woxPDFTextWriter(woxVisitor& visitor, woxPDFCanvas& canvas, woxIni& settings)
    : visitor_(visitor), canvas_(canvas), settings_(settings), fonts_(visitor, canvas, settings) {}

woxPDFTextWriter::~woxPDFTextWriter() = default;

double woxPDFTextWriter::pointSizeOf(const woxTextObject& text) const {
    if (const int height = text.getCurrentFontHeight(); height > 0) {
        // Where the input gives the size more finely than the height, which rounds it, the glyphs advance by the
        // input's widths at the input's size, which the font's widths then need no correction for.
        const double given = text.getInputPointSize();
        // Whether the size rounds to the height, half tenths up, as a rounding call would say.
        constexpr double kTenthsPerPoint = 10, kHalf = 0.5;
        const double tenths = given * kTenthsPerPoint;
        if (std::isfinite(given) && given > 0 && tenths >= height - kHalf && tenths < height + kHalf) return given;
        return pointSize(height);
    }
    if (woxAFPFont* font = text.getAfpFont(); font && font->getHeight() > 0) return pointSize(font->getHeight());
    return pointSize(-1);
}

woxPDFTextWriter::Spacing woxPDFTextWriter::spacingOf(const woxTextObject& text) const {
    const float scale = text.scaleTo(static_cast<float>(canvas_.resolution()));
    const float spaceIncrement = text.getVariableSpaceIncrement();
    const float characterIncrement = text.getInterCharacterIncrement();
    Spacing spacing;
    if (spaceIncrement != woxTextObject::kIncrementNotSet && spaceIncrement != 0) {
        spacing.space = canvas_.toPoints(spaceIncrement * scale);
    }
    if (characterIncrement != woxTextObject::kIncrementNotSet) {
        spacing.extra = canvas_.toPoints(characterIncrement * scale);
    }
    return spacing;
}

std::span<const int> woxPDFTextWriter::unicodeTextOf(woxTextObject& text, const woxCodePage* codePage) const {
    // Text in UTF-16 keeps the characters that the single-byte translation cannot hold.
    if (const std::span<const int> given = text.getUnicodeText(); !given.empty()) return given;
    unicode_.clear();
    const woxMappedRes* mapped = text.getMappedFont();
    for (const char32_t c :
         woxTextEncoding(mapped ? mapped->getMapCodedFont() : nullptr, codePage).decodeUnicode(text.getOrgBytes())) {
        unicode_.push_back(static_cast<int>(c));
    }
    return unicode_;
}

const std::vector<woxPDFTextWriter::Glyph>& woxPDFTextWriter::layOut(woxTextObject& text, double size,
                                                                     const woxPDFOutputFont& font) const {
    const woxCodePage* codePage = codePageOf(text);
    const woxByteSpan codes = text.getOrgBytes();
    const std::span<const int> unicode = unicodeTextOf(text, codePage);
    // Without Unicode text, the code page's own values, else the translated text, say what each code stands for.
    std::string_view translated;
    std::vector<int> fromCodePage;
    if (unicode.empty()) {
        if (text.getText()) translated = text.getText();
        if (codePage && codePage->isCPUnicode()) fromCodePage = codePage->mapDataToUnicode(codes);
    }
    const std::span<const unsigned> cids = text.getCIDs();
    // The code points of the text's bytes, of one or two bytes each.
    const bool twoBytes = text.getCodePointLength() == 2;
    const size_t codeCount = twoBytes ? codes.size() / 2 : codes.size();
    const size_t count = !unicode.empty() ? unicode.size() : codes.empty() ? translated.size() : codeCount;
    const bool givesCIDs = cids.size() == count;
    const bool hasLetters = text.hasLetters();
    const InputAdvances given(text, codePage, size);
    const Spacing spacing = spacingOf(text);

    std::vector<Glyph>& glyphs = glyphs_;
    glyphs.clear();
    glyphs.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        Glyph& glyph = glyphs.emplace_back();
        if (i < codeCount) glyph.codePoint = twoBytes ? codes[2 * i] << 8 | codes[2 * i + 1] : codes[i];
        if (givesCIDs) glyph.cid = static_cast<int>(cids[i]);
        if (!unicode.empty()) {
            glyph.unicode = static_cast<char32_t>(unicode[i]);
        } else if (i < fromCodePage.size() && fromCodePage[i] > 0 && fromCodePage[i] != 0x20) {
            glyph.unicode = static_cast<char32_t>(fromCodePage[i]);
        } else if (i < translated.size()) {
            glyph.unicode = woxPDFStandardFonts::fromWinAnsi(static_cast<uint8_t>(translated[i]));
        } else {
            glyph.unicode = kSpace;
        }
        // A space narrower than nothing is how a producer pulls a number to the leader dots before it, so a
        // negative width is one the text gives too.
        std::optional<double> width;
        if (glyph.unicode == kSpace && spacing.space) {
            width = spacing.space;
        } else if ((width = given.fromWidths(glyph))) {
            glyph.inputWidth = *width;
        } else {
            width = given.fromMetrics(glyph);
        }
        if (hasLetters) {
            const std::u32string_view letters = text.getLetters(i);
            if (!letters.empty() && !font.drawsByCode()) {
                glyphs.pop_back();
                spellOut(letters, width, spacing.extra, size, font, glyphs);
                continue;
            }
            glyph.letters = letters;
        }
        // The font's width only where the input gives none: every glyph of a run asks.
        glyph.advance =
            (width ? *width : font.widthOf(glyph).value_or(kAverageWidth) / kUnitsPerEm * size) + spacing.extra;
    }
    return glyphs;
}

void woxPDFTextWriter::spellOut(std::u32string_view letters, std::optional<double> width, double extra, double size,
                                const woxPDFOutputFont& font, std::vector<Glyph>& glyphs) {
    const size_t first = glyphs.size();
    double natural = 0;
    for (const char32_t letter : letters) {
        Glyph glyph{.unicode = letter};
        glyph.advance = font.widthOf(glyph).value_or(kAverageWidth) / kUnitsPerEm * size;
        natural += glyph.advance;
        glyphs.push_back(glyph);
    }
    const double scale = width && natural > 0 ? *width / natural : 1;
    for (size_t i = first; i < glyphs.size(); ++i) glyphs[i].advance *= scale;
    glyphs.back().advance += extra;
}

void woxPDFTextWriter::draw(woxTextObject& text, woxPDFOutputFont& font, const std::vector<Glyph>& glyphs, double size,
                            zpdf::Point origin) {
    // PDF/A lets no text show the .notdef glyph: it is left out, and the glyphs after it keep their places. What it
    // stands for is kept in blank glyphs that only readers see.
    double lead = 0;
    const std::vector<Glyph>& shown = canvas_.isPDFA() ? withoutNotdef(font, glyphs, lead) : glyphs;
    drawRun(text, font, shown, lead, size, origin, invisible_);
    if (&shown != &glyphs) drawUnseenText(text, font, glyphs, size, origin);
    if (text.getUnderScore() != 0 && !invisible_) underscore(text, glyphs, size, origin);
}

void woxPDFTextWriter::underscore(const woxTextObject& text, const std::vector<Glyph>& glyphs, double size,
                                  zpdf::Point origin) {
    const auto [along, down, up] = axesOf(text, invisible_);
    double length = 0;
    for (const Glyph& glyph : glyphs) length += glyph.advance;
    length *= stretchOf(text);
    const double offset = size * 0.12, thickness = std::max(0.5, size * 0.06);
    zpdf::Content& content = canvas_.content();
    const zpdf::Point start{origin.x + down.x * offset, origin.y + down.y * offset};
    content.moveTo(start);
    content.lineTo({start.x + along.x * length, start.y + along.y * length});
    content.lineTo({start.x + along.x * length + down.x * thickness, start.y + along.y * length + down.y * thickness});
    content.lineTo({start.x + down.x * thickness, start.y + down.y * thickness});
    content.closePath();
    content.fill();
}

void woxPDFTextWriter::drawUnseenText(woxTextObject& text, const woxPDFOutputFont& font,
                                      const std::vector<Glyph>& glyphs, double size, zpdf::Point origin) {
    // Each blank glyph is as wide as the glyph it stands for, since readers find the words by their widths: the
    // glyphs between are not drawn, and the next run begins after them. They lie along the axes of the glyphs shown.
    double lead = 0, runLead = 0;
    unseen_.clear();
    const auto drawUnseen = [&] {
        if (!unseen_.empty()) {
            drawRun(text, fonts_.invisibleFont(unseen_, size), unseen_, runLead, size, origin, true);
        }
        unseen_.clear();
    };
    for (const Glyph& glyph : glyphs) {
        if (font.showsNotdef(glyph) && (!glyph.letters.empty() || glyph.unicode >= kSpace)) {
            if (unseen_.empty()) runLead = lead;
            unseen_.push_back(glyph);
        } else {
            drawUnseen();
        }
        lead += glyph.advance;
    }
    drawUnseen();
}

void woxPDFTextWriter::drawRun(woxTextObject& text, woxPDFOutputFont& font, const std::vector<Glyph>& shown,
                               double lead, double size, zpdf::Point origin, bool invisible) {
    std::string& codes = codes_;
    std::vector<double>& extraAdvances = extraAdvances_;
    codes.clear();
    extraAdvances.clear();
    widths_.clear();
    copiedOtherwise_.clear();
    codeStarts_.clear();
    scales_.clear();
    // Only the glyphs of a font of PDF input have widths of the input to be fitted to.
    const bool fitted =
        font.standsIn() && std::ranges::any_of(shown, [](const Glyph& glyph) { return glyph.inputWidth > 0; });
    // A font that stands in shows a character that it has no glyph for as another.
    const bool mayCopyOtherwise = font.drawsByCode() || fitted;
    for (size_t i = 0, count = shown.size(); i < count; ++i) {
        const Glyph& glyph = shown[i];
        const double wanted = glyph.advance / size * kUnitsPerEm;
        const size_t start = codes.size();
        codeStarts_.push_back(start);
        const double own = font.encode(glyph, wanted, codes);
        widths_.push_back(own);
        const bool otherwise = mayCopyOtherwise && font.copiesOtherwise(std::string_view(codes).substr(start), glyph);
        if (otherwise) copiedOtherwise_.push_back(i);
        if (!fitted) {
            extraAdvances.push_back(wanted - own);
            continue;
        }
        // A glyph shown for another keeps its shape. The scaling stretches what moves the glyph on after it as well.
        const double scale = otherwise ? 1 : scaleToFit(glyph, own, size);
        scales_.push_back(scale);
        extraAdvances.push_back(wanted / scale - own);
    }
    codeStarts_.push_back(codes.size());
    // What follows the last glyph only moves the text position, which the next text sets anew.
    if (!extraAdvances.empty()) extraAdvances.back() = 0;

    const auto [along, down, up] = axesOf(text, invisible_);
    // Glyphs stretched or narrowed along the baseline are drawn so, and their advances with them.
    const double stretch = stretchOf(text);
    zpdf::Matrix placement{along.x * stretch, along.y * stretch, up.x, up.y, origin.x, origin.y};
    if (const uint16_t turn = text.getCharRotation() % 360; turn != 0) {
        placement = zpdf::Matrix::rotation(-static_cast<double>(turn)).then(placement);
    }
    placement.e += placement.a * lead;
    placement.f += placement.b * lead;

    zpdf::Content& content = canvas_.content();
    content.setFillColor(canvas_.colorOf(text));
    content.setFont(font.object(), size);
    content.setTextRender(invisible ? zpdf::TextRender::Invisible : zpdf::TextRender::Fill);
    content.setTextMatrix(placement);
    if (!shown.empty()) showCodes(content, font.codeSize(), shown);
}

const std::vector<woxPDFTextWriter::Glyph>& woxPDFTextWriter::withoutNotdef(const woxPDFOutputFont& font,
                                                                            const std::vector<Glyph>& glyphs,
                                                                            double& lead) {
    const auto notdef = [&](const Glyph& glyph) { return font.showsNotdef(glyph); };
    if (std::ranges::none_of(glyphs, notdef)) return glyphs;
    shown_.clear();
    for (const Glyph& glyph : glyphs) {
        if (!notdef(glyph)) {
            shown_.push_back(glyph);
        } else {
            (shown_.empty() ? lead : shown_.back().advance) += glyph.advance;
        }
    }
    return shown_;
}

double woxPDFTextWriter::scaleToFit(const Glyph& glyph, double width, double size) {
    // A glyph within a hundredth of its width keeps its shape, as a face of the same metrics has it; beyond a half or
    // twice its width it would no longer look like itself, and the rest is left as space.
    constexpr double kClose = 0.01, kNarrowest = 0.5, kWidest = 2;
    if (glyph.inputWidth <= 0 || width <= 0) return 1;
    const double scale = glyph.inputWidth / size * kUnitsPerEm / width;
    if (std::abs(scale - 1) <= kClose) return 1;
    // As written, in hundredths of a percent, so that what follows each glyph makes up for the rounding.
    constexpr double kWritten = 10000;
    return std::round(std::clamp(scale, kNarrowest, kWidest) * kWritten) / kWritten;
}

void woxPDFTextWriter::showCodes(zpdf::Content& content, size_t codeSize, const std::vector<Glyph>& glyphs) const {
    if (scales_.empty()) return showCodes(content, codeSize, glyphs, 0, glyphs.size());
    // The glyphs of one scaling are shown together; the text after the run is drawn unscaled.
    constexpr double kPercent = 100;
    for (size_t first = 0; first < glyphs.size();) {
        size_t end = first + 1;
        while (end < glyphs.size() && scales_[end] == scales_[first]) ++end;
        content.setHorizontalScaling(scales_[first] * kPercent);
        showCodes(content, codeSize, glyphs, first, end);
        first = end;
    }
    content.setHorizontalScaling(kPercent);
}

void woxPDFTextWriter::showCodes(zpdf::Content& content, size_t codeSize, const std::vector<Glyph>& glyphs,
                                 size_t first, size_t end) const {
    const std::string_view codes = codes_;
    const std::span<const double> extraAdvances = extraAdvances_;
    const auto codesOf = [&](size_t from, size_t to) {
        return codes.substr(codeStarts_[from], codeStarts_[to] - codeStarts_[from]);
    };
    // What the font's widths move a reader on over the glyphs, by which the next text may go on from them.
    const auto widthOf = [&](size_t from, size_t to) {
        return std::accumulate(widths_.begin() + static_cast<ptrdiff_t>(from),
                               widths_.begin() + static_cast<ptrdiff_t>(to), 0.0);
    };
    // The glyphs between those that the font's map would copy as another text are shown together. The question
    // marks of a font that stands in share a span where they follow one another, so that readers find one word in
    // a run of the characters that they stand for.
    const bool joined = !scales_.empty();
    size_t shown = first;
    for (size_t k = 0; k < copiedOtherwise_.size(); ++k) {
        const size_t i = copiedOtherwise_[k];
        if (i < first || i >= end) continue;
        if (i > shown) {
            content.showText(codesOf(shown, i), codeSize, extraAdvances.subspan(shown, i - shown), widthOf(shown, i));
        }
        size_t last = i;
        while (joined && k + 1 < copiedOtherwise_.size() && copiedOtherwise_[k + 1] == last + 1 && last + 1 < end) {
            last = copiedOtherwise_[++k];
        }
        std::u32string actual;
        for (size_t g = i; g <= last; ++g) {
            const Glyph& glyph = glyphs[g];
            if (glyph.letters.empty()) {
                actual += glyph.unicode;
            } else {
                actual += glyph.letters;
            }
        }
        content.showText(codesOf(i, last + 1), codeSize, extraAdvances.subspan(i, last + 1 - i), actual,
                         widthOf(i, last + 1));
        shown = last + 1;
    }
    if (shown < end) {
        content.showText(codesOf(shown, end), codeSize, extraAdvances.subspan(shown, end - shown), widthOf(shown, end));
    }
}

std::vector<woxPDFTextWriter::Glyph> woxPDFTextWriter::layOutChunk(const woxTextObject& text,
                                                                   const _zul_text_chunk& chunk, double size,
                                                                   const woxPDFOutputFont& font) const {
    const Spacing spacing = spacingOf(text);
    std::vector<Glyph> glyphs;
    glyphs.reserve(chunk.codes.size());
    for (const char code : chunk.codes) {
        Glyph glyph{.codePoint = static_cast<uint8_t>(code)};
        glyph.unicode = font.characterOf(glyph.codePoint);
        const double width = glyph.unicode == kSpace && spacing.space
                                 ? *spacing.space
                                 : font.widthOf(glyph).value_or(kAverageWidth) / kUnitsPerEm * size;
        glyph.advance = width + spacing.extra;
        glyphs.push_back(glyph);
    }
    return glyphs;
}

const std::string* woxPDFTextWriter::writeChunks(woxTextObject& text, woxCoordinateSystem& position) {
    const std::vector<woxPDFOutputFont*> fonts = fonts_.chunkFonts(text);
    if (fonts.empty()) return nullptr;
    const double size = pointSizeOf(text);
    const std::vector<_zul_text_chunk>& chunks = text.getTextChunks();
    // Each chunk is drawn where the one before it ends.
    for (size_t i = 0; i < chunks.size(); ++i) {
        const std::vector<Glyph> glyphs = layOutChunk(text, chunks[i], size, *fonts[i]);
        if (glyphs.empty()) continue;
        draw(text, *fonts[i], glyphs, size, canvas_.fromNative(position.getNativePos()));
        advance(position, glyphs, stretchOf(text));
    }
    return &fonts.back()->name();
}

const std::string& woxPDFTextWriter::write(woxTextObject& text, woxCoordinateSystem& position, bool invisible) {
    invisible_ = invisible;
    if (!text.getTextChunks().empty()) {
        if (const std::string* name = writeChunks(text, position)) return *name;
    }
    // Nor has the output the glyphs of a font that the input names by its collection alone, where it must embed it.
    const auto namedCollection = [&] { return text.getAfpFont() && text.getAfpFont()->isNamedCollectionFont(); };
    if (invisible && (woxPDFFonts::hasNoOutputGlyphs(text) || namedCollection())) return writeInvisible(text, position);
    woxPDFOutputFont& font = fonts_.fontFor(text);
    const double size = font.fixedSize().value_or(pointSizeOf(text));
    const std::vector<Glyph>& glyphs = layOut(text, size, font);
    if (!glyphs.empty()) draw(text, font, glyphs, size, canvas_.fromNative(position.getNativePos()));
    if (text.getOverStrike() != 0) logText(LogFlag::Font, "\n\tOverstrike not processed");
    advance(position, glyphs, stretchOf(text));
    return font.name();
}

const std::string& woxPDFTextWriter::writeInvisible(woxTextObject& text, woxCoordinateSystem& position) {
    const double size = pointSizeOf(text);
    // The layout takes no widths from a font of blank glyphs, so any of them lays the text out.
    layOut(text, size, fonts_.invisibleFont({}, size));
    // The widths that the procedures set, where the input gave them, are what readers find the words by.
    const double extra = spacingOf(text).extra;
    for (Glyph& glyph : glyphs_) {
        const std::optional<double> advance = woxPDFFonts::type3AdvanceOf(text, glyph.codePoint);
        if (advance && glyph.unicode != kSpace) glyph.advance = *advance * size + extra;
    }
    const std::vector<Glyph>& glyphs = glyphs_;
    woxPDFOutputFont& font = fonts_.invisibleFont(glyphs, size);
    if (!glyphs.empty()) draw(text, font, glyphs, size, canvas_.fromNative(position.getNativePos()));
    advance(position, glyphs, stretchOf(text));
    return font.name();
}

double woxPDFTextWriter::stretchOf(const woxTextObject& text) {
    const double stretch = text.getHScaleFactor();
    return stretch != 0 ? stretch : 1;
}

void woxPDFTextWriter::advance(woxCoordinateSystem& position, const std::vector<Glyph>& glyphs, double stretch) const {
    double length = 0;
    for (const Glyph& glyph : glyphs) length += glyph.advance;
    length *= stretch;
    position.incrementIValue(static_cast<float>(length / canvas_.toPoints(1.0)));
}

void woxPDFTextWriter::skip(woxTextObject& text, woxCoordinateSystem& position) {
    position.incrementIValue(measure(text));
}

float woxPDFTextWriter::measure(woxTextObject& text) {
    double length = 0;
    if (!text.getTextChunks().empty()) {
        if (const std::vector<woxPDFOutputFont*> fonts = fonts_.chunkFonts(text); !fonts.empty()) {
            const double size = pointSizeOf(text);
            for (size_t i = 0; i < fonts.size(); ++i) {
                for (const Glyph& glyph : layOutChunk(text, text.getTextChunks()[i], size, *fonts[i])) {
                    length += glyph.advance;
                }
            }
            return static_cast<float>(length * stretchOf(text) / canvas_.toPoints(1.0));
        }
    }
    woxPDFOutputFont& font = fonts_.fontFor(text);
    for (const Glyph& glyph : layOut(text, font.fixedSize().value_or(pointSizeOf(text)), font)) {
        length += glyph.advance;
    }
    return static_cast<float>(length * stretchOf(text) / canvas_.toPoints(1.0));
}

void woxPDFTextWriter::writeWatermark() {
    const woxIni& ini = settings_;
    const char* text = ini.getWaterMarkText();
    if (isNullOrEmpty(text)) return;
    // The size is in tenths of a point.
    const double size = std::max(1, ini.getWaterMarkFontSize()) / 10.0;
    const char* fontName = isNullOrEmpty(ini.getWaterMarkFont()) ? "Helvetica" : ini.getWaterMarkFont();

    woxPDFOutputFont& font = fonts_.namedFont(fontName);
    std::string codes;
    double length = 0;
    for (const char32_t c : zpdf::decodeText(text)) {
        length += font.encode({.unicode = c}, kAverageWidth, codes) / kUnitsPerEm * size;
    }
    const double angle = ini.getWaterMarkAngle() * 3.14159265358979 / 180;
    const double cx = canvas_.widthInPoints() / 2, cy = canvas_.heightInPoints() / 2;
    const double c = std::cos(angle), s = std::sin(angle);
    const zpdf::Matrix placement{c, s, -s, c, cx - c * length / 2 + s * size / 3, cy - s * length / 2 - c * size / 3};

    zpdf::Content& content = canvas_.content();
    content.setFillColor(canvas_.toColor(
        woxColorSpace::RGB, static_cast<unsigned long>(ini.getWaterMarkClrRed() | ini.getWaterMarkClrGreen() << 8 |
                                                       ini.getWaterMarkClrBlue() << 16)));
    content.setFont(font.object(), size);
    content.setTextMatrix(placement);
    content.showText(codes);
}

void woxPDFTextWriter::writeCentred(const std::string& fontName, std::string_view text, zpdf::Point centre, double size,
                                    const zpdf::Color& color) {
    woxPDFOutputFont& font = fonts_.namedFont(fontName.c_str());
    std::string codes;
    double width = 0;
    for (const char byte : text) {
        width += font.encode({.unicode = woxPDFStandardFonts::fromWinAnsi(static_cast<uint8_t>(byte))}, kAverageWidth,
                             codes);
    }
    zpdf::Content& content = canvas_.content();
    content.setFillColor(color);
    content.setFont(font.object(), size);
    content.setTextMatrix(zpdf::Matrix::translation(centre.x - width / kUnitsPerEm * size / 2, centre.y));
    content.showText(codes);
}

void woxPDFTextWriter::logFontDetails(woxTextObject* text, woxMappedRes* mappedFont, woxAFPFont* font, bool) {
    if (!logWants(LogFlag::Font) || !text) return;
    woxLogStream& log = theLog();
    logInputFontDetails(log, text, mappedFont, font);
    woxAFPFont* characterSet = font && font->getCharacterSetFont() ? font->getCharacterSetFont() : font;
    tagCODEPAGE_USEDCHAR* record = woxVisitor::getCodePageUsedCharObj(text, characterSet, false);
    // Without a font the text is shown in the default face, which the log names twice.
    const char* fallback = font ? nullptr : "Helvetica";
    logOutputFontDetails(log, settings_, text, mappedFont, font,
                         {text->getCurrentFontHeight(), fallback, fallback, "SF"}, record);
}

void woxPDFTextWriter::forgetResources() {
    fonts_.forgetResources();
}

void woxPDFTextWriter::finish() {
    fonts_.finish();
}
