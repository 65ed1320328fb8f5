#include <fontconfig/fontconfig.h>
#include <gd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Base/woxColor.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/Raster/woxGDImplementor.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Content/woxCoordinateSystem.h"
#include "core/DataStructures/Fonts/Model/EncodingTableResource.h"
#include "core/DataStructures/Fonts/Model/FontHeader.h"
#include "core/DataStructures/Fonts/Model/FontResource.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePageUsedChar.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Text/woxTextEncoding.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxCharMetrics.h"
#include "deplibs/wox/libfont/DataStructures/woxFontMetrics.h"
#include "deplibs/wox/libfont/DataStructures/woxFontRepresentation.h"
#include "deplibs/wox/libfont/DataStructures/woxFontTypes.h"
#include "gdext/woxGDFreeType.h"

namespace {

using de::tarn::ips::EncodingTableResource;
using de::tarn::ips::FONT_TYPE;
using de::tarn::ips::FontHeader;
using de::tarn::ips::isCIDKeyed;

constexpr double kPi = 3.141592654;
constexpr int kExtraFlags = gdFTEX_RESOLUTION | gdFTEX_DISABLE_KERNING | gdFTEX_XSHOW;
/// A box alone, or glyphs drawn at advances known already, need no list of advances, and formatting one costs more
/// than the measuring.
constexpr int kBoxFlags = kExtraFlags & ~gdFTEX_XSHOW;
constexpr float kSpaceIncrementNotSet = 65535;
constexpr char32_t kLatin1End = 0x100;

bool contains(const char* text, const char* part) {
    return findIgnoringCase(text, part) != nullptr;
}

/// The substitute font file that looks most like the AFP font: a sans, serif or fixed face of the system's fonts.
std::string substituteFontFile(const woxAFPFont* font) {
    const char* face = font ? font->getFontTypeFaceName() : nullptr;
    const bool fixed = contains(face, "courier") || contains(face, "gothic") || contains(face, "prestige") ||
                       contains(face, "ocr") || contains(face, "mono");
    const bool serif = !fixed && !contains(face, "sans") &&
                       (contains(face, "times") || contains(face, "roman") || contains(face, "serif") ||
                        contains(face, "garamond") || contains(face, "century"));
    std::string pattern = fixed ? "Liberation Mono" : serif ? "Liberation Serif" : "Liberation Sans";
    if ((font && font->isBold()) || contains(face, "bold")) pattern += ":bold";
    if ((font && font->isItalic()) || contains(face, "italic") || contains(face, "oblique")) pattern += ":italic";

    static std::map<std::string, std::string> found;
    if (const auto entry = found.find(pattern); entry != found.end()) return entry->second;
    std::string file;
    // A configuration of our own, released at exit: the one that FcInit makes stays allocated for good.
    static const std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(),
                                                                              &FcConfigDestroy);
    if (config) {
        FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
        FcConfigSubstitute(config.get(), wanted, FcMatchPattern);
        FcDefaultSubstitute(wanted);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config.get(), wanted, &result)) {
            FcChar8* path = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
                file = reinterpret_cast<const char*>(path);
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(wanted);
    }
    if (file.empty()) {
        logText(LogFlag::Font,
                "\n==>TF=%s Warning! External font file not found for default font. Font not set for "
                "writing texts.",
                pattern.c_str());
    }
    return found.emplace(pattern, file).first->second;
}

double pointSizeOf(const woxTextObject& text, const woxAFPFont* font) {
    const int height = text.getCurrentFontHeight() > 0 ? text.getCurrentFontHeight() : font ? font->getHeight() : -1;
    return height <= 0 ? 10.0 : height / 10.0;
}

/// How much wider than their natural width the glyphs of a text are drawn, as a PDF page may ask; below 0 they are
/// mirrored and set backwards.
double stretchOf(const woxTextObject& text) {
    const float stretch = text.getHScaleFactor();
    return stretch != 0 ? stretch : 1;
}

/// Counter-clockwise, in radians. The rotation of text is its inline axis, clockwise, but that of text of PDF input
/// at an angle other than a right one is that angle, counter-clockwise.
double angleOf(const woxTextObject& text) {
    const float given = text.getRotation();
    if (std::fmod(given, 90.0F) != 0) return given * kPi / 180;
    const auto rotation = static_cast<int>(given);
    const int angle = rotation != 0 ? 360 - rotation : 0;
    return angle * kPi / 180;
}

/// Moves along the text's baseline: its inline axis, or, for text of PDF input at another angle, the angle itself.
void moveTextPosition(const woxTextObject& text, double& x, double& y, double distance) {
    const float rotation = text.getRotation();
    if (std::fmod(rotation, 90.0F) != 0) {
        const double angle = angleOf(text);
        x += distance * std::cos(angle);
        y -= distance * std::sin(angle);
        return;
    }
    switch (text.getIAxisRot() % 360) {
    case 0: x += distance; break;
    case 90: y += distance; break;
    case 180: x -= distance; break;
    case 270: y -= distance; break;
    default: break;
    }
}

/// The advance list of one call, and the extra record that asked for it.
struct Extra {
    explicit Extra(int resolution, int flags = kExtraFlags, bool mirrored = false, double stretch = 1,
                   double slant = 0) {
        record.flags = mirrored ? flags | woxFTEX_MIRROR : flags;
        if (stretch != 1) record.flags |= woxFTEX_STRETCH;
        if (slant != 0) record.flags |= woxFTEX_SLANT;
        record.hdpi = record.vdpi = resolution;
        record.stretch = stretch;
        record.slant = slant;
    }
    ~Extra() {
        if (record.xshow) gdFree(record.xshow);
        if (record.fontpath) gdFree(record.fontpath);
    }
    double total() const {
        double sum = 0;
        for (const char* p = record.xshow; p && *p;) {
            char* end = nullptr;
            sum += std::strtod(p, &end);
            if (end == p) break;
            p = end;
        }
        return sum;
    }
    woxFTStringExtra record{};
};

