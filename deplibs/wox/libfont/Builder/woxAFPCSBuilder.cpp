#include "deplibs/wox/libfont/Builder/woxAFPCSBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libafp/Fonts/ResCharacterSet.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPOutputRepresentations.h"
#include "deplibs/wox/libfont/DataStructures/woxFontUtils.h"
#include "deplibs/wox/libfont/DataStructures/woxType3FontRepresentation.h"

namespace {

using wox::afp::FontControl;
using wox::afp::FontDescriptor;
using wox::afp::ResCharacterSet;

constexpr const char* kTarget = "AFP Characterset";
// FOCA font use flag: every character has the same box.
constexpr uint8_t kUniformCharacterBox = 0x02;

const char* fontNameOf(const woxType3FontRepresentation& font) {
    return font.getName() ? font.getName() : "(null)";
}

[[noreturn]] void failConversion(const woxType3FontRepresentation& font, const std::string& reason) {
    throwMessage(ErrorId::FontConversionFailed, woxFontUtils::getFontRepTypeAsString(WOX_RT_TYPE3), kTarget,
                 fontNameOf(font), reason);
}

/// A whole number kept within the range of the field; NaN gives its smallest value.
template <typename Field>
Field inRange(double whole) {
    if (!(whole >= std::numeric_limits<Field>::min())) return std::numeric_limits<Field>::min();
    if (whole > std::numeric_limits<Field>::max()) return std::numeric_limits<Field>::max();
    return static_cast<Field>(whole);
}

/// Rounded as the foundation rounds.
template <typename Field>
Field rounded(double value) {
    return inRange<Field>(woxUtils::round(value));
}

template <typename Field>
Field clamped(long long value) {
    return static_cast<Field>(
        std::clamp<long long>(value, std::numeric_limits<Field>::min(), std::numeric_limits<Field>::max()));
}

/// The pattern as the character's box needs it: rows of whole bytes, a short one filled up with blank rows.
woxBytes patternOf(const woxFontGlyph& glyph) {
    const woxByteSpan data = glyph.getData();
    woxBytes pattern(glyph.getBytesPerRow() * glyph.getHeight());
    std::copy_n(data.begin(), std::min(data.size(), pattern.size()), pattern.begin());
    return pattern;
}

/// The name under which a character goes into the index: its alias id, else its id.
const char* indexNameOf(const woxCharMetrics& character) {
    return character.getAliasId() ? character.getAliasId() : character.getId();
}

/// The character's entry of the index, its values rounded to the fields.
wox::afp::_CharacterDetails detailsOf(const woxType3CharMetrics& character, const char* name) {
    wox::afp::_CharacterDetails details;
    details.gcgid = name;
    details.ascender = rounded<int16_t>(character.getAscender());
    details.descender = rounded<int16_t>(character.getDescender());
    const int16_t ascender = details.ascender, descender = details.descender;
    details.baselineOffset = ascender > 0    ? ascender
                             : ascender == 0 ? clamped<int16_t>(-descender)
                                             : std::max<int16_t>(ascender, clamped<int16_t>(-descender));
    details.aSpace = rounded<int16_t>(character.getASpace());
    details.bSpace = rounded<uint16_t>(character.getBSpace());
    details.cSpace = rounded<int16_t>(character.getCSpace());
    details.increment = rounded<uint16_t>(character.getWidth());
    return details;
}

/// The characters in the order of the index, which `compare` gives; equal ones keep their order.
std::vector<const woxCharMetrics*> inIndexOrder(const woxType3FontMetrics& metrics) {
    std::vector<const woxCharMetrics*> characters;
    characters.reserve(metrics.getCharMetricsArr().size());
    for (const auto& character : metrics.getCharMetricsArr()) characters.push_back(character.get());
    std::ranges::stable_sort(characters,
                             [](const auto* a, const auto* b) { return woxAFPCSBuilder::compare(a, b) < 0; });
    return characters;
}

/// The largest character box of the index, and whether every box has the size of the first.
struct GlyphBoxes {
    struct Box {
        uint16_t width = 0, height = 0;
    } largest, first;
    bool uniform = true;

    void add(uint16_t width, uint16_t height) {
        largest.width = std::max(largest.width, width);
        largest.height = std::max(largest.height, height);
        if (first.width == 0 && first.height == 0) {
            first = {width, height};
        } else if (width != first.width || height != first.height) {
            uniform = false;
        }
    }
};

}  // namespace

int woxAFPCSBuilder::compare(const woxCharMetrics* a, const woxCharMetrics* b) {
    if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
    if (a->getAliasId() && b->getAliasId()) return std::strcmp(a->getAliasId(), b->getAliasId());
    return std::strcmp(orEmpty(a->getId()), orEmpty(b->getId()));
}

