#include "core/Builder/woxContainerFontAdvances.h"

#include <optional>
#include <span>
#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Resources/woxResObjectContainer.h"
#include "core/DataStructures/Text/woxTextEncoding.h"
#include "core/DataStructures/Text/woxTextObject.h"

float woxContainerFontAdvances::widthOf(const woxTextObject& text, woxLogStream* log) {
    constexpr float kDecipointsPerInch = 720;
    const woxAFPFont* font = text.getAfpFont();
    if (!font || !font->isDataObject()) return 0;
    const woxTTFAdvances* advances = advancesOf(*font, log);
    if (!advances) return 0;

    const std::span<const int> given = text.getUnicodeText();
    const std::u32string characters =
        given.empty() ? woxTextEncoding::decodeUnicode(text) : std::u32string(given.begin(), given.end());
    const float spaceIncrement = text.getVariableSpaceIncrement();
    const bool spaceIsSet = spaceIncrement != woxTextObject::kIncrementNotSet && spaceIncrement != 0;
    const int height = text.getCurrentFontHeight() > 0 ? text.getCurrentFontHeight() : font->getHeight();
    const float em = static_cast<float>(height) * static_cast<float>(text.getUnitsPerInch()) / kDecipointsPerInch;
    float width = 0;
    for (const char32_t character : characters) {
        width +=
            character == U' ' && spaceIsSet ? spaceIncrement : static_cast<float>(advances->advanceOf(character)) * em;
    }
    return width;
}

const woxTTFAdvances* woxContainerFontAdvances::advancesOf(const woxAFPFont& font, woxLogStream* log) {
    auto [entry, added] = fonts_.try_emplace(&font);
    if (!added) return entry->second.get();
    const auto* resource = dynamic_cast<const woxResObjectContainer*>(font.getFontData());
    const auto* container = resource ? dynamic_cast<const woxContainerObject*>(resource->getFirstObject()) : nullptr;
    std::optional<woxBytes> data;
    if (container && !container->getData().empty()) {
        data.emplace(container->getData().begin(), container->getData().end());
    } else if (container && container->getFileName()) {
        data = woxUtils::readFile(container->getFileName());
    }
    try {
        if (data && !data->empty()) {
            entry->second = std::make_unique<woxTTFAdvances>(std::move(*data), font.getFontTypeFaceName(), log);
        }
    } catch (woxException* caught) {
        // A font that cannot be measured leaves its runs where their own positions put them.
        std::unique_ptr<woxException> error(caught);
    }
    return entry->second.get();
}