/// The spacing that a text's controls add, in pixels at a resolution: after every character, and as the width of
/// a space.
struct Spacing {
    Spacing(const woxTextObject& text, double resolution) {
        const double scale = resolution / (text.getUnitsPerInch() > 0 ? text.getUnitsPerInch() : 240);
        const float increment = text.getInterCharacterIncrement();
        const float space = text.getVariableSpaceIncrement();
        character = increment == woxTextObject::kIncrementNotSet ? 0 : increment * scale;
        this->space = space == 0 || space == kSpaceIncrementNotSet ? 0 : space * scale;
    }
    double character = 0;
    double space = 0;
};

/// UTF-8, as the FreeType routines read characters.
std::string utf8Of(std::u32string_view characters) {
    std::string utf8;
    const auto continuation = [&](char32_t character, int shift) {
        utf8 += static_cast<char>(0x80 | (character >> shift & 0x3F));
    };
    for (const char32_t character : characters) {
        if (character < 0x80) {
            utf8 += static_cast<char>(character);
        } else if (character < 0x800) {
            utf8 += static_cast<char>(0xC0 | character >> 6);
            continuation(character, 0);
        } else if (character < 0x10000) {
            utf8 += static_cast<char>(0xE0 | character >> 12);
            continuation(character, 6), continuation(character, 0);
        } else {
            utf8 += static_cast<char>(0xF0 | character >> 18);
            continuation(character, 12), continuation(character, 6), continuation(character, 0);
        }
    }
    return utf8;
}

/// The characters to draw for a text's presented bytes, each taken as Latin-1; but where the input's code page
/// names a character beyond Latin-1, that character, for which the presented text holds only a stand-in or a
/// Windows-1252 code.
std::u32string charactersToDraw(const woxTextObject& text, std::string_view presented) {
    const std::u32string input = woxVisitor::charactersOfInput(text);
    const bool told = input.size() == presented.size();
    std::u32string characters;
    characters.reserve(presented.size());
    for (size_t i = 0; i < presented.size(); ++i) {
        characters += told && input[i] >= kLatin1End ? input[i] : static_cast<unsigned char>(presented[i]);
    }
    return characters;
}

/// Counts each character beyond Latin-1 that the face lacks among the objects that the page loses, and tells of it
/// once in the run for each font file and character. Latin-1 is left alone: the faces that stand for Latin fonts
/// have it, and a symbol face draws those codes by a map of its own.
void warnOfMissingGlyphs(const std::string& fontFile, std::u32string_view characters) {
    for (const char32_t character : characters) {
        if (character < kLatin1End || wox_gdFaceHasCharacter(fontFile.c_str(), character) != 0) continue;
        theResources().countUndrawnObject();
        if (!woxGlobalDSPool::getSingleton()->isFirstMissingCharacter(fontFile, character)) continue;
        warnLineAndLog(LogFlag::Font, "\n==>TF=%s Warning! The font has no character U+%04X; it is not printed",
                       fontFile.c_str(), static_cast<unsigned>(character));
    }
}

}  // namespace

namespace {

/// Lightness of a page colour, 0 to 255, as the grey of bilevel output has it.
uint8_t lightnessOf(gdImageStruct* page, int colour) {
    return static_cast<uint8_t>(
        (299 * gdImageRed(page, colour) + 587 * gdImageGreen(page, colour) + 114 * gdImageBlue(page, colour)) / 1000);
}

/// The lightness of each pixel of an area that lies within the page, row by row.
std::vector<uint8_t> lightnessWithin(gdImageStruct* page, int left, int top, int width, int height) {
    std::vector<uint8_t> lightness(static_cast<size_t>(width) * static_cast<size_t>(height));
    auto out = lightness.begin();
    if (page->trueColor) {
        for (int y = top; y < top + height; ++y) {
            for (int x = left; x < left + width; ++x) *out++ = lightnessOf(page, gdImageGetPixel(page, x, y));
        }
        return lightness;
    }
    // A palette page: the lightness of each index once, and the indexes as its rows hold them.
    std::array<uint8_t, gdMaxColors> ofIndex{};
    for (int index = 0; index < gdMaxColors; ++index) ofIndex[index] = lightnessOf(page, index);
    for (int y = top; y < top + height; ++y) {
        const unsigned char* row = page->pixels[y] + left;
        out = std::transform(row, row + width, out, [&ofIndex](unsigned char index) { return ofIndex[index]; });
    }
    return lightness;
}

/// How much lighter a pixel must become to count as drawn by a white text; blending at the edges of its glyphs gives
/// less.
constexpr int kLitByText = 16;
/// Pixels darker than this beside a white text are a shade that the dither would break into dots.
constexpr int kShade = 230;

}  // namespace

void woxGDImplementor::beginText(const woxTextObject& text) {
    beforeText_.reset();
    if (!image_ || !drawsSolidText()) return;
    const auto value = static_cast<unsigned long>(text.getForeColor());
    const unsigned long rgb = text.getFGColorSpace() == woxColorSpace::CMYK
                                  ? woxColor::CMYK2RGB(value)
                                  : woxUtils::toRGB(*ini_, text.getFGColorSpace(), value);
    if (textInkOf(rgb) != kWhiteRGB) return;

    gdImageStruct* page = image_.get();
    PageArea area{0, 0, gdImageSX(page), gdImageSY(page), {}};
    area.white = pageColour(woxColorSpace::RGB, kWhiteRGB);
    area.black = pageColour(woxColorSpace::RGB, kBlackRGB);
    // Rows around the baseline of a text that reads across the page, columns around that of one that reads up or
    // down it; the whole page for one at another angle.
    const _woxFloatPoint start = mapPoint(coordinates_->getNativePos());
    const double em = pointSizeOf(text, text.getAfpFont()) * std::max(1, ini_->getPageResolution()) / 72.0;
    const int reach = static_cast<int>(std::ceil(2 * em)) + 2;
    const auto around = [reach](double at, int size, int& from, int& extent) {
        from = std::clamp(static_cast<int>(at) - reach, 0, size);
        extent = std::clamp(static_cast<int>(at) + reach, 0, size) - from;
    };
    if (std::fmod(text.getRotation(), 90.0F) == 0) {
        if (static_cast<int>(text.getIAxisRot()) % 180 == 0) {
            around(start.y, gdImageSY(page), area.top, area.height);
        } else {
            around(start.x, gdImageSX(page), area.left, area.width);
        }
    }
    area.lightness = lightnessWithin(page, area.left, area.top, area.width, area.height);
    beforeText_ = std::move(area);
}