std::unique_ptr<woxRepresentation> woxAFPCSBuilder::build(woxRepresentation* input) {
    if (!input) return nullptr;
    const auto* font = dynamic_cast<const woxType3FontRepresentation*>(input);
    if (!font || input->getType() != WOX_RT_TYPE3)
        throwMessage(ErrorId::FontConversionNotSupported, woxFontUtils::getFontRepTypeAsString(input->getType()),
                     kTarget);
    initialize();
    const auto* metrics = dynamic_cast<const woxType3FontMetrics*>(font->getFontMetrics());
    if (!metrics) failConversion(*font, "Font metrics is null");
    if (font->getLastUsedChar() < font->getFirstUsedChar()) {
        failConversion(*font, formatText("Code point of last character (%d) is less than the code point of first "
                                         "character (%d)",
                                         font->getLastUsedChar(), font->getFirstUsedChar()));
    }

    const char* name = font->getUniqueId() ? font->getUniqueId() : "(null)";
    const wox::Ref<ResCharacterSet> characterSet = wox::make<ResCharacterSet>(name, ResCharacterSet::FontType::Raster);
    characterSet->initialize();
    if (tracing()) getLogStream()->log("\nAFP Characterset Resource: %s", name);
    addFontDescriptor(font, metrics, characterSet);
    addFontControl(font, metrics, characterSet);
    addFontIndex(font, metrics, characterSet);
    addFontOrientation(font, metrics, characterSet);
    addFontPosition(font, metrics, characterSet);

    auto result = std::make_unique<woxAFPCSRepresentation>();
    result->setResCharacterSet(characterSet);
    return result;
}

void woxAFPCSBuilder::addFontDescriptor(const woxType3FontRepresentation* font, const woxType3FontMetrics* metrics,
                                        ResCharacterSet* characterSet) const {
    if (!font || !metrics || !characterSet) return;
    const auto height = clamped<uint16_t>(font->getHeight());
    uint16_t width = rounded<uint16_t>(font->getHeight() * 20.0 / 30.0);
    if (font->isUniformCharIncrement()) {
        // The first character there is: a font whose first code has no procedure has an empty first slot.
        const auto& characters = metrics->getCharMetricsArr();
        const auto first = std::ranges::find_if(characters, [](const auto& character) { return character != nullptr; });
        if (first != characters.end())
            width = rounded<uint16_t>(static_cast<const woxType3CharMetrics&>(**first).getWidth());
    }
    FontDescriptor::Design design;
    design.weight = FontDescriptor::WeightClass::Medium;
    design.width = FontDescriptor::WidthClass::Medium;
    design.vertical = {height, height, height};
    design.horizontal = {width, width, width};
    characterSet->addFontDescriptor(orEmpty(font->getFontTypeFaceName()), design, nullptr, nullptr);
    if (tracing()) getLogStream()->log("\nFontDescriptor=> Height:%d points, Width:%d points", height, width);
}

void woxAFPCSBuilder::addFontControl(const woxType3FontRepresentation* font, const woxType3FontMetrics* metrics,
                                     ResCharacterSet* characterSet) const {
    if (!font || !metrics || !characterSet) return;
    const int resolution = font->getFontResolution();
    FontControl::Details details;
    details.useFlags = 0;
    details.xUnitBase = details.yUnitBase = FontControl::MetricsUnitBase::Fixed;
    details.xUnits = details.yUnits = resolution;
    details.alignment = FontControl::PatternDataAlign::OneByte;
    details.xResolution = details.yResolution = resolution;
    characterSet->addFontControl(details);
    if (tracing()) {
        getLogStream()->log(
            "\nFontControl=> Flags: %02X Resolution: %d Metrics: Fixed MaxHeight: %d MaxWidth: %d "
            "Alignment: 1 byte Shape resolution: %d",
            0, resolution, 0, 0, resolution);
    }
}

