#include "core/Builder/PDF/woxPDFTextWriter.h"

#include <algorithm>
#include <array>
#include <cmath>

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

/// The characters of Windows-1252 from 0x80 to 0x9F; the rest of it is Latin-1.
constexpr std::array<char16_t, 32> kWinAnsiHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t fromWinAnsi(uint8_t code) {
    if (code >= 0x80 && code < 0xA0) return kWinAnsiHigh[code - 0x80] ? kWinAnsiHigh[code - 0x80] : U'?';
    return code;
}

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

}  // namespace

woxPDFTextWriter::woxPDFTextWriter(woxVisitor& visitor, woxPDFCanvas& canvas)
    : visitor_(visitor), canvas_(canvas), fonts_(visitor, canvas) {}

woxPDFTextWriter::~woxPDFTextWriter() = default;

double woxPDFTextWriter::pointSizeOf(const woxTextObject& text) const {
    if (text.getCurrentFontHeight() > 0) return pointSize(text.getCurrentFontHeight());
    if (woxAFPFont* font = text.getAfpFont(); font && font->getHeight() > 0) return pointSize(font->getHeight());
    return pointSize(-1);
}

const std::vector<woxPDFTextWriter::Glyph>& woxPDFTextWriter::layOut(woxTextObject& text, double size,
                                                                     const woxPDFOutputFont& font) const {
    const woxByteSpan codes = text.getOrgBytes();
    woxCodePage* codePage = codePageOf(text);
    woxAFPFont* characterSet = characterSetOf(text.getAfpFont());
    // The face that stands for a font of the input has widths of its own: each glyph goes where the input put it.
    const de::tarn::ips::FontHeader* inputWidths = inputWidthsOf(text.getAfpFont());
    const double pointsPerWidth =
        text.getUnitsPerInch() > 0 ? woxPDFCanvas::kPointsPerInch / text.getUnitsPerInch() : 0;
    const std::span<const int> given = text.getUnicodeText();
    const std::string_view translated = text.getText() ? std::string_view(text.getText()) : std::string_view();
    // Text in UTF-16 keeps the characters that the single-byte translation cannot hold.
    std::vector<int>& unicodeText = unicode_;
    unicodeText.clear();
    if (given.empty()) {
        const woxMappedRes* mapped = text.getMappedFont();
        for (const char32_t c :
             woxTextEncoding(mapped ? mapped->getMapCodedFont() : nullptr, codePage).decodeUnicode(codes))
            unicodeText.push_back(static_cast<int>(c));
    }
    const std::span<const int> unicode = given.empty() ? std::span<const int>(unicodeText) : given;
    std::vector<int> fromCodePage;
    if (unicode.empty() && codePage && codePage->isCPUnicode()) fromCodePage = codePage->mapDataToUnicode(codes);

    const std::span<const unsigned> cids = text.getCIDs();
    const bool twoBytes = text.getCodePointLength() == 2;
    std::vector<int>& codePoints = codePoints_;
    codePoints.clear();
    for (size_t i = 0; twoBytes ? i + 1 < codes.size() : i < codes.size(); i += twoBytes ? 2 : 1) {
        codePoints.push_back(twoBytes ? codes[i] << 8 | codes[i + 1] : codes[i]);
    }

    const size_t count = !unicode.empty() ? unicode.size() : codes.empty() ? translated.size() : codePoints.size();
    const double resolution = canvas_.resolution();
    const float scale = text.scaleTo(static_cast<float>(resolution));
    const auto toPoints = [&](double units) { return canvas_.toPoints(units); };
    const float spaceIncrement = text.getVariableSpaceIncrement();
    const float characterIncrement = text.getInterCharacterIncrement();
    const bool hasSpaceIncrement = spaceIncrement != woxTextObject::kIncrementNotSet && spaceIncrement != 0;
    const double extra =
        characterIncrement == woxTextObject::kIncrementNotSet ? 0 : toPoints(characterIncrement * scale);

    std::vector<Glyph>& glyphs = glyphs_;
    glyphs.clear();
    glyphs.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        Glyph glyph;
        if (i < codePoints.size()) glyph.codePoint = codePoints[i];
        if (cids.size() == count) glyph.cid = static_cast<int>(cids[i]);
        if (!unicode.empty()) {
            glyph.unicode = static_cast<char32_t>(unicode[i]);
        } else if (i < fromCodePage.size() && fromCodePage[i] > 0 && fromCodePage[i] != 0x20) {
            glyph.unicode = static_cast<char32_t>(fromCodePage[i]);
        } else if (i < translated.size()) {
            glyph.unicode = fromWinAnsi(static_cast<uint8_t>(translated[i]));
        } else {
            glyph.unicode = kSpace;
        }

        double width = -1;
        const bool isSpace = glyph.unicode == kSpace;
        const int inputCode = glyph.cid >= 0 ? glyph.cid : glyph.codePoint;
        const std::optional<double> inputWidth =
            inputWidths && inputCode >= 0 ? inputWidths->advanceOf(inputCode) : std::nullopt;
        if (isSpace && hasSpaceIncrement) {
            width = toPoints(spaceIncrement * scale);
        } else if (inputWidth && pointsPerWidth > 0) {
            width = *inputWidth * pointsPerWidth * size;
        } else if (characterSet && codePage && glyph.codePoint >= 0) {
            const char* name = codePage->getCharName(glyph.codePoint);
            const auto* metrics = dynamic_cast<const woxAFPCharMetrics*>(
                name ? characterSet->getIPFontRepresentation()->getFontMetrics()->getCharMetrics(name) : nullptr);
            if (metrics) {
                const double pels = metrics->getWidth();
                width = characterSet->isRelativeMetricUnitBase()
                            ? pels / kUnitsPerEm * size
                            : pels * woxPDFCanvas::kPointsPerInch / std::max(1, characterSet->getFontResolution());
            }
        }
        const std::u32string_view letters = text.getLetters(i);
        if (!letters.empty() && !font.drawsByCode()) {
            spellOut(letters, width < 0 ? std::nullopt : std::optional(width), extra, size, font, glyphs);
            continue;
        }
        glyph.letters = letters;
        if (width < 0) width = font.widthOf(glyph).value_or(kAverageWidth) / kUnitsPerEm * size;
        glyph.advance = width + extra;
        glyphs.push_back(glyph);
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

void woxPDFTextWriter::draw(woxTextObject& text, woxPDFOutputFont& font, const std::vector<Glyph>& glyphs,
                            double size) {
    std::string& codes = codes_;
    std::vector<double>& extraAdvances = extraAdvances_;
    codes.clear();
    extraAdvances.clear();
    for (const Glyph& glyph : glyphs) {
        const double wanted = glyph.advance / size * kUnitsPerEm;
        extraAdvances.push_back(wanted - font.encode(glyph, wanted, codes));
    }

    const _woxFloatPoint native = theCoordinateSystem().getNativePos();
    const zpdf::Point origin = canvas_.fromNative(native);
    const zpdf::Point along = woxPDFCanvas::axisVector(text.getIAxisRot());
    const zpdf::Point down = woxPDFCanvas::axisVector(text.getBAxisRot());
    zpdf::Matrix placement{along.x, along.y, -down.x, -down.y, origin.x, origin.y};
    if (const uint16_t turn = text.getCharRotation() % 360; turn != 0) {
        placement = zpdf::Matrix::rotation(-static_cast<double>(turn)).then(placement);
    }

    zpdf::Content& content = canvas_.content();
    content.setFillColor(canvas_.colorOf(text));
    content.setFont(font.object(), size);
    content.setTextMatrix(placement);
    content.showText(codes, font.codeSize(), extraAdvances);

    if (text.getUnderScore() != 0) {
        double length = 0;
        for (const Glyph& glyph : glyphs) length += glyph.advance;
        const double offset = size * 0.12, thickness = std::max(0.5, size * 0.06);
        const zpdf::Point start{origin.x + down.x * offset, origin.y + down.y * offset};
        content.moveTo(start);
        content.lineTo({start.x + along.x * length, start.y + along.y * length});
        content.lineTo(
            {start.x + along.x * length + down.x * thickness, start.y + along.y * length + down.y * thickness});
        content.lineTo({start.x + down.x * thickness, start.y + down.y * thickness});
        content.closePath();
        content.fill();
    }
}

std::vector<woxPDFTextWriter::Glyph> woxPDFTextWriter::layOutChunk(const woxTextObject& text,
                                                                   const _zul_text_chunk& chunk, double size,
                                                                   const woxPDFOutputFont& font) const {
    const float scale = text.scaleTo(static_cast<float>(canvas_.resolution()));
    const float spaceIncrement = text.getVariableSpaceIncrement();
    const float characterIncrement = text.getInterCharacterIncrement();
    const bool hasSpaceIncrement = spaceIncrement != woxTextObject::kIncrementNotSet && spaceIncrement != 0;
    const double extra =
        characterIncrement == woxTextObject::kIncrementNotSet ? 0 : canvas_.toPoints(characterIncrement * scale);

    std::vector<Glyph> glyphs;
    glyphs.reserve(chunk.codes.size());
    for (const char code : chunk.codes) {
        Glyph glyph{.codePoint = static_cast<uint8_t>(code)};
        glyph.unicode = font.characterOf(glyph.codePoint);
        const double width = glyph.unicode == kSpace && hasSpaceIncrement
                                 ? canvas_.toPoints(spaceIncrement * scale)
                                 : font.widthOf(glyph).value_or(kAverageWidth) / kUnitsPerEm * size;
        glyph.advance = width + extra;
        glyphs.push_back(glyph);
    }
    return glyphs;
}

const std::string* woxPDFTextWriter::writeChunks(woxTextObject& text) {
    const std::vector<woxPDFOutputFont*> fonts = fonts_.chunkFonts(text);
    if (fonts.empty()) return nullptr;
    const double size = pointSizeOf(text);
    const std::vector<_zul_text_chunk>& chunks = text.getTextChunks();
    // Each chunk is drawn where the one before it ends.
    for (size_t i = 0; i < chunks.size(); ++i) {
        const std::vector<Glyph> glyphs = layOutChunk(text, chunks[i], size, *fonts[i]);
        if (glyphs.empty()) continue;
        draw(text, *fonts[i], glyphs, size);
        double length = 0;
        for (const Glyph& glyph : glyphs) length += glyph.advance;
        theCoordinateSystem().incrementIValue(static_cast<float>(length / canvas_.toPoints(1.0)));
    }
    return &fonts.back()->name();
}

const std::string& woxPDFTextWriter::write(woxTextObject& text) {
    if (!text.getTextChunks().empty()) {
        if (const std::string* name = writeChunks(text)) return *name;
    }
    woxPDFOutputFont& font = fonts_.fontFor(text);
    const double size = font.fixedSize().value_or(pointSizeOf(text));
    const std::vector<Glyph>& glyphs = layOut(text, size, font);
    if (!glyphs.empty()) draw(text, font, glyphs, size);
    if (text.getOverStrike() != 0) logText(LogFlag::Font, "\n\tOverstrike not processed");

    double length = 0;
    for (const Glyph& glyph : glyphs) length += glyph.advance;
    theCoordinateSystem().incrementIValue(static_cast<float>(length / canvas_.toPoints(1.0)));
    return font.name();
}

void woxPDFTextWriter::skip(woxTextObject& text) {
    theCoordinateSystem().incrementIValue(measure(text));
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
            return static_cast<float>(length / canvas_.toPoints(1.0));
        }
    }
    woxPDFOutputFont& font = fonts_.fontFor(text);
    for (const Glyph& glyph : layOut(text, font.fixedSize().value_or(pointSizeOf(text)), font)) {
        length += glyph.advance;
    }
    return static_cast<float>(length / canvas_.toPoints(1.0));
}

void woxPDFTextWriter::writeWatermark() {
    const woxIni& ini = theIni();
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
        width += font.encode({.unicode = fromWinAnsi(static_cast<uint8_t>(byte))}, kAverageWidth, codes);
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
    logOutputFontDetails(log, theIni(), text, mappedFont, font,
                         {text->getCurrentFontHeight(), fallback, fallback, "SF"}, record);
}

void woxPDFTextWriter::forgetResources() {
    fonts_.forgetResources();
}

void woxPDFTextWriter::finish() {
    fonts_.finish();
}