void woxGDImplementor::endText() {
    if (!beforeText_ || !image_) return;
    const PageArea area = std::move(*beforeText_);
    beforeText_.reset();
    gdImageStruct* page = image_.get();
    const auto at = [&area](int x, int y) {
        return static_cast<size_t>(y) * static_cast<size_t>(area.width) + static_cast<size_t>(x);
    };
    const std::vector<uint8_t> now = lightnessWithin(page, area.left, area.top, area.width, area.height);
    std::vector<uint8_t> lit(now.size());
    bool drawn = false;
    for (size_t i = 0; i < now.size(); ++i) {
        lit[i] = now[i] >= area.lightness[i] + kLitByText;
        drawn = drawn || lit[i];
    }
    if (!drawn) return;
    const auto besideLit = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < area.width && ny < area.height && lit[at(nx, ny)]) return true;
            }
        }
        return false;
    };
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            // The blended edges of the glyphs are letter as well, which a dither would break into dots.
            if (lit[at(x, y)]) {
                gdImageSetPixel(page, area.left + x, area.top + y, area.white);
            } else if (now[at(x, y)] < kShade && besideLit(x, y)) {
                gdImageSetPixel(page, area.left + x, area.top + y, area.black);
            }
        }
    }
}

int woxGDImplementor::resolveTextColour(const woxTextObject& text) const {
    const auto value = static_cast<unsigned long>(text.getForeColor());
    const unsigned long rgb = text.getFGColorSpace() == woxColorSpace::CMYK
                                  ? woxColor::CMYK2RGB(value)
                                  : woxUtils::toRGB(*ini_, text.getFGColorSpace(), value);
    const int colour = pageColour(woxColorSpace::RGB, textInkOf(rgb));
    return ini_->getFontAntiAliasing() ? colour : -colour;
}

woxGDImplementor::TextStyle woxGDImplementor::styleOf(const woxTextObject& text, const woxAFPFont* font,
                                                      int resolution) const {
    return {resolveTextColour(text),
            pointSizeOf(text, font),
            angleOf(text),
            static_cast<int>(ini_->getTTFFontInterpreter()),
            resolution,
            text.mirrorsGlyphs(),
            stretchOf(text),
            text.slantOfGlyphs() * kPi / 180};
}

int woxGDImplementor::setFont(const char* fontFile) {
    currentFontFile_ = fontFile ? fontFile : "";
    return 1;
}

int woxGDImplementor::setFont(woxTextObject* text, woxAFPFont* font, tagCODEPAGE_USEDCHAR* record) {
    if (!text) return 0;
    if (!font) {
        setDefaultFontObject("Helvetica");
        return 1;
    }
    if (setExternalFont(text, font, record) == 1) return 1;
    currentFontFile_ = substituteFontFile(font);
    if (record && record->outputFontType == WOX_OP_FONT_TYPE::NotSet) {
        // Later texts of the record take the same file at once, and the font log names it.
        record->outputFontType = WOX_OP_FONT_TYPE::DefaultFont;
        record->outputFontFileName = currentFontFile_;
    }
    return currentFontFile_.empty() ? 0 : 1;
}

int woxGDImplementor::setOutlineFont(woxTextObject* text, woxAFPFont* font, tagCODEPAGE_USEDCHAR* record) {
    if (!text || !font || !record) return 0;
    currentFontFile_ = record->outputFontFileName;
    fillUsedFontInfo(text, font, WOX_MD_CSR_FLAG::AFPFont, WOX_OP_FONT_TYPE::Type1, record->outputFontName.c_str(),
                     record->outputFontFileName.c_str(), nullptr);
    return 1;
}

int woxGDImplementor::setExternalFont(woxTextObject* text, woxAFPFont* font, tagCODEPAGE_USEDCHAR* record) {
    if (!font || !pmvParentVisitor || !record) return 0;
    if (!record->outputFontFileName.empty()) {
        currentFontFile_ = record->outputFontFileName;
        return 1;
    }
    const woxFontRepresentation* representation = font->getIPFontRepresentation();
    if (!representation || representation->getType() != WOX_RT_AFP) return 0;
    std::string metricFile, dataFile;
    WOX_FONT_TYPE type = WOX_FT_NONE;
    if (woxVisitor::findExternalFontFile(*ini_, font, font->getAfpFontName(), font->isBold(), font->isItalic(),
                                         font->getAliasNamesList(), metricFile, dataFile, true, true, &type,
                                         false) == 1 &&
        !dataFile.empty()) {
        const bool type1 = type == WOX_FT_PFM || type == WOX_FT_PFB || type == WOX_FT_TYPE1;
        const WOX_OP_FONT_TYPE outputType = type1                     ? WOX_OP_FONT_TYPE::Type1
                                            : type == WOX_FT_TRUETYPE ? WOX_OP_FONT_TYPE::TrueType
                                                                      : WOX_OP_FONT_TYPE::NotSet;
        fillUsedFontInfo(text, font, WOX_MD_CSR_FLAG::Reference, outputType, representation->getNameWithStyle().c_str(),
                         dataFile.c_str(), nullptr);
        currentFontFile_ = dataFile;
        return 1;
    }
    if (font->getCodedFontName()) {
        logText(LogFlag::Font, "\n==>CF=%s CS=%s TF=%s Warning! External font file not found.",
                font->getCodedFontName(), font->getCharacterSetName(), font->getFontTypeFaceName());
    } else {
        logText(LogFlag::Font, "\n==>CS=%s TF=%s Warning! External font file not found.", font->getCharacterSetName(),
                font->getFontTypeFaceName());
    }
    return 0;
}

