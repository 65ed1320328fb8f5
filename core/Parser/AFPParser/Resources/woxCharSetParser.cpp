#include "core/Parser/AFPParser/Resources/woxCharSetParser.h"

#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCharacterMap.h"
#include "core/DataStructures/Resources/woxGlobalQFM.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPFontRepresentation.h"
#include "deplibs/wox/libfont/DataStructures/woxFontUtils.h"
#include "deplibs/wox/libfont/Parser/woxAFPFontParser.h"

WOX_POOL_CONFIGURED_SERVICE(woxCharSetParser, CharSetParser, DS_CHARSET_PARSER);

namespace {

constexpr unsigned kBeginFont = toNumber(FieldId::BeginFont) & 0xFFFF;

}  // namespace

void woxCharSetParser::initialize() {
    prepare(objectType::CharacterSet, settings().getCharSetExtension());
}

bool woxCharSetParser::isSFTypeMatching(unsigned int typeId) const {
    return typeId == kBeginFont;
}

woxAFPFont& woxCharSetParser::font() const {
    return static_cast<woxAFPFont&>(*resource_);
}

std::unique_ptr<woxRes> woxCharSetParser::parse(const char* name, ResLocation location, const char* physicalName) {
    return readResource(name, location, physicalName, [this] {
        parseCharacterSet();
        font().setCharSetFound(true);
        font().setPhysicalName(getResPhysicalName());
    });
}

void woxCharSetParser::parseCharacterSet() {
    resource_ = std::make_unique<woxAFPFont>();
    font().setName(getResName());
    if (isExternal()) font().setFileName(pmIOStream->getName());

    woxAFPFontParser reader(woxFontDumps::of(settings()));
    reader.setName(getResName());
    reader.setLogStream(getLogStream());
    reader.setQuietMode(settings().isQuiet());
    std::unique_ptr<woxAFPFontRepresentation> representation = reader.parseCharacterSet(pmIOStream);
    if (!representation) throwMessage(ErrorId::NullCharsetRepresentation, getResName());

    const int16_t height = representation->getNominalVerticalSize();
    font().setAliasName(representation->getAliasName());
    font().setFontType(representation->isOutlineFont() ? woxAFPFont::FONT_TYPE::AFPOutline
                                                       : woxAFPFont::FONT_TYPE::AFPRaster);
    font().setIPFontRepresentation(std::move(representation));
    font().setOriginalFontHeight(height);
    font().setHeight(height);

    if (settings().isQFM()) copyCharacterMap(font(), getResPhysicalName());
}

void woxCharSetParser::copyCharacterMap(woxAFPFont& font, const char* physicalName) {
    using Rotation = WOX_FONTLIB_ORIENTATION;

    const woxAFPFontRepresentation* representation = font.getAFPRepresentation();
    const woxAFPFontMetrics* metrics = representation ? representation->getAFPFontMetrics() : nullptr;
    if (!metrics) return;

    auto maps = std::make_unique<_woxCharMapArray>();
    maps->setName(physicalName);
    for (const Rotation rotation : metrics->getOrnSequence()) {
        const int index = toNumber(rotation);
        if (rotation == Rotation::None || maps->getCharMapArray(index)) continue;

        auto map = std::make_unique<woxCharacterMapTable>();
        // By the position of the character in the set. What lies beyond the map has no width in a metric file.
        const auto& characters = metrics->getCharMetricsArr();
        for (size_t i = 0; i < characters.size() && i < map->size(); ++i) {
            const auto* character = dynamic_cast<const woxAFPCharMetrics*>(characters[i].get());
            if (!character) continue;
            _woxCharacterMap& entry = (*map)[i];
            entry.setName(orEmpty(character->getId()));
            entry.width = static_cast<int16_t>(character->getWidth(rotation));
        }
        font.setCharacterMap(map->data(), static_cast<woxOrientation>(index * 90));
        maps->setCharMapArray(index, std::move(map));
    }
    woxGlobalDSPool::getSingleton()->getGlobalQFM()->addCSCharMap(std::move(maps));
}
