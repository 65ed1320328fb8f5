#include "deplibs/wox/libfont/DataStructures/woxFontRepresentation.h"

#include <algorithm>
#include <iterator>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Builder/Raster/woxGDImplementor.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxFontUtils.h"
#include "deplibs/wox/libfont/DataStructures/woxGlyphStrip.h"

const char* woxFontRepresentation::getTypeFaceForStyle() const {
    return isNullOrEmpty(getFontTypeFaceName()) ? getName() : getFontTypeFaceName();
}

std::string woxFontRepresentation::getNameWithStyle() const {
    std::string name = orEmpty(getTypeFaceForStyle());
    std::ranges::replace(name, ' ', '-');

    const std::pair<bool, const char*> styles[] = {
        {bold_, "Bold"},     {italic_, "Italic"}, {underLine_, "Underline"}, {strikeOver_, "StrikeOver"},
        {hollow_, "Hollow"},
    };
    std::string suffix;
    for (const auto& [isSet, word] : styles) {
        if (isSet && name.find(word) == std::string::npos) suffix += word;
    }
    return suffix.empty() ? name : name + '-' + suffix;
}

std::vector<int16_t> woxFontRepresentation::getWidthArray(int first, int last) const {
    if (last < first || first < firstUsedChar_ || last > lastUsedChar_) return {};
    const int64_t begin = int64_t{first} - firstUsedChar_;
    const int64_t end = int64_t{last} - firstUsedChar_ + 1;
    if (end > std::ssize(usedCharWidths_)) return {};
    return {usedCharWidths_.begin() + begin, usedCharWidths_.begin() + end};
}

void woxFontRepresentation::createBMP(const woxFontDumps& dumps) {
    if (hasGlyphStrip() || !metrics_ || metrics_->getCharMetricsArr().empty()) return;

    int band = 0;
    for (const auto& character : metrics_->getCharMetricsArr()) {
        if (character) character->setBMPIndex(band);
        ++band;
    }
    hasBands_ = true;

    if (!dumps.wanted) return;
    if (const auto strip = woxGlyphStrip::draw(*metrics_)) {
        woxFontUtils::writeDumpFile(dumps, formatText("%s.dib", name_.orElse("(null)")), strip->toDIB());
    }
}

woxImageHandle* woxFontRepresentation::getImageHandle() {
    if (image_ || !hasBands_ || !metrics_) return image_.get();

    if (const auto strip = woxGlyphStrip::draw(*metrics_)) {
        image_ = woxGDImplementor::createImageHandle(strip->width, strip->height, 1, 2, woxGlyphStrip::kPalette,
                                                     strip->pixels.data(), strip->pixels.size(), -1, false);
    }
    return image_.get();
}

void woxGlobalDSPool::addFontRep(std::unique_ptr<woxFontRepresentation> representation) {
    if (representation) fontRepresentations_.push_back(std::move(representation));
}

woxFontRepresentation* woxGlobalDSPool::getFontRep(const char* uniqueId) {
    if (!uniqueId) return nullptr;
    for (const auto& representation : fontRepresentations_) {
        if (equalsIgnoringCase(orEmpty(representation->getUniqueId()), uniqueId)) return representation.get();
    }
    return nullptr;
}