int woxGDImplementor::setDefaultFontObject(const char* name) {
    if (!name) return 0;
    woxGlobalRes& registry = theResources();
    if (!registry.getDefaultFont()) {
        // Kept by the registry, so that the font log can name what texts without a font of their own were drawn in.
        auto font = std::make_unique<woxAFPFont>(nullptr, nullptr);
        font->setAfpFontName(name);
        font->setFamilyName("SWISS");
        font->setHeight(100);
        const std::string file = substituteFontFile(nullptr);
        if (!file.empty()) {
            font->setPCFontName(file.c_str());
            font->setFontType(FONT_TYPE::TrueType);
        }
        registry.setDefaultFont(std::move(font));
    }
    currentFontFile_ = orEmpty(registry.getDefaultFont()->getPCFontName());
    return currentFontFile_.empty() ? 0 : 1;
}

float woxGDImplementor::writeText(woxTextObject* text, woxAFPFont* font, tagCODEPAGE_USEDCHAR* record,
                                  const char* codes, int count, int spaceCode, long* outColour, bool useFontEncoding) {
    if (!text || !font || !record || currentFontFile_.empty() || !image_) return -1;
    if (!codes || count <= 0) return 0;
    const TextStyle style = styleOf(*text, font, static_cast<int>(resolution_));
    const _woxFloatPoint start = mapPoint(coordinates_->getNativePos());
    double x = start.x, y = start.y;

    const Spacing spacing(*text, static_cast<double>(resolution_));
    const double metricScale = metricScaleOf(*font);
    const woxFontRepresentation* representation = font->getIPFontRepresentation();
    const auto* fontMetrics =
        representation ? dynamic_cast<const woxAFPFontMetrics*>(representation->getFontMetrics()) : nullptr;
    const double spaceCharacterIncrement = fontMetrics ? fontMetrics->getSpaceCharacterIncrement() : 0;
    const woxByteSpan input = text->getOrgBytes();

    const std::u32string characters =
        useFontEncoding ? std::u32string() : charactersToDraw(*text, {codes, static_cast<size_t>(count)});
    if (!useFontEncoding) warnOfMissingGlyphs(currentFontFile_, characters);
    double total = 0;
    for (int i = 0; i < count; ++i) {
        const auto code = static_cast<uint8_t>(i < static_cast<int>(input.size()) ? input[i] : codes[i]);
        const auto* metrics = dynamic_cast<const woxAFPCharMetrics*>(record->charMetrics[code]);
        double advance = metrics ? metrics->getWidth() * metricScale : 0;
        if (!metrics) {
            logText(LogFlag::Font, "\nText=>%s< Warning! Character metrics not found for code point: %d",
                    orEmpty(text->getText()), code);
        }
        if (i < static_cast<int>(input.size()) && static_cast<int8_t>(input[i]) == static_cast<int8_t>(spaceCode)) {
            if (spacing.space != 0) {
                advance = spacing.space;
            } else if (spaceCharacterIncrement != 0) {
                advance = spaceCharacterIncrement * metricScale;
            }
        } else {
            const char32_t drawnCode = useFontEncoding ? static_cast<unsigned char>(codes[i]) : characters[i];
            // The converted program sets a stand-in, or nothing, at a code whose glyph the character set lacks.
            if (useFontEncoding && (!metrics || lacksGlyph(code)))
                woxVisitor::warnOfMissingGlyph(font->getCharacterSetName(), code);
            const int drawn = drawCode(*text, style, drawnCode, useFontEncoding, x, y);
            if (advance == 0) advance = drawn;
        }
        // The intercharacter adjustment follows every character, spaces too.
        advance += spacing.character;
        total += advance;
        moveTextPosition(*text, x, y, advance);
    }
    reportColour(outColour, std::abs(style.colour));
    return static_cast<float>(total * coordinates_->getResolution() / static_cast<double>(resolution_));
}

// The converted font of a character set is written anew as its text grows, but the glyphs it has stay.
bool woxGDImplementor::lacksGlyph(uint8_t code) {
    LookedUpCodes& codes = lookedUpCodes_[currentFontFile_];
    if (!codes.lookedUp[code]) {
        codes.lookedUp[code] = true;
        codes.lacking[code] = wox_gdFaceHasCode(currentFontFile_.c_str(), code) == 0;
    }
    return codes.lacking[code];
}

double woxGDImplementor::metricScaleOf(const woxAFPFont& font) const {
    if (font.isRelativeMetricUnitBase()) return font.getHeight() * static_cast<double>(resolution_) / 720000;
    if (font.getFontResolution() < 1) {
        throwMessage(ErrorId::SetCharsetFontFailed, orEmpty(font.getCharacterSetName()), "Font Resolution is zero");
    }
    return static_cast<double>(resolution_) / font.getFontResolution();
}

int woxGDImplementor::drawCode(const woxTextObject& text, const TextStyle& style, char32_t code, bool useFontEncoding,
                               double x, double y) {
    int box[8] = {};
    Extra extra(style.resolution, kExtraFlags, style.mirrored, style.stretch, style.slant);
    const char* error = nullptr;
    if (useFontEncoding) {
        const auto byte = static_cast<unsigned char>(code);
        error = gdImageStringFTExDefEnc(image_.get(), box, style.colour, currentFontFile_.c_str(),
                                        saturatingCast<int>(x), saturatingCast<int>(y), style.size, style.angle, &byte,
                                        1, &extra.record, nullptr, style.hinting);
    } else {
        error = gdImageStringFTEx(image_.get(), box, style.colour, currentFontFile_.c_str(), saturatingCast<int>(x),
                                  saturatingCast<int>(y), style.size, style.angle, utf8Of({&code, 1}).c_str(),
                                  &extra.record, nullptr, 0, nullptr, 0, style.hinting);
    }
    if (error) {
        logText(LogFlag::Detail, "Warning! Error writing character \"%c\" of text \"%s\". Msg:%s",
                static_cast<char>(code), orEmpty(text.getText()), error);
    }
    return box[2] - box[0];
}

