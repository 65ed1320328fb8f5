#include "deplibs/wox/libfont/Builder/woxType3FontBuilder.h"

#include <cstdio>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxConsole.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPFontRepresentation.h"

namespace {

constexpr const char* kSpaceGCGID = "SP010000";
constexpr float kGlyphUnitsPerInchAtOnePoint = 72000;

[[noreturn]] void fail(const char* characterSet, const std::string& reason) {
    throwMessage(ErrorId::SetCharsetFontFailed, characterSet, reason);
}

/// A width as the 16 bits of the width array hold it.
int rounded(double value) {
    return saturatingCast<int16_t>(woxUtils::round(value));
}

woxBytes toBytes(const std::string& text) {
    return woxBytes(text.begin(), text.end());
}

/// The input as an AFP font; fails on anything else.
const woxAFPFontRepresentation& afpFontOf(woxRepresentation* input) {
    if (!input) throwMessage(ErrorId::NullFontRepresentation);
    const auto* afp = dynamic_cast<const woxAFPFontRepresentation*>(input);
    if (!afp || input->getType() != WOX_RT_AFP) {
        const auto* named = dynamic_cast<const woxFontRepresentation*>(input);
        fail(named && named->getName() ? named->getName() : "(null)", "Invalid input font representation");
    }
    return *afp;
}

/// The font's metrics, once it is known to have used characters from a first to a last.
const woxAFPFontMetrics& checkedMetrics(const woxAFPFontRepresentation& font, const char* characterSet) {
    if (font.getUsedCharIdArray().empty()) fail(characterSet, "GCGID array is empty");
    if (font.getUsedCharCount() < 1) fail(characterSet, "GCGID array count is zero or negative");
    const woxAFPFontMetrics* metrics = font.getAFPFontMetrics();
    if (!metrics) fail(characterSet, "Font metrics is null");
    const int first = font.getFirstUsedChar();
    const int last = font.getLastUsedChar();
    if (last < first) {
        fail(characterSet, formatText("Code point of last character (%d) is less than the code point of first "
                                      "character (%d)",
                                      last, first));
    }
    return *metrics;
}

}  // namespace

struct woxType3FontBuilder::FontValues {
    const woxAFPFontRepresentation& font;
    const woxAFPFontMetrics& metrics;
    const char* characterSet;
    float pointSize;
    bool relative;
};

std::string woxType3FontBuilder::toPDFName(std::string_view name) {
    constexpr std::string_view kDelimiters = "#()<>[]{}/%";
    std::string out;
    for (const char c : name) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte < '!' || byte > '~' || kDelimiters.find(c) != kDelimiters.npos) {
            out += formatText("#%02X", byte);
        } else {
            out += c;
        }
    }
    return out;
}

std::unique_ptr<woxRepresentation> woxType3FontBuilder::build(woxRepresentation* input) {
    const woxAFPFontRepresentation& font = afpFontOf(input);
    const char* characterSet = characterSetNameOf(font);
    const woxAFPFontMetrics& metrics = checkedMetrics(font, characterSet);
    const int first = font.getFirstUsedChar();
    const int last = font.getLastUsedChar();
    const FontValues values{font, metrics, characterSet, static_cast<float>(font.getHeight()) / 10,
                            font.isRelativeMetricUnitBase()};
    setScales(values);

    woxType3FontRepresentation::CharInfoArray procedures;
    std::vector<int16_t> widths(static_cast<size_t>(last - first + 1));
    encodeStream_.clear();
    for (int code = first; code <= last; ++code) {
        std::string name;
        const woxAFPCharMetrics* character = metricsFor(values, code, name);
        if (!character) continue;

        int width = 0;
        if (code == font.getSpaceCharCodePoint()) {
            width = rounded(metrics.getSpaceCharacterIncrement() * horizontalScale_);
            if (width == 0) width = rounded(character->getWidth() * horizontalScale_);
            procedures.push_back(getSpaceCharInfo(width));
            buildEncodeStream(code, kSpaceGlyphName);
        } else {
            width = rounded(characterIncrement(values, *character, name) * horizontalScale_);
            procedures.push_back(getCharInfo(values, *character, width));
            buildEncodeStream(code, orEmpty(character->getId()));
        }
        previousCode_ = code;
        widths[static_cast<size_t>(code - first)] = static_cast<int16_t>(width);
    }

    auto result = std::make_unique<woxType3FontRepresentation>();
    result->setName(font.getName());
    result->setFirstUsedChar(first);
    result->setLastUsedChar(last);
    result->setUsedCharCount(static_cast<int>(procedures.size()));
    result->setCharInfoArr(std::move(procedures));
    result->setUsedCharWidthArray(std::move(widths));
    result->setEncodeStream(std::move(encodeStream_));
    return result;
}

