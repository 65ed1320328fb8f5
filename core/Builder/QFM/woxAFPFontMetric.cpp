#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Builder/QFM/woxQFMVisitor.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCharacterMap.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Fonts/woxTarnFontMetric.h"
#include "core/DataStructures/Resources/woxGlobalQFM.h"
#include "deplibs/wox/common/woxText.h"

// The font's side of the font-metric files: widths by code point, built from the character set's maps.

namespace {

constexpr char kDefaultVersion[] = "WOX V1.0";
constexpr char kProducer[] = "Skarvel\n";
constexpr char kNotice[] = "Character widths of an AFP character set, by code page and character rotation.\n";

constexpr std::array kRotations = {woxOrientation::Deg0, woxOrientation::Deg90, woxOrientation::Deg180,
                                   woxOrientation::Deg270};

/// Only the group id may fill its field; every other text keeps a terminator.
template <size_t Size>
void copyText(char (&field)[Size], const char* text) {
    constexpr size_t limit = Size == sizeof(_woxFontMetricHeader::fgid) ? Size : Size - 1;
    if (text) std::memcpy(field, text, strnlen(text, limit));
}

std::string_view glyphName(const _woxCharacterMap& entry) {
    return {entry.name, strnlen(entry.name, sizeof entry.name)};
}

std::unique_ptr<_woxFontMetricHeader> headerOf(const woxAFPFont& font) {
    auto header = std::make_unique<_woxFontMetricHeader>();
    copyText(header->producer, kProducer);
    copyText(header->notice, kNotice);
    copyText(header->characterSetName, font.getCharacterSetName());
    copyText(header->typeface, font.getFontTypeFaceName());
    copyText(header->fgid, font.getFGIDName());
    copyText(header->weight, font.getFontWeight());
    copyText(header->italic, font.isItalic() ? "on" : "off");
    copyText(header->width, font.getFontWidth());
    const bool relative = font.isRelativeMetricUnitBase();
    header->relativeMetrics = relative ? 1 : 0;
    header->verticalSize = static_cast<uint16_t>(relative ? font.getNominalVerticalSize() : font.getHeight());
    header->resolution = static_cast<uint16_t>(font.getFontResolution());
    header->figureSpaceIncrement = static_cast<uint16_t>(font.getFigureSpaceIncrement());
    return header;
}

void copyWidths(woxAFPFont& font, const _woxCharWidthArray& widths) {
    for (size_t index = 0; index < kRotations.size(); ++index) {
        font.setCharacterWidth(widths.getCharWidthArray(static_cast<int>(index)), kRotations[index]);
    }
}

}  // namespace

std::unique_ptr<_woxCharWidthArray> woxAFPFont::buildCharWidthArray(const woxCodePage* codePage) const {
    const _woxCharacterMap* codePoints = codePage ? codePage->getCharacterMap() : nullptr;
    if (!codePoints) return nullptr;

    std::array<const _woxCharacterMap*, kRotationCount> maps = {};
    for (size_t index = 0; index < maps.size(); ++index) maps[index] = characterMaps_[index];
    enum { Deg0, Deg90, Deg180, Deg270 };
    if (!maps[Deg0]) maps[Deg0] = maps[Deg180];
    if (!maps[Deg180]) maps[Deg180] = maps[Deg0];
    if (!maps[Deg90]) maps[Deg90] = maps[Deg270];
    if (!maps[Deg270]) maps[Deg270] = maps[Deg90];
    if (!maps[Deg90] && !maps[Deg270] && maps[Deg0] && maps[Deg180]) {
        maps[Deg90] = maps[Deg0];
        maps[Deg270] = maps[Deg180];
    }
    if (!maps[Deg0]) return nullptr;

    // The later of two characters of one name wins, as a scan in character set order would have it.
    std::unordered_map<std::string, int> lastByName;
    for (int entry = 0; entry < kCharacterMapSize; ++entry) {
        const std::string_view name = glyphName(maps[Deg0][entry]);
        if (!name.empty()) lastByName[lowerCase(name)] = entry;
    }

    std::array<_woxCharWidthArray::Widths, kRotationCount> widths = {};
    for (int codePoint = 0; codePoint < kCharacterMapSize; ++codePoint) {
        const std::string_view name = glyphName(codePoints[codePoint]);
        const auto found = name.empty() ? lastByName.end() : lastByName.find(lowerCase(name));
        if (found == lastByName.end()) continue;
        for (size_t rotation = 0; rotation < widths.size(); ++rotation) {
            const _woxCharacterMap* map = maps[rotation] ? maps[rotation] : maps[Deg0];
            widths[rotation][codePoint] = static_cast<uint16_t>(map[found->second].width);
        }
    }

    auto result = std::make_unique<_woxCharWidthArray>();
    for (size_t rotation = 0; rotation < widths.size(); ++rotation) {
        result->setCharWidthArray(static_cast<int>(rotation), widths[rotation].data());
    }
    return result;
}

int woxAFPFont::checkAndWriteQFM(const char* name, woxCodePage* codePage, const char* version, woxIni& settings) {
    if (!name || !codePage) return -1;
    const char* codePageName = settings.isWOXNOP() ? codePage->getPhysicalName() : codePage->getName();
    if (!codePageName) return -2;

    woxGlobalQFM& registry = *woxGlobalDSPool::getSingleton()->getGlobalQFM();
    woxTarnFontMetric* metric = registry.get(name, settings);
    if (metric) {
        if (const _woxCharWidthArray* known = metric->getCharWidthArray(codePageName)) {
            copyWidths(*this, *known);
        } else if (std::unique_ptr<_woxCharWidthArray> built = buildCharWidthArray(codePage)) {
            // A name without its widths would pair the next code page's widths with it.
            copyWidths(*this, *built);
            metric->addMappedCodePageName(codePageName);
            metric->addCharWidthArray(std::move(built));
            metric->setWrite(true);
        }
    } else {
        auto created = std::make_unique<woxTarnFontMetric>();
        created->setVersion(version ? version : kDefaultVersion);
        created->setName(name);
        created->setHeader(headerOf(*this));
        if (std::unique_ptr<_woxCharWidthArray> built = buildCharWidthArray(codePage)) {
            copyWidths(*this, *built);
            created->addMappedCodePageName(codePageName);
            created->addCharWidthArray(std::move(built));
        }
        created->setWrite(true);
        metric = registry.addTarnFontMetric(std::move(created));
        setFontMetricExist(true);
    }

    if (metric->isWrite() && woxQFMVisitor(settings).write(metric) == woxQFMVisitor::Written) metric->setWrite(false);
    setFontMetricRef(metric);
    return 0;
}