float woxGDImplementor::writeText(woxTextObject* text, woxAFPFont* font, int resolution, long* outColour) {
    if (!text || !font || currentFontFile_.empty()) return -1;
    // A font of an object container has no encoding of its own: its text is drawn by its characters.
    if (isNullOrEmpty(font->getEncoding()) && !font->isDataObject()) return -1;
    const bool identity = equalsIgnoringCase(orEmpty(font->getEncoding()), "identity-h") ||
                          equalsIgnoringCase(orEmpty(font->getEncoding()), "identity-v");
    if (identity && text->getUnicodeTextLen() == 0) return writeGIDText(text, font, resolution, outColour);
    return writeGIDUnicodeText(text, font, resolution, outColour);
}

namespace {

/// The big-endian 16-bit values of a text's bytes.
std::vector<uint16_t> wordsOf(woxByteSpan bytes) {
    std::vector<uint16_t> words;
    words.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        words.push_back(static_cast<uint16_t>(bytes[i] << 8 | bytes[i + 1]));
    return words;
}

bool hasEncodingTable(const woxAFPFont& font) {
    const auto* table = font.getEncodingTableResource(font.getEncoding());
    return table && table->getEncondingTableLength() > 0;
}

const FontHeader* widthExceptionsOf(const woxAFPFont& font) {
    const auto* resource = font.getFontResource();
    const FontHeader* header = resource ? resource->getHeader() : nullptr;
    return header && header->givesWidths() ? header : nullptr;
}

/// The development log's line for each glyph drawn by itself: which of the spacings placed it.
const char* glyphLogFormat(bool unicodeSpaces, double character, double space) {
    if (!unicodeSpaces) return "I2. %d=> XPos=%f YPos=%f, TextWidth=%.2f\n";
    if (character != 0 && space != 0) return "U1. %d=> XPos=%f YPos=%f, TextWidth=%.2f\n";
    if (character != 0) return "U2. %d=> XPos=%f YPos=%f, TextWidth=%.2f\n";
    if (space != 0) return "U3. %d=> XPos=%f YPos=%f, TextWidth=%.2f\n";
    return "U4. %d=> XPos=%f YPos=%f, TextWidth=%.2f\n";
}

}  // namespace

float woxGDImplementor::writeGIDText(woxTextObject* text, woxAFPFont* font, int resolution, long* outColour) {
    if (!text || !font || currentFontFile_.empty() || !image_) return -1;
    const woxByteSpan bytes = text->getOrgBytes();
    std::vector<uint16_t> glyphs;
    if (hasEncodingTable(*font)) {
        glyphs = wordsOf(font->getTextGIDFromCID(bytes));
    } else {
        glyphs = wordsOf(bytes);
    }
    if (ini_->isDevTest()) {
        std::string ids = "GID=>";
        for (const uint16_t glyph : glyphs) ids += formatText("%d ", glyph);
        theLog().log("%s\n", ids.c_str());
    }
    const std::vector<uint16_t> codes = wordsOf(bytes);
    return drawGlyphs(*text, *font, resolution,
                      {.glyphs = glyphs, .codes = codes, .unicode = {}, .byIds = true, .unicodeSpaces = false},
                      outColour);
}

float woxGDImplementor::writeGIDUnicodeText(woxTextObject* text, woxAFPFont* font, int resolution, long* outColour) {
    if (!text || !font || currentFontFile_.empty() || !image_) return -1;
    const woxByteSpan bytes = text->getOrgBytes();
    const bool identity = font->hasIdentityEncoding();
    std::vector<uint16_t> glyphs, codes;
    bool byIds = true;
    if (identity) {
        glyphs = hasEncodingTable(*font) ? wordsOf(font->getTextGIDFromCID(bytes)) : wordsOf(bytes);
        codes = wordsOf(bytes);
    } else if (hasEncodingTable(*font)) {
        glyphs = wordsOf(font->getTextGID(bytes));
        codes.assign(bytes.begin(), bytes.end());
    }
    std::vector<int> unicode(text->getUnicodeText().begin(), text->getUnicodeText().end());
    if (glyphs.empty()) {
        // Without a table from codes to glyphs, the font's own character map finds them by their characters.
        byIds = false;
        if (unicode.empty()) {
            if (std::u32string characters = woxTextEncoding::decodeUnicode(*text); !characters.empty()) {
                unicode.assign(characters.begin(), characters.end());
            } else {
                characters = charactersToDraw(*text, orEmpty(text->getText()));
                warnOfMissingGlyphs(currentFontFile_, characters);
                unicode.assign(characters.begin(), characters.end());
            }
        }
        glyphs.assign(unicode.begin(), unicode.end());
        if (codes.empty()) codes.assign(bytes.begin(), bytes.end());
    }
    return drawGlyphs(*text, *font, resolution,
                      {.glyphs = glyphs, .codes = codes, .unicode = unicode, .byIds = byIds, .unicodeSpaces = true},
                      outColour);
}

float woxGDImplementor::drawGlyphs(woxTextObject& text, woxAFPFont& font, int resolution, const GlyphRun& run,
                                   long* outColour) {
    const TextStyle style = styleOf(text, &font, resolution);
    const _woxFloatPoint start = mapPoint(coordinates_->getNativePos());
    const Spacing spacing(text, resolution);
    const double space = run.unicodeSpaces ? spacing.space : 0;
    const FontHeader* widths = widthExceptionsOf(font);
    double total = 0;
    if (spacing.character == 0 && space == 0 && !widths) {
        total = drawGlyphValues(run, style, run.glyphs, start.x, start.y);
        if (ini_->isDevTest() && logWants(LogFlag::Detail)) {
            logText(LogFlag::Detail,
                    run.unicodeSpaces ? "U5. %s=> XPos=%f YPos=%f, TextWidth=%.2f\n"
                                      : "I3. %s=> XPos=%f YPos=%f, TextWidth=%.2f\n",
                    orEmpty(text.getText()), static_cast<double>(start.x), static_cast<double>(start.y), total);
        }
    } else {
        total = drawEachGlyph(text, run, style, start, widths);
    }
    reportColour(outColour, std::abs(style.colour));
    return static_cast<float>(total * coordinates_->getResolution() / resolution);
}