void woxType3FontBuilder::setScales(const FontValues& values) {
    const woxAFPFontRepresentation& font = values.font;
    int resolution = font.getShapeResolution();
    if (resolution == 0 && !values.relative) resolution = font.getMetricResolution();
    if (resolution <= 0) fail(values.characterSet, formatText("Invalid resolution (%d)", resolution));
    // Without a size every length of the font would be infinite or turned around.
    if (values.pointSize <= 0) fail(values.characterSet, formatText("Invalid font height (%d)", font.getHeight()));
    const float scale = kGlyphUnitsPerInchAtOnePoint / (static_cast<float>(resolution) * values.pointSize);
    horizontalScale_ = values.relative ? 1.0f : scale;
    verticalScale_ = values.relative ? scale : 1.0f;
}

unsigned woxType3FontBuilder::characterIncrement(const FontValues& values, const woxAFPCharMetrics& character,
                                                 const std::string& name) const {
    const woxAFPFontMetrics& metrics = values.metrics;
    if (metrics.isUniformCharIncrement()) return metrics.getCharacterIncrement();
    const unsigned increment = character.getWidth();
    if (metrics.getCharacterIncrement() >= increment) return increment;
    if (logWants(LogFlag::Detail)) {
        getLogStream()->log(
            "\n==>CS=%s, Font Index(FNI) Character Increment is greater than Maximum "
            "Character Increment given in Font Orientation(FNO). Using FNO value. "
            "GCGID=%s, FNIValue=%df, FNOValue=%d",
            values.characterSet, name.c_str(), increment, metrics.getCharacterIncrement());
    }
    return metrics.getCharacterIncrement();
}

const woxAFPCharMetrics* woxType3FontBuilder::metricsFor(const FontValues& values, int code, std::string& name) const {
    const auto ids = values.font.getUsedCharIdArray();
    if (code < 0 || static_cast<size_t>(code) >= ids.size() || !ids[static_cast<size_t>(code)]) return nullptr;
    const auto lookUp = [&](const char* id) {
        return dynamic_cast<const woxAFPCharMetrics*>(id ? values.metrics.getCharMetrics(id) : nullptr);
    };
    name = ids[static_cast<size_t>(code)].view();
    if (code == values.font.getSpaceCharCodePoint()) {
        if (const woxAFPCharMetrics* space = lookUp(kSpaceGCGID)) {
            name = kSpaceGCGID;
            return space;
        }
    }
    if (const woxAFPCharMetrics* found = lookUp(name.c_str())) return found;

    if (logWants(LogFlag::Detail)) {
        getLogStream()->logInfo("Warning! CS=%s, Metrics not found for character (GCGID=%s)", values.characterSet,
                                name.c_str());
    }
    const auto standIn = [&](const char* id, const char* note) -> const woxAFPCharMetrics* {
        if (!id || equalsIgnoringCase(id, name)) return nullptr;
        const woxAFPCharMetrics* found = lookUp(id);
        if (found && logWants(LogFlag::Detail)) getLogStream()->logInfo(note, id);
        return found;
    };
    if (const auto* space = standIn(values.font.getSpaceCharGCGID(), "Using space character (GCGID=%s) metrics")) {
        return space;
    }
    if (const auto* fallback = standIn(values.font.getDefCharGCGID(), "Using default character (GCGID=%s) metrics")) {
        return fallback;
    }
    fail(values.characterSet,
         formatText("Type3 generation: CS=%s, Metrics not found for character (GCCID=%s). Also for space (GCGID=%s) "
                    "and default (GCGID=%s) characters",
                    values.characterSet, name.c_str(), values.font.getSpaceCharGCGID(), values.font.getDefCharGCGID()));
}

uint64_t woxType3FontBuilder::checkedPatternLength(const FontValues& values, const woxFontGlyph& glyph,
                                                   const char* id) const {
    const uint64_t needed = glyph.getBytesPerRow() * static_cast<uint64_t>(glyph.getHeight());
    if (static_cast<uint64_t>(glyph.getDataLen()) >= needed) return needed;

    const char* format =
        "==>CS=%s, Warning! Pattern data length (%d) for GCCID %s is less than expected data "
        "length (%d)";
    const std::string text = formatText(format, values.characterSet, glyph.getDataLen(), id, static_cast<int>(needed));
    if (tracing()) getLogStream()->log("\n%s", text.c_str());
    if (!isQuiet()) std::fprintf(pSTDERR, "%s\n", text.c_str());
    fail(values.characterSet, formatText("Type3 font creation failed. Pattern data length (%d) for GCCID %s is less "
                                         "than expected data length (%d)",
                                         glyph.getDataLen(), id, static_cast<int>(needed)));
}