void woxAFPCSBuilder::addFontIndex(const woxType3FontRepresentation* font, const woxType3FontMetrics* metrics,
                                   ResCharacterSet* characterSet) {
    if (!font || !metrics || !characterSet) return;
    if (metrics->getCharMetricsCount() == 0) failConversion(*font, "Character Metrics information not available");
    if (metrics->getFontGlyphCount() == 0) failConversion(*font, "Character Glyphs information not available");

    if (tracing()) getLogStream()->log("\nFontIndex");
    GlyphBoxes boxes;
    bool indexed = false;
    const char* previousName = "";
    for (const woxCharMetrics* slot : inIndexOrder(*metrics)) {
        const auto* character = dynamic_cast<const woxType3CharMetrics*>(slot);
        const woxFontGlyph* glyph = character ? metrics->getFontGlyph(character->getGlyphIndex()) : nullptr;
        const char* name = character ? indexNameOf(*character) : nullptr;
        if (!glyph || isNullOrEmpty(name) || equalsIgnoringCase(name, previousName)) continue;
        previousName = name;
        indexed = true;

        wox::afp::_CharacterDetails details = detailsOf(*character, name);
        const int16_t ascender = details.ascender, descender = details.descender;
        characterSet->addGlyph({&details, nullptr, nullptr, nullptr}, patternOf(*glyph), glyph->getWidth(),
                               glyph->getHeight());
        if (tracing()) {
            getLogStream()->log("\nGCGID:%s CharInc:%d AS:%d BS:%d CS:%d AH:%d DD:%d BLOffset:%d GW:%d GH:%d", name,
                                details.increment, details.aSpace, details.bSpace, details.cSpace, ascender, descender,
                                details.baselineOffset, glyph->getWidth(), glyph->getHeight());
        }

        boxes.add(glyph->getWidth(), glyph->getHeight());
        running_.maxCharIncrement = std::max(running_.maxCharIncrement, details.increment);
        running_.maxAscender = std::max(running_.maxAscender, ascender);
        running_.maxDescender = std::max(running_.maxDescender, descender);
        running_.maxBaselineOffset = std::max(running_.maxBaselineOffset, details.baselineOffset);
        running_.minASpace = std::min(running_.minASpace, details.aSpace);
    }

    // Glyphs drawn with paths, or as images of more than one bit, leave every slot without a raster: a character set
    // with no character in its index is of no use to any printer.
    if (!indexed) failConversion(*font, "Character Glyphs information not available");

    FontControl* control = characterSet->getFontControl();
    if (!control) return;
    if (boxes.uniform) control->setFontUseFlags(control->getFontUseFlags() | kUniformCharacterBox);
    control->setMaxCharBoxWidth(boxes.largest.width);
    control->setMaxCharBoxHeight(boxes.largest.height);
}

void woxAFPCSBuilder::addFontOrientation(const woxType3FontRepresentation* font, const woxType3FontMetrics* metrics,
                                         ResCharacterSet* characterSet) const {
    if (!font || !metrics || !characterSet) return;
    const int16_t descender = running_.maxDescender, offset = running_.maxBaselineOffset;
    const int extent = descender <= 0 ? offset : offset > 0 ? descender + offset : descender;
    // One and a half times the point size, in pels.
    const float lineHeight = 1.5f * static_cast<float>(font->getHeight()) / 10;
    const float baselineIncrement =
        lineHeight > 0 ? static_cast<float>(font->getFontResolution()) / (72 / lineHeight) : 0;

    wox::afp::FNORepeatingGroup::Metrics orientation;
    orientation.maxBaselineOffset = offset;
    orientation.maxIncrement = running_.maxCharIncrement;
    orientation.spaceIncrement = inRange<uint16_t>(std::trunc(metrics->getSpaceCharIncrement()));
    orientation.maxBaselineExtent = clamped<uint16_t>(extent);
    orientation.controlFlags = 0;
    orientation.baselineIncrement = rounded<uint16_t>(baselineIncrement);
    orientation.minASpace = running_.minASpace;
    orientation.rotation = wox::afp::FNORepeatingGroup::CharacterRotation::None;
    characterSet->addFontOrientation(orientation);
    if (tracing()) {
        getLogStream()->log(
            "\nFontOrientation=> MaxBLOffset:%d, MaxCharInc:%d, SpaceCharInc:%d, MaxBLExt=%d, "
            "OrientationFlags=%d, EmSpaceInc=%d, FigureSpaceInc=%d, DefBLInc=%d, MinASpace=%d",
            orientation.maxBaselineOffset, orientation.maxIncrement, orientation.spaceIncrement,
            orientation.maxBaselineExtent, 0, 0, 0, orientation.baselineIncrement, orientation.minASpace);
    }
}

void woxAFPCSBuilder::addFontPosition(const woxType3FontRepresentation* font, const woxType3FontMetrics* metrics,
                                      ResCharacterSet* characterSet) const {
    if (!font || !metrics || !characterSet) return;
    wox::afp::FNPRepeatingGroup::Metrics position;
    position.maxAscender = running_.maxAscender;
    position.maxDescender = running_.maxDescender;
    characterSet->addFontPosition(position);
    if (tracing()) {
        getLogStream()->log("\nFontPosition=> XHeight:%d, CapMHeight:%d MaxAsecender:%d, MaxDescender=%d", 0, 0,
                            position.maxAscender, position.maxDescender);
    }
}