double woxGDImplementor::drawEachGlyph(woxTextObject& text, const GlyphRun& run, const TextStyle& style,
                                       _woxFloatPoint start, const FontHeader* widths) {
    const double unitScale =
        style.resolution / static_cast<double>(text.getUnitsPerInch() > 0 ? text.getUnitsPerInch() : 240);
    const Spacing spacing(text, style.resolution);
    const double i = spacing.character, v = run.unicodeSpaces ? spacing.space : 0;
    const char* format = glyphLogFormat(run.unicodeSpaces, i, v);
    const bool logged = ini_->isDevTest() && logWants(LogFlag::Detail);
    double x = start.x, y = start.y, total = 0;
    for (size_t at = 0; at < run.glyphs.size(); ++at) {
        const int code = at < run.codes.size() ? run.codes[at] : 0;
        double advance = 0;
        if (v != 0 && at < run.unicode.size() && run.unicode[at] == ' ') {
            advance = v + i;
        } else {
            const std::optional<double> given = widths ? widths->advanceOf(code) : std::nullopt;
            const double drawn = drawGlyphValues(run, style, run.glyphs.subspan(at, 1), x, y, !given);
            advance = given ? *given * unitScale * style.size * style.stretch : drawn;
            advance += i;
        }
        if (logged) logText(LogFlag::Detail, format, code, x, y, advance);
        total += advance;
        moveTextPosition(text, x, y, advance);
    }
    return total;
}

double woxGDImplementor::drawGlyphValues(const GlyphRun& run, const TextStyle& style, std::span<const uint16_t> values,
                                         double x, double y, bool measured) {
    Extra extra(style.resolution, measured ? kExtraFlags : kBoxFlags, style.mirrored, style.stretch, style.slant);
    const char* file = currentFontFile_.c_str();
    const auto count = static_cast<int>(values.size());
    // The advance comes from the extra record; a box asked for would cost the glyphs' hinted measures.
    if (run.byIds) {
        gdImageStringFTIdentityEx(image_.get(), nullptr, style.colour, file, saturatingCast<int>(x),
                                  saturatingCast<int>(y), style.size, style.angle, values.data(), count, &extra.record,
                                  nullptr, style.hinting);
    } else {
        gdImageStringFTUnicodeEx(image_.get(), nullptr, style.colour, file, saturatingCast<int>(x),
                                 saturatingCast<int>(y), style.size, style.angle, values.data(), count, &extra.record,
                                 nullptr, style.hinting);
    }
    return extra.total();
}

namespace {

/// One pixel's step on the page, whose y runs down.
struct PixelStep {
    int x = 0, y = 0;
};

/// The step along an inline axis of a right angle, clockwise.
PixelStep inlineStepOf(int rotation) {
    switch (rotation) {
    case 90: return {0, 1};
    case 180: return {-1, 0};
    case 270: return {0, -1};
    default: return {1, 0};
    }
}

/// The cells of one row or column of a glyph that one pixel of the page draws from: [first, last).
struct CellSpan {
    int first = 0, last = 1;
};

/// For each of `pixels` pixels, the cells of a row of `cells` that it draws from. A glyph drawn smaller than its
/// bitmap gives each pixel the cells whose centres fall in it, so that a stroke one cell wide, the stem of an i or
/// an l, lands in a pixel however the cells and pixels line up; a glyph drawn larger gives each pixel the cell under
/// it. `reversed` counts the cells from the other end, as a mirrored glyph has them.
std::vector<CellSpan> cellSpans(int cells, int pixels, bool reversed) {
    std::vector<CellSpan> spans(static_cast<size_t>(std::max(pixels, 0)));
    if (cells <= 0 || pixels <= 0) return spans;
    const double pixelsPerCell = static_cast<double>(pixels) / cells, cellsPerPixel = 1 / pixelsPerCell;
    int cell = 0;
    for (int pixel = 0; pixel < pixels; ++pixel) {
        CellSpan& span = spans[static_cast<size_t>(pixel)];
        span.first = cell;
        while (cell < cells && std::min(pixels - 1, static_cast<int>((cell + 0.5) * pixelsPerCell)) <= pixel) ++cell;
        span.last = cell;
        if (span.first == span.last) {
            span.first = std::min(cells - 1, static_cast<int>(pixel * cellsPerPixel));
            span.last = span.first + 1;
        }
        if (reversed) span = {cells - span.last, cells - span.first};
    }
    return spans;
}

/// The set cells of a glyph's cell in a bilevel glyph image, read once.
class GlyphCell {
public:
    GlyphCell(gdImageStruct& image, int x, int y, int width, int height)
        : width_(std::max(width, 0)), set_(static_cast<size_t>(width_) * static_cast<size_t>(std::max(height, 0))) {
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const int index = gdImageGetPixel(&image, x + column, y + row);
                set_[static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(column)] =
                    image.trueColor ? gdTrueColorGetRed(index) < 128
                                    : image.red[index] < 128 && image.green[index] < 128;
            }
        }
    }

    bool anySet(CellSpan columns, CellSpan rows) const {
        for (int row = rows.first; row < rows.last; ++row) {
            const auto begin = set_.begin() + static_cast<ptrdiff_t>(row) * width_;
            if (std::any_of(begin + columns.first, begin + columns.last, [](unsigned char set) { return set != 0; }))
                return true;
        }
        return false;
    }

private:
    int width_;
    std::vector<unsigned char> set_;
};

}  // namespace