float woxType3FontBuilder::minimumASpace(const FontValues& values, const char* id, float aSpace) const {
    const woxAFPFontMetrics& metrics = values.metrics;
    const int fontASpace = metrics.getASpace();
    if (metrics.isUniformASpace()) return static_cast<float>(fontASpace);
    if (aSpace >= 0) return aSpace;

    const bool kerned = metrics.isKerned();
    const bool replace = (!kerned && fontASpace < 0 && aSpace < fontASpace) ||
                         (kerned && fontASpace < 1 && aSpace < fontASpace) ||
                         (kerned && fontASpace >= 1 && fontASpace < -aSpace);
    if (!replace) return aSpace;
    if (tracing()) {
        getLogStream()->log(
            "\n==>CS=%s, Font Index(FNI) ASpace is less than Minimum ASpace given in Font "
            "Orientation (FNO). Using FNO value. GCGID=%s, FNIValue=%0.2f, FNOValue=%d",
            values.characterSet, id, aSpace, fontASpace);
    }
    return static_cast<float>(fontASpace);
}

float woxType3FontBuilder::nonZeroBSpace(const FontValues& values, const char* id, float bSpace, float cSpace) const {
    if (bSpace != 0) return bSpace;
    if (tracing()) {
        getLogStream()->log(
            "\n==>CS=%s, Warning! Type3 Font conversion: BSpace is zero for GCCID %s. Using CSpace "
            "value",
            values.characterSet, id);
    }
    if (cSpace != 0) return cSpace;
    if (tracing()) {
        getLogStream()->log(
            "\n==>CS=%s, Warning! Type3 Font conversion: BSpace is zero for GCCID %s. Using a "
            "value of 1",
            values.characterSet, id);
    }
    return 1;
}

std::unique_ptr<_woxFontCharInfo> woxType3FontBuilder::getCharInfo(const FontValues& values,
                                                                   const woxAFPCharMetrics& character,
                                                                   int width) const {
    const char* id = orEmpty(character.getId());
    const woxFontGlyph* glyph = character.getFontGlyph();
    if (!glyph)
        fail(values.characterSet,
             formatText("Type3 font creation failed. Character glyph is missing for GCGID (%s)", id));

    const int w = glyph->getWidth();
    const int h = glyph->getHeight();
    const uint64_t needed = checkedPatternLength(values, *glyph, id);

    const woxAFPFontMetrics& metrics = values.metrics;
    const float imageHeight = values.relative ? static_cast<float>(h) * verticalScale_ : static_cast<float>(h);
    float aSpace = character.getASpace();
    const float cSpace = character.getCSpace();
    float baseline = character.getBaselineOffset();
    float ascender = character.getAscender();
    float descender = character.getDescender();
    // A glyph that hangs from the baseline, such as an underscore, has no ascender and must keep none. One pel of
    // the image is `verticalScale_` units high.
    const bool hangs = descender > 0 && descender >= imageHeight - verticalScale_;
    if (ascender == 0 && !hangs) ascender = metrics.getMaxAscender();
    if (descender == 0) descender = metrics.getMaxDescender();

    const float factor =
        values.relative ? kGlyphUnitsPerInchAtOnePoint / (values.font.getShapeResolution() * values.pointSize) : 1.0f;
    float bSpace = static_cast<float>(w) * factor;

    aSpace = minimumASpace(values, id, aSpace);
    bSpace = nonZeroBSpace(values, id, bSpace, cSpace);

    float height = imageHeight;
    float ty = 0;
    if (!values.relative && descender == 0) {
        ty = ascender >= 0 ? ascender - height : ascender;
    } else if (ascender >= 0) {
        ty = ascender - height;
        descender = height - ascender;
    } else if (descender >= 0) {
        ty = -descender;
    } else {
        ty = -ascender;
    }
    if (height == 0) height = 1;

    for (float* value : {&aSpace, &bSpace, &baseline, &ascender, &descender, &height, &ty}) *value *= horizontalScale_;

    std::string text = formatText("%d 0 %f %f %f %f d1\nq\n%f 0 0 %f %f %f cm\n", width, aSpace, -descender,
                                  aSpace + bSpace, ascender, bSpace, height, aSpace, ty);
    text += formatText("BI\n/BPC 1\n/IM true\n/D [1 0]\n/W %d\n/H %d\nID ", w, h);
    text.append(asText(glyph->getData().first(needed)));
    text += "EI\nQ";
    return std::make_unique<_woxFontCharInfo>(_woxFontCharInfo{toPDFName(id), toBytes(text)});
}

std::unique_ptr<_woxFontCharInfo> woxType3FontBuilder::getSpaceCharInfo(int width) const {
    if (width < 0) {
        fail("(null)",
             formatText("Type3 font creation failed. Space character increment is less then zero (%d)", width));
    }
    std::string text = formatText("%d 0 1 1 1 1 d1\nq\n1 0 0 1 0 0 cm\n", width);
    text += "BI\n/BPC 1\n/IM true\n/D [1 0]\n/W 1\n/H 1\nID ";
    text += '\0';
    text += "EI\nQ";
    return std::make_unique<_woxFontCharInfo>(_woxFontCharInfo{kSpaceGlyphName, toBytes(text)});
}

void woxType3FontBuilder::buildEncodeStream(int code, const char* glyphName) {
    if (previousCode_ == -1 || code != previousCode_ + 1) encodeStream_ += formatText(" %d", code);
    encodeStream_ += " /" + toPDFName(glyphName);
}