float woxGDImplementor::writeText(woxTextObject* text, woxAFPFont* font, long* outColour) {
    if (!text || !font || currentFontFile_.empty() || !image_) return -1;
    const _woxFloatPoint start = mapPoint(coordinates_->getNativePos());
    const int pageResolution = static_cast<int>(ini_->getPageResolution());
    const TextStyle style = styleOf(*text, font, pageResolution);
    const auto draw = [&](std::u32string_view characters, double x, double y, int* box) {
        Extra extra(pageResolution, kExtraFlags, style.mirrored, style.stretch, style.slant);
        gdImageStringFTEx(image_.get(), box, style.colour, currentFontFile_.c_str(), saturatingCast<int>(x),
                          saturatingCast<int>(y), style.size, style.angle, utf8Of(characters).c_str(), &extra.record,
                          nullptr, 0, nullptr, 0, style.hinting);
        return extra.total();
    };

    const std::u32string characters = charactersToDraw(*text, orEmpty(text->getText()));
    warnOfMissingGlyphs(currentFontFile_, characters);
    const Spacing spacing(*text, pageResolution);
    double width = 0;
    // FreeType places the characters itself where the controls add nothing to them.
    if (spacing.character == 0 && (spacing.space == 0 || characters.find(U' ') == std::u32string::npos)) {
        int box[8] = {};
        draw(characters, start.x, start.y, box);
        width = box[2] - box[0];
    } else {
        // The spacing of the controls places each character, as in the other outputs.
        double x = start.x, y = start.y;
        for (const char32_t character : characters) {
            double advance = spacing.space;
            if (character != U' ' || spacing.space == 0) {
                int box[8] = {};
                advance = draw({&character, 1}, x, y, box);
            }
            advance += spacing.character;
            width += advance;
            moveTextPosition(*text, x, y, advance);
        }
    }
    reportColour(outColour, std::abs(style.colour));
    return static_cast<float>(width * coordinates_->getResolution() / std::max(1, pageResolution));
}

int woxGDImplementor::writeTextUsingRasterFont(woxTextObject* text, long colour, float x, float y, float width,
                                               float height, int glyphX, int glyphY, int glyphWidth, int glyphHeight,
                                               bool mirrored, bool backwards, const GlyphLean& lean,
                                               woxFontRepresentation* representation, long* outColour) {
    if (!text || !representation || !image_) return -1;
    auto* handle = dynamic_cast<woxGDImageHandle*>(representation->getImageHandle());
    if (!handle || !handle->getHandle()) return -1;
    gdImageStruct* glyphs = handle->getHandle();
    const int dx = static_cast<int>(woxUtils::round(x * scale_)), dy = static_cast<int>(woxUtils::round(y * scale_));
    const int dw = static_cast<int>(woxUtils::round(width * scale_));
    const int dh = static_cast<int>(woxUtils::round(height * scale_));
    const int foreground = pageColour(woxColorSpace::RGB, textInkOf(static_cast<unsigned long>(colour)));

    const auto rotation = static_cast<int>(text->getIAxisRot()) % 360;
    woxGDImagePtr turnedCell;
    gdImageStruct* source = glyphs;
    int sx = glyphX, sy = glyphY, sw = glyphWidth, sh = glyphHeight;
    if (rotation != 0) {
        turnedCell =
            rotateImage(glyphs, glyphX, glyphY, glyphWidth, glyphHeight, static_cast<unsigned short>(360 - rotation));
        if (!turnedCell) return -1;
        source = turnedCell.get();
        sx = sy = 0;
        sw = gdImageSX(source);
        sh = gdImageSY(source);
    }
    // The glyph's own up runs down the page for upright and upside-down text and across it for turned text: a mirror
    // reverses the cell along it.
    const bool upright = rotation % 180 == 0;
    const bool reverseRows = mirrored && upright, reverseColumns = (mirrored && !upright) != (backwards && upright);
    const GlyphCell cell(*source, sx, sy, sw, sh);
    const std::vector<CellSpan> columns = cellSpans(sw, dw, reverseColumns), rows = cellSpans(sh, dh, reverseRows);
    // A slanted glyph moves each row of pixels along its baseline, and nearer to it, as its up leans: the unit steps
    // of the inline axis and of the glyph's up on the page, whose y runs down.
    const PixelStep along = inlineStepOf(rotation);
    const PixelStep up = mirrored ? PixelStep{-along.y, along.x} : PixelStep{along.y, -along.x};
    const double baselineX = lean.baseline.x * scale_, baselineY = lean.baseline.y * scale_;
    const double forward = std::sin(lean.slant), lower = std::cos(lean.slant) - 1;
    // The glyph image is bilevel: set pixels take the text colour, the others leave the page as it is.
    for (int row = 0; row < dh; ++row) {
        for (int column = 0; column < dw; ++column) {
            if (!cell.anySet(columns[static_cast<size_t>(column)], rows[static_cast<size_t>(row)])) continue;
            int px = dx + column, py = dy + row;
            if (lean.slant != 0) {
                const double height = (px + 0.5 - baselineX) * up.x + (py + 0.5 - baselineY) * up.y;
                const auto onward = static_cast<int>(std::lround(forward * height));
                const auto nearer = static_cast<int>(std::lround(lower * height));
                px += onward * along.x + nearer * up.x, py += onward * along.y + nearer * up.y;
            }
            if (px >= 0 && py >= 0 && px < gdImageSX(image_.get()) && py < gdImageSY(image_.get())) {
                gdImageSetPixel(image_.get(), px, py, foreground);
            }
        }
    }
    if (rotation == 0) reportColour(outColour, foreground);
    return 1;
}

const char* woxGDImplementor::writeFTBitmap(float x, float y, woxColorSpace space, unsigned long colour,
                                            const FT_Bitmap* bitmap) {
    if (!image_) return nullptr;
    const unsigned long rgb = space == woxColorSpace::CMYK ? woxColor::CMYK2RGB(colour) : colour;
    const int resolved = pageColour(woxColorSpace::RGB, textInkOf(rgb));
    const _woxFloatPoint at = mapPoint({x, y});
    return wox_gdft_draw_FTBitmap(image_.get(), resolved, saturatingCast<int>(at.x), saturatingCast<int>(at.y), bitmap);
}

namespace {

/// A text to measure, as `getTextBoundingBox` was given it.
struct MeasuredText {
    woxAFPFont* font;
    const char* text;
    const unsigned int* codes;
    int count;
    double angle;
    const char* fontFile;
    float size;
    const char* encoding;
    const woxGDImplementor::TextMeasuring& measuring;

    bool cidKeyed() const { return font && isCIDKeyed(font->getFontType()); }
    unsigned int codeAt(int i) const {
        return cidKeyed() && codes ? codes[i]
                                   : static_cast<unsigned int>(static_cast<unsigned char>(text ? text[i] : 0));
    }
    const char* fontName() const {
        return font && font->getFontTypeFaceName() ? font->getFontTypeFaceName() : "(null)";
    }
};

/// The glyphs of the codes, by the font's table.
const char* measureByTable(const MeasuredText& measured, const EncodingTableResource& table, int* pixels) {
    std::vector<uint16_t> glyphs;
    glyphs.reserve(static_cast<size_t>(measured.count));
    for (int i = 0; i < measured.count; ++i) {
        const unsigned int code = measured.codeAt(i);
        const auto* entry =
            code < static_cast<unsigned int>(table.getEncondingTableLength()) ? table.getEntry(code) : nullptr;
        if (!entry) {
            logText(LogFlag::Font,
                    "\n==>Font=%s Warning! Encoding Table Array does not have Glyph Index for Character:%d(%c)",
                    measured.fontName(), static_cast<int>(code), static_cast<char>(code));
        }
        glyphs.push_back(entry ? entry->glyphIndex : 0);
    }
    Extra extra(measured.measuring.resolution, kBoxFlags);
    return gdImageStringFTIdentityEx(nullptr, pixels, 0, measured.fontFile, 0, 0, measured.size, measured.angle,
                                     glyphs.data(), measured.count, &extra.record, nullptr, 0);
}

/// The codes as glyph ids of an identity encoding, or else as Unicode values.
const char* measureByValues(const MeasuredText& measured, bool identity, int* pixels) {
    std::vector<uint16_t> values;
    for (int i = 0; i < measured.count; ++i) values.push_back(static_cast<uint16_t>(measured.codeAt(i)));
    if (!identity && measured.measuring.devTest && logWants(LogFlag::All)) {
        logText(LogFlag::All,
                "\n\t%%Warning! CID to GID Mapping table not found for CID Font. Name:%s, Text=%s Encoding=%s.Trying "
                "to find bounding box using unicode encoding.",
                measured.fontName(), orEmpty(measured.text), measured.encoding);
    }
    Extra extra(measured.measuring.resolution, kBoxFlags);
    return identity
               ? gdImageStringFTIdentityEx(nullptr, pixels, 0, measured.fontFile, 0, 0, measured.size, measured.angle,
                                           values.data(), measured.count, &extra.record, nullptr, 0)
               : gdImageStringFTUnicodeEx(nullptr, pixels, 0, measured.fontFile, 0, 0, measured.size, measured.angle,
                                          values.data(), measured.count, &extra.record, nullptr, 0);
}

/// The text's characters, taken as Latin-1.
const char* measureCharacters(const MeasuredText& measured, int* pixels) {
    if (measured.measuring.devTest && logWants(LogFlag::Detail)) {
        logText(LogFlag::Detail, "\n\t%%Warning! Encoding table not found Text=%s Encoding=%s", measured.text,
                measured.encoding);
    }
    const woxNullableText utf8 = woxUtils::asciiToUTF8(measured.text, measured.count);
    Extra extra(measured.measuring.resolution, kBoxFlags);
    return gdImageStringFTEx(nullptr, pixels, 0, measured.fontFile, 0, 0, measured.size, measured.angle,
                             orEmpty(utf8.get()), &extra.record, nullptr, 0, nullptr, 0, 0);
}

/// What the measuring reported: null on success. None when the text gives nothing to measure.
std::optional<const char*> measureText(const MeasuredText& measured, int* pixels) {
    const bool identity =
        equalsIgnoringCase(measured.encoding, "identity-h") || equalsIgnoringCase(measured.encoding, "identity-v");
    const auto* table = measured.font ? measured.font->getEncodingTableResource(measured.encoding) : nullptr;
    if (table && table->getEncondingTableLength() > 0 && (measured.codes || measured.text)) {
        return measureByTable(measured, *table, pixels);
    }
    if (identity || (measured.cidKeyed() && measured.codes)) return measureByValues(measured, identity, pixels);
    if (measured.text) return measureCharacters(measured, pixels);
    return std::nullopt;
}

}  // namespace

int woxGDImplementor::getTextBoundingBox(woxAFPFont* font, const char* text, const unsigned int* codes, int count,
                                         double angle, const char* fontFile, float size, float* box,
                                         const char* encoding, bool /*customEncoding*/,
                                         const TextMeasuring& measuring) {
    if (isNullOrEmpty(fontFile) || !encoding || count <= 0 || size <= 0 || !box || measuring.resolution <= 0) {
        return -1;
    }
    const double scale = measuring.unitsPerInch / static_cast<double>(measuring.resolution);
    int pixels[8] = {};
    const std::optional<const char*> error =
        measureText({font, text, codes, count, angle, fontFile, size, encoding, measuring}, pixels);
    if (!error) return -1;
    if (*error) {
        logText(LogFlag::Detail,
                "Warning! Text bounding box could not be found. Text:>%s<. Fontname:%s, FontFilename:%s. Error Msg:%s",
                orEmpty(text), font ? orEmpty(font->getFontTypeFaceName()) : "", fontFile, *error);
        return -1;
    }
    for (int i = 0; i < 8; ++i) box[i] = static_cast<float>(pixels[i] * scale);
    if (measuring.devTest && logWants(LogFlag::Detail)) {
        logText(LogFlag::Detail,
                "\n\tGD BBox=> Text=%s, Ret=%s XPos:%d, YPos:%d H:%0.2f \n\tLL=%0.2f,%0.2f LR=%0.2f,%0.2f "
                "UR=%0.2f,%0.2f UL=%0.2f,%0.2f",
                orEmpty(text), "", 0, 0, static_cast<double>(size), box[0], box[1], box[2], box[3], box[4], box[5],
                box[6], box[7]);
    }
    return 1;
}
